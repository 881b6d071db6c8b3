#include "externals/imaging/codecs/DecodeStatus.h"

#include "externals/imaging/pixels/BufferPool.h"

#include <algorithm>

namespace vek {
namespace {

// Bytes of memory an opened picture may need per pixel: the float source (12), a float buffer per stage that
// differs from it, the display pixels and the proxies, with room for the rest of the program.
constexpr qint64 kMemoryPerPixel = 48;

constexpr std::uint32_t kBmpPlain = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3, kBmpAlphaBitFields = 6;
// An RLE4/RLE8 code of two bytes paints at most 255 pixels.
constexpr qint64 kBmpRunPixels = 255;

}  // namespace

qint64 MaxDecodePixelsFor(std::size_t memoryBytes) {
  return std::min<qint64>(kMaxDecodePixels, qint64(std::min<std::size_t>(memoryBytes, std::size_t(1) << 50)) /
                                                kMemoryPerPixel);
}

qint64 MaxDecodePixels() {
  static const qint64 limit = MaxDecodePixelsFor(BufferPool::PhysicalMemory());
  return limit;
}

bool DimensionsAllowed(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxDecodeSide && height <= kMaxDecodeSide &&
         width * height <= MaxDecodePixels();
}

bool PixelDataFits(qint64 needed, qint64 available, qint64 expansion) {
  if (needed <= 0) return true;
  if (available <= 0) return false;
  return available >= (needed + expansion - 1) / expansion;
}

bool DibPixelsFit(qint64 width, qint64 height, int bitCount, std::uint32_t compression, qint64 available) {
  if (width <= 0 || height == 0 || bitCount <= 0) return true;  // the reader refuses these itself
  const qint64 rows = height < 0 ? -height : height;
  // Beyond the side limit nothing is decoded whatever the data; the sizes below would also overflow.
  if (width > kMaxDecodeSide || rows > kMaxDecodeSide) return false;
  switch (compression) {
    case kBmpPlain:
    case kBmpBitFields:
    case kBmpAlphaBitFields: {
      const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
      // Some writers leave out the padding of the last row.
      return PixelDataFits(rowBytes * (rows - 1) + (width * bitCount + 7) / 8, available);
    }
    case kBmpRle8:
    case kBmpRle4: return PixelDataFits(width * rows * 2, available, kBmpRunPixels);  // two bytes per run
    default: return true;
  }
}

}  // namespace vek
