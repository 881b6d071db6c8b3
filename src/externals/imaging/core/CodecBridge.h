#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <opencv2/core.hpp>

#include <memory>

// The editor's one door to the picture codecs: decoding a file into the working buffer and encoding an edited
// picture by the target's extension, keeping what the source had (quality, compression, metadata).

namespace vek::editor {

struct PictureSource {
  cv::Mat linear;  // CV_32FC3 linear RGB
  QString path;
  QByteArray format;  // "jpeg", "png", ...
  double dpiX = 72.0, dpiY = 72.0;
  int jpegQuality = 0;
  int tiffCompression = 0;
  int bitsPerChannel = 8;
  int bitDepth = 24;
  bool multiPage = false;
  QString colorSpaceName;
  // The decoder's full description of the file (metadata included), handed back to the encoder.
  std::shared_ptr<const void> codecInfo;
};

enum class DecodeResult { Ok, Refused, Unreadable };

namespace CodecBridge {

DecodeResult Decode(const QString& path, PictureSource& out);
// Writes `image` (8-bit sRGB) to `path` by its extension, carrying the source's metadata over. The target is
// replaced only when the whole file was written; on failure it is left as it was.
bool Encode(const QString& path, const QImage& image, const PictureSource& source);
// Whether the extension names a format that can be written.
bool CanWrite(const QString& path);

}  // namespace CodecBridge

}  // namespace vek::editor
