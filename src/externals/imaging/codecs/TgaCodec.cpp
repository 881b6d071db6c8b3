// Truevision TGA pictures: colour-mapped, true-colour and grey, plain or run-length encoded, 8/15/16/24/32 bits,
// any origin corner; the 2.0 extension area's author, comment and software fields become text metadata. Writes
// uncompressed 24-bit (32-bit with alpha) or 8-bit grey pictures, top row first.

#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/codecs/SourcePixels.h"

#include <vector>

namespace vek {
namespace {

constexpr int kHeaderSize = 18;
// The run-length types are the plain ones plus 8, which BaseType() and Encoded() rely on: 10 is 8
// + 2, an encoded TrueColour picture.
enum ImageType { ColourMapped = 1, TrueColour = 2, Grey = 3, RleColourMapped = 9, RleTrueColour = 10, RleGrey = 11 };

struct TgaHeader {
  int idLength = 0, mapType = 0, imageType = 0;
  int mapFirst = 0, mapLength = 0, mapEntryBits = 0;
  int width = 0, height = 0, pixelBits = 0, descriptor = 0;
  // Keeps only the low three bits, so 33 would pass for ColourMapped. ReadTga therefore checks the
  // full type as well before trusting the result.
  int BaseType() const { return imageType & 7; }
  bool Encoded() const { return imageType & 8; }
  // The descriptor packs three things: the number of alpha bits in the low four bits, then one
  // flag for each direction. With both flags clear, rows run left to right from the bottom up.
  int AlphaBits() const { return descriptor & 0x0F; }
  bool RightToLeft() const { return descriptor & 0x10; }
  bool TopToBottom() const { return descriptor & 0x20; }
};

// Widens five bits to eight by repeating the top bits at the bottom, so that the ends of the range
// are exact: 31 becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132 and 0 stays 0. The top bit of the
// value is a one-bit alpha, used only when the caller asks for it.
QRgb FromSixteenBits(std::uint16_t v, bool withAlpha) {
  const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
  const int a = withAlpha ? ((v & 0x8000) ? 255 : 0) : 255;
  return qRgba(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2, a);
}

// Turns one stored pixel or map entry into a QRgb. Bytes are little-endian with blue first, and
// `p` must hold the whole bytes of `bits`. A 15-bit value is opaque whatever `withAlpha` says, and
// a 32-bit one without alpha has its fourth byte ignored.
QRgb ColourOf(const std::uint8_t* p, int bits, bool withAlpha) {
  switch (bits) {
    case 15:
    case 16: return FromSixteenBits(std::uint16_t(p[0] | p[1] << 8), withAlpha && bits == 16);
    case 24: return qRgb(p[2], p[1], p[0]);
    default: return qRgba(p[2], p[1], p[0], withAlpha ? p[3] : 255);
  }
}

// Packets may run across scanlines (allowed by the 2.0 format), so the reader keeps its state between rows.
class PacketReader {
 public:
  // `bytesPerPixel` must not exceed the 4 bytes of m_pixel; the depths ReadTga accepts give 1 to
  // 4. The ByteReader is shared by reference and has to outlive this object.
  PacketReader(ByteReader& in, int bytesPerPixel, bool encoded)
      : m_in(in), m_bytes(std::size_t(bytesPerPixel)), m_encoded(encoded) {}
  // Writes `pixels` pixels to `row`, starting a new packet whenever the last one is used up, and
  // returns false when the input ends early.
  bool Fill(std::uint8_t* row, int pixels) {
    for (int x = 0; x < pixels; ++x) {
      if (m_left == 0) {
        if (!m_encoded) {
          // Plain data has no packet headers, so the rest of the row is treated as one raw packet.
          m_left = pixels - x;
          m_repeat = false;
        } else {
          if (m_in.Remaining() == 0) return false;
          const std::uint8_t header = m_in.U8();
          // The low seven bits hold the length less one and the top bit marks a repeat: 0x83 is
          // one pixel shown 4 times, 0x03 is 4 pixels stored in full.
          m_left = (header & 0x7F) + 1;
          m_repeat = header & 0x80;
          // The repeated pixel is read once and kept in m_pixel, because the packet may go on into
          // the next row.
          if (m_repeat && !m_in.Read(m_pixel, m_bytes)) return false;
        }
      }
      if (m_repeat) {
        std::memcpy(row + std::size_t(x) * m_bytes, m_pixel, m_bytes);
      } else if (!m_in.Read(row + std::size_t(x) * m_bytes, m_bytes)) {
        return false;
      }
      --m_left;
    }
    if (!m_encoded) m_left = 0;
    return true;
  }

 private:
  ByteReader& m_in;
  std::size_t m_bytes;
  bool m_encoded;
  // Pixels left in the current packet, and below whether they repeat m_pixel or are still to be
  // read.
  int m_left = 0;
  bool m_repeat = false;
  std::uint8_t m_pixel[4] = {};
};

// Expects a 32-bit format, as it reads the lines as QRgb. It stops at the first pixel with any
// alpha, so ordinary pictures cost little.
bool IsFullyTransparent(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) return false;
  }
  return true;
}

