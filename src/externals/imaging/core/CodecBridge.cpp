#include "externals/imaging/core/CodecBridge.h"

#include "externals/imaging/core/ColorMath.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cstdio>

namespace vek::editor::CodecBridge {

namespace {

constexpr qint64 MaxPixels = 250'000'000;

cv::Mat LinearFromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  float table[256];
  for (int i = 0; i < 256; ++i) table[i] = SrgbDecode(float(i) / 255.0f);
  cv::Mat out(rgb.height(), rgb.width(), CV_32FC3);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    cv::Vec3f* d = out.ptr<cv::Vec3f>(y);
    for (int x = 0; x < rgb.width(); ++x) d[x] = {table[qRed(s[x])], table[qGreen(s[x])], table[qBlue(s[x])]};
  }
  return out;
}

QByteArray FormatOf(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return "jpeg";
  if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return "tiff";
  return ext.toLatin1();
}

}  // namespace

DecodeResult Decode(const QString& path, PictureSource& out) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels) return DecodeResult::Refused;
  const QImage image = reader.read();
  if (image.isNull()) return DecodeResult::Unreadable;
  out.linear = LinearFromImage(image);
  out.path = path;
  out.format = reader.format();
  out.dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 72.0;
  out.dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 72.0;
  out.bitDepth = image.hasAlphaChannel() ? 32 : 24;
  out.multiPage = reader.imageCount() > 1;
  out.colorSpaceName = QStringLiteral("sRGB");
  return DecodeResult::Ok;
}

bool CanWrite(const QString& path) {
  const QByteArray format = FormatOf(path);
  return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format == "jpeg" ? "jpg" : format);
}

bool Encode(const QString& path, const QImage& image, const PictureSource& source) {
  if (image.isNull() || !CanWrite(path)) return false;
  const QFileInfo target(path);
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() +
                      QStringLiteral(".XXXXXX.") + target.suffix());
  if (!temp.open()) return false;
  QImageWriter writer(&temp, FormatOf(path));
  if (FormatOf(path) == "jpeg") writer.setQuality(source.jpegQuality > 0 ? source.jpegQuality : 92);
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
  return true;
}

}  // namespace vek::editor::CodecBridge
