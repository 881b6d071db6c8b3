#include "externals/imaging/core/AdjustmentKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "externals/imaging/core/PixelTraffic.h"
#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

// The kernel works on blocks of a row in separate channel arrays, one stage after the other, so that the compiler
// turns each stage into vector code; the row kernel (AdjustmentRow.inc) is built for AVX-512 machines (16 lanes),
// for AVX2 machines and for any x86-64, chosen when the program starts. The two vector builds give the same
// pixels: the lanes never combine.

#define VEK_INLINE inline __attribute__((always_inline))

namespace vek::editor {

namespace {

constexpr int Block = 128;

// 4x4 ordered dither thresholds in (0, 1): breaks the banding that strong curves leave in 8-bit output.
constexpr float Bayer4[4][4] = {{0.5f / 16, 8.5f / 16, 2.5f / 16, 10.5f / 16},
                                {12.5f / 16, 4.5f / 16, 14.5f / 16, 6.5f / 16},
                                {3.5f / 16, 11.5f / 16, 1.5f / 16, 9.5f / 16},
                                {15.5f / 16, 7.5f / 16, 13.5f / 16, 5.5f / 16}};

inline float Saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

struct LutView {
  const float* v = nullptr;
  float scale = 1.0f;
  float last = 0.0f;
  // Lookups take the nearest entry instead of interpolating (see RenderAdjustments).
  bool nearest = false;
  LutView() = default;
  explicit LutView(const Lut1D& l) : v(l.Data()), scale(l.Scale()), last(float(l.Last())) {}

  // The table index below which lookups give `value` exactly, by interpolation and by nearest entry alike: the
  // first entry of another value, less one.
  float FlatBelow(float value) const {
    int i = 0;
    while (i <= int(last) && v[i] == value) ++i;
    return float(i - 1);
  }

  // The table index from which lookups give the last entry exactly (clamped beyond the end alike): the first of
  // the run of entries equal to it that ends the table.
  float FlatFrom() const {
    int i = int(last);
    while (i > 0 && v[i - 1] == v[int(last)]) --i;
    return float(i);
  }

  // Whether the nearest entry stays within `error` of the interpolated value everywhere: no two neighbouring
  // entries further apart than twice that.
  bool NearestWithin(float error) const {
    for (int i = 0; i < int(last); ++i)
      if (!(std::abs(v[i + 1] - v[i]) <= 2.0f * error)) return false;
    return true;
  }
};

// Column lookups of a small map: for each output column, the map column, its right neighbour and the weight of
// the neighbour.
struct MapColumns {
  std::vector<int> x0, x1;
  std::vector<float> wx;

  void Build(const cv::Mat& map, int frameWidth, int roiX, int roiWidth) {
    x0.resize(size_t(roiWidth));
    x1.resize(size_t(roiWidth));
    wx.resize(size_t(roiWidth));
    const float scale = float(map.cols) / float(frameWidth);
    for (int i = 0; i < roiWidth; ++i) {
      const float fx = std::clamp((float(roiX + i) + 0.5f) * scale - 0.5f, 0.0f, float(map.cols - 1));
      const int c = std::min(int(fx), map.cols - 1);
      x0[size_t(i)] = c;
      x1[size_t(i)] = std::min(c + 1, map.cols - 1);
      wx[size_t(i)] = c + 1 < map.cols ? fx - float(c) : 0.0f;
    }
  }
};

// A small map sampled bilinearly along the rows of the roi. Map rows are widened to the roi once and shared by the
// several output rows between them, so that each output row only blends two contiguous rows: no table lookups
// per pixel.
class MapRows {
 public:
  MapRows(const cv::Mat& map, const MapColumns& columns, int frameHeight)
      : m_map(map), m_columns(columns), m_scale(map.empty() ? 0.0f : float(map.rows) / float(frameHeight)) {}

