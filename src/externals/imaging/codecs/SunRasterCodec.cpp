// Sun raster pictures: 1, 8, 24 and 32 bits, plain (standard, RGB order) or byte-encoded, with or without a colour
// map. Writes 24-bit standard rasters, or 8-bit with a grey colour map for grey pictures.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include <array>
#include <vector>

namespace vek {
namespace {

constexpr std::uint32_t kMagic = 0x59A66A95;
// OldType is read just like Standard: plain bytes with blue first. ByteEncoded changes only the
// packing and RgbFormat only the channel order, so an encoded picture has blue first as well.
enum RasterType { OldType = 0, Standard = 1, ByteEncoded = 2, RgbFormat = 3 };
enum MapType { NoMap = 0, EqualRgb = 1 };

// The fields stand in file order after the magic number, each a big-endian 32-bit value;
// ReadSunRaster must read them in this order.
struct RasterHeader {
  std::uint32_t width = 0, height = 0, depth = 0, length = 0, type = 0, mapType = 0, mapLength = 0;
};

// Byte-encoded runs: 0x80 0x00 is a literal 0x80, 0x80 n v is n + 1 copies of v.
class RunLengthReader {
 public:
  RunLengthReader(ByteReader& in, bool encoded) : m_in(in), m_encoded(encoded) {}
  // Fills one whole row, pad bytes included, and returns false when the input ends first. A run
  // longer than the rest of the row stays in m_runLeft for the next call, so one reader must serve
  // all rows from the top. With length 4, the bytes 80 05 20 give four bytes of 0x20 now and two
  // at the start of the next row.
  bool Fill(std::uint8_t* line, std::size_t length) {
    std::size_t filled = 0;
    while (filled < length) {
      if (m_runLeft > 0) {
        const std::size_t take = std::min(m_runLeft, length - filled);
        std::memset(line + filled, m_runValue, take);
        filled += take;
        m_runLeft -= take;
        continue;
      }
      if (m_in.Remaining() == 0) return false;
      const std::uint8_t byte = m_in.U8();
      // In a plain raster 0x80 is an ordinary sample, so the escape is looked for only when the
      // data is encoded.
      if (!m_encoded || byte != 0x80) {
        line[filled++] = byte;
        continue;
      }
      if (m_in.Remaining() == 0) return false;
      const std::uint8_t count = m_in.U8();
      if (count == 0) {
        line[filled++] = 0x80;
        continue;
      }
      if (m_in.Remaining() == 0) return false;
      m_runValue = m_in.U8();
      // Widened before the addition: a count of 255 means 256 copies, which a byte could not hold.
      // The next turn of the loop writes them out.
      m_runLeft = std::size_t(count) + 1;
    }
    return true;
  }

