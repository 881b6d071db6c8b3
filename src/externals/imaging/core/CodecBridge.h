#pragma once

#include <QImage>
#include <QString>
#include <opencv2/core.hpp>

#include "externals/imaging/codecs/SourceInfo.h"

// The editor's one door to the picture codecs: decoding a file into the working buffer and encoding an edited
// picture by the target's extension, keeping what the source had (quality, compression, metadata).

namespace vek::editor {

struct PictureSource {
  cv::Mat linear;  // CV_32FC3 linear RGB, opaque
  SourceInfo info;
};

enum class DecodeResult { Ok, Refused, Unreadable };

namespace CodecBridge {

// Transparent pictures are laid on white: the editor works on opaque pictures.
DecodeResult Decode(const QString& path, PictureSource& out);
// Writes `image` (8- or 16-bit sRGB) to `path` by its extension, carrying the source's metadata over. The target
// is replaced only when the whole file was written; on failure it is left as it was.
bool Encode(const QString& path, const QImage& image, const SourceInfo& source);
bool CanWrite(const QString& path);
// Whether `Encode` to `path` writes 16 bits per channel (given a 16-bit image): a 16-bit source saved as PNG or TIFF.
bool KeepsSixteenBits(const QString& path, const SourceInfo& source);

}  // namespace CodecBridge

}  // namespace vek::editor
