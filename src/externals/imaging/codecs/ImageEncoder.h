#pragma once

// ImageEncoder: saving pictures in every writable format, chosen by the extension of the target path (".jpg",
// ".jpeg", ".gif", ".bmp", ".png", ".wmf", ".emf", ".tif", ".tiff", ".ras", ".pcx", ".tga").
//
//   vek::SaveImage(path, workingImage, &decoded.info);   // linear float pixels, the source's choices kept
//   vek::SaveImage(path, displayImage, &decoded.info);   // 8/16-bit sRGB pixels (e.g. after painting watermarks)
//
// With the source's SourceInfo the encoder keeps what the user would expect to keep:
// - JPEG: the source's estimated quality (else 92) and full-resolution chroma when the source had it;
// - TIFF: LZW unless the source was uncompressed (other source compressions also become LZW, lossless);
// - PNG and TIFF: 16 bits per channel when the source had them (for linear input);
// - metadata: EXIF, IPTC and XMP copied through exiv2 (JPEG, PNG, TIFF), orientation reset to 1, pixel dimensions
//   updated, the EXIF thumbnail rebuilt, tagged regions moved with a crop or turn; a JPEG's extended XMP kept (in
//   the one packet of a PNG or TIFF); PNG text chunks kept; the resolution written in every format that has one;
// - a motion photo's video: kept after the picture of a JPEG (an HDR gain map is not: it fits the old pixels only).
// Transparency is written where the format holds it (PNG, TIFF, TGA, GIF as one transparent colour) and flattened
// onto white elsewhere.
//
// Writing is atomic: the file is prepared in memory, written to a temporary file in the target folder and renamed
// over the target only when complete, so a failed save never leaves a damaged target. Reentrant.

#include "externals/imaging/codecs/SourceInfo.h"
#include "externals/imaging/pixels/WorkingImage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace vek {

struct EncodeOptions {
  int jpegQuality = 0;       // 1..100 overrides the source's quality
  int tiffCompression = -1;  // 1 none or 5 LZW overrides the source's choice
  const PictureGeometry* geometry = nullptr;  // how the pixels were cropped and turned from the source's
};

bool SaveImage(const QString& path, const WorkingImage& pixels, const SourceInfo* source = nullptr,
               const EncodeOptions& options = {});
bool SaveImage(const QString& path, const QImage& pixels, const SourceInfo* source = nullptr,
               const EncodeOptions& options = {});

// The bytes of a file in `format` ("jpeg", "png", "bmp", "tiff", "gif", "tga", "pcx", "ras", "wmf", "emf"), with
// the source's metadata carried over. False for formats we do not write.
bool EncodeImage(const QImage& pixels, const QByteArray& format, const SourceInfo* source,
                 const EncodeOptions& options, QByteArray& out);

// Whether a save to `path` can take its pixels a strip of rows at a time (SaveImageStrips): JPEG.
bool SavesInStrips(const QString& path);
// Saves an 8-bit picture of `size` handed over by `rows` (B,G,R,X rows, see JpegRowSource) without ever holding
// it whole; `thumbnail`, asked once every row was handed over, gives a small copy of it for the EXIF thumbnail.
// False for formats that do not save in strips, and on failure (the target then stays as it was).
bool SaveImageStrips(const QString& path, QSize size, const std::function<bool(int, int, const unsigned char**)>& rows,
                     const std::function<QImage()>& thumbnail, const SourceInfo* source = nullptr,
                     const EncodeOptions& options = {});

// Whether a save to `path` keeps 16 bits per channel: PNG and TIFF targets of 16-bit sources.
bool KeepsSixteenBits(const QString& path, const SourceInfo* source);

// The JPEG quality the encoder would use for a source.
int JpegQualityFor(const SourceInfo* source, const EncodeOptions& options = {});

}  // namespace vek
