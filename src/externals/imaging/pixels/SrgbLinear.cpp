/*
 * Converts between sRGB-encoded QImages and linear float Mats of three channels, with alpha kept
 * in a separate plane. Incoming images are first brought to one of a few directly readable
 * formats, then decoded row by row through lookup tables; outgoing Mats are encoded to 8 or 16
 * bits per channel the same way. The tables are built once, on first use, and only read
 * afterwards, so the parallel row loops share them without locks. Pixel buffers come from the
 * buffer pool uninitialised, which is why each loop writes its rows in full.
 */
#include "externals/imaging/pixels/SrgbLinear.h"

#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace vek {
namespace {

// Smallest share of rows worth handing to a thread; an image of 16 rows or fewer runs as one chunk
// on the calling thread.
constexpr int kRowGrain = 16;

// The linear -> 8-bit table is indexed by round(linear * 65535); that step is far below half an 8-bit code
// everywhere, so the table rounds exactly as the formula would.
constexpr int kEncodeSteps = 65535;
// Above the linear toe the 16-bit encoder interpolates in a table of this many segments; the curve is smooth
// there, so the error stays far below one 16-bit code.
constexpr int kEncode16Segments = 1 << 16;
// Linear value where the sRGB curve changes from a straight line to a power function. The encode16
// table starts here, so its builder and Encode16 must use the same value.
constexpr float kToe = 0.0031308f;

// The decode tables hold one entry per possible code, so any 8-bit or 16-bit sample is a valid
// index. The encode tables have one entry more than their step count, because both ends of the
// range are included.
struct Tables {
  std::array<float, 256> decode8{};
  std::vector<float> decode16 = std::vector<float>(65536);
  std::vector<std::uint8_t> encode8 = std::vector<std::uint8_t>(kEncodeSteps + 1);
  std::vector<float> encode16 = std::vector<float>(kEncode16Segments + 1);

  Tables() {
    for (int i = 0; i < 256; ++i) decode8[std::size_t(i)] = SrgbToLinear(float(i) / 255.0f);
    for (int i = 0; i < 65536; ++i) decode16[std::size_t(i)] = SrgbToLinear(float(i) / 65535.0f);
    for (int i = 0; i <= kEncodeSteps; ++i)
      encode8[std::size_t(i)] = std::uint8_t(std::lround(LinearToSrgb(float(i) / kEncodeSteps) * 255.0f));
    // Entries are on the 16-bit scale but unrounded, so that interpolation works on exact curve
    // points and rounding happens once, in Encode16.
    for (int i = 0; i <= kEncode16Segments; ++i) {
      const double x = kToe + (1.0 - kToe) * i / kEncode16Segments;
      encode16[std::size_t(i)] = float((1.055 * std::pow(x, 1.0 / 2.4) - 0.055) * 65535.0);
    }
  }
};

// Initialisation of a function-local static is thread-safe: if several threads arrive first
// together, one builds the tables and the others wait.
const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

// Maps any float to 0..65535, the valid range of encode8. For example, 0.5 gives 32768, whose
// entry is 188.
inline int EncodeIndex(float linear) {
  // NaN fails both comparisons and lands on 0 as well.
  if (!(linear > 0.0f)) return 0;
  if (linear >= 1.0f) return kEncodeSteps;
  return int(linear * float(kEncodeSteps) + 0.5f);
}

// Clamps like EncodeIndex, then uses the formula below the toe and the table above it. For
// example, 0.5 falls in segment 32665 and encodes to 48192.
inline std::uint16_t Encode16(float linear) {
  if (!(linear > 0.0f)) return 0;
  if (linear >= 1.0f) return 65535;
  // The line is computed directly, as the table has no entries below the toe: 0.001 gives 846.7,
  // rounded to 847.
  if (linear < kToe) return std::uint16_t(linear * 12.92f * 65535.0f + 0.5f);
  const auto& table = GetTables().encode16;
  const float position = (linear - kToe) * (float(kEncode16Segments) / (1.0f - kToe));
  // The cap keeps i + 1 inside the table should position round up to the segment count for an
  // input just under 1.
  const int i = std::min(int(position), kEncode16Segments - 1);
  const float t = position - float(i);
  const float v = table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * t;
  return std::uint16_t(std::min(65535.0f, v + 0.5f));
}

// Reads the first three samples of each pixel as R, G and B and steps over any further ones; dst
// needs room for 3 * width floats.
void Srgb16RowToLinear(const std::uint16_t* src, int width, int channels, float* dst) {
  const float* table = GetTables().decode16.data();
  for (int x = 0; x < width; ++x, src += channels, dst += 3) {
    dst[0] = table[src[0]];
    dst[1] = table[src[1]];
    dst[2] = table[src[2]];
  }
}

void Gray16RowToLinear(const std::uint16_t* src, int width, float* dst) {
  const float* table = GetTables().decode16.data();
  for (int x = 0; x < width; ++x, dst += 3) dst[0] = dst[1] = dst[2] = table[src[x]];
}

// The formats converted without an intermediate copy; everything else goes through one of these first.
QImage NormalisedSource(const QImage& image) {
  // ConvertRow and AlphaRow rely on this list: a format added here needs a matching case in
  // ConvertRow, whose default assumes four 16-bit channels.
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
      return image;
    case QImage::Format_RGBA64_Premultiplied:
      // Undoes the premultiplication, since the curve applies to the plain colour, while keeping
      // 16 bits.
      return image.convertToFormat(QImage::Format_RGBA64);
    default:
      // Everything else ends up with 8 bits per channel, even where the input had more. A failed
      // conversion gives a null image.
      return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  }
}

