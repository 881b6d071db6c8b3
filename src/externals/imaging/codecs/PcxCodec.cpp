// PCX pictures: 1, 2, 4 and 8 bits per plane with 1 to 4 planes (monochrome, CGA, EGA, 256-colour VGA, 24-bit and
// 32-bit), run-length encoded or plain. Writes 8-bit greyscale with a VGA palette, or 24-bit colour.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include <array>
#include <vector>

namespace vek {
namespace {

constexpr int kHeaderSize = 128;
constexpr int kVgaPaletteSize = 769;  // the 0x0C marker and 256 RGB triples

// width and height are worked out from the header's corner coordinates; the other fields hold what
// the file says, unchecked until ReadPcx tests them.
struct PcxHeader {
  int version = 0;
  int encoding = 0;
  int bitsPerPlane = 0;
  int width = 0, height = 0;
  int dpiX = 0, dpiY = 0;
  std::array<QRgb, 16> egaPalette{};
  int planes = 0;
  // Bytes of one plane of one scanline, padding included, so a whole scanline takes bytesPerLine *
  // planes.
  int bytesPerLine = 0;
};

// The fields are read in file order, so the reads cannot be rearranged, and Ok() is asked once for
// all of them.
bool ParseHeader(ByteReader& in, PcxHeader& h) {
  if (in.U8() != 0x0A) return false;
  h.version = in.U8();
  h.encoding = in.U8();
  h.bitsPerPlane = in.U8();
  const int xMin = in.U16Le(), yMin = in.U16Le(), xMax = in.U16Le(), yMax = in.U16Le();
  h.dpiX = in.U16Le();
  h.dpiY = in.U16Le();
  for (QRgb& colour : h.egaPalette) {
    const int r = in.U8(), g = in.U8(), b = in.U8();
    colour = qRgb(r, g, b);
  }
  in.U8();  // reserved
  h.planes = in.U8();
  h.bytesPerLine = in.U16Le();
  in.Seek(kHeaderSize);
  if (!in.Ok() || xMax < xMin || yMax < yMin) return false;
  // The corners are inclusive: an xMax of 639 with an xMin of 0 is 640 pixels wide, and equal
  // corners still give one pixel.
  h.width = xMax - xMin + 1;
  h.height = yMax - yMin + 1;
  return true;
}

// PaletteIndex relies on these combinations: several planes without truecolour occur only at 1
// bit, so such an index stays below 16.
bool SupportedLayout(const PcxHeader& h) {
  switch (h.bitsPerPlane) {
    case 1: return h.planes >= 1 && h.planes <= 4;
    case 2:
    case 4: return h.planes == 1;
    case 8: return h.planes == 1 || h.planes == 3 || h.planes == 4;
    default: return false;
  }
}

// Run-length decoding that carries runs across scanlines: many writers let a run spill into the next line.
class RunLengthReader {
 public:
  RunLengthReader(ByteReader& in, bool encoded) : m_in(in), m_encoded(encoded) {}

  // Writes exactly `length` bytes or returns false when the data runs out. With 10 bytes left to
  // fill and a run of 63, it writes 10 and keeps 53 in m_runLeft for the next call.
  bool Fill(std::uint8_t* line, std::size_t length) {
    std::size_t filled = 0;
    while (filled < length) {
      if (m_runLeft > 0) {
        const std::size_t take = std::min<std::size_t>(m_runLeft, length - filled);
        std::memset(line + filled, m_runValue, take);
        filled += take;
        m_runLeft -= int(take);
        continue;
      }
      if (m_in.Remaining() == 0) return false;
      const std::uint8_t byte = m_in.U8();
      // Two high bits set mark a run whose length is in the low six: 0xC5 0x07 gives five bytes of
      // 7. A length of 0 consumes its value byte and writes nothing. In plain files such a byte is
      // an ordinary pixel value.
      if (m_encoded && (byte & 0xC0) == 0xC0) {
        m_runLeft = byte & 0x3F;
        if (m_in.Remaining() == 0) return false;
        m_runValue = m_in.U8();
      } else {
        line[filled++] = byte;
      }
    }
    return true;
  }

 private:
  // Held by reference: the ByteReader must outlive this object, and reading from it elsewhere
  // would shift the position here.
  ByteReader& m_in;
  bool m_encoded;
  int m_runLeft = 0;
  std::uint8_t m_runValue = 0;
};

// The 256-colour palette at the end of the file, or a grey ramp when it is missing.
std::array<QRgb, 256> VgaPalette(const QByteArray& data) {
  std::array<QRgb, 256> palette{};
  // The least size, 128 + 769 = 897 bytes, keeps the palette from overlapping the header.
  const bool found = data.size() >= kHeaderSize + kVgaPaletteSize && data.at(data.size() - kVgaPaletteSize) == 0x0C;
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.constData()) + data.size() - 768;
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = found ? qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]) : qRgb(i, i, i);
  return palette;
}

