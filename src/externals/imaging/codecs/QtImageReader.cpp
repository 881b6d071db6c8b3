#include "externals/imaging/codecs/SourcePixels.h"

#include <QColorSpace>
#include <QImageReader>

#include <mutex>

namespace vek {
namespace {

void RaiseQtAllocationLimit() {
  // Qt refuses images above 256 MB by default; our own pixel limit (checked before reading) is the real guard.
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(2048); });
}

// Icons hold several pictures; the largest is the one worth editing.
int LargestIconIndex(QImageReader& reader) {
  int best = 0;
  qint64 bestArea = -1;
  const int count = std::min(reader.imageCount(), 64);
  for (int i = 0; i < count; ++i) {
    if (!reader.jumpToImage(i)) break;
    const QSize size = reader.size();
    if (qint64(size.width()) * size.height() > bestArea) {
      bestArea = qint64(size.width()) * size.height();
      best = i;
    }
  }
  return best;
}

}  // namespace

int BitDepthOf(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_Grayscale16: return 16;
    case QImage::Format_RGBX64: return 48;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return 64;
    default: return image.hasAlphaChannel() ? 32 : 24;
  }
}

DecodeStatus ReadWithQt(const QString& path, const QByteArray& format, SourceInfo& info, SourcePixels& out) {
  RaiseQtAllocationLimit();
  QImageReader reader(path, format);
  reader.setAutoTransform(false);  // the decoder applies the orientation for every format alike
  if (!reader.canRead()) {
    return reader.error() == QImageReader::FileNotFoundError ? DecodeStatus::FileError : DecodeStatus::Corrupt;
  }
  info.pageCount = std::max(1, reader.imageCount());
  if (format == "ico") reader.jumpToImage(LargestIconIndex(reader));
  const QSize announced = reader.size();
  if (announced.isValid() && !DimensionsAllowed(announced.width(), announced.height())) return DecodeStatus::TooLarge;

  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    return reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnknownError
               ? DecodeStatus::Corrupt
               : DecodeStatus::Unsupported;
  }
  if (!DimensionsAllowed(image.width(), image.height())) return DecodeStatus::TooLarge;

  const QColorSpace space = image.colorSpace();
  info.iccProfile = space.isValid() ? space.iccProfile() : QByteArray();
  // Pictures tagged with gamma and primaries but no profile (PNG gAMA/cHRM) are converted by Qt itself.
  if (info.iccProfile.isEmpty() && space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
    image.convertToColorSpace(QColorSpace::SRgb);
  }
  image.setColorSpace(QColorSpace());

  info.storedSize = image.size();
  info.bitDepth = BitDepthOf(image);
  info.bitsPerChannel = info.bitDepth >= 48 || image.format() == QImage::Format_Grayscale16 ? 16 : 8;
  info.hasAlpha = image.hasAlphaChannel();
  info.grayscale = image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
    info.dpiX = image.dotsPerMeterX() * 0.0254;
    info.dpiY = image.dotsPerMeterY() * 0.0254;
  }
  out.image = image;
  return DecodeStatus::Ok;
}

}  // namespace vek