void ConvertRow(const QImage& image, int y, float* dst) {
  const uchar* line = image.constScanLine(y);
  const int width = image.width();
  const auto* line16 = reinterpret_cast<const std::uint16_t*>(line);
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      // These formats store a pixel as one 0xAARRGGBB integer, which lies in memory as B, G, R, A
      // on a little-endian machine.
      Srgb8RowToLinear(line, width, 4, Q_BYTE_ORDER == Q_LITTLE_ENDIAN, dst);
      break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
      Srgb8RowToLinear(line, width, 4, false, dst);
      break;
    case QImage::Format_RGB888:
      Srgb8RowToLinear(line, width, 3, false, dst);
      break;
    case QImage::Format_BGR888:
      Srgb8RowToLinear(line, width, 3, true, dst);
      break;
    case QImage::Format_Grayscale8:
      Gray8RowToLinear(line, width, dst);
      break;
    case QImage::Format_Grayscale16:
      Gray16RowToLinear(line16, width, dst);
      break;
    default:  // RGBX64, RGBA64
      Srgb16RowToLinear(line16, width, 4, dst);
      break;
  }
}

// Valid only for formats that CarriesAlpha accepts; the default reads the fourth 16-bit sample. A
// full code scales to exactly 1.0f, which AlphaPlane's test for opaque pixels depends on.
void AlphaRow(const QImage& image, int y, float* dst) {
  const uchar* line = image.constScanLine(y);
  const int width = image.width();
  switch (image.format()) {
    case QImage::Format_ARGB32: {
      const auto* pixels = reinterpret_cast<const QRgb*>(line);
      for (int x = 0; x < width; ++x) dst[x] = float(qAlpha(pixels[x])) * (1.0f / 255.0f);
      break;
    }
    case QImage::Format_RGBA8888:
      for (int x = 0; x < width; ++x) dst[x] = float(line[4 * x + 3]) * (1.0f / 255.0f);
      break;
    default: {  // RGBA64
      const auto* line16 = reinterpret_cast<const std::uint16_t*>(line);
      for (int x = 0; x < width; ++x) dst[x] = float(line16[4 * x + 3]) * (1.0f / 65535.0f);
      break;
    }
  }
}

bool CarriesAlpha(QImage::Format format) {
  return format == QImage::Format_ARGB32 || format == QImage::Format_RGBA8888 || format == QImage::Format_RGBA64;
}

}  // namespace

// Works in double for the power part and does not clamp: 0.5 gives about 0.214, and values above 1
// stay above 1.
float SrgbToLinear(float v) {
  if (v <= 0.04045f) return v / 12.92f;
  return float(std::pow((double(v) + 0.055) / 1.055, 2.4));
}

float LinearToSrgb(float v) {
  if (v <= kToe) return v * 12.92f;
  return float(1.055 * std::pow(double(v), 1.0 / 2.4) - 0.055);
}

const float* Srgb8ToLinearTable() { return GetTables().decode8.data(); }
const float* Srgb16ToLinearTable() { return GetTables().decode16.data(); }

std::uint8_t LinearToSrgb8(float linear) { return GetTables().encode8[std::size_t(EncodeIndex(linear))]; }
std::uint16_t LinearToSrgb16(float linear) { return Encode16(linear); }

// Green sits at index 1 in either order, so bgr only exchanges the outer two. A fourth channel is
// skipped, not multiplied in.
void Srgb8RowToLinear(const std::uint8_t* src, int width, int channels, bool bgr, float* dst) {
  const float* table = GetTables().decode8.data();
  const int r = bgr ? 2 : 0, b = bgr ? 0 : 2;
  for (int x = 0; x < width; ++x, src += channels, dst += 3) {
    dst[0] = table[src[r]];
    dst[1] = table[src[1]];
    dst[2] = table[src[b]];
  }
}

