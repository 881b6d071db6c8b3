#pragma once

// What a format reader hands to the decoder before the common steps (colour management, orientation, conversion
// to the working buffer or to display pixels). Internal to the codecs.

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/SourceInfo.h"

#include <opencv2/core.hpp>

#include <QImage>

namespace vek {

struct SourcePixels {
  // Either display-referred pixels (8 or 16 bits per channel) encoded in info.iccProfile (sRGB when empty), in the
  // stored orientation...
  QImage image;
  // ...or linear floats (CV_32FC3, R G B): already upright from camera RAW and high dynamic range HEIF, in the stored
  // orientation from CMYK TIFF (its records' orientation is applied as to `image`)...
  cv::Mat linear;
  // ...with their alpha plane (CV_32FC1) when they have one.
  cv::Mat alpha;
};

// Readers of the formats that are not JPEG or RAW. `data` is the whole file. They fill the format-specific parts of
// `info` (stored size, bit depth, alpha, pages, resolution) and return the pixels in `out.image`.
DecodeStatus ReadWithQt(const QString& path, const QByteArray& format, SourceInfo& info, SourcePixels& out);
DecodeStatus ReadPcx(const QByteArray& data, SourceInfo& info, SourcePixels& out);
DecodeStatus ReadSunRaster(const QByteArray& data, SourceInfo& info, SourcePixels& out);
DecodeStatus ReadTga(const QByteArray& data, SourceInfo& info, SourcePixels& out);
DecodeStatus ReadWmf(const QByteArray& data, SourceInfo& info, SourcePixels& out);
DecodeStatus ReadEmf(const QByteArray& data, SourceInfo& info, SourcePixels& out);
// CMYK TIFF through libtiff, converted to out.linear (and out.alpha). Unsupported for a TIFF of another colour model,
// which Qt's reader takes.
DecodeStatus ReadCmykTiff(const QString& path, SourceInfo& info, SourcePixels& out);

// Whether a TIFF file holds enough bytes for the `announced` pixels of its first page at the best its coding does.
// Qt's reader reads a page it cannot fill on to its end: such files are refused before it takes them.
bool TiffPixelsFit(const QString& path, const QSize& announced);

// The profile a picture's records name where it embeds none: cameras set to Adobe RGB mark their pictures with EXIF
// ColorSpace "uncalibrated" and the DCF option index "R03" (a few with ColorSpace 2) and nothing else. Empty for
// pictures whose records name no space but sRGB.
QByteArray ProfileNamedByRecords(const ImageMetadata& metadata);

// Converts a camera's preview, in `icc`'s space (sRGB when empty) and without a profile of its own, to sRGB RGB32: a
// camera set to Adobe RGB writes its previews in Adobe RGB as well.
void ShowThroughProfile(QImage& preview, const QByteArray& icc);

// Bits per pixel of a decoded QImage as a file of that kind would store it (24 for RGB, 32 with alpha...).
int BitDepthOf(const QImage& image);

}  // namespace vek

namespace vek {

struct DecodeOptions;
// Camera RAW through LibRaw: linear floats in out.linear (upright), or DecodeStatus::Unsupported when LibRaw does
// not know the file. `metadata` is replaced by LibRaw's own reading when it holds no EXIF.
DecodeStatus ReadRaw(const QString& path, const DecodeOptions& options, SourceInfo& info, SourcePixels& out,
                     std::shared_ptr<ImageMetadata>& metadata);

}  // namespace vek
