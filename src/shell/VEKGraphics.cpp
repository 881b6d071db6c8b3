/*
 * Does per-channel colour arithmetic and turns QImage bitmaps into raw pixels, picture arrays,
 * JPEG or PNG and back. Bitmaps pass through one 32-bit conversion, so the row copying can rely on
 * 4 bytes per pixel. Raw output is bottom-up while QImage rows run top-down, so both directions of
 * the array conversion mirror the row index. The JPEG and PNG functions are thin wrappers that
 * differ only in format name and quality.
 */
#include "shell/VEKGraphics.h"

#include <QBuffer>
#include <cstring>
#include <limits>
#include <new>

namespace VEKUTILS {
namespace {

int Clamp(long value) { return int(std::clamp(value, 0L, 255L)); }

// 32-bit rows in memory order B, G, R, A on every platform we build for.
QImage As32Bit(const QImage& bitmap) {
  // Choosing the format by alpha channel lets CopyPixelsBottomUp tell afterwards whether the
  // fourth byte means anything.
  return bitmap.hasAlphaChannel() ? bitmap.convertToFormat(QImage::Format_ARGB32)
                                  : bitmap.convertToFormat(QImage::Format_RGB32);
}

// Raw pixels into `out`, which must hold width * 4 * height bytes.
void CopyPixelsBottomUp(const QImage& bitmap, char* out) {
  const QImage image = As32Bit(bitmap);
  const bool keepAlpha = image.format() == QImage::Format_ARGB32;
  const qsizetype rowBytes = qsizetype(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) {
    // With 3 rows, row 0 of the image lands at offset 2 * rowBytes and row 2 at offset 0.
    char* target = out + qsizetype(image.height() - 1 - y) * rowBytes;
    std::memcpy(target, image.constScanLine(y), std::size_t(rowBytes));
    // RGB32 keeps 0xFF in the unused fourth byte; it is cleared because raw pixels without alpha
    // carry 0 there.
    if (!keepAlpha)
      for (qsizetype x = 3; x < rowBytes; x += 4) target[x] = 0;
  }
}

QByteArray Encode(const QImage& bitmap, const char* format, int quality, long& size) {
  // Set first so that each early return leaves the caller with a size of 0.
  size = 0;
  if (bitmap.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !bitmap.save(&buffer, format, quality)) return {};
  size = long(bytes.size());
  return bytes;
}

QImage Decode(const void* bytes, long size, const char* format) {
  if (!bytes || size <= 0) return {};
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(bytes), int(std::min<long>(size, std::numeric_limits<int>::max())),
                          format))
    return {};
  return As32Bit(image);
}

}  // namespace

TColor ColorChannelsChange(TColor color, long delta) { return ColorChannelsChange(color, delta, delta, delta); }

TColor ColorChannelsChange(TColor color, long redDelta, long greenDelta, long blueDelta) {
  const TColor rgb = ColorToRGB(color);
  // System colours must be resolved before the channels are read. A red of 250 with a delta of 10
  // gives 260 and is stored as 255; 5 with -10 is stored as 0.
  return RGB(Clamp(GetRValue(rgb) + redDelta), Clamp(GetGValue(rgb) + greenDelta), Clamp(GetBValue(rgb) + blueDelta));
}

TColor ColorChannelsCombine(TColor first, TColor second) {
  const TColor a = ColorToRGB(first);
  const TColor b = ColorToRGB(second);
  // Integer division rounds down: 255 and 0 give 127.
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

QByteArray BitmapToByteArray(const QImage& bitmap) {
  if (bitmap.isNull()) return {};
  QByteArray bytes(qsizetype(bitmap.width()) * 4 * bitmap.height(), Qt::Uninitialized);
  CopyPixelsBottomUp(bitmap, bytes.data());
  return bytes;
}

std::unique_ptr<SafeArray> CreateImageSafeArray(long width, long height) {
  constexpr long long kLargest = 1LL << 31;  // beyond any picture the program handles
  // The limit is on bytes, not pixels: 20000 x 20000 needs 1600000000 and passes, 30000 x 30000
  // needs 3600000000 and is refused.
  if (width <= 0 || height <= 0 || 4LL * width * height > kLargest) return nullptr;
  try {
    auto array = std::make_unique<SafeArray>();
    array->rgsabound = {{4, 0}, {width, 0}, {height, 0}};
    array->data = QByteArray(qsizetype(4) * width * height, '\0');
    return array;
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like a bad size, so callers have just the null pointer to
    // test.
    return nullptr;
  }
}

std::unique_ptr<SafeArray> BitmapToSafeArray(const QImage& bitmap) {
  if (bitmap.isNull()) return nullptr;
  std::unique_ptr<SafeArray> array = CreateImageSafeArray(bitmap.width(), bitmap.height());
  if (array) CopyPixelsBottomUp(bitmap, array->data.data());
  return array;
}

bool GetImageSize(const SafeArray* array, long& width, long& height) {
  // Three bounds with a first one of 4 mark a picture array; width and height stay untouched
  // otherwise.
  if (!array || array->rgsabound.size() != 3 || array->rgsabound[0].cElements != 4) return false;
  width = array->rgsabound[1].cElements;
  height = array->rgsabound[2].cElements;
  return true;
}

QImage SafeArrayToBitmap(const SafeArray* array) {
  long width = 0, height = 0;
  // The exact size match keeps the row copy below inside the data.
  if (!GetImageSize(array, width, height) || width < 1 || height < 1 ||
      array->data.size() != qsizetype(4) * width * height)
    return {};
  // The bitmap has no alpha channel, so a fourth byte stored by BitmapToSafeArray does not come
  // back as transparency.
  QImage bitmap(int(width), int(height), QImage::Format_RGB32);
  if (bitmap.isNull()) return {};
  const qsizetype rowBytes = qsizetype(width) * 4;
  for (int y = 0; y < bitmap.height(); ++y)
    std::memcpy(bitmap.scanLine(y), array->data.constData() + qsizetype(height - 1 - y) * rowBytes,
                std::size_t(rowBytes));
  return bitmap;
}

QByteArray BitmapToJpeg(const QImage& bitmap, long& size) { return Encode(bitmap, "JPEG", 85, size); }

QImage JpegToBitmap(const void* bytes, long size) { return Decode(bytes, size, "JPEG"); }

// A quality of -1 selects Qt's default setting for the format.
QByteArray BitmapToPNG(const QImage& bitmap, long& size) { return Encode(bitmap, "PNG", -1, size); }

QImage PNGToBitmap(const void* bytes, long size) { return Decode(bytes, size, "PNG"); }

}  // namespace VEKUTILS
