#include "externals/imaging/codecs/ByteReader.h"
#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "platform/BoundedInflate.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace vek {
namespace {

// A GIF's LZW code is at most 12 bits and stands for at most 4096 pixels.
constexpr qint64 kGifPixelsPerByte = 4096 * 8 / 12;
constexpr qint64 kGifHeaderBytes = 13;
constexpr int kBmpHeadBytes = 54;
constexpr std::uint32_t kBmpBitFields = 3;
constexpr std::uint32_t kBmpAlphaBitFields = 6;

void RaiseQtAllocationLimit() {
  // Qt refuses images above 256 MB by default; our own pixel limit (checked before reading) is the real guard. The
  // largest picture it allows, at 16 bits per channel, stays within a quarter of the memory.
  static std::once_flag once;
  std::call_once(once, [] {
    const qint64 quarterMegabytes = qint64(BufferPool::PhysicalMemory() / 4) >> 20;
    QImageReader::setAllocationLimit(int(std::clamp<qint64>(quarterMegabytes, 256, 2048)));
  });
}

bool BmpPixelsFit(QFile& file) {
  const QByteArray head = file.read(kBmpHeadBytes);
  ByteReader in(head);
  in.Seek(10);
  const qint64 dataOffset = in.U32Le();
  const std::uint32_t headerSize = in.U32Le();
  qint64 width = 0, height = 0;
  int bitCount = 0;
  std::uint32_t compression = 0;
  if (headerSize == 12) {
    width = in.U16Le();
    height = in.U16Le();
    in.U16Le();
    bitCount = in.U16Le();
  } else {
    width = in.S32Le();
    height = in.S32Le();
    in.U16Le();
    bitCount = in.U16Le();
    compression = in.U32Le();
  }
  if (!in.Ok()) return true;  // too short to say: Qt's reader refuses it
  return DibPixelsFit(width, height, bitCount, compression, file.size() - dataOffset);
}

// The channel masks of a 16-bit BMP: from the header for BI_BITFIELDS (after a 40-byte header, or inside a longer
// one at the same place), else the plain 5-5-5 layout. None for other depths.
std::vector<std::uint32_t> SixteenBitBmpMasks(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(kBmpHeadBytes + 16);
  ByteReader in(head);
  in.Seek(14);
  const std::uint32_t headerSize = in.U32Le();
  if (headerSize < 40) return {};
  in.Skip(10);
  const int bitCount = in.U16Le();
  const std::uint32_t compression = in.U32Le();
  if (!in.Ok() || bitCount != 16) return {};
  if (compression != kBmpBitFields && compression != kBmpAlphaBitFields) return {0x7C00, 0x03E0, 0x001F};
  in.Seek(kBmpHeadBytes);
  std::vector<std::uint32_t> masks = {in.U32Le(), in.U32Le(), in.U32Le()};
  if (compression == kBmpAlphaBitFields || headerSize >= 56) masks.push_back(in.U32Le());
  return in.Ok() ? masks : std::vector<std::uint32_t>{};
}

// Bit replication: the top bits of a channel repeated below it, so that its full scale becomes 255.
int Widened(int value, int bits) {
  for (int shift = bits; shift > 0 && shift < 8; shift *= 2) value |= value >> shift;
  return value;
}

// Qt's reader puts the few bits of each channel of a 16-bit BMP at the top of a byte and leaves the rest zero: white
// came out as (248, 252, 248), every picture a little dark and green. The channels are widened to the whole range.
void WidenSixteenBitBmp(const QString& path, QImage& image) {
  const std::vector<std::uint32_t> masks = SixteenBitBmpMasks(path);
  if (masks.size() < 3) return;
  const int red = std::popcount(masks[0]), green = std::popcount(masks[1]), blue = std::popcount(masks[2]);
  const int alpha = masks.size() > 3 && masks[3] ? std::popcount(masks[3]) : 8;
  if (red >= 8 && green >= 8 && blue >= 8 && alpha >= 8) return;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      row[x] = qRgba(Widened(qRed(p), red), Widened(qGreen(p), green), Widened(qBlue(p), blue),
                     Widened(qAlpha(p), alpha));
    }
  }
}

