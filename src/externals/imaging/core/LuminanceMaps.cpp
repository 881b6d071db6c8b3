#include "externals/imaging/core/LuminanceMaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/AdjustmentKernel.h"
#include "externals/imaging/core/PixelTraffic.h"
#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

namespace vek::editor {

namespace LuminanceMaps {

cv::Size MapSize(cv::Size frame) {
  constexpr double longSide = 384.0;
  const int longest = std::max(frame.width, frame.height);
  if (longest <= longSide) return frame;
  const double k = longSide / longest;
  return {std::max(1, int(std::lround(frame.width * k))), std::max(1, int(std::lround(frame.height * k)))};
}

cv::Mat AnalysisOf(const cv::Mat& frame) {
  if (frame.empty()) return {};
  const cv::Size size = MapSize(frame.size());
  cv::Mat map;
  if (size == frame.size())
    map = frame.clone();
  else
    cv::resize(frame, map, size, 0, 0, cv::INTER_AREA);
  PixelTraffic::Add(std::uint64_t(frame.total()), 12);
  return map;
}

namespace {

// Index of a neighbour beyond the edge of [0, n), mirrored with the edge repeated (cv::BORDER_REFLECT).
int Reflect(int i, int n) {
  while (i < 0 || i >= n) i = i < 0 ? -i - 1 : 2 * n - i - 1;
  return i;
}

// out[x] = the sum over taps k of w[k] * rows[k][x], added in the order of the taps, for the columns of whole
// groups from x = 0; returns the first column left. Each group keeps its sums in registers over all the taps,
// instead of reading and writing the output once a tap. The body is written out in each of the two builds below.
#define VEK_WEIGHTED_SUM_GROUPS(VectorBytes, Vectors)                        \
  using Lanes = float __attribute__((vector_size(VectorBytes)));            \
  constexpr int Group = (Vectors) * (VectorBytes) / 4;                      \
  int x = 0;                                                                \
  for (; x + Group <= cols; x += Group) {                                   \
    Lanes sum[Vectors] = {};                                                \
    for (int k = 0; k < taps; ++k) {                                        \
      const Lanes wk = Lanes{} + w[k];                                      \
      const float* p = rows[k] + x;                                         \
      for (int j = 0; j < (Vectors); ++j) {                                 \
        Lanes v;                                                            \
        std::memcpy(&v, p + j * (VectorBytes) / 4, sizeof v);               \
        sum[j] += wk * v;                                                   \
      }                                                                     \
    }                                                                       \
    std::memcpy(out + x, sum, sizeof sum);                                  \
  }                                                                         \
  return x

int WeightedSumGroups(const float* const* rows, const float* w, int taps, float* out, int cols) {
  VEK_WEIGHTED_SUM_GROUPS(16, 8);
}

// Sixteen lanes a vector where the machine has them.
__attribute__((target("arch=x86-64-v4,prefer-vector-width=512"))) int WeightedSumGroupsWide(
    const float* const* rows, const float* w, int taps, float* out, int cols) {
  VEK_WEIGHTED_SUM_GROUPS(64, 4);
}
#undef VEK_WEIGHTED_SUM_GROUPS

bool WideVectors() {
  static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
                           __builtin_cpu_supports("avx512vl");
  return wide;
}

void WeightedSum(const float* const* rows, const float* w, int taps, float* out, int cols) {
  int x = WideVectors() ? WeightedSumGroupsWide(rows, w, taps, out, cols) : WeightedSumGroups(rows, w, taps, out, cols);
  for (; x < cols; ++x) {
    float sum = 0.0f;
    for (int k = 0; k < taps; ++k) sum += w[k] * rows[k][x];
    out[x] = sum;
  }
}

// A Gaussian blur of a small float map (CV_32F) in two passes, each over bands of rows that the caller spreads over
// the pool: the rows first, each made by makeRow(y, values) into a mirrored copy and blurred into `across`, then
// the columns of each output row, which read the whole first pass. Making the rows inside the first pass spares a
// pass of its own, and with it a round of waking the pool's threads; a round of one blur's columns can make another
// blur's rows in the same way. Plain loops over whole rows: the library's filter allocates working memory on every
// call, which on maps this small costs more than the sums.
class SeparableBlur {
 public:
  SeparableBlur(cv::Size size, double sigma, cv::Mat& across)
      : m_size(size),
        m_kernel(cv::getGaussianKernel(cvRound(sigma * 8 + 1) | 1, sigma, CV_32F)),  // cv::GaussianBlur's size
        m_across(across) {
    m_across.create(size, CV_32F);
  }

