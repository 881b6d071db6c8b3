#include "externals/imaging/core/AutoCorrections.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "externals/imaging/core/AdjustmentKernel.h"
#include "externals/imaging/core/AdjustmentPlan.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/ToneCurve.h"
#include "externals/imaging/core/WhiteBalance.h"
#include "externals/imaging/pixels/SrgbLinear.h"

namespace vek::editor::AutoCorrections {

namespace P = ParamId;

namespace {

float Percentile(std::vector<float> values, double p) {
  if (values.empty()) return 0.0f;
  const size_t k = std::min(values.size() - 1, size_t(std::max(0.0, p) * double(values.size() - 1)));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
  return values[k];
}

// The picture's pixels after the colour matrix (and recovery) of `values`.
std::vector<Vec3> ColourStage(const cv::Mat& picture, const AdjustmentValues& values) {
  const AdjustmentPlan plan = AdjustmentPlan::Build(values);
  std::vector<Vec3> out;
  out.reserve(size_t(picture.total()));
  for (int y = 0; y < picture.rows; ++y) {
    const cv::Vec3f* p = picture.ptr<cv::Vec3f>(y);
    for (int x = 0; x < picture.cols; ++x) {
      float r = p[x][0], g = p[x][1], b = p[x][2];
      ApplyColourAndRecovery(plan, r, g, b);
      out.push_back({r, g, b});
    }
  }
  return out;
}

}  // namespace

ToneResult AutoTone(const cv::Mat& picture, const AdjustmentValues& current) {
  ToneResult result;
  if (picture.empty()) return result;
  // Measure with the white balance in force but without the exposure being replaced.
  AdjustmentValues base;
  base.Set(P::Temperature, current.Get(P::Temperature));
  base.Set(P::Tint, current.Get(P::Tint));
  const std::vector<Vec3> pixels = ColourStage(picture, base);
  std::vector<float> lum;
  lum.reserve(pixels.size());
  double logSum = 0, chromaSum = 0;
  for (const Vec3& p : pixels) {
    const float l = Luminance(p.x, p.y, p.z);
    lum.push_back(l);
    logSum += std::log(double(l) + 1e-4);
    const float er = LinearToSrgb(std::min(p.x, 1.0f)), eg = LinearToSrgb(std::min(p.y, 1.0f)),
                eb = LinearToSrgb(std::min(p.z, 1.0f));
    chromaSum += std::max({er, eg, eb}) - std::min({er, eg, eb});
  }
  const double logAverage = std::exp(logSum / double(lum.size()));
  const double bright = std::max(1e-4f, Percentile(lum, 0.995));
  double ev = std::clamp(std::log2(0.18 / logAverage), -2.0, 2.0);
  ev = std::min(ev, std::log2(1.2 / bright));
  ev = std::clamp(ev, -2.0, 2.0);
  result.exposure = int(std::lround(ev * 100.0));
  const double meanChroma = chromaSum / double(pixels.size());
  result.saturation = int(std::lround(std::clamp((0.22 - meanChroma) / 0.22 * 60.0, -30.0, 50.0)));
  return result;
}

BrightnessContrastResult AutoBrightnessContrast(const cv::Mat& picture, const AdjustmentValues& current) {
  BrightnessContrastResult result;
  if (picture.empty()) return result;
  AdjustmentValues before = current;
  before.Set(P::Brightness, 0);
  before.Set(P::Contrast, 0);
  before.Set(P::Black, 0);
  const std::vector<Vec3> pixels = ColourStage(picture, before);
  // Blacks stay part of the curve being solved: they are applied in linear light before brightness.
  const int black = current.Get(P::Black);
  std::vector<float> lum;
  lum.reserve(pixels.size());
  for (const Vec3& p : pixels) lum.push_back(Luminance(p.x, p.y, p.z));
  const float lo = Percentile(lum, 0.005), hi = Percentile(lum, 0.995), median = Percentile(lum, 0.5);
  double bestError = 1e30;
  auto cost = [&](int brightness, int contrast) {
    const ToneCurve curve(black, brightness, contrast);
    const double a = curve(lo) - 0.02, b = curve(hi) - 0.98, m = curve(median) - 0.475;
    // The stretch matters most; the median target is a gentle pull.
    return a * a + b * b + 0.5 * m * m + 1e-7 * (brightness * brightness + contrast * contrast);
  };
  for (int contrast = -50; contrast <= 50; contrast += 2)
    for (int brightness = -255; brightness <= 255; brightness += 15) {
      const double e = cost(brightness, contrast);
      if (e < bestError) {
        bestError = e;
        result = {brightness, contrast};
      }
    }
  const BrightnessContrastResult coarse = result;
  for (int contrast = std::max(-50, coarse.contrast - 2); contrast <= std::min(50, coarse.contrast + 2); ++contrast)
    for (int brightness = std::max(-255, coarse.brightness - 15); brightness <= std::min(255, coarse.brightness + 15);
         ++brightness) {
      const double e = cost(brightness, contrast);
      if (e < bestError) {
        bestError = e;
        result = {brightness, contrast};
      }
    }
  return result;
}

WhiteBalanceResult NeutraliseSample(const Vec3& average) {
  WhiteBalanceResult r;
  r.found = WhiteBalance::SolveNeutral(average, r.temperature, r.tint);
  return r;
}

WhiteBalanceResult AutoWhiteBalance(const cv::Mat& picture) {
  if (picture.empty()) return {};
  std::vector<Vec3> pixels;
  std::vector<float> lum;
  pixels.reserve(picture.total());
  lum.reserve(picture.total());
  for (int y = 0; y < picture.rows; ++y) {
    const cv::Vec3f* p = picture.ptr<cv::Vec3f>(y);
    for (int x = 0; x < picture.cols; ++x) {
      pixels.push_back({std::max(p[x][0], 0.0f), std::max(p[x][1], 0.0f), std::max(p[x][2], 0.0f)});
      lum.push_back(Luminance(pixels.back().x, pixels.back().y, pixels.back().z));
    }
  }
  const float lo = Percentile(lum, 0.05), hi = Percentile(lum, 0.95);
  std::vector<size_t> midTones;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (lum[i] >= lo && lum[i] <= hi && lum[i] > 0 && std::max({pixels[i].x, pixels[i].y, pixels[i].z}) <= 0.98f)
      midTones.push_back(i);
  // The mean chromaticity of the mid tones whose channels spread by at most `spread` under `estimate`; nothing
  // when fewer than 16 do.
  const auto neutralMean = [&](const Vec3& estimate, float spread) -> std::optional<Vec3> {
    double sr = 0, sg = 0, sb = 0;
    size_t n = 0;
    for (size_t i : midTones) {
      const Vec3& p = pixels[i];
      const float r = p.x / estimate.x, g = p.y / estimate.y, b = p.z / estimate.z;
      const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
      if (mx <= 0 || (mx - mn) / mx > spread) continue;
      sr += p.x / lum[i];
      sg += p.y / lum[i];
      sb += p.z / lum[i];
      ++n;
    }
    if (n < 16) return std::nullopt;
    return Vec3{float(sr / double(n)), float(sg / double(n)), float(sb / double(n))};
  };
  // Start from the mid tones that are the most neutral as they stand (the tenth of them with the least spread
  // between their channels, at least those near-neutral outright): a grey world of every mid tone took the colour
  // of whatever filled the frame (a green lawn, a circuit board) for the light's, while a cast tints the greys
  // less than it does the colours. Then keep only pixels that look near-neutral under the estimate.
  std::vector<float> spreads;
  for (size_t i : midTones) {
    const Vec3& p = pixels[i];
    const float mx = std::max({p.x, p.y, p.z});
    spreads.push_back((mx - std::min({p.x, p.y, p.z})) / mx);
  }
  Vec3 estimate{1, 1, 1};
  std::optional<Vec3> mean = neutralMean(estimate, std::max(0.3f, Percentile(spreads, 0.1)));
  if (!mean) mean = neutralMean(estimate, 1.0f);  // no near-neutral tones: the grey world of them all
  for (int refinements = 0; mean; ++refinements) {
    estimate = *mean;
    mean = refinements < 2 ? neutralMean(estimate, 0.3f) : std::nullopt;
  }
  if (estimate.x == 1 && estimate.y == 1 && estimate.z == 1) {
    // White patch: the brightest unclipped pixels.
    const float top = Percentile(lum, 0.99);
    double sr = 0, sg = 0, sb = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
      if (lum[i] >= top && std::max({pixels[i].x, pixels[i].y, pixels[i].z}) <= 0.98f) {
        sr += pixels[i].x;
        sg += pixels[i].y;
        sb += pixels[i].z;
      }
    if (sr + sg + sb <= 0) return {};
    estimate = {float(sr), float(sg), float(sb)};
  }
  return NeutraliseSample(estimate);
}

}  // namespace vek::editor::AutoCorrections