// The most bytes of pixels one stored byte of each TIFF coding stands for, for rows of `rowBytes`: PackBits repeats a
// byte 128 times for two, LZW's strings grow by a byte a code until its table of 4094 is full (about 1365 to 1),
// deflate gives 258 bytes for two bits (1032 to 1; PixarLog deflates 16-bit values that may be read as floats), JPEG
// needs at least a bit for every 8 x 8 block (512 to 1), LZMA's best match costs a fraction of a bit for 273 bytes
// (about 8400 to 1) and Zstandard's best block four bytes for 128 KB. Fax codes a row like the one above it in a bit.
// NeXT's runs paint 63 pixels of 2 bits for a byte, ThunderScan's 63 of 4 bits, SGI's log coding runs of 129
// values for two bytes in each of four byte planes. The arithmetic and constant codings (JBIG, WebP, LERC) and
// those not listed have no floor a page's size could be checked against: they are held to Zstandard's.
qint64 TiffExpansion(int compression, qint64 rowBytes) {
  constexpr qint64 kBestGeneralCoding = 32768;
  switch (compression) {
    case 1: return 1;
    case 2:
    case 3:
    case 4:
    case 32771: return std::max<qint64>(rowBytes, 1) * 8;
    case 32773: return 64;
    case 5: return 1400;
    case 6:
    case 7: return 512;
    case 8:
    case 32946: return 1040;
    case 32909: return 2080;
    case 32766: return 16;
    case 32809: return 32;
    case 34676: return 256;
    case 34677: return 4;
    case 34925: return 16384;
    default: return kBestGeneralCoding;
  }
}

// The coding, samples per pixel, bits per sample and colour model of a TIFF file's first directory, the page Qt's
// reader reads.
struct TiffLayout {
  int compression = 1;
  int samples = 1;
  int bits = 1;
  int photometric = -1;
};

// In the classic or the big layout; false when it cannot be read.
bool ReadTiffLayout(QFile& file, TiffLayout& layout) {
  const QByteArray head = file.read(16);
  const bool little = head.startsWith("II");
  ByteReader in(head);
  in.Seek(2);
  const auto u16 = [little](ByteReader& r) { return little ? r.U16Le() : r.U16Be(); };
  const auto u32 = [little](ByteReader& r) { return little ? r.U32Le() : r.U32Be(); };
  const auto u64 = [&](ByteReader& r) {
    const quint64 first = u32(r), second = u32(r);
    return little ? second << 32 | first : first << 32 | second;
  };
  const bool big = u16(in) == 43;
  if (big) in.Skip(4);
  const quint64 directory = big ? u64(in) : u32(in);
  if (!in.Ok() || directory > quint64(file.size()) || !file.seek(qint64(directory))) return false;
  const int entrySize = big ? 20 : 12;
  const QByteArray countBytes = file.read(big ? 8 : 2);
  ByteReader countIn(countBytes);
  const quint64 count = std::min<quint64>(big ? u64(countIn) : u16(countIn), 4096);
  const QByteArray entries = file.read(qint64(count) * entrySize);
  if (!countIn.Ok()) return false;
  for (qsizetype offset = 0; offset + entrySize <= entries.size(); offset += entrySize) {
    ByteReader entry(reinterpret_cast<const std::uint8_t*>(entries.constData()) + offset, std::size_t(entrySize));
    const int tag = u16(entry), type = u16(entry);
    const quint64 values = big ? u64(entry) : u32(entry);
    if ((tag != 258 && tag != 259 && tag != 262 && tag != 277) || (type != 3 && type != 4)) continue;
    // The first value, inline or (bits per sample of several samples, alike in practice) where the field points.
    QByteArray outside;
    ByteReader field = entry;
    if (values > quint64((big ? 8 : 4) / (type == 3 ? 2 : 4))) {
      const quint64 at = big ? u64(entry) : u32(entry);
      if (at > quint64(file.size()) || !file.seek(qint64(at))) continue;
      outside = file.read(4);
      field = ByteReader(outside);
    }
    const int value = type == 3 ? u16(field) : int(std::min<std::uint32_t>(u32(field), 65535));
    if (!field.Ok()) continue;
    if (tag == 259) layout.compression = value;
    if (tag == 277) layout.samples = value;
    if (tag == 258) layout.bits = value;
    if (tag == 262) layout.photometric = value;
  }
  return true;
}

// Qt's readers allocate the whole picture their header announces before they look at the data: a file of a
// kilobyte claiming 15000 x 15000 pixels would cost gigabytes and a minute of work. Such a file is refused when it
// is too short for the pixels it claims, plain or at the best compression its format has.
bool AnnouncedPixelsFit(const QString& path, const QByteArray& format, const QSize& announced) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // the reader reports that itself
  if (format == "bmp") return BmpPixelsFit(file);
  if (format == "tiff") return TiffPixelsFit(path, announced);
  if (format == "gif" && announced.isValid())
    return PixelDataFits(qint64(announced.width()) * announced.height(), file.size() - kGifHeaderBytes,
                         kGifPixelsPerByte);
  return true;
}