  template <class MakeRow>
  void Rows(int y0, int y1, const MakeRow& makeRow) const {
    const int taps = Taps(), radius = taps / 2, cols = m_size.width;
    std::vector<float> padded(size_t(cols + 2 * radius));
    float* values = padded.data() + radius;
    std::vector<const float*> rows(static_cast<size_t>(taps));
    for (int k = 0; k < taps; ++k) rows[size_t(k)] = padded.data() + k;
    for (int y = y0; y < y1; ++y) {
      makeRow(y, values);
      for (int i = 0; i < radius; ++i) padded[size_t(i)] = values[Reflect(i - radius, cols)];
      for (int i = radius + cols; i < cols + 2 * radius; ++i) padded[size_t(i)] = values[Reflect(i - radius, cols)];
      WeightedSum(rows.data(), m_kernel.ptr<float>(), taps, m_across.ptr<float>(y), cols);
    }
  }

  // Rows y0..y1 of the blur, once every row of the first pass is made; `out` is CV_32F of the map's size.
  void Columns(int y0, int y1, cv::Mat& out) const {
    const int taps = Taps(), radius = taps / 2;
    std::vector<const float*> rows(static_cast<size_t>(taps));
    for (int y = y0; y < y1; ++y) {
      for (int k = 0; k < taps; ++k) rows[size_t(k)] = m_across.ptr<float>(Reflect(y + k - radius, m_size.height));
      WeightedSum(rows.data(), m_kernel.ptr<float>(), taps, out.ptr<float>(y), m_size.width);
    }
  }

 private:
  int Taps() const { return m_kernel.rows; }