void Gray8RowToLinear(const std::uint8_t* src, int width, float* dst) {
  const float* table = GetTables().decode8.data();
  for (int x = 0; x < width; ++x, dst += 3) dst[0] = dst[1] = dst[2] = table[src[x]];
}

// Returns an empty Mat for a fully opaque image as well, so callers need to carry a plane only
// when some pixel is translucent.
cv::Mat AlphaPlane(const QImage& image) {
  if (!image.hasAlphaChannel()) return {};
  const QImage source = NormalisedSource(image);
  if (!CarriesAlpha(source.format())) return {};
  cv::Mat plane = BufferPool::Instance().Allocate(source.height(), source.width(), CV_32FC1);
  if (plane.empty()) return {};
  // Chunks run on several threads and only ever set this to true, so their order does not matter.
  // It is read after ParallelFor has returned, when all chunks are done.
  std::atomic<bool> translucent{false};
  ParallelFor(0, source.height(), kRowGrain, [&](int y0, int y1) {
    bool seen = false;
    for (int y = y0; y < y1; ++y) {
      float* row = plane.ptr<float>(y);
      AlphaRow(source, y, row);
      // The search ends at the chunk's first translucent pixel, but AlphaRow still fills the
      // remaining rows, as the plane may be returned.
      for (int x = 0; x < source.width() && !seen; ++x) seen = row[x] < 1.0f;
    }
    if (seen) translucent = true;
  });
  return translucent ? plane : cv::Mat();
}

cv::Mat ImageToLinear(const QImage& image, cv::Mat* alpha) {
  // Cleared first, so that the early returns below do not leave the caller with an old plane.
  if (alpha) *alpha = cv::Mat();
  if (image.isNull()) return {};
  const QImage source = NormalisedSource(image);
  if (source.isNull()) return {};
  cv::Mat linear = BufferPool::Instance().Allocate(source.height(), source.width(), CV_32FC3);
  if (linear.empty()) return {};
  ParallelFor(0, source.height(), kRowGrain, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) ConvertRow(source, y, linear.ptr<float>(y));
  });
  // Passing source rather than image avoids a second conversion: its format is already one that
  // NormalisedSource returns unchanged.
  if (alpha) *alpha = AlphaPlane(source);
  return linear;
}

QImage LinearToImage8(const cv::Mat& linear, const cv::Mat& alpha) {
  if (linear.empty() || linear.type() != CV_32FC3) return {};
  // A plane of another type or size is ignored, and the result is then opaque.
  const bool withAlpha = !alpha.empty() && alpha.type() == CV_32FC1 && alpha.size() == linear.size();
  QImage out = BufferPool::Instance().AllocateImage(linear.cols, linear.rows,
                                                    withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out.isNull()) return {};
  const std::uint8_t* table = GetTables().encode8.data();
  ParallelFor(0, linear.rows, kRowGrain, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float* src = linear.ptr<float>(y);
      const float* a = withAlpha ? alpha.ptr<float>(y) : nullptr;
      // out must stay unshared until the loop ends, because scanLine on a shared QImage detaches
      // it by copying the pixels.
      auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < linear.cols; ++x, src += 3) {
        // Alpha is scaled linearly, without the sRGB curve: 0.5 becomes 128.
        const int alphaByte = a ? int(std::clamp(a[x], 0.0f, 1.0f) * 255.0f + 0.5f) : 255;
        dst[x] = qRgba(table[EncodeIndex(src[0])], table[EncodeIndex(src[1])], table[EncodeIndex(src[2])], alphaByte);
      }
    }
  });
  return out;
}

QImage LinearToImage16(const cv::Mat& linear, const cv::Mat& alpha) {
  if (linear.empty() || linear.type() != CV_32FC3) return {};
  const bool withAlpha = !alpha.empty() && alpha.type() == CV_32FC1 && alpha.size() == linear.size();
  QImage out = BufferPool::Instance().AllocateImage(linear.cols, linear.rows,
                                                    withAlpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
  if (out.isNull()) return {};
  ParallelFor(0, linear.rows, kRowGrain, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float* src = linear.ptr<float>(y);
      const float* a = withAlpha ? alpha.ptr<float>(y) : nullptr;
      auto* dst = reinterpret_cast<std::uint16_t*>(out.scanLine(y));
      for (int x = 0; x < linear.cols; ++x, src += 3, dst += 4) {
        dst[0] = Encode16(src[0]);
        dst[1] = Encode16(src[1]);
        dst[2] = Encode16(src[2]);
        // RGBX64 expects its unused fourth sample to be full, hence 65535 without a plane.
        dst[3] = a ? std::uint16_t(std::clamp(a[x], 0.0f, 1.0f) * 65535.0f + 0.5f) : 65535;
      }
    }
  });
  return out;
}

}  // namespace vek
