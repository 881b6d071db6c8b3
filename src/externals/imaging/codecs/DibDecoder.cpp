/*
 * Decodes a Windows bitmap held in memory without its file header, by writing that header in front
 * and letting Qt's BMP reader handle the pixels. ReadLayout works out how many bytes of header,
 * masks and colour table precede the pixels; that sum gives both the split of a packed block and
 * the pixel offset in the rebuilt file. DecodePackedDib makes the split and passes both pieces to
 * DecodeDib, which checks the claimed size against the bytes present before copying them. Any
 * failure is reported as Corrupt and leaves the output image unassigned.
 */
#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/codecs/Metafiles.h"

#include <QBuffer>
#include <QImageReader>

namespace vek {
namespace {

constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

struct DibLayout {
  std::size_t headerSize = 0;
  std::size_t tableSize = 0;  // colour table and colour masks after the header
  qint64 width = 0, height = 0;
  int bitCount = 0;
  std::uint32_t compression = 0;
};

bool ReadLayout(const std::uint8_t* info, std::size_t size, DibLayout& layout) {
  ByteReader in(info, size);
  layout.headerSize = in.U32Le();
  int& bitCount = layout.bitCount;
  std::uint32_t& compression = layout.compression;
  std::uint32_t coloursUsed = 0;
  std::size_t entrySize = 4;
  if (layout.headerSize == 12) {
    layout.width = in.U16Le();
    layout.height = in.U16Le();
    in.U16Le();
    bitCount = in.U16Le();
    entrySize = 3;
  } else if (layout.headerSize >= 40 && layout.headerSize <= 124) {
    layout.width = in.S32Le();
    layout.height = in.S32Le();
    in.U16Le();
    bitCount = in.U16Le();
    compression = in.U32Le();
    in.Skip(12);
    coloursUsed = in.U32Le();
  } else {
    return false;
  }
  if (!in.Ok() || layout.headerSize > size) return false;
  if (bitCount <= 8) {
    const std::uint32_t maximum = 1u << std::max(1, bitCount);
    // A count of zero or beyond the maximum means a full table: 8 bits with a count of 0 gives 256
    // entries, 1024 bytes, or 768 with the three-byte entries of the 12-byte header.
    layout.tableSize = entrySize * (coloursUsed > 0 && coloursUsed <= maximum ? coloursUsed : maximum);
  } else if (coloursUsed > 0 && coloursUsed <= 256) {
    layout.tableSize = entrySize * coloursUsed;
  }
  // Only the 40-byte header keeps its masks behind it, as three or four 32-bit words; longer
  // headers hold them inside headerSize, so adding them there would shift the pixel start.
  if (layout.headerSize == 40 && compression == kBitFields) layout.tableSize += 12;
  if (layout.headerSize == 40 && compression == kAlphaBitFields) layout.tableSize += 16;
  const qint64 height = layout.height < 0 ? -layout.height : layout.height;
  return DimensionsAllowed(layout.width, height);
}

}  // namespace

DecodeStatus DecodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits, std::size_t bitsSize,
                       QImage& out) {
  DibLayout layout;
  if (!info || !bits || !ReadLayout(info, infoSize, layout)) return DecodeStatus::Corrupt;
  if (!DibPixelsFit(layout.width, layout.height, layout.bitCount, layout.compression, qint64(bitsSize)))
    return DecodeStatus::Corrupt;
  // The caller's block may end before the table its header implies; the copy stops there, and the
  // pixel offset written below follows the copied length.
  const std::size_t headerAndTable = std::min(infoSize, layout.headerSize + layout.tableSize);
  // A file header in front turns the DIB into a BMP file that Qt's reader takes as it is.
  QByteArray file;
  file.reserve(int(14 + headerAndTable + bitsSize));
  file.append("BM");
  const std::uint32_t total = std::uint32_t(14 + headerAndTable + bitsSize);
  PutU32Le(file, total);
  PutU32Le(file, 0);
  PutU32Le(file, std::uint32_t(14 + headerAndTable));
  file.append(reinterpret_cast<const char*>(info), int(headerAndTable));
  file.append(reinterpret_cast<const char*>(bits), int(bitsSize));
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  QImage image;
  if (!reader.read(&image) || image.isNull()) return DecodeStatus::Corrupt;
  out = image;
  return DecodeStatus::Ok;
}

DecodeStatus DecodePackedDib(const std::uint8_t* dib, std::size_t size, QImage& out) {
  DibLayout layout;
  if (!dib || !ReadLayout(dib, size, layout)) return DecodeStatus::Corrupt;
  const std::size_t headerAndTable = layout.headerSize + layout.tableSize;
  if (headerAndTable > size) return DecodeStatus::Corrupt;
  return DecodeDib(dib, headerAndTable, dib + headerAndTable, size - headerAndTable, out);
}

}  // namespace vek