  cv::Size m_size;
  cv::Mat m_kernel;
  cv::Mat& m_across;
};

// lut(sqrt(x)) for n values of x, each first limited to 1 (the shadow mask's encoding of luminance) or to 0 from
// below (the tone curve's input), with Lut1D's own interpolation; a block at a time with each step a loop of its
// own, so that the steps become vector code. Products and sums stay apart (no fused multiply-adds): the very values
// of the per-pixel calls. The body is written out in each of the two builds below.
#define VEK_SQRT_LOOKUP_ROW                                                                             \
  constexpr int Block = 64;                                                                             \
  const float* table = lut.Data();                                                                      \
  const float scale = lut.Scale(), last = float(lut.Last());                                            \
  for (int x0 = 0; x0 < n; x0 += Block) {                                                               \
    const int k = std::min(Block, n - x0);                                                              \
    int index[Block];                                                                                   \
    float t[Block];                                                                                     \
    for (int j = 0; j < k; ++j) {                                                                       \
      const float v = x[x0 + j];                                                                        \
      const float limited = upToOne ? (1.0f < v ? 1.0f : v) : (v < 0.0f ? 0.0f : v);                   \
      float f = __builtin_sqrtf(limited) * scale;                                                       \
      f = f > 0.0f ? f : 0.0f;                                                                          \
      f = f < last ? f : last;                                                                          \
      index[j] = int(f);                                                                                \
      t[j] = f - float(index[j]);                                                                       \
    }                                                                                                   \
    for (int j = 0; j < k; ++j) {                                                                       \
      const float a = table[index[j]];                                                                  \
      out[x0 + j] = a + t[j] * (table[index[j] + 1] - a);                                               \
    }                                                                                                   \
  }

// The linear luminance after the colour stage (ApplyColourAndRecovery) of n pixels, in the same way; the call per
// pixel took a third of the maps' time on a colour change. Lookup: the build's own lut(sqrt(x)) above.
#define VEK_COLOUR_LUMINANCE_ROW(Lookup)                                                                \
  constexpr int Block = 64;                                                                             \
  const auto& m = plan.matrix.m;                                                                        \
  const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7],   \
              m8 = m[8];                                                                                \
  for (int x0 = 0; x0 < n; x0 += Block) {                                                               \
    const int k = std::min(Block, n - x0);                                                              \
    const float* p = source + 3 * x0;                                                                   \
    float r[Block], g[Block], b[Block];                                                                 \
    for (int j = 0; j < k; ++j) {                                                                       \
      r[j] = p[3 * j];                                                                                  \
      g[j] = p[3 * j + 1];                                                                              \
      b[j] = p[3 * j + 2];                                                                              \
    }                                                                                                   \
    if (plan.hasMatrix) {                                                                               \
      for (int j = 0; j < k; ++j) {                                                                     \
        const float nr = m0 * r[j] + m1 * g[j] + m2 * b[j];                                             \
        const float ng = m3 * r[j] + m4 * g[j] + m5 * b[j];                                             \
        const float nb = m6 * r[j] + m7 * g[j] + m8 * b[j];                                             \
        r[j] = nr;                                                                                      \
        g[j] = ng;                                                                                      \
        b[j] = nb;                                                                                      \
      }                                                                                                 \
    }                                                                                                   \
    for (int j = 0; j < k; ++j) {                                                                       \
      r[j] = r[j] < 0.0f ? 0.0f : r[j];                                                                 \
      g[j] = g[j] < 0.0f ? 0.0f : g[j];                                                                 \
      b[j] = b[j] < 0.0f ? 0.0f : b[j];                                                                 \
    }                                                                                                   \
    if (plan.hasRecovery) {                                                                             \
      /* The largest channel as std::max picks it; a factor of exactly 1 at and below the knee. */      \
      float largest[Block], factor[Block];                                                              \
      for (int j = 0; j < k; ++j) {                                                                     \
        float mx = r[j];                                                                                \
        mx = mx < g[j] ? g[j] : mx;                                                                     \
        largest[j] = mx < b[j] ? b[j] : mx;                                                             \
      }                                                                                                 \
      Lookup(plan.recoveryScale, largest, factor, k, false);                                            \
      for (int j = 0; j < k; ++j) {                                                                     \
        const float f = largest[j] > plan.recoveryKnee ? factor[j] : 1.0f;                              \
        r[j] *= f;                                                                                      \
        g[j] *= f;                                                                                      \
        b[j] *= f;                                                                                      \
      }                                                                                                 \
    }                                                                                                   \
    for (int j = 0; j < k; ++j) out[x0 + j] = LumR * r[j] + LumG * g[j] + LumB * b[j];                  \
  }

void SqrtLookupRowNarrow(const Lut1D& lut, const float* x, float* out, int n, bool upToOne) {
  VEK_SQRT_LOOKUP_ROW
}

void ColourLuminanceRowNarrow(const AdjustmentPlan& plan, const float* source, float* out, int n) {
  VEK_COLOUR_LUMINANCE_ROW(SqrtLookupRowNarrow)
}

#define VEK_WIDE __attribute__((target("arch=x86-64-v4,prefer-vector-width=512"), optimize("fp-contract=off")))

VEK_WIDE void SqrtLookupRowWide(const Lut1D& lut, const float* x, float* out, int n, bool upToOne) {
  VEK_SQRT_LOOKUP_ROW
}

VEK_WIDE void ColourLuminanceRowWide(const AdjustmentPlan& plan, const float* source, float* out, int n) {
  VEK_COLOUR_LUMINANCE_ROW(SqrtLookupRowWide)
}
#undef VEK_WIDE
#undef VEK_COLOUR_LUMINANCE_ROW
#undef VEK_SQRT_LOOKUP_ROW

void SqrtLookupRow(const Lut1D& lut, const float* x, float* out, int n, bool upToOne) {
  if (WideVectors())
    SqrtLookupRowWide(lut, x, out, n, upToOne);
  else
    SqrtLookupRowNarrow(lut, x, out, n, upToOne);
}

void ColourLuminance(const AdjustmentPlan& plan, const float* source, float* out, int n) {
  if (WideVectors())
    ColourLuminanceRowWide(plan, source, out, n);
  else
    ColourLuminanceRowNarrow(plan, source, out, n);
}

// The maps that fill light's amount and the tone curve make from a colour stage: a change of any other value
// (saturation, vignette, detail) finds them made.
struct DerivedMaps {
  float fillLight = 0.0f;
  std::vector<float> tone;  // the tone table the clarity base was made through
  cv::Mat fillGain, clarityBase;

