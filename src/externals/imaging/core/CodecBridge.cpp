#include "externals/imaging/core/CodecBridge.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cstdio>

namespace vek::editor::CodecBridge {

namespace {

void LayOnWhite(cv::Mat& rgb, const cv::Mat& alpha) {
  ParallelFor(0, rgb.rows, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      cv::Vec3f* p = rgb.ptr<cv::Vec3f>(y);
      const float* a = alpha.ptr<float>(y);
      for (int x = 0; x < rgb.cols; ++x) p[x] = p[x] * a[x] + cv::Vec3f::all(1.0f - a[x]);
    }
  });
}

}  // namespace

DecodeResult Decode(const QString& path, PictureSource& out) {
  DecodedImage decoded = DecodeImage(path);
  switch (decoded.status) {
    case DecodeStatus::Ok: break;
    case DecodeStatus::TooLarge:
    case DecodeStatus::OutOfMemory: return DecodeResult::Refused;
    default: return DecodeResult::Unreadable;
  }
  if (decoded.pixels.HasAlpha()) LayOnWhite(decoded.pixels.rgb, decoded.pixels.alpha);
  out.linear = decoded.pixels.rgb;
  out.info = decoded.info;
  return DecodeResult::Ok;
}

bool CanWrite(const QString& path) { return IsWritableExtension(path); }

bool Encode(const QString& path, const QImage& image, const SourceInfo& source) {
  if (image.isNull() || !CanWrite(path)) return false;
  const QFileInfo target(path);
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                      QStringLiteral(".XXXXXX.") + target.suffix());
  if (!temp.open()) return false;
  const QByteArray format = FormatForExtension(path);
  QImageWriter writer(&temp, format == "jpeg" ? QByteArray("jpg") : format);
  if (format == "jpeg") writer.setQuality(source.jpegQuality > 0 ? source.jpegQuality : 92);
  QImage out = image;
  out.setDotsPerMeterX(int(source.dpiX / 0.0254 + 0.5));
  out.setDotsPerMeterY(int(source.dpiY / 0.0254 + 0.5));
  if (!writer.write(out) || !temp.flush()) return false;
  // The temporary file is private; the picture gets the permissions the old one had (or the usual ones).
  temp.setPermissions(target.exists() ? QFile::permissions(path)
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  temp.close();
  // rename() replaces the target in one step: readers see the old file or the whole new one.
  if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    return false;
  temp.setAutoRemove(false);
  if (source.metadata) source.metadata->WriteToFile(path, image.size(), &image);
  return true;
}

}  // namespace vek::editor::CodecBridge