  // The two widened map rows around frame row `frameY` and the weight of the lower one.
  void At(int frameY, const float*& upper, const float*& lower, float& weight) {
    const float fy = std::clamp((float(frameY) + 0.5f) * m_scale - 0.5f, 0.0f, float(m_map.rows - 1));
    const int r0 = std::min(int(fy), m_map.rows - 1);
    const int r1 = std::min(r0 + 1, m_map.rows - 1);
    int u = Find(r0);
    if (u < 0) Fill(u = Find(r1) == 0 ? 1 : 0, r0);
    int l = Find(r1);
    if (l < 0) Fill(l = 1 - u, r1);
    upper = m_slots[u].values.data();
    lower = m_slots[l].values.data();
    weight = fy - float(r0);
  }

 private:
  int Find(int mapRow) const { return m_slots[0].row == mapRow ? 0 : m_slots[1].row == mapRow ? 1 : -1; }

  void Fill(int slot, int mapRow) {
    Slot& s = m_slots[slot];
    s.row = mapRow;
    s.values.resize(m_columns.x0.size());
    const float* m = m_map.ptr<float>(mapRow);
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    size_t i = avx512 ? WidenGroups(m, m_map.cols, s.values.data(), s.values.size()) : 0;
    for (; i < s.values.size(); ++i) {
      const float a = m[m_columns.x0[i]];
      s.values[i] = a + m_columns.wx[i] * (m[m_columns.x1[i]] - a);
    }
  }

  // Fill's sums for groups of 16 output columns whose map columns lie within 16 of the group's first (the map is
  // smaller than the frame): the map values picked from one vector by lane permutes rather than read one by one.
  // The same operations in the same order as Fill's loop, without fused multiply-adds: the same values. Returns
  // the first column left.
  __attribute__((target("avx512f"), optimize("fp-contract=off"))) size_t WidenGroups(const float* m, int mapCols,
                                                                                      float* out, size_t count) const {
    using Floats = float __attribute__((vector_size(64)));
    using Ints = int __attribute__((vector_size(64)));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
      const int base = m_columns.x0[i];
      if (m_columns.x1[i + 15] - base >= 16) break;
      const Floats values = _mm512_maskz_loadu_ps(__mmask16((1u << std::min(16, mapCols - base)) - 1u), m + base);
      Ints left, right;
      Floats w;
      std::memcpy(&left, m_columns.x0.data() + i, sizeof left);
      std::memcpy(&right, m_columns.x1.data() + i, sizeof right);
      std::memcpy(&w, m_columns.wx.data() + i, sizeof w);
      // The permute intrinsic rather than GCC's generic shuffle, which clang (the fuzz build) does not know; its
      // zero-masked form, whose lanes are all taken, since GCC 12 warns of the plain form's undefined fill.
      const __mmask16 all = 0xFFFF;
      const Floats a = _mm512_maskz_permutexvar_ps(all, __m512i(left - base), values);
      const Floats sum = a + w * (_mm512_maskz_permutexvar_ps(all, __m512i(right - base), values) - a);
      std::memcpy(out + i, &sum, sizeof sum);
    }
    return i;
  }

