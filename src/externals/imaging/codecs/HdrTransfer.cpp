/*
 * Converts PQ or HLG coded pictures to linear light in sRGB primaries, as three floats per pixel,
 * with highlights compressed to fit below 1. The constructor prepares a table from 16-bit samples
 * to light and a colour matrix, which RowToLinear applies pixel by pixel. ToLinear runs two
 * parallel passes over the picture: the first converts the rows and finds the brightest value, and
 * the second needs that peak to bend highlights with Shoulder.
 */
#include "externals/imaging/codecs/HdrTransfer.h"

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

using editor::Mat3;
using editor::Vec3;

// One entry for each 16-bit value, so a sample can index the table without a range check.
constexpr int kSampleLevels = 65536;
constexpr float kHlgScreenPeak = 1000.0f;  // cd/m², the screen HLG's reference viewing assumes
constexpr float kHlgScreenGamma = 1.2f;    // BT.2100's system gamma for that screen

// BT.2100's PQ EOTF: a signal in [0, 1] to cd/m².
double PqToLight(double signal) {
  constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
  constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
  // At signal 0, p - c1 is negative and is held at 0, giving no light. At signal 1 both 1 - c1 and
  // c2 - c3 are 0.1640625, so the result is the full 10000 cd/m².
  const double p = std::pow(signal, 1.0 / m2);
  return 10000.0 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1.0 / m1);
}

// BT.2100's inverse HLG OETF: a signal in [0, 1] to scene light in [0, 1].
double HlgToSceneLight(double signal) {
  constexpr double a = 0.17883277, b = 1.0 - 4.0 * a, c = 0.55991073;  // c = 0.5 - a ln(4a)
  // The two branches meet at signal 0.5, where both give 1/12.
  if (signal <= 0.5) return signal * signal / 3.0;
  return (std::exp((signal - c) / a) + b) / 12.0;
}

// The XYZ of linear RGB in primaries of the given white and red, green and blue (x, y each).
Mat3 XyzFromPrimaries(const std::array<double, 8>& xy) {
  // Scales a chromaticity to Y = 1, so y must not be 0: (0.3127, 0.3290) becomes about (0.950, 1,
  // 1.089).
  const auto column = [](double x, double y) { return Vec3{float(x / y), 1.0f, float((1.0 - x - y) / y)}; };
  const Vec3 r = column(xy[2], xy[3]), g = column(xy[4], xy[5]), b = column(xy[6], xy[7]);
  const Mat3 primaries{{r.x, g.x, b.x, r.y, g.y, b.y, r.z, g.z, b.z}};
  // Solves for the amounts of the primaries that make RGB (1, 1, 1) land on the white point with Y
  // = 1. The middle row of the result then holds the luminance weights.
  const Vec3 scale = primaries.Inverse() * column(xy[0], xy[1]);
  return primaries * Mat3::Diagonal(scale.x, scale.y, scale.z);
}

}  // namespace

HdrCurve HdrTransfer::CurveOf(int transferCharacteristics) {
  if (transferCharacteristics == 16) return HdrCurve::Pq;
  if (transferCharacteristics == 18) return HdrCurve::Hlg;
  return HdrCurve::None;
}

QString HdrTransfer::Name(HdrCurve curve) {
  switch (curve) {
    case HdrCurve::Pq: return QStringLiteral("BT.2100 PQ");
    case HdrCurve::Hlg: return QStringLiteral("BT.2100 HLG");
    case HdrCurve::None: break;
  }
  return {};
}

float HdrTransfer::Shoulder(float value, float peak) {
  if (peak <= 1.0f || value <= kKnee) return value;
  // The curve leaves the knee with slope 1, so no edge shows there, and reaches exactly 1 at the
  // peak. With tp = 4, t = 2 gives 2 * (1 + 2/16) / 3 = 0.75 and t = 4 gives 4 * 1.25 / 5 = 1.
  const float t = (value - kKnee) / (1.0f - kKnee), tp = (peak - kKnee) / (1.0f - kKnee);
  return kKnee + (1.0f - kKnee) * std::min(1.0f, t * (1.0f + t / (tp * tp)) / (1.0f + t));
}

