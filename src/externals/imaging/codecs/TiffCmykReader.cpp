// CMYK TIFF pictures, as prepress software and scanners write them: 8 or 16 bits a sample, the samples of a pixel
// together or in planes, in strips or tiles, with extra channels (alpha, or spot inks that are left out). Qt's reader
// refuses 16-bit CMYK outright and shows 8-bit CMYK without its profile. Read through libtiff and converted through
// the file's CMYK profile to the working data, or without one by the plain complement of the inks.

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace vek {
namespace {

// No picture's tile comes near this; a header claiming more is not a picture worth the memory.
constexpr tmsize_t kMaxTileBytes = tmsize_t(256) << 20;

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

// Messages stay with this file (libtiff prints them otherwise), and libtiff's own allocations are bounded as ours.
Tiff OpenQuietly(const QString& path) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxFileBytes);
  Tiff tiff(TIFFOpenExt(QFile::encodeName(path).constData(), "r", options));
  TIFFOpenOptionsFree(options);
  return tiff;
}

struct CmykLayout {
  std::uint32_t width = 0, height = 0;
  int samples = 4;        // per pixel: the four inks, then the extra channels
  int bytes = 1;          // per sample
  bool planar = false;    // each sample in a plane of its own
  int alpha = -1;         // the sample that is alpha, or -1
  bool premultiplied = false;
  bool tiled = false;
  std::uint32_t tileWidth = 0, tileHeight = 0;
  std::uint32_t rowsPerStrip = 0;

  std::size_t RowBytes() const { return std::size_t(width) * std::size_t(samples) * std::size_t(bytes); }
};

// Unsupported for a file that is not CMYK (another reader takes it), Corrupt for one whose fields contradict it.
DecodeStatus ReadLayout(TIFF* tiff, CmykLayout& layout) {
  std::uint16_t photometric = 0, inkSet = INKSET_CMYK, bits = 0, samples = 0, planar = 0, format = 0;
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) || photometric != PHOTOMETRIC_SEPARATED)
    return DecodeStatus::Unsupported;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  if (inkSet != INKSET_CMYK || (bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT)
    return DecodeStatus::Unsupported;
  if (samples < 4) return DecodeStatus::Corrupt;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height))
    return DecodeStatus::Corrupt;
  layout.samples = samples;
  layout.bytes = bits / 8;
  layout.planar = planar == PLANARCONFIG_SEPARATE;
  std::uint16_t extraCount = 0;
  std::uint16_t* extras = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extras)) {
    // Spot inks are extra samples of no stated meaning; the first alpha among the extras is the picture's.
    for (int i = 0; i < extraCount && 4 + i < samples; ++i) {
      if (extras[i] != EXTRASAMPLE_ASSOCALPHA && extras[i] != EXTRASAMPLE_UNASSALPHA) continue;
      layout.alpha = 4 + i;
      layout.premultiplied = extras[i] == EXTRASAMPLE_ASSOCALPHA;
      break;
    }
  }
  layout.tiled = TIFFIsTiled(tiff) != 0;
  if (layout.tiled) {
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &layout.tileHeight);
    if (layout.tileWidth == 0 || layout.tileHeight == 0) return DecodeStatus::Corrupt;
  } else {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &layout.rowsPerStrip);
    layout.rowsPerStrip = std::clamp<std::uint32_t>(layout.rowsPerStrip, 1, layout.height);
  }
  return DecodeStatus::Ok;
}

// Copies `count` pixels of a chunk holding `chunkSamples` samples a pixel (all of them, or the one of `plane`) into
// interleaved rows.
void Scatter(const std::uint8_t* chunk, int chunkSamples, int plane, const CmykLayout& layout, std::size_t count,
             std::uint8_t* pixels) {
  if (chunkSamples == layout.samples) {
    std::memcpy(pixels, chunk, count * std::size_t(layout.samples) * std::size_t(layout.bytes));
    return;
  }
  const std::size_t step = std::size_t(layout.samples) * std::size_t(layout.bytes);
  pixels += std::size_t(plane) * std::size_t(layout.bytes);
  for (std::size_t i = 0; i < count; ++i, pixels += step, chunk += layout.bytes)
    std::memcpy(pixels, chunk, std::size_t(layout.bytes));
}