// Walks the chunks of a PNG file before its image data: `visit` gets each one's type, length and the offset of its
// data, and stops the walk by returning false. False when a chunk runs past the end of the file.
bool WalkPngChunksBeforeTheData(QFile& file, const std::function<bool(const QByteArray&, qint64, qint64)>& visit) {
  const qint64 size = file.size();
  qint64 offset = 8;  // the signature
  while (offset + 8 <= size) {
    file.seek(offset);
    const QByteArray head = file.read(8);
    ByteReader in(head);
    const qint64 length = in.U32Be();
    const QByteArray type = head.mid(4);
    if (!in.Ok() || type == "IDAT" || type == "IEND" || !visit(type, length, offset + 8)) return true;
    offset += 12 + length;  // length, type, data, check
    if (offset > size) return false;
  }
  return true;
}

// The PNG reader takes each chunk before the image data whole, at the length it claims, before it reads a byte of
// it: a file of a hundred bytes whose text chunk claims 750 MB cost that much memory and seconds of clearing. A
// chunk there that runs past the end of the file leaves no image data to decode: the file is refused unread.
bool PngChunksBeforeTheDataFit(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // the reader reports that itself
  return WalkPngChunksBeforeTheData(file, [](const QByteArray&, qint64, qint64) { return true; });
}

// Profiles are a few kilobytes; those of fine tables a few megabytes.
constexpr qint64 kMaxProfileBytes = qint64(32) << 20;

// Qt takes profiles of matrices and curves only: a PNG's profile of tables (as calibration software and some editors
// write them) was dropped without a word, and the picture shown as if sRGB. The profile is read from the file.
QByteArray PngProfile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray profile;
  WalkPngChunksBeforeTheData(file, [&](const QByteArray& type, qint64 length, qint64 at) {
    if (type != "iCCP") return true;
    if (length > kMaxProfileBytes || !file.seek(at)) return false;
    const QByteArray data = file.read(length);
    const qsizetype nameEnd = data.indexOf('\0');
    // A name of up to 79 characters (some writers leave it empty), then the method, 0 = deflate.
    const bool deflated = data.size() == length && nameEnd >= 0 && nameEnd <= 79 && nameEnd + 2 <= data.size() &&
                          data[nameEnd + 1] == 0;
    const qsizetype packedAt = nameEnd + 2;
    if (deflated && !InflateAtMost(data.constData() + packedAt, data.size() - packedAt, kMaxProfileBytes, profile))
      profile.clear();
    return false;
  });
  return profile;
}

// What a PNG file says of its colours where it holds no profile.
struct PngColourChunks {
  bool profile = false;  // iCCP or sRGB
  double gamma = 0.0;    // gAMA, the exponent that encoded the samples; 0 without
  std::vector<double> chromaticities;  // cHRM: white, red, green, blue x and y
};

PngColourChunks ReadPngColourChunks(const QString& path) {
  PngColourChunks chunks;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return chunks;
  WalkPngChunksBeforeTheData(file, [&](const QByteArray& type, qint64 length, qint64 at) {
    if (type == "iCCP" || type == "sRGB") chunks.profile = true;
    if ((type != "gAMA" && type != "cHRM") || length > 32 || !file.seek(at)) return true;
    const QByteArray data = file.read(length);
    ByteReader in(data);
    if (type == "gAMA") chunks.gamma = in.U32Be() / 100000.0;
    for (int i = 0; type == "cHRM" && i < 8; ++i) chunks.chromaticities.push_back(in.U32Be() / 100000.0);
    if (!in.Ok()) {
      chunks.gamma = 0.0;
      chunks.chromaticities.clear();
    }
    return true;
  });
  return chunks;
}

bool PngHasProfileChunk(const QString& path) { return ReadPngColourChunks(path).profile; }