  bool Serve(const AdjustmentPlan& plan, bool fill, bool clarity) const {
    if (fillLight != plan.fillLight || (fill && fillGain.empty()) || (clarity && clarityBase.empty())) return false;
    if (!clarity) return true;
    const Lut1D& t = plan.toneEncoded;
    return tone.size() == size_t(t.Last()) + 2 && std::equal(tone.begin(), tone.end(), t.Data());
  }
};

// The parts of the maps that only the colour stage (matrix and recovery) decides: the linear luminance of the
// analysis picture after it, and its blurred perceptual luminance for fill light. A change of any other value
// (tone, clarity, fill light's amount) reuses them instead of blurring again.
struct ColourStage {
  cv::Mat analysis;  // held, so that its pixels are not reused for another picture while cached
  Mat3 matrix;
  bool hasMatrix = false;
  bool hasRecovery = false;
  float recoveryKnee = 1.0f;
  cv::Mat luminance;  // CV_32F linear
  // The shadow mask (CV_32F blurred perceptual luminance), made when fill light first asks for it: its first pass
  // (maskAcross, held by the stage since another thread may make the second), then the mask.
  std::once_flag maskRowsMade, maskMade;
  cv::Mat maskAcross, shadowMask;
  std::mutex derivedLock;
  DerivedMaps derived;  // the latest

  bool Matches(const cv::Mat& a, const AdjustmentPlan& plan) const {
    return analysis.data == a.data && analysis.size() == a.size() && hasMatrix == plan.hasMatrix &&
           (!hasMatrix || matrix.m == plan.matrix.m) && hasRecovery == plan.hasRecovery &&
           (!hasRecovery || recoveryKnee == plan.recoveryKnee);
  }
};

std::mutex cacheLock;
std::shared_ptr<ColourStage> cached[2];  // the latest two: the view's picture and one other (a before view)

// The blur of the shadow mask; its first pass goes to the stage's maskAcross.
SeparableBlur MaskBlur(ColourStage& stage) {
  const cv::Mat& lum = stage.luminance;
  return SeparableBlur(lum.size(), std::max(0.5, FillLightSigmaOfDiagonal * std::hypot(lum.cols, lum.rows)),
                       stage.maskAcross);
}

// The mask's first pass over rows y0..y1, each row made after beforeRow(y).
template <class BeforeRow>
void MaskRows(const SeparableBlur& blur, const ColourStage& stage, int y0, int y1, const BeforeRow& beforeRow) {
  const cv::Mat& lum = stage.luminance;
  blur.Rows(y0, y1, [&](int y, float* e) {
    beforeRow(y);
    SqrtLookupRow(EncodeBySqrtLut(), lum.ptr<float>(y), e, lum.cols, true);
  });
}

// The stage of the picture and plan, made if none is cached; withMask: the first pass of its shadow mask too, made
// along with it.
std::shared_ptr<ColourStage> ColourStageFor(const cv::Mat& analysis, const AdjustmentPlan& plan, bool withMask) {
  {
    std::lock_guard<std::mutex> lock(cacheLock);
    for (const auto& entry : cached)
      if (entry && entry->Matches(analysis, plan)) return entry;
  }
  auto stage = std::make_shared<ColourStage>();
  stage->analysis = analysis;
  stage->matrix = plan.matrix;
  stage->hasMatrix = plan.hasMatrix;
  stage->hasRecovery = plan.hasRecovery;
  stage->recoveryKnee = plan.recoveryKnee;
  stage->luminance.create(analysis.size(), CV_32F);
  const auto makeLuminanceRow = [&](int y) {
    ColourLuminance(plan, analysis.ptr<float>(y), stage->luminance.ptr<float>(y), analysis.cols);
  };
  if (withMask) {
    // Each luminance row is made where the mask's first pass reads it: one round of the pool's threads fewer.
    std::call_once(stage->maskRowsMade, [&] {
      const SeparableBlur blur = MaskBlur(*stage);
      ParallelFor(0, analysis.rows, 16, [&](int y0, int y1) { MaskRows(blur, *stage, y0, y1, makeLuminanceRow); });
    });
  } else {
    ParallelFor(0, analysis.rows, 16, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) makeLuminanceRow(y);
    });
  }
  std::lock_guard<std::mutex> lock(cacheLock);
  cached[1] = std::move(cached[0]);
  cached[0] = stage;
  return stage;
}