  struct Slot {
    int row = -1;
    std::vector<float> values;
  };
  const cv::Mat& m_map;
  const MapColumns& m_columns;
  float m_scale;
  Slot m_slots[2];
};

// What every row of one render shares.
struct Context {
  const AdjustmentPlan* plan = nullptr;
  bool useBlur = false, useSharpen = false, useFill = false, useClarity = false, lumPath = false, dither = false;
  bool chroma = false;
  LutView recovery, tone, decode, encode, vignette;
  // Table indices below which recovery gives a factor of 1 and the vignette a weight of 0: blocks that stay below
  // them skip the lookups.
  float recoveryFlatBelow = -1.0f, vignetteFlatBelow = -1.0f;
  // The vignette's index from which the weight is its last entry: blocks beyond it take one factor for all.
  float vignetteFlatFrom = 0.0f;
  MapColumns fillCols, clarityCols;
  std::vector<float> vignetteX;
  const std::vector<BrushRaster>* brushes = nullptr;
  cv::Rect roi;
};

// What one row reads and writes.
struct Row {
  const float* src = nullptr;  // interleaved R, G, B of the roi's first pixel
  const float* hp = nullptr;
  const float* fillUpper = nullptr;  // widened map rows and the lower one's weight
  const float* fillLower = nullptr;
  float fillWeight = 0.0f;
  const float* clarityUpper = nullptr;
  const float* clarityLower = nullptr;
  float clarityWeight = 0.0f;
  float vignetteY = 0.0f;
  const float* bayer = nullptr;
  int frameY = 0;
  uchar* out8 = nullptr;
  ushort* out16 = nullptr;
  std::vector<const BrushRaster*> brushes;
};

// ---- brushes: few pixels, plain code ----

struct BrushBlock {
  const BrushRaster* layer;
  float m[Block];
  bool any;
};

void BrushMasks(const Row& row, int x0, int n, std::vector<BrushBlock>& out) {
  out.clear();
  for (const BrushRaster* br : row.brushes) {
    const int from = std::max(x0, br->box.x), to = std::min(x0 + n, br->box.x + br->box.width);
    if (from >= to) continue;
    BrushBlock bb{br, {}, false};
    const uchar* mask = br->mask.ptr<uchar>(row.frameY - br->box.y);
    for (int x = from; x < to; ++x) {
      const uchar v = mask[x - br->box.x];
      if (!v) continue;
      bb.m[x - x0] = float(v) / 255.0f * br->flowScale;
      bb.any = true;
    }
    if (bb.any) out.push_back(bb);
  }
}

VEK_INLINE float Encode(float linear) { return EncodeBySqrtLut()(std::sqrt(Saturate(linear))); }

float PosterizeValue(float e, int levels) {
  const float n = float(levels - 1);
  return std::round(Saturate(e) * n) / n;
}

void BrushInput(const std::vector<BrushBlock>& blocks, const Row& row, int x0, int n, float* r, float* g, float* b) {
  for (const BrushBlock& bb : blocks) {
    const BrushRaster& br = *bb.layer;
    if (!br.levels.blur || br.blurred.empty()) continue;
    const cv::Vec3f* bl = br.blurred.ptr<cv::Vec3f>(row.frameY - br.box.y);
    for (int j = 0; j < n; ++j) {
      if (bb.m[j] <= 0) continue;
      // Blur replaces the unblurred pixel, not the globally blurred one.
      const cv::Vec3f& p = bl[x0 + j - br.box.x];
      const float k = bb.m[j] * float(br.levels.blur) / 50.0f;
      r[j] += k * (p[0] - r[j]);
      g[j] += k * (p[1] - g[j]);
      b[j] += k * (p[2] - b[j]);
    }
  }
}

void BrushLinear(const std::vector<BrushBlock>& blocks, int n, float* r, float* g, float* b) {
  for (const BrushBlock& bb : blocks) {
    const BrushLevels& l = bb.layer->levels;
    float ev = float(l.brightness) / 100.0f;
    if (l.type == 1) ev += 0.5f;
    if (l.type == 2) ev -= 0.5f;
    if (ev == 0.0f) continue;
    const float full = std::exp2(ev) - 1.0f;
    for (int j = 0; j < n; ++j) {
      const float gain = 1.0f + bb.m[j] * full;
      r[j] *= gain;
      g[j] *= gain;
      b[j] *= gain;
    }
  }
}

void BrushEncoded(const std::vector<BrushBlock>& blocks, const Row& row, int x0, int n, float* r, float* g, float* b) {
  for (const BrushBlock& bb : blocks) {
    const BrushRaster& br = *bb.layer;
    const BrushLevels& l = br.levels;
    const int by = row.frameY - br.box.y;
    for (int j = 0; j < n; ++j) {
      const float m = bb.m[j];
      if (m <= 0) continue;
      const int bx = x0 + j - br.box.x;
      if (l.sharpen && !br.highPass.empty()) {
        const float d = m * float(l.sharpen) / 50.0f * 2.0f * br.highPass.at<float>(by, bx);
        r[j] += d;
        g[j] += d;
        b[j] += d;
      }
      if (l.contrast) {
        const float k = m * float(l.contrast) / 50.0f;
        r[j] += (r[j] - 0.5f) * k;
        g[j] += (g[j] - 0.5f) * k;
        b[j] += (b[j] - 0.5f) * k;
      }
      if (l.saturation) {
        const float y = LumR * r[j] + LumG * g[j] + LumB * b[j];
        const float f = 1.0f + m * float(l.saturation) / 100.0f;
        r[j] = y + (r[j] - y) * f;
        g[j] = y + (g[j] - y) * f;
        b[j] = y + (b[j] - y) * f;
      }
      if (l.gamma) {
        const float gamma = std::exp2(-m * float(l.gamma) / 100.0f);
        r[j] = std::pow(Saturate(r[j]), gamma);
        g[j] = std::pow(Saturate(g[j]), gamma);
        b[j] = std::pow(Saturate(b[j]), gamma);
      }
      if (l.glow && !br.blurred.empty()) {
        const cv::Vec3f& p = br.blurred.at<cv::Vec3f>(by, bx);
        const float k = m * float(l.glow) / 100.0f;
        auto screen = [k](float e, float blurredLinear) {
          const float h = std::max(0.0f, Encode(blurredLinear) - 0.5f) * 2.0f;
          return 1.0f - (1.0f - Saturate(e)) * (1.0f - k * h);
        };
        r[j] = screen(r[j], p[0]);
        g[j] = screen(g[j], p[1]);
        b[j] = screen(b[j], p[2]);
      }
      if (l.posterize) {
        const int levels = 2 + (100 - l.posterize) * 62 / 100;
        r[j] += m * (PosterizeValue(r[j], levels) - r[j]);
        g[j] += m * (PosterizeValue(g[j], levels) - g[j]);
        b[j] += m * (PosterizeValue(b[j], levels) - b[j]);
      }
    }
  }
}

}  // namespace

