#include "externals/imaging/core/AdjustmentKernel.h"

#include "externals/imaging/pixels/PixelThreadPool.h"

#include <algorithm>
#include <cmath>

namespace vek::editor {

namespace {

// 4x4 ordered dither thresholds in (0, 1): breaks the banding that strong curves leave in 8-bit output.
constexpr float Bayer4[4][4] = {{0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
                                {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
                                {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
                                {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16}};

inline float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

inline float Encode(float linear) { return EncodeBySqrtLut()(std::sqrt(Clamp01(linear))); }

// Column lookups of a small map: for each output column, the two map columns and the weight of the second.
struct MapColumns {
  std::vector<int> x0;
  std::vector<float> wx;
  int mapWidth = 0;

  void Build(const cv::Mat& map, int frameWidth, int roiX, int roiWidth) {
    mapWidth = map.cols;
    x0.resize(size_t(roiWidth));
    wx.resize(size_t(roiWidth));
    const float scale = float(map.cols) / float(frameWidth);
    for (int i = 0; i < roiWidth; ++i) {
      float fx = (float(roiX + i) + 0.5f) * scale - 0.5f;
      fx = std::clamp(fx, 0.0f, float(map.cols - 1));
      const int c = std::min(int(fx), map.cols - 1);
      x0[size_t(i)] = c;
      wx[size_t(i)] = c + 1 < map.cols ? fx - float(c) : 0.0f;
    }
  }
};

// One row of a small map interpolated vertically at a frame row.
void MapRow(const cv::Mat& map, int frameHeight, int frameY, std::vector<float>& row) {
  const float scale = float(map.rows) / float(frameHeight);
  float fy = std::clamp((float(frameY) + 0.5f) * scale - 0.5f, 0.0f, float(map.rows - 1));
  const int r0 = std::min(int(fy), map.rows - 1);
  const int r1 = std::min(r0 + 1, map.rows - 1);
  const float w = fy - float(r0);
  row.resize(size_t(map.cols) + 1);
  const float* a = map.ptr<float>(r0);
  const float* b = map.ptr<float>(r1);
  for (int i = 0; i < map.cols; ++i) row[size_t(i)] = a[i] + w * (b[i] - a[i]);
  row[size_t(map.cols)] = row[size_t(map.cols - 1)];
}

inline float Sample(const std::vector<float>& row, const MapColumns& cols, int i) {
  const int c = cols.x0[size_t(i)];
  const float w = cols.wx[size_t(i)];
  return row[size_t(c)] + w * (row[size_t(c) + 1] - row[size_t(c)]);
}

inline bool IsSkinHue(float r, float g, float b) {
  // Hues between about 20 and 50 degrees (red to orange) with red the largest channel.
  if (!(r > g && g >= b)) return false;
  const float h = (g - b) / (r - b);
  return h > 0.333f && h < 0.833f;
}

inline void ApplyChroma(const AdjustmentPlan& plan, float& r, float& g, float& b) {
  const float y = LumR * r + LumG * g + LumB * b;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float f = plan.saturation;
  if (plan.vibrance != 0.0f) {
    const float sat = mx > 1e-6f ? (mx - mn) / mx : 0.0f;
    const float protect = plan.vibrance > 0.0f && IsSkinHue(r, g, b) ? 0.5f : 1.0f;
    f *= 1.0f + plan.vibrance * (1.0f - sat) * protect;
  }
  f = std::max(f, 0.0f);
  const float dr = r - y, dg = g - y, db = b - y;
  if (f > 1.0f) {
    // Largest factor that keeps every channel inside [0, 1]; boosts approaching it are compressed softly instead
    // of clipping, so saturated colours keep their gradations.
    float limit = 1e9f;
    for (float d : {dr, dg, db}) {
      if (d > 1e-6f) limit = std::min(limit, (1.0f - y) / d);
      else if (d < -1e-6f) limit = std::min(limit, y / -d);
    }
    limit = std::max(limit, 1.0f);
    const float knee = 1.0f + 0.7f * (limit - 1.0f);
    if (f > knee) {
      const float room = limit - knee;
      f = room > 1e-6f ? knee + room * (1.0f - std::exp(-(f - knee) / room)) : knee;
    }
  }
  r = y + dr * f;
  g = y + dg * f;
  b = y + db * f;
}

inline float Posterize(float e, int levels) {
  const float n = float(levels - 1);
  return std::round(Clamp01(e) * n) / n;
}

struct BrushSample {
  const BrushRaster* layer;
  float m;
  int bx, by;
};

// Brush effects on linear values (before encoding): blur toward the blurred source was already applied; here the
// exposure-like ones.
inline void BrushLinear(const BrushSample& s, float& r, float& g, float& b) {
  const BrushLevels& l = s.layer->levels;
  float ev = float(l.brightness) / 100.0f;
  if (l.type == 1) ev += 0.5f;
  if (l.type == 2) ev -= 0.5f;
  if (ev != 0.0f) {
    const float gain = 1.0f + s.m * (std::exp2(ev) - 1.0f);
    r *= gain;
    g *= gain;
    b *= gain;
  }
}

inline void BrushEncoded(const BrushSample& s, float& r, float& g, float& b) {
  const BrushLevels& l = s.layer->levels;
  const float m = s.m;
  if (l.sharpen && !s.layer->highPass.empty()) {
    const float d = m * float(l.sharpen) / 50.0f * 2.0f * s.layer->highPass.at<float>(s.by, s.bx);
    r += d;
    g += d;
    b += d;
  }
  if (l.contrast) {
    const float k = m * float(l.contrast) / 50.0f;
    r += (r - 0.5f) * k;
    g += (g - 0.5f) * k;
    b += (b - 0.5f) * k;
  }
  if (l.saturation) {
    const float y = LumR * r + LumG * g + LumB * b;
    const float f = 1.0f + m * float(l.saturation) / 100.0f;
    r = y + (r - y) * f;
    g = y + (g - y) * f;
    b = y + (b - y) * f;
  }
  if (l.gamma) {
    const float gamma = std::exp2(-m * float(l.gamma) / 100.0f);
    r = std::pow(Clamp01(r), gamma);
    g = std::pow(Clamp01(g), gamma);
    b = std::pow(Clamp01(b), gamma);
  }
  if (l.glow && !s.layer->blurred.empty()) {
    const cv::Vec3f& bl = s.layer->blurred.at<cv::Vec3f>(s.by, s.bx);
    const float k = m * float(l.glow) / 100.0f;
    auto screen = [k](float e, float blurredLinear) {
      const float h = std::max(0.0f, Encode(blurredLinear) - 0.5f) * 2.0f;
      return 1.0f - (1.0f - Clamp01(e)) * (1.0f - k * h);
    };
    r = screen(r, bl[0]);
    g = screen(g, bl[1]);
    b = screen(b, bl[2]);
  }
  if (l.posterize) {
    const int levels = 2 + (100 - l.posterize) * 62 / 100;
    r += m * (Posterize(r, levels) - r);
    g += m * (Posterize(g, levels) - g);
    b += m * (Posterize(b, levels) - b);
  }
}

}  // namespace

void ApplyColourAndRecovery(const AdjustmentPlan& plan, float& r, float& g, float& b) {
  if (plan.hasMatrix) {
    const auto& m = plan.matrix.m;
    const float nr = m[0] * r + m[1] * g + m[2] * b;
    const float ng = m[3] * r + m[4] * g + m[5] * b;
    const float nb = m[6] * r + m[7] * g + m[8] * b;
    r = nr;
    g = ng;
    b = nb;
  }
  r = std::max(r, 0.0f);
  g = std::max(g, 0.0f);
  b = std::max(b, 0.0f);
  if (plan.hasRecovery) {
    const float mx = std::max({r, g, b});
    if (mx > plan.recoveryKnee) {
      const float s = plan.recoveryScale(std::sqrt(mx));
      r *= s;
      g *= s;
      b *= s;
    }
  }
}

float ToneEncodedLuminance(const AdjustmentPlan& plan, float luminance) {
  const float s = std::sqrt(std::max(luminance, 0.0f));
  if (plan.hasTone) return plan.toneEncoded(s);
  if (luminance <= 1.0f) return EncodeBySqrtLut()(s);
  return SrgbEncode(luminance);
}

bool RenderAdjustments(const RenderInputs& in, const cv::Rect& roi, OutputDepth depth, cv::Mat& out,
                       const std::atomic<bool>* cancel) {
  if (!in.plan || in.source.empty() || in.source.type() != CV_32FC3) return false;
  const cv::Rect frameRect(0, 0, in.source.cols, in.source.rows);
  if (roi.empty() || (roi & frameRect) != roi) return false;
  const AdjustmentPlan& plan = *in.plan;
  const bool useBlur = plan.blurSigma > 0.0f && in.blurred.size() == in.source.size();
  const bool useSharpen = plan.sharpen != 0.0f && in.highPass.size() == in.source.size();
  const bool useFill = plan.fillLight != 0.0f && !in.fillGain.empty();
  const bool useClarity = plan.clarity != 0.0f && !in.clarityBase.empty();
  const bool lumPath = plan.hasTone || useClarity || useSharpen;
  const bool dither = !plan.identity;
  const int outType = depth == OutputDepth::Bgra8 ? CV_8UC4 : CV_16UC4;
  if (out.rows != roi.height || out.cols != roi.width || out.type() != outType) out.create(roi.height, roi.width, outType);
  const int frameW = in.source.cols, frameH = in.source.rows;

  MapColumns fillCols, clarityCols;
  if (useFill) fillCols.Build(in.fillGain, frameW, roi.x, roi.width);
  if (useClarity) clarityCols.Build(in.clarityBase, frameW, roi.x, roi.width);
  std::vector<float> vignetteX;
  if (plan.hasVignette) {
    vignetteX.resize(size_t(roi.width));
    for (int i = 0; i < roi.width; ++i)
      vignetteX[size_t(i)] =
          std::pow(std::abs((float(roi.x + i) + 0.5f) / float(frameW) * 2.0f - 1.0f), plan.vignetteExponent);
  }

  const bool ok = ParallelFor(0, roi.height, 16, [&](int y0, int y1) {
    std::vector<float> fillRow, clarityRow;
    std::vector<BrushSample> active;
    for (int row = y0; row < y1; ++row) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      const int fy = roi.y + row;
      const cv::Vec3f* src = (useBlur ? in.blurred : in.source).ptr<cv::Vec3f>(fy) + roi.x;
      const float* hp = useSharpen ? in.highPass.ptr<float>(fy) + roi.x : nullptr;
      if (useFill) MapRow(in.fillGain, frameH, fy, fillRow);
      if (useClarity) MapRow(in.clarityBase, frameH, fy, clarityRow);
      const float vignetteY =
          plan.hasVignette ? std::pow(std::abs((float(fy) + 0.5f) / float(frameH) * 2.0f - 1.0f), plan.vignetteExponent)
                           : 0.0f;
      std::vector<const BrushRaster*> rowBrushes;
      for (const BrushRaster& br : in.brushes)
        if (fy >= br.box.y && fy < br.box.y + br.box.height) rowBrushes.push_back(&br);
      const float* bayer = Bayer4[fy & 3];
      uchar* out8 = depth == OutputDepth::Bgra8 ? out.ptr<uchar>(row) : nullptr;
      ushort* out16 = depth == OutputDepth::Rgba16 ? out.ptr<ushort>(row) : nullptr;

      for (int i = 0; i < roi.width; ++i) {
        float r = src[i][0], g = src[i][1], b = src[i][2];
        active.clear();
        if (!rowBrushes.empty()) {
          const int fx = roi.x + i;
          for (const BrushRaster* br : rowBrushes) {
            if (fx < br->box.x || fx >= br->box.x + br->box.width) continue;
            const int bx = fx - br->box.x, by = fy - br->box.y;
            const uchar mv = br->mask.at<uchar>(by, bx);
            if (!mv) continue;
            const float m = float(mv) / 255.0f * br->flowScale;
            active.push_back({br, m, bx, by});
            if (br->levels.blur && !br->blurred.empty()) {
              // Blur replaces the unblurred pixel, not the globally blurred one.
              const cv::Vec3f& bl = br->blurred.at<cv::Vec3f>(by, bx);
              const float k = m * float(br->levels.blur) / 50.0f;
              r += k * (bl[0] - r);
              g += k * (bl[1] - g);
              b += k * (bl[2] - b);
            }
          }
        }
        ApplyColourAndRecovery(plan, r, g, b);
        if (useFill) {
          const float gain = Sample(fillRow, fillCols, i);
          r *= gain;
          g *= gain;
          b *= gain;
        }
        if (lumPath) {
          const float lum = Luminance(r, g, b);
          float e = ToneEncodedLuminance(plan, lum);
          if (useClarity) {
            const float ec = Clamp01(e);
            e += (e - Sample(clarityRow, clarityCols, i)) * plan.clarity * 4.0f * ec * (1.0f - ec);
          }
          if (useSharpen) {
            const float d = hp[i];
            const float soft = d > SharpenThreshold ? d - SharpenThreshold : (d < -SharpenThreshold ? d + SharpenThreshold : 0.0f);
            e += plan.sharpen * soft;
          }
          const float out = DecodeLut()(std::max(e, 0.0f));
          if (lum > 1e-9f) {
            const float k = out / lum;
            r *= k;
            g *= k;
            b *= k;
          } else {
            r = g = b = out;
          }
        }
        if (plan.hasVignette) {
          const float k = 1.0f + plan.vignetteAmount * plan.vignetteWeight(vignetteX[size_t(i)] + vignetteY);
          r *= k;
          g *= k;
          b *= k;
        }
        for (const BrushSample& s : active) BrushLinear(s, r, g, b);
        float er = Encode(r), eg = Encode(g), eb = Encode(b);
        if (plan.HasChroma()) ApplyChroma(plan, er, eg, eb);
        if (plan.posterizeLevels) {
          er = Posterize(er, plan.posterizeLevels);
          eg = Posterize(eg, plan.posterizeLevels);
          eb = Posterize(eb, plan.posterizeLevels);
        }
        for (const BrushSample& s : active) BrushEncoded(s, er, eg, eb);
        if (out8) {
          const float t = dither ? bayer[(roi.x + i) & 3] : 0.5f;
          out8[4 * i + 0] = uchar(std::min(255.0f, Clamp01(eb) * 255.0f + t));
          out8[4 * i + 1] = uchar(std::min(255.0f, Clamp01(eg) * 255.0f + t));
          out8[4 * i + 2] = uchar(std::min(255.0f, Clamp01(er) * 255.0f + t));
          out8[4 * i + 3] = 255;
        } else {
          out16[4 * i + 0] = ushort(Clamp01(er) * 65535.0f + 0.5f);
          out16[4 * i + 1] = ushort(Clamp01(eg) * 65535.0f + 0.5f);
          out16[4 * i + 2] = ushort(Clamp01(eb) * 65535.0f + 0.5f);
          out16[4 * i + 3] = 65535;
        }
      }
    }
  });
  return ok && !(cancel && cancel->load());
}

}  // namespace vek::editor