// The first pass of the stage's mask, made now if the stage was made without it.
void MakeMaskRows(ColourStage& stage) {
  std::call_once(stage.maskRowsMade, [&stage] {
    const SeparableBlur blur = MaskBlur(stage);
    ParallelFor(0, stage.luminance.rows, 16, [&](int y0, int y1) { MaskRows(blur, stage, y0, y1, [](int) {}); });
  });
}

// The stage's mask made now from its first pass, band by band, each band of mask rows followed by afterRows(y0, y1)
// in the same round; false when the mask was already made (afterRows then never ran).
template <class AfterRows>
bool MakeShadowMask(ColourStage& stage, const AfterRows& afterRows) {
  MakeMaskRows(stage);
  bool made = false;
  std::call_once(stage.maskMade, [&] {
    const SeparableBlur blur = MaskBlur(stage);
    stage.shadowMask.create(stage.luminance.size(), CV_32F);
    ParallelFor(0, stage.luminance.rows, 16, [&](int y0, int y1) {
      blur.Columns(y0, y1, stage.shadowMask);
      afterRows(y0, y1);
    });
    stage.maskAcross.release();
    made = true;
  });
  return made;
}

}  // namespace

void Build(const cv::Mat& analysis, const AdjustmentPlan& plan, cv::Mat& fillGain, cv::Mat& clarityBase) {
  fillGain.release();
  clarityBase.release();
  if (analysis.empty()) return;
  const bool fill = plan.fillLight != 0.0f;
  const bool clarity = plan.clarity != 0.0f;
  if (!fill && !clarity) return;
  const std::shared_ptr<ColourStage> stage = ColourStageFor(analysis, plan, fill);
  {
    std::lock_guard<std::mutex> lock(stage->derivedLock);
    if (stage->derived.Serve(plan, fill, clarity)) {
      if (fill) fillGain = stage->derived.fillGain;
      if (clarity) clarityBase = stage->derived.clarityBase;
      return;
    }
  }
  const cv::Mat& lum = stage->luminance;
  const cv::Mat& mask = stage->shadowMask;
  const auto makeGainRow = [&](int y) {
    const float* m = mask.ptr<float>(y);
    float* g = fillGain.ptr<float>(y);
    for (int x = 0; x < lum.cols; ++x) {
      const float shadow = 1.0f - std::clamp(m[x], 0.0f, 1.0f);
      g[x] = 1.0f + plan.fillLight * shadow * shadow;
    }
  };
  if (fill) fillGain.create(lum.size(), CV_32F);
  if (clarity) {
    // The clarity base blurs the toned luminance, after the fill gain where there is one.
    const auto makeTonedRow = [&](int y, float* t) {
      const float* l = lum.ptr<float>(y);
      if (fill) {
        const float* g = fillGain.ptr<float>(y);
        for (int x = 0; x < lum.cols; ++x) t[x] = l[x] * g[x];
      }
      SqrtLookupRow(plan.toneEncoded, fill ? t : l, t, lum.cols, false);
    };
    // Scratch kept by the calling thread: fresh memory would be paged in again on every change. (A reference, so
    // that the pool's threads reach this thread's copy.)
    thread_local cv::Mat scratch;
    const SeparableBlur blur(lum.size(), std::max(0.5, ClaritySigmaOfDiagonal * std::hypot(lum.cols, lum.rows)),
                             scratch);
    const auto gainAndTonedRows = [&](int y0, int y1) {
      if (fill)
        for (int y = y0; y < y1; ++y) makeGainRow(y);
      blur.Rows(y0, y1, makeTonedRow);
    };
    // A mask still to be made is made in the round that makes the gain and the first pass of the clarity base.
    if (!(fill && MakeShadowMask(*stage, gainAndTonedRows)))
      ParallelFor(0, lum.rows, 16, gainAndTonedRows);
    clarityBase.create(lum.size(), CV_32F);
    ParallelFor(0, lum.rows, 16, [&](int y0, int y1) { blur.Columns(y0, y1, clarityBase); });
  } else {
    const auto gainRows = [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) makeGainRow(y);
    };
    if (!MakeShadowMask(*stage, gainRows)) ParallelFor(0, lum.rows, 16, gainRows);
  }
  std::lock_guard<std::mutex> lock(stage->derivedLock);
  DerivedMaps& kept = stage->derived;
  kept.fillLight = plan.fillLight;
  kept.fillGain = fillGain;
  kept.clarityBase = clarityBase;
  kept.tone.assign(plan.toneEncoded.Data(), plan.toneEncoded.Data() + plan.toneEncoded.Last() + 2);
}

}  // namespace LuminanceMaps