// Text fields have a fixed width and may fill it without a closing zero, so `length` bounds the
// scan.
QString FieldText(const std::uint8_t* p, int length) {
  int n = 0;
  while (n < length && p[n]) ++n;
  return QString::fromLatin1(reinterpret_cast<const char*>(p), n).trimmed();
}

// The 2.0 footer points at an extension area with the author, comments and the writing program.
void ReadExtensionArea(const QByteArray& data, ImageMetadata& metadata) {
  // The footer is 26 bytes: two 32-bit offsets and an 18-byte signature. The length is given
  // explicitly because the closing zero belongs to the signature and would otherwise be dropped.
  if (data.size() < kHeaderSize + 26 || !data.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18))) return;
  ByteReader footer(data);
  footer.Seek(std::size_t(data.size() - 26));
  const std::uint32_t offset = footer.U32Le();
  // A zero offset means there is no extension area and falls out here with any other that points
  // into the header. The sum is made in 64 bits so that a huge offset cannot wrap round, and the
  // area must end before the footer.
  if (offset < kHeaderSize || qint64(offset) + 495 > data.size() - 26) return;
  const auto* area = reinterpret_cast<const std::uint8_t*>(data.constData()) + offset;
  if ((area[0] | area[1] << 8) < 495) return;
  const QString author = FieldText(area + 2, 41);
  const QString comment = FieldText(area + 43, 324);
  const QString software = FieldText(area + 426, 41);
  const int version = area[467] | area[468] << 8;
  const char letter = char(area[469]);
  if (!author.isEmpty()) metadata.SetText(QStringLiteral("Author"), author);
  if (!comment.isEmpty()) metadata.SetText(QStringLiteral("Comment"), comment);
  if (!software.isEmpty()) metadata.SetText(QStringLiteral("SoftwareID"), software);
  // The version is stored times one hundred: 417 becomes "4.17". Zero means it was not set.
  if (version > 0) metadata.SetText(QStringLiteral("VersionNumber"), QString::number(version / 100.0, 'f', 2));
  if (letter > ' ' && letter < 127) metadata.SetText(QStringLiteral("VersionLetter"), QString(QLatin1Char(letter)));
}

}  // namespace