HdrTransfer::HdrTransfer(HdrCurve curve, const std::array<double, 8>& whiteAndPrimaries)
    : m_curve(curve), m_table(kSampleLevels) {
  const Mat3 xyz = XyzFromPrimaries(whiteAndPrimaries);
  m_toSrgb = (editor::AdaptToD65({whiteAndPrimaries[0], whiteAndPrimaries[1]}) * editor::LinearSrgbFromXyz() * xyz).m;
  m_luminance = {xyz(1, 0), xyz(1, 1), xyz(1, 2)};
  // PQ entries are final, relative to reference white. HLG entries stay scene light, because their
  // display gain depends on all three channels and is applied in RowToLinear.
  for (int v = 0; v < kSampleLevels; ++v) {
    const double signal = double(v) / (kSampleLevels - 1);
    m_table[size_t(v)] =
        float(curve == HdrCurve::Hlg ? HlgToSceneLight(signal) : PqToLight(signal) / kReferenceWhite);
  }
}

void HdrTransfer::RowToLinear(const quint16* src, float* dst, int width) const {
  const float* table = m_table.data();
  const auto& m = m_toSrgb;
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    float r = table[src[0]], g = table[src[1]], b = table[src[2]];
    if (m_curve == HdrCurve::Hlg) {
      // The weights belong to the source primaries, so the gain has to come before the matrix. One
      // gain for the three channels keeps their ratios, and luminance at or below 0 gets none, as
      // pow of a negative base is not a number.
      const float luminance = m_luminance[0] * r + m_luminance[1] * g + m_luminance[2] * b;
      const float gain =
          luminance > 0.0f ? kHlgScreenPeak / kReferenceWhite * std::pow(luminance, kHlgScreenGamma - 1.0f) : 0.0f;
      r *= gain, g *= gain, b *= gain;
    }
    // Colours outside sRGB can come out negative here; they are not clipped.
    dst[0] = m[0] * r + m[1] * g + m[2] * b;
    dst[1] = m[3] * r + m[4] * g + m[5] * b;
    dst[2] = m[6] * r + m[7] * g + m[8] * b;
  }
}

cv::Mat HdrTransfer::ToLinear(const QImage& input) const {
  if (input.isNull()) return {};
  const bool deep = input.format() == QImage::Format_RGBX64 || input.format() == QImage::Format_RGBA64;
  const QImage image =
      deep ? input : input.convertToFormat(input.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
  cv::Mat linear = BufferPool::Instance().Allocate(image.height(), image.width(), CV_32FC3);
  if (linear.empty() || image.isNull()) return {};
  // Each row writes only its own slot, so the worker threads need no lock.
  std::vector<float> rowPeaks(size_t(image.height()), 0.0f);
  ParallelFor(0, image.height(), 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* row = linear.ptr<float>(y);
      RowToLinear(reinterpret_cast<const quint16*>(image.constScanLine(y)), row, image.width());
      rowPeaks[size_t(y)] = *std::max_element(row, row + size_t(image.width()) * 3);
    }
  });
  const float peak = *std::max_element(rowPeaks.begin(), rowPeaks.end());
  if (peak <= 1.0f) return linear;
  ParallelFor(0, image.height(), 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = linear.ptr<float>(y);
      for (int x = 0; x < image.width(); ++x, px += 3) {
        // The largest channel sets the scale for all three, which keeps the hue: with a peak of 4,
        // the pixel (4, 2, 1) is scaled by 1/4 to (1, 0.5, 0.25).
        const float largest = std::max({px[0], px[1], px[2]});
        if (largest <= kKnee) continue;
        const float scale = Shoulder(largest, peak) / largest;
        px[0] *= scale, px[1] *= scale, px[2] *= scale;
      }
    }
  });
  return linear;
}

}  // namespace vek