bool ReadTiles(TIFF* tiff, const CmykLayout& layout, std::vector<std::uint8_t>& pixels) {
  const tmsize_t tileBytes = TIFFTileSize(tiff);
  if (tileBytes <= 0 || tileBytes > kMaxTileBytes) return false;
  std::vector<std::uint8_t> tile(std::size_t(tileBytes), 0);
  const int planes = layout.planar ? layout.samples : 1, chunkSamples = layout.planar ? 1 : layout.samples;
  const std::size_t tileRowBytes =
      std::size_t(layout.tileWidth) * std::size_t(chunkSamples) * std::size_t(layout.bytes);
  if (tileRowBytes * layout.tileHeight > std::size_t(tileBytes)) return false;
  const std::size_t pixelBytes = std::size_t(layout.samples) * std::size_t(layout.bytes);
  for (int plane = 0; plane < planes; ++plane) {
    for (std::uint32_t y = 0; y < layout.height; y += layout.tileHeight) {
      for (std::uint32_t x = 0; x < layout.width; x += layout.tileWidth) {
        const ttile_t index = TIFFComputeTile(tiff, x, y, 0, std::uint16_t(plane));
        if (TIFFReadEncodedTile(tiff, index, tile.data(), tileBytes) < 0) return false;
        const std::uint32_t rows = std::min(layout.tileHeight, layout.height - y);
        const std::size_t columns = std::min(layout.tileWidth, layout.width - x);
        for (std::uint32_t r = 0; r < rows; ++r)
          Scatter(tile.data() + r * tileRowBytes, chunkSamples, plane, layout, columns,
                  pixels.data() + (std::size_t(y) + r) * layout.RowBytes() + x * pixelBytes);
      }
    }
  }
  return true;
}

bool ReadStrips(TIFF* tiff, const CmykLayout& layout, std::vector<std::uint8_t>& pixels) {
  const int planes = layout.planar ? layout.samples : 1;
  const std::size_t planeRowBytes = std::size_t(layout.width) * std::size_t(layout.bytes);
  std::vector<std::uint8_t> strip;
  if (layout.planar) strip.resize(planeRowBytes * layout.rowsPerStrip);
  for (int plane = 0; plane < planes; ++plane) {
    for (std::uint32_t y = 0; y < layout.height; y += layout.rowsPerStrip) {
      const std::uint32_t rows = std::min(layout.rowsPerStrip, layout.height - y);
      const tstrip_t index = TIFFComputeStrip(tiff, y, std::uint16_t(plane));
      std::uint8_t* rowsAt = pixels.data() + std::size_t(y) * layout.RowBytes();
      // Samples together decode straight into their rows.
      const std::size_t wanted = rows * (layout.planar ? planeRowBytes : layout.RowBytes());
      std::uint8_t* target = layout.planar ? strip.data() : rowsAt;
      if (TIFFReadEncodedStrip(tiff, index, target, tmsize_t(wanted)) != tmsize_t(wanted)) return false;
      if (layout.planar) Scatter(strip.data(), 1, plane, layout, std::size_t(rows) * layout.width, rowsAt);
    }
  }
  return true;
}

// The inks of one row as 16-bit C, M, Y, K (premultiplied inks divided by their alpha) and the row's alpha.
void SplitRow(const std::uint8_t* row, const CmykLayout& layout, quint16* inks, float* alpha) {
  const auto sample = [&](std::size_t x, int s) -> quint32 {
    const std::size_t at = x * std::size_t(layout.samples) + std::size_t(s);
    if (layout.bytes == 1) return quint32(row[at]) * 257u;
    quint16 value;
    std::memcpy(&value, row + at * 2, 2);
    return value;
  };
  for (std::size_t x = 0; x < layout.width; ++x) {
    const quint32 a = layout.alpha >= 0 ? sample(x, layout.alpha) : 65535u;
    for (int c = 0; c < 4; ++c) {
      quint32 ink = sample(x, c);
      if (layout.premultiplied) ink = a ? std::min<quint32>((ink * 65535u + a / 2) / a, 65535u) : 0u;
      inks[x * 4 + std::size_t(c)] = quint16(ink);
    }
    if (alpha) alpha[x] = float(a) / 65535.0f;
  }
}