// A gAMA of 1/2.2 is how PNG files have said "sRGB" since before the sRGB chunk, and the common viewers show such a
// file as it is: within libpng's 5 % of it the gamma counts as sRGB's curve. Qt took it for a plain power of 2.2,
// which crushed the shadows (level 10 came out as 2). Other gammas and primaries keep Qt's reading.
QColorSpace PngSpaceAsViewersShowIt(const QString& path, const QColorSpace& space) {
  if (!space.isValid()) return space;
  const PngColourChunks chunks = ReadPngColourChunks(path);
  if (chunks.profile || chunks.gamma <= 0.0 || std::abs(chunks.gamma * 2.2 - 1.0) > 0.05) return space;
  static constexpr double kSrgbChromaticities[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
  const bool srgbPrimaries =
      chunks.chromaticities.empty() ||
      std::equal(chunks.chromaticities.begin(), chunks.chromaticities.end(), std::begin(kSrgbChromaticities),
                 [](double a, double b) { return std::abs(a - b) < 0.001; });
  if (srgbPrimaries) return QColorSpace(QColorSpace::SRgb);
  return space.withTransferFunction(QColorSpace::TransferFunction::SRgb);
}

bool IsGrey(const QImage& image) {
  return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

QString CurveName(const QColorSpace& space) {
  switch (space.transferFunction()) {
    case QColorSpace::TransferFunction::Linear: return QStringLiteral("gamma 1.0");
    case QColorSpace::TransferFunction::Gamma: return QStringLiteral("gamma ") + QString::number(space.gamma(), 'f', 1);
    default: return QStringLiteral("sRGB curve");
  }
}

// The picture's pixels are sRGB once converted, but the file did not say sRGB: the space it did say is named.
QString NameOfGammaSpace(const QColorSpace& space) {
  const QString curve = CurveName(space);
  if (space.primaries() == QColorSpace::Primaries::SRgb) return QStringLiteral("RGB ") + curve;
  return QStringLiteral("Calibrated RGB, ") + curve;
}

// A grey profile of the space's curve; empty for sRGB's curve, which grey pixels are taken in anyway.
QByteArray GreyProfileOf(const QColorSpace& space) {
  const QColorSpace::TransferFunction transfer = space.transferFunction();
  if (transfer != QColorSpace::TransferFunction::Linear && transfer != QColorSpace::TransferFunction::Gamma) return {};
  const double gamma = transfer == QColorSpace::TransferFunction::Linear ? 1.0 : double(space.gamma());
  if (!(gamma > 0.0)) return {};
  return ColorProfile::GrayGamma(gamma, QStringLiteral("Gray %1").arg(CurveName(space)).toLatin1().constData());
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

// Qt's reader reads a page it cannot fill on to its end, every failed strip cleared again: a file of 200 bytes
// claiming 15000 x 15000 colour pixels kept it busy for 20 seconds with 700 MB.
bool TiffPixelsFit(const QString& path, const QSize& announced) {
  QFile file(path);
  TiffLayout layout;
  if (!announced.isValid() || !file.open(QIODevice::ReadOnly) || !ReadTiffLayout(file, layout))
    return true;  // the reader refuses it itself
  // Colour difference samples may be stored for every 4 x 4 pixels only: the brightness is what is surely there.
  const int samples = layout.photometric == 6 ? 1 : std::clamp(layout.samples, 1, 16);
  const qint64 rowBytes = (qint64(announced.width()) * samples * std::clamp(layout.bits, 1, 64) + 7) / 8;
  return PixelDataFits(rowBytes * announced.height(), file.size(), TiffExpansion(layout.compression, rowBytes));
}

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
  if (format == "png" && !PngChunksBeforeTheDataFit(path)) return DecodeStatus::Corrupt;
  QImageReader reader(path, format);
  reader.setAutoTransform(false);  // the decoder applies the orientation for every format alike
  if (!reader.canRead()) {
    return reader.error() == QImageReader::FileNotFoundError ? DecodeStatus::FileError : DecodeStatus::Corrupt;
  }
  info.pageCount = std::max(1, reader.imageCount());
  if (format == "ico") reader.jumpToImage(LargestIconIndex(reader));
  const QSize announced = reader.size();
  if (announced.isValid() && !DimensionsAllowed(announced.width(), announced.height())) return DecodeStatus::TooLarge;
  if (!AnnouncedPixelsFit(path, format, announced)) return DecodeStatus::Corrupt;

  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    return reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnknownError
               ? DecodeStatus::Corrupt
               : DecodeStatus::Unsupported;
  }
  if (!DimensionsAllowed(image.width(), image.height())) return DecodeStatus::TooLarge;
  if (format == "bmp") WidenSixteenBitBmp(path, image);

  const QColorSpace space = format == "png" ? PngSpaceAsViewersShowIt(path, image.colorSpace()) : image.colorSpace();
  // A profile Qt cannot take still comes with the TIFF reader's colour space; the PNG reader drops it.
  info.iccProfile = space.iccProfile();
  if (!space.isValid() && info.iccProfile.isEmpty() && format == "png") info.iccProfile = PngProfile(path);
  // A PNG's gAMA and cHRM chunks name its space without a profile, and Qt makes a profile of them: an RGB one even
  // for grey pixels, which then went unconverted. Grey pictures take a grey profile of the curve instead; the others
  // are named for what the file said, not for the profile Qt made.
  if (format == "png" && space.isValid() && space != QColorSpace(QColorSpace::SRgb) && !PngHasProfileChunk(path)) {
    if (IsGrey(image))
      info.iccProfile = GreyProfileOf(space);
    else
      info.colorSpaceName = NameOfGammaSpace(space);
    info.iccProfileImplied = !info.iccProfile.isEmpty();
  }
  // A space Qt made no profile of is converted by Qt itself.
  if (info.iccProfile.isEmpty() && space.isValid() && space != QColorSpace(QColorSpace::SRgb) && !IsGrey(image)) {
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