 private:
  ByteReader& m_in;
  bool m_encoded;
  // Copies of m_runValue still owed, from 0 to 256; kept between calls to Fill.
  std::size_t m_runLeft = 0;
  std::uint8_t m_runValue = 0;
};

}  // namespace

// Checks the header, map and claimed size before allocating the picture, then unpacks row by row.
// `out` and `info` are filled only on success, so a failure leaves both as they were.
DecodeStatus ReadSunRaster(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  ByteReader in(data);
  if (in.U32Be() != kMagic) return DecodeStatus::Corrupt;
  RasterHeader h;
  h.width = in.U32Be();
  h.height = in.U32Be();
  h.depth = in.U32Be();
  h.length = in.U32Be();
  h.type = in.U32Be();
  h.mapType = in.U32Be();
  h.mapLength = in.U32Be();
  if (!in.Ok()) return DecodeStatus::Corrupt;
  if (h.depth != 1 && h.depth != 8 && h.depth != 24 && h.depth != 32) return DecodeStatus::Unsupported;
  if (h.type > RgbFormat || h.mapType > EqualRgb) return DecodeStatus::Unsupported;
  if (!DimensionsAllowed(h.width, h.height)) return DecodeStatus::TooLarge;
  // A colour map holds at most 256 entries per channel, in three equal parts.
  if (h.mapLength > 768 || (h.mapType == EqualRgb && (h.mapLength % 3 != 0 || h.mapLength == 0)) ||
      (h.mapType == NoMap && h.mapLength != 0))
    return DecodeStatus::Corrupt;

  const int entries = int(h.mapLength / 3);
  std::array<QRgb, 256> palette{};
  // Without a colour map, 8-bit samples are grey levels, which this ramp expresses. A map in the
  // file replaces all 256 entries, including the two set for 1-bit pictures.
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = qRgb(i, i, i);
  if (h.depth == 1) palette[0] = qRgb(255, 255, 255), palette[1] = qRgb(0, 0, 0);  // 1 is ink
  if (h.mapType == EqualRgb) {
    // The pointer is taken before the skip, but read only once Ok() has confirmed that the whole
    // map lies within the data. All reds come first, then the greens, then the blues: with 2
    // entries, colour 1 is bytes 1, 3 and 5.
    const std::uint8_t* map = in.Current();
    in.Skip(h.mapLength);
    if (!in.Ok()) return DecodeStatus::Corrupt;
    // Indexes beyond a short map show black rather than reading past it.
    for (int i = 0; i < 256; ++i)
      palette[std::size_t(i)] = i < entries ? qRgb(map[i], map[entries + i], map[2 * entries + i]) : qRgb(0, 0, 0);
  }

  // A 1-bit row of 10 pixels takes (10 + 15) / 16 = 1 word, so 2 bytes; a 24-bit row of 5 pixels
  // takes 8 words, so 16 bytes of which 15 are colour.
  const std::size_t rowBytes = ((std::size_t(h.width) * h.depth + 15) / 16) * 2;  // rows end on 16 bits
  const qint64 total = qint64(rowBytes) * h.height;
  const qint64 available = qint64(in.Remaining());
  // Each three encoded bytes stand for at most 256: a file too short for its claimed size is refused up front.
  if ((h.type == ByteEncoded && available * 86 < total) || (h.type != ByteEncoded && available < total))
    return DecodeStatus::Corrupt;

  // Only a full map where entry i is grey level i lets the stored indexes serve directly as grey
  // samples. Any other map, a reversed grey ramp for example, has to go through the palette into
  // RGB32.
  bool grayMap = entries == 256;
  for (int i = 0; i < 256 && grayMap; ++i) grayMap = palette[std::size_t(i)] == qRgb(i, i, i);
  const bool gray = h.depth == 8 && (h.mapType == NoMap || grayMap);
  QImage image = BufferPool::Instance().AllocateImage(int(h.width), int(h.height),
                                                     gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (image.isNull()) return DecodeStatus::OutOfMemory;
  const bool rgbOrder = h.type == RgbFormat;
  std::vector<std::uint8_t> line(rowBytes);
  RunLengthReader reader(in, h.type == ByteEncoded);
  for (int y = 0; y < int(h.height); ++y) {
    if (!reader.Fill(line.data(), line.size())) return DecodeStatus::Corrupt;
    if (gray) {
      // Copies the width and not the row length, which leaves out the pad byte of an odd-width
      // row.
      std::memcpy(image.scanLine(y), line.data(), h.width);
      continue;
    }
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < int(h.width); ++x) {
      const std::uint8_t* p = line.data();
      switch (h.depth) {
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
        case 1: row[x] = palette[(p[x / 8] >> (7 - x % 8)) & 1]; break;
        case 8: row[x] = palette[p[x]]; break;
        case 24:
          p += 3 * x;
          row[x] = rgbOrder ? qRgb(p[0], p[1], p[2]) : qRgb(p[2], p[1], p[0]);
          break;
        default:  // 32: a pad byte (no alpha in practice), then the colour
          p += 4 * x;
          row[x] = rgbOrder ? qRgb(p[1], p[2], p[3]) : qRgb(p[3], p[2], p[1]);
          break;
      }
    }
  }
  info.storedSize = image.size();
  info.bitDepth = int(h.depth);
  info.grayscale = gray;
  out.image = image;
  return DecodeStatus::Ok;
}

// Returns false only for a null image. Anything but Grayscale8 is converted to RGB32 and stored as
// 24 bits, so transparency is not kept.
bool WriteSunRaster(const QImage& image, QByteArray& out) {
  if (image.isNull()) return false;
  const bool gray = image.format() == QImage::Format_Grayscale8;
  const QImage source = gray ? image : image.convertToFormat(QImage::Format_RGB32);
  const int depth = gray ? 8 : 24;
  const std::size_t rowBytes = ((std::size_t(source.width()) * depth + 15) / 16) * 2;
  out.clear();
  PutU32Be(out, kMagic);
  PutU32Be(out, std::uint32_t(source.width()));
  PutU32Be(out, std::uint32_t(source.height()));
  PutU32Be(out, std::uint32_t(depth));
  PutU32Be(out, std::uint32_t(rowBytes * std::size_t(source.height())));
  PutU32Be(out, Standard);
  PutU32Be(out, gray ? EqualRgb : NoMap);
  PutU32Be(out, gray ? 768 : 0);
  // Three ramps from 0 to 255, one per channel, make up the 768 bytes announced above.
  // ReadSunRaster recognises this map and gives back a Grayscale8 picture.
  if (gray)
    for (int channel = 0; channel < 3; ++channel)
      for (int i = 0; i < 256; ++i) PutU8(out, unsigned(i));
  // Zeroed once: the loops below write only the pixels, so a pad byte at the end stays zero in
  // every row.
  std::vector<std::uint8_t> line(rowBytes, 0);
  for (int y = 0; y < source.height(); ++y) {
    if (gray) {
      std::memcpy(line.data(), source.constScanLine(y), std::size_t(source.width()));
    } else {
      const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      for (int x = 0; x < source.width(); ++x) {
        line[3 * std::size_t(x)] = std::uint8_t(qBlue(row[x]));
        line[3 * std::size_t(x) + 1] = std::uint8_t(qGreen(row[x]));
        line[3 * std::size_t(x) + 2] = std::uint8_t(qRed(row[x]));
      }
    }
    out.append(reinterpret_cast<const char*>(line.data()), int(rowBytes));
  }
  return true;
}

}  // namespace vek