// Without a profile: each colour is the paper less its ink and the black, taken as sRGB.
void NaiveRowToLinear(const quint16* inks, int width, float* linear) {
  const float* table = Srgb16ToLinearTable();
  for (int x = 0; x < width; ++x, inks += 4, linear += 3) {
    const quint32 white = 65535u - inks[3];
    for (int c = 0; c < 3; ++c) linear[c] = table[((65535u - inks[c]) * white + 32767u) / 65535u];
  }
}

QByteArray CmykProfileOf(TIFF* tiff) {
  std::uint32_t size = 0;
  void* data = nullptr;
  if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &size, &data) || !data || size == 0) return {};
  const QByteArray icc(static_cast<const char*>(data), qsizetype(size));
  // A profile of another space (an RGB one left in by mistake) says nothing about inks.
  return ColorProfile::IsCmyk(icc) ? icc : QByteArray();
}

void FillInfo(TIFF* tiff, const CmykLayout& layout, SourceInfo& info) {
  info.storedSize = QSize(int(layout.width), int(layout.height));
  info.bitsPerChannel = layout.bytes * 8;
  info.bitDepth = layout.samples * layout.bytes * 8;
  info.hasAlpha = layout.alpha >= 0;
  info.grayscale = false;
  info.pageCount = std::max(1, int(TIFFNumberOfDirectories(tiff)));
  float x = 0.0f, y = 0.0f;
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) &&
      TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) && x > 0.0f && y > 0.0f) {
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    info.dpiX = x * perInch;
    info.dpiY = y * perInch;
  } else {
    info.dpiX = info.dpiY = 0.0;  // the records' resolution, else the common default
  }
}

}  // namespace

DecodeStatus ReadCmykTiff(const QString& path, SourceInfo& info, SourcePixels& out) {
  const Tiff tiff = OpenQuietly(path);
  if (!tiff) return DecodeStatus::Unsupported;
  CmykLayout layout;
  const DecodeStatus described = ReadLayout(tiff.get(), layout);
  if (described != DecodeStatus::Ok) return described;
  if (layout.width == 0 || layout.height == 0) return DecodeStatus::Corrupt;
  if (!DimensionsAllowed(layout.width, layout.height)) return DecodeStatus::TooLarge;
  if (!TiffPixelsFit(path, QSize(int(layout.width), int(layout.height)))) return DecodeStatus::Corrupt;

  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(layout.RowBytes() * layout.height);
  } catch (const std::bad_alloc&) {
    return DecodeStatus::OutOfMemory;
  }
  if (!(layout.tiled ? ReadTiles(tiff.get(), layout, pixels) : ReadStrips(tiff.get(), layout, pixels)))
    return DecodeStatus::Corrupt;

  const QByteArray icc = CmykProfileOf(tiff.get());
  const auto profile = ColorProfile::ToLinear(icc, PixelLayout::Cmyk16);
  const int width = int(layout.width), height = int(layout.height);
  cv::Mat linear = BufferPool::Instance().Allocate(height, width, CV_32FC3);
  cv::Mat alpha = layout.alpha >= 0 ? BufferPool::Instance().Allocate(height, width, CV_32FC1) : cv::Mat();
  if (linear.empty() || (layout.alpha >= 0 && alpha.empty())) return DecodeStatus::OutOfMemory;
  ParallelFor(0, height, 16, [&](int y0, int y1) {
    std::vector<quint16> inks(std::size_t(width) * 4);
    for (int y = y0; y < y1; ++y) {
      SplitRow(pixels.data() + std::size_t(y) * layout.RowBytes(), layout, inks.data(),
               alpha.empty() ? nullptr : alpha.ptr<float>(y));
      if (profile)
        profile->Convert(inks.data(), linear.ptr<float>(y), width);
      else
        NaiveRowToLinear(inks.data(), width, linear.ptr<float>(y));
    }
  });

  FillInfo(tiff.get(), layout, info);
  info.iccProfile = profile ? icc : QByteArray();
  if (!profile) info.colorSpaceName = QStringLiteral("CMYK, no profile");
  out.linear = linear;
  // An alpha channel that leaves every pixel opaque is no transparency.
  double lowest = 1.0;
  if (!alpha.empty()) cv::minMaxLoc(alpha, &lowest);
  out.alpha = lowest < 1.0 ? alpha : cv::Mat();
  return DecodeStatus::Ok;
}

}  // namespace vek