bool IsGrayRamp(const std::array<QRgb, 256>& palette) {
  for (int i = 0; i < 256; ++i)
    if (palette[std::size_t(i)] != qRgb(i, i, i)) return false;
  return true;
}

// `line` is one whole decoded scanline with its planes one after another. Truecolour pixels do not
// come through here.
int PaletteIndex(const std::uint8_t* line, const PcxHeader& h, int x) {
  if (h.bitsPerPlane == 8) return line[x];
  if (h.planes == 1) {
    const int perByte = 8 / h.bitsPerPlane;
    // The leftmost pixel sits in the highest bits: at 2 bits, x = 1 gives a shift of 8 - 2 * 2 =
    // 4.
    const int shift = 8 - h.bitsPerPlane * (x % perByte + 1);
    return (line[x / perByte] >> shift) & ((1 << h.bitsPerPlane) - 1);
  }
  // Plane 0 supplies the lowest bit. For x = 10 the bit is number 5 of byte 1 in each plane; set
  // in planes 0 and 2 only, it gives index 5.
  int index = 0;  // 1 bit in each of several planes
  for (int plane = 0; plane < h.planes; ++plane)
    index |= ((line[plane * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
  return index;
}

// The inverse of RunLengthReader. A run stops at 63, the most six bits hold. A single byte of 0xC0
// or more would be read as a run length, so it goes out as a run of one: 0xC8 becomes 0xC1 0xC8.
void PutRle(QByteArray& out, const std::uint8_t* data, int length) {
  int i = 0;
  while (i < length) {
    int run = 1;
    while (i + run < length && run < 63 && data[i + run] == data[i]) ++run;
    if (run > 1 || (data[i] & 0xC0) == 0xC0) {
      PutU8(out, 0xC0 | unsigned(run));
    }
    PutU8(out, data[i]);
    i += run;
  }
}

}  // namespace

// `info` and `out` are written only after the last row has decoded, so a failure leaves both as
// they were.
DecodeStatus ReadPcx(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  ByteReader in(data);
  PcxHeader h;
  if (!ParseHeader(in, h)) return DecodeStatus::Corrupt;
  if (!SupportedLayout(h) || h.encoding > 1) return DecodeStatus::Unsupported;
  if (!DimensionsAllowed(h.width, h.height)) return DecodeStatus::TooLarge;
  // Bytes one plane needs for the width, rounded up: 10 pixels at 1 bit take 17 / 8 = 2. A smaller
  // bytesPerLine would let pixels be read beyond their plane.
  const qint64 minLine = (qint64(h.width) * h.bitsPerPlane + 7) / 8;
  if (h.bytesPerLine < minLine) return DecodeStatus::Corrupt;

  // Each encoded byte pair stands for at most 63 bytes: a file too short for its claimed size is refused before
  // anything is allocated for it.
  const qint64 lineBytes = qint64(h.bytesPerLine) * h.planes;
  const qint64 total = lineBytes * h.height;
  const qint64 available = data.size() - kHeaderSize;
  // A total of 6300 bytes needs at least 198 encoded ones, as 198 * 63 / 2 = 6237 is not below
  // 6236. This rules out only hopeless files; Fill still detects data that ends early.
  if ((h.encoding == 1 && available * 63 / 2 < total - 64) || (h.encoding == 0 && available < total))
    return DecodeStatus::Corrupt;

  const bool truecolour = h.bitsPerPlane == 8 && h.planes >= 3;
  const bool alpha = truecolour && h.planes == 4;
  QImage image = BufferPool::Instance().AllocateImage(h.width, h.height,
                                                     alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return DecodeStatus::OutOfMemory;

  std::array<QRgb, 256> palette{};
  // Only 8-bit single-plane pictures look for the palette at the end of the file. One-bit pictures
  // are black and white whatever the header's palette says; the other indexed layouts need no more
  // than its 16 entries.
  if (h.bitsPerPlane == 8 && h.planes == 1) {
    palette = VgaPalette(data);
  } else if (h.bitsPerPlane == 1 && h.planes == 1) {
    palette[0] = qRgb(0, 0, 0);
    palette[1] = qRgb(255, 255, 255);
  } else {
    std::copy(h.egaPalette.begin(), h.egaPalette.end(), palette.begin());
  }

  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
  // One reader serves all rows, because a run left over from one must continue in the next.
  RunLengthReader reader(in, h.encoding == 1);
  for (int y = 0; y < h.height; ++y) {
    if (!reader.Fill(line.data(), line.size())) return DecodeStatus::Corrupt;
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < h.width; ++x) {
      if (truecolour) {
        // The planes follow each other as red, green, blue and alpha, so the green of pixel x is
        // at stride + x.
        const std::size_t stride = std::size_t(h.bytesPerLine);
        const int a = alpha ? line[3 * stride + std::size_t(x)] : 255;
        row[x] = qRgba(line[std::size_t(x)], line[stride + std::size_t(x)], line[2 * stride + std::size_t(x)], a);
      } else {
        row[x] = palette[std::size_t(PaletteIndex(line.data(), h, x))];
      }
    }
  }
  info.storedSize = image.size();
  info.bitDepth = h.bitsPerPlane * h.planes;
  info.hasAlpha = alpha;
  // Requires entry i to be grey level i, so the conversion below gives back the stored values. The
  // ramp VgaPalette supplies for a missing palette qualifies too.
  info.grayscale = h.bitsPerPlane == 8 && h.planes == 1 && IsGrayRamp(palette);
  if (info.grayscale) image = image.convertToFormat(QImage::Format_Grayscale8);
  // Both values must be in range, or the resolution in `info` stays untouched.
  if (h.dpiX > 0 && h.dpiY > 0 && h.dpiX < 10000 && h.dpiY < 10000) {
    info.dpiX = h.dpiX;
    info.dpiY = h.dpiY;
  }
  out.image = image;
  return DecodeStatus::Ok;
}

// Only Format_Grayscale8 is stored as one plane; other formats become three planes of colour, and
// transparency is not stored.
bool WritePcx(const QImage& image, QByteArray& out) {
  if (image.isNull() || image.width() > 65535 || image.height() > 65535) return false;
  const bool gray = image.format() == QImage::Format_Grayscale8;
  const QImage source = gray ? image : image.convertToFormat(QImage::Format_RGB32);
  const int planes = gray ? 1 : 3;
  const int bytesPerLine = (source.width() + 1) & ~1;  // even, as readers expect
  out.clear();
  PutU8(out, 0x0A);
  PutU8(out, 5);
  PutU8(out, 1);
  PutU8(out, 8);
  PutU16Le(out, 0);
  PutU16Le(out, 0);
  // Inclusive corners, the counterpart of the + 1 in ParseHeader.
  PutU16Le(out, unsigned(source.width() - 1));
  PutU16Le(out, unsigned(source.height() - 1));
  // Dots per metre to dots per inch: 3780 * 0.0254 rounds to 96. A resolution of 0 is written as
  // 1.
  const int dpiX = std::clamp(int(std::lround(source.dotsPerMeterX() * 0.0254)), 1, 65535);
  const int dpiY = std::clamp(int(std::lround(source.dotsPerMeterY() * 0.0254)), 1, 65535);
  PutU16Le(out, unsigned(dpiX));
  PutU16Le(out, unsigned(dpiY));
  out.append(48, '\0');  // EGA palette, unused at 8 bits
  PutU8(out, 0);
  PutU8(out, unsigned(planes));
  PutU16Le(out, unsigned(bytesPerLine));
  PutU16Le(out, gray ? 2 : 1);
  // Fills the header up to 128 bytes, where ReadPcx starts reading pixels.
  out.append(kHeaderSize - out.size(), '\0');

  // For odd widths the last byte is never written below, so the padding stays zero.
  std::vector<std::uint8_t> line(std::size_t(bytesPerLine), 0);
  for (int y = 0; y < source.height(); ++y) {
    for (int plane = 0; plane < planes; ++plane) {
      if (gray) {
        std::memcpy(line.data(), source.constScanLine(y), std::size_t(source.width()));
      } else {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
          line[std::size_t(x)] = std::uint8_t(plane == 0 ? qRed(row[x]) : plane == 1 ? qGreen(row[x]) : qBlue(row[x]));
      }
      // Each plane of each row is encoded by itself, so no run crosses into the next.
      PutRle(out, line.data(), bytesPerLine);
    }
  }
  // The marker and ramp are what VgaPalette and IsGrayRamp look for, so the picture reads back as
  // greyscale.
  if (gray) {
    PutU8(out, 0x0C);
    for (int i = 0; i < 256; ++i) out.append(3, char(i));
  }
  return true;
}

}  // namespace vek