#pragma GCC push_options
#pragma GCC target("arch=haswell,tune=haswell")
namespace kernel_avx2 {
namespace {
#include "externals/imaging/core/AdjustmentRow.inc"
}  // namespace
}  // namespace kernel_avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("arch=x86-64-v4,tune=icelake-server,prefer-vector-width=512")
namespace kernel_avx512 {
namespace {
#include "externals/imaging/core/AdjustmentRow.inc"
}  // namespace
}  // namespace kernel_avx512
#pragma GCC pop_options

namespace kernel_generic {
namespace {
#include "externals/imaging/core/AdjustmentRow.inc"
}  // namespace
}  // namespace kernel_generic

namespace {
void RenderRow(const Context& c, const Row& row) {
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512vl");
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (avx512)
    kernel_avx512::RenderRow(c, row);
  else if (avx2)
    kernel_avx2::RenderRow(c, row);
  else
    kernel_generic::RenderRow(c, row);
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
  return plan.toneEncoded(std::sqrt(std::max(luminance, 0.0f)));
}

bool RenderAdjustments(const RenderInputs& in, const cv::Rect& roi, OutputDepth depth, cv::Mat& out,
                       const std::atomic<bool>* cancel) {
  if (!in.plan || in.source.empty() || in.source.type() != CV_32FC3) return false;
  const cv::Rect frameRect(0, 0, in.source.cols, in.source.rows);
  if (roi.empty() || (roi & frameRect) != roi) return false;
  const AdjustmentPlan& plan = *in.plan;
  Context c;
  c.plan = &plan;
  c.roi = roi;
  c.useBlur = plan.blurSigma > 0.0f && in.blurred.size() == in.source.size() && in.blurred.type() == CV_32FC3;
  c.useSharpen = plan.sharpen != 0.0f && in.highPass.size() == in.source.size() && in.highPass.type() == CV_32F;
  c.useFill = plan.fillLight != 0.0f && !in.fillGain.empty();
  c.useClarity = plan.clarity != 0.0f && !in.clarityBase.empty();
  c.lumPath = plan.hasTone || c.useClarity || c.useSharpen;
  c.dither = !plan.identity;
  c.chroma = plan.HasChroma();
  if (plan.hasRecovery) {
    c.recovery = LutView(plan.recoveryScale);
    c.recoveryFlatBelow = c.recovery.FlatBelow(1.0f);
  }
  c.tone = LutView(plan.toneEncoded);
  c.decode = LutView(DecodeLut());
  c.encode = LutView(EncodeBySqrtLut());
  if (plan.hasVignette) {
    c.vignette = LutView(plan.vignetteWeight);
    c.vignetteFlatBelow = c.vignette.FlatBelow(0.0f);
    c.vignetteFlatFrom = c.vignette.FlatFrom();
  }
  // For 8-bit output a table takes its nearest entries when it is dense enough that this moves no pixel by more
  // than a quarter of an output level. Decided per table: a steep tone curve (strong contrast) then costs its own
  // interpolation only, not that of the decoding and recovery tables too. The tone table gives perceptual values,
  // the recovery table a factor on linear light (a relative error shrinks by the encoding's exponent, 1/2.4). The
  // decoding table's steps are a thirtieth of a level by build.
  constexpr float quarterLevel = 0.25f / 255.0f;
  const bool eightBit = depth == OutputDepth::Bgra8;
  c.tone.nearest = eightBit && c.lumPath && c.tone.NearestWithin(quarterLevel);
  c.decode.nearest = eightBit;
  c.recovery.nearest = eightBit && plan.hasRecovery && c.recovery.NearestWithin(2.4f * quarterLevel);
  c.brushes = &in.brushes;
  const int frameW = in.source.cols, frameH = in.source.rows;
  if (c.useFill) c.fillCols.Build(in.fillGain, frameW, roi.x, roi.width);
  if (c.useClarity) c.clarityCols.Build(in.clarityBase, frameW, roi.x, roi.width);
  if (plan.hasVignette) {
    c.vignetteX.resize(size_t(roi.width));
    for (int i = 0; i < roi.width; ++i)
      c.vignetteX[size_t(i)] =
          std::pow(std::abs((float(roi.x + i) + 0.5f) / float(frameW) * 2.0f - 1.0f), plan.vignetteExponent);
  }
  const int outType = depth == OutputDepth::Bgra8 ? CV_8UC4 : CV_16UC4;
  if (out.rows != roi.height || out.cols != roi.width || out.type() != outType)
    out = PooledMat(roi.height, roi.width, outType);

  // Rows in chunks of at least 4: the round's last chunks are then short enough for its threads to finish together.
  const bool ok = ParallelFor(0, roi.height, 4, [&](int y0, int y1) {
    MapRows fillRows(in.fillGain, c.fillCols, frameH), clarityRows(in.clarityBase, c.clarityCols, frameH);
    Row row;
    for (int y = y0; y < y1; ++y) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      const int fy = roi.y + y;
      row.frameY = fy;
      row.src = (c.useBlur ? in.blurred : in.source).ptr<float>(fy) + 3 * roi.x;
      row.hp = c.useSharpen ? in.highPass.ptr<float>(fy) + roi.x : nullptr;
      if (c.useFill) fillRows.At(fy, row.fillUpper, row.fillLower, row.fillWeight);
      if (c.useClarity) clarityRows.At(fy, row.clarityUpper, row.clarityLower, row.clarityWeight);
      row.vignetteY = plan.hasVignette
                          ? std::pow(std::abs((float(fy) + 0.5f) / float(frameH) * 2.0f - 1.0f), plan.vignetteExponent)
                          : 0.0f;
      row.brushes.clear();
      for (const BrushRaster& br : in.brushes)
        if (fy >= br.box.y && fy < br.box.y + br.box.height) row.brushes.push_back(&br);
      row.bayer = Bayer4[fy & 3];
      row.out8 = depth == OutputDepth::Bgra8 ? out.ptr<uchar>(y) : nullptr;
      row.out16 = depth == OutputDepth::Rgba16 ? out.ptr<ushort>(y) : nullptr;
      RenderRow(c, row);
    }
  });
  // One fused pass: the source (or its blur) and the detail read, the output written.
  const std::uint64_t outBytes = depth == OutputDepth::Bgra8 ? 4 : 8;
  PixelTraffic::Add(std::uint64_t(roi.area()), 12 + (c.useSharpen ? 4 : 0) + outBytes);
  return ok && !(cancel && cancel->load());
}

}  // namespace vek::editor