cv::Mat PerceptualLuminance(const cv::Mat& linearRgb) {
  cv::Mat lum = PooledMat(linearRgb.rows, linearRgb.cols, CV_32F);
  const Lut1D& encode = EncodeBySqrtLut();
  ParallelFor(0, linearRgb.rows, 32, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const cv::Vec3f* s = linearRgb.ptr<cv::Vec3f>(y);
      float* l = lum.ptr<float>(y);
      for (int x = 0; x < linearRgb.cols; ++x)
        l[x] = encode(std::sqrt(std::clamp(Luminance(s[x][0], s[x][1], s[x][2]), 0.0f, 1.0f)));
    }
  });
  return lum;
}

cv::Mat BuildHighPass(const cv::Mat& linearRgb, float sigma) {
  cv::Mat lum = PerceptualLuminance(linearRgb);
  cv::Mat blurred = PooledMat(lum.rows, lum.cols, CV_32F);
  cv::GaussianBlur(lum, blurred, cv::Size(), std::max(0.3f, sigma), std::max(0.3f, sigma), cv::BORDER_REFLECT);
  cv::subtract(lum, blurred, lum);
  const std::uint64_t pixels = std::uint64_t(lum.total());
  PixelTraffic::Add(pixels, 12 + 4);     // luminance
  PixelTraffic::Add(pixels, 4 + 4);      // its blur
  PixelTraffic::Add(pixels, 4 + 4 + 4);  // the difference
  return lum;
}

cv::Mat BuildBlurred(const cv::Mat& linearRgb, float sigma) {
  PixelTraffic::Add(std::uint64_t(linearRgb.total()), 12 + 12);
  if (sigma < 0.3f) return PooledClone(linearRgb);
  cv::Mat out = PooledMat(linearRgb.rows, linearRgb.cols, linearRgb.type());
  cv::GaussianBlur(linearRgb, out, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
  return out;
}

}  // namespace vek::editor