// Reads header, ID field, colour map and pixels in file order, since each part starts where the
// one before ends. The size is checked against the bytes left before the picture is allocated. The
// texts at the end of the file are optional and do not affect the result.
DecodeStatus ReadTga(const QByteArray& data, SourceInfo& info, SourcePixels& out) {
  ByteReader in(data);
  TgaHeader h;
  h.idLength = in.U8();
  h.mapType = in.U8();
  h.imageType = in.U8();
  h.mapFirst = in.U16Le();
  h.mapLength = in.U16Le();
  h.mapEntryBits = in.U8();
  in.U16Le();  // x origin
  in.U16Le();  // y origin
  h.width = in.U16Le();
  h.height = in.U16Le();
  h.pixelBits = in.U8();
  h.descriptor = in.U8();
  if (!in.Ok()) return DecodeStatus::Corrupt;
  const int base = h.BaseType();
  // Clearing bit 3 folds the encoded types onto the plain ones, leaving 1 to 3 as the only valid
  // values; any higher bit makes the result too large.
  if (h.mapType > 1 || (h.imageType & ~8) < 1 || (h.imageType & ~8) > 3) return DecodeStatus::Unsupported;
  if (base == ColourMapped && (h.mapType != 1 || h.pixelBits != 8)) return DecodeStatus::Unsupported;
  if (base == TrueColour && h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32)
    return DecodeStatus::Unsupported;
  if (base == Grey && h.pixelBits != 8) return DecodeStatus::Unsupported;
  // Applies to true-colour and grey pictures too: they may carry a map, which has to be read
  // through to reach the pixels.
  if (h.mapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
    return DecodeStatus::Corrupt;
  if (h.width == 0 || h.height == 0) return DecodeStatus::Corrupt;
  if (!DimensionsAllowed(h.width, h.height)) return DecodeStatus::TooLarge;

  in.Skip(std::size_t(h.idLength));
  // Black stands in for indexes the map does not cover, so any 8-bit index can be looked up.
  std::vector<QRgb> palette(256, qRgb(0, 0, 0));
  const bool mapAlpha = h.mapEntryBits == 32 || (h.mapEntryBits == 16 && h.AlphaBits() > 0);
  if (h.mapType == 1) {
    const std::size_t entryBytes = std::size_t(h.mapEntryBits + 7) / 8;
    for (int i = 0; i < h.mapLength; ++i) {
      std::uint8_t entry[4] = {};
      if (!in.Read(entry, entryBytes)) return DecodeStatus::Corrupt;
      const int index = h.mapFirst + i;
      // Entries outside the 256 an 8-bit index can reach are never used.
      if (index < 256) palette[std::size_t(index)] = ColourOf(entry, h.mapEntryBits, mapAlpha);
    }
  }
  if (!in.Ok()) return DecodeStatus::Corrupt;

  // Rounds up, so 15 bits take 2 bytes.
  const int bytesPerPixel = (h.pixelBits + 7) / 8;
  const qint64 total = qint64(h.width) * h.height * bytesPerPixel;
  const qint64 available = qint64(in.Remaining());
  // An encoded packet of 1 + n bytes stands for at most 128 pixels: refuse files too short for their claimed size.
  if ((h.Encoded() && available * 128 < total) || (!h.Encoded() && available < total)) return DecodeStatus::Corrupt;

  const bool pixelAlpha = (h.pixelBits == 32 && h.AlphaBits() > 0) || (h.pixelBits == 16 && h.AlphaBits() > 0);
  // In a colour-mapped picture the pixels are only indexes, so transparency comes from the map
  // entries.
  const bool alpha = base == ColourMapped ? mapAlpha : pixelAlpha;
  const bool gray = base == Grey;
  QImage image = BufferPool::Instance().AllocateImage(
      h.width, h.height, gray ? QImage::Format_Grayscale8 : alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return DecodeStatus::OutOfMemory;
  std::vector<std::uint8_t> row(std::size_t(h.width) * std::size_t(bytesPerPixel));
  PacketReader reader(in, bytesPerPixel, h.Encoded());
  for (int i = 0; i < h.height; ++i) {
    if (!reader.Fill(row.data(), h.width)) return DecodeStatus::Corrupt;
    // Rows are decoded in file order, as the packets demand, and only their destination changes:
    // in a bottom-up picture of 100 rows, the first goes to row 99.
    const int y = h.TopToBottom() ? i : h.height - 1 - i;
    if (gray) {
      std::memcpy(image.scanLine(y), row.data(), std::size_t(h.width));
    } else {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < h.width; ++x) {
        const std::uint8_t* p = row.data() + std::size_t(x) * std::size_t(bytesPerPixel);
        line[x] = base == ColourMapped ? palette[p[0]] : ColourOf(p, h.pixelBits, pixelAlpha);
      }
    }
    if (h.RightToLeft()) {
      if (gray) {
        std::reverse(image.scanLine(y), image.scanLine(y) + h.width);
      } else {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::reverse(line, line + h.width);
      }
    }
  }
  // Some writers mark 32-bit pictures as having alpha and leave it all zero: such a picture is meant opaque.
  if (alpha && IsFullyTransparent(image)) image = image.convertToFormat(QImage::Format_RGB32);
  // Taken after the check above, so a picture turned opaque is also reported without alpha.
  info.storedSize = image.size();
  info.bitDepth = h.pixelBits;
  info.hasAlpha = image.hasAlphaChannel();
  info.grayscale = gray;
  out.image = image;
  // Text chunks travel on the image to the metadata, like those of other formats.
  auto metadata = std::make_shared<ImageMetadata>();
  ReadExtensionArea(data, *metadata);
  const auto texts = metadata->TextChunks();
  for (auto it = texts.cbegin(); it != texts.cend(); ++it) out.image.setText(it.key(), it.value());
  return DecodeStatus::Ok;
}

// Returns false for a null image or a side above 65535, the most the 16-bit size fields can hold.
bool WriteTga(const QImage& image, QByteArray& out) {
  if (image.isNull() || image.width() > 65535 || image.height() > 65535) return false;
  const bool gray = image.format() == QImage::Format_Grayscale8;
  const bool alpha = !gray && image.hasAlphaChannel();
  const QImage source = gray ? image : image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  out.clear();
  PutU8(out, 0);
  PutU8(out, 0);
  PutU8(out, gray ? Grey : TrueColour);
  PutU16Le(out, 0);
  PutU16Le(out, 0);
  PutU8(out, 0);
  PutU16Le(out, 0);
  PutU16Le(out, 0);
  PutU16Le(out, unsigned(source.width()));
  PutU16Le(out, unsigned(source.height()));
  PutU8(out, gray ? 8 : alpha ? 32 : 24);
  // The 8 states the number of alpha bits. Without it ReadTga would take the 32-bit pixels as
  // opaque.
  PutU8(out, 0x20 | (alpha ? 8 : 0));  // top row first
  const int bytesPerPixel = gray ? 1 : alpha ? 4 : 3;
  // Can start uninitialized because each pass overwrites the full row; TGA rows have no padding.
  QByteArray row(source.width() * bytesPerPixel, Qt::Uninitialized);
  for (int y = 0; y < source.height(); ++y) {
    if (gray) {
      std::memcpy(row.data(), source.constScanLine(y), std::size_t(source.width()));
    } else {
      const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      char* p = row.data();
      for (int x = 0; x < source.width(); ++x, p += bytesPerPixel) {
        p[0] = char(qBlue(line[x]));
        p[1] = char(qGreen(line[x]));
        p[2] = char(qRed(line[x]));
        if (alpha) p[3] = char(qAlpha(line[x]));
      }
    }
    out.append(row);
  }
  return true;
}

}  // namespace vek
