#include "externals/imaging/core/AdjustmentPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/ToneCurve.h"
#include "externals/imaging/core/WhiteBalance.h"
#include "externals/imaging/pixels/SrgbLinear.h"

namespace vek::editor {

namespace P = ParamId;

const Lut1D& EncodeBySqrtLut() {
  static const Lut1D lut(4096, 1.0f, [](float s) { return LinearToSrgb(s * s); });
  return lut;
}

const Lut1D& DecodeLut() {
  static const Lut1D lut(8192, 2.0f, [](float e) { return SrgbToLinear(e); });
  return lut;
}

namespace {

Mat3 ColourMatrix(const AdjustmentValues& v) {
  Mat3 m = WhiteBalance::Matrix(v.Get(P::Temperature), v.Get(P::Tint));
  const float exposure = std::exp2(float(v.Get(P::Exposure)) / 100.0f);
  if (exposure != 1.0f) m = Mat3::Diagonal(exposure, exposure, exposure) * m;
  const int red = v.Get(P::Red), green = v.Get(P::Green), blue = v.Get(P::Blue);
  if (red || green || blue) {
    float gr = std::exp2(red / 200.0f), gg = std::exp2(green / 200.0f), gb = std::exp2(blue / 200.0f);
    // Renormalised so that grey keeps its luminance: the balance moves colour, not brightness.
    const float norm = Luminance(gr, gg, gb);
    m = Mat3::Diagonal(gr / norm, gg / norm, gb / norm) * m;
  }
  if (const int hue = v.Get(P::Hue)) m = HueRotation(float(hue)) * m;
  return m;
}

// The table of the latest plan for each kind, by the values it is made of: a drag changes one value at a time, so
// the other tables of the next plan are those of the last one (making them takes thousands of powers and
// exponentials, a fifth of a millisecond on the thread that asked for the render).
template <class Key>
class LastTable {
 public:
  template <class Make>
  Lut1D Get(const Key& key, const Make& make) {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_made && m_key == key) return m_table;
    }
    Lut1D table = make();
    std::lock_guard<std::mutex> guard(m_lock);
    m_key = key;
    m_table = table;
    m_made = true;
    return table;
  }

 private:
  std::mutex m_lock;
  bool m_made = false;
  Key m_key{};
  Lut1D m_table;
};

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

AdjustmentPlan AdjustmentPlan::Build(const AdjustmentValues& v) {
  AdjustmentPlan plan;
  plan.matrix = ColourMatrix(v);
  plan.hasMatrix = !plan.matrix.IsIdentity();

  if (const int recovery = v.Get(P::Recovery)) {
    plan.hasRecovery = true;
    const float k = 1.0f - 0.6f * float(recovery) / 255.0f;
    plan.recoveryKnee = k;
    // Soft knee: values above k are compressed into [k, 1); the scale keeps the channels' ratios (hue).
    static LastTable<int> recoveryTables;
    plan.recoveryScale = recoveryTables.Get(recovery, [k] {
      return Lut1D(4096, 8.0f, [k](float s) {
        const float m = s * s;
        if (m <= k) return 1.0f;
        const float out = k + (1.0f - k) * (1.0f - std::exp(-(m - k) / (1.0f - k)));
        return out / m;
      });
    });
  }

  plan.fillLight = 2.0f * float(v.Get(P::FillLight)) / 255.0f;

  const ToneCurve tone(v.Get(P::Black), v.Get(P::Brightness), v.Get(P::Contrast));
  plan.hasTone = !tone.IsIdentity();
  // Built also for the identity curve: clarity and sharpening read perceptual luminance through it.
  static LastTable<std::array<int, 3>> toneTables;
  plan.toneEncoded = toneTables.Get({v.Get(P::Black), v.Get(P::Brightness), v.Get(P::Contrast)}, [&tone] {
    return Lut1D(4096, 2.0f, [&tone](float s) { return tone(s * s); });
  });

  plan.clarity = float(v.Get(P::Clarity)) / 100.0f * 0.7f;
  const int detailing = v.Get(P::Detailing);
  if (detailing > 0) plan.sharpen = float(detailing) / 100.0f * 1.5f;
  if (detailing < 0) plan.blurSigma = float(-detailing) / 100.0f * 3.0f;

  if (const int amount = v.Get(P::VignetteAmount)) {
    plan.hasVignette = true;
    plan.vignetteAmount = float(amount) / 100.0f;
    const float p = std::exp2(1.0f + float(v.Get(P::VignetteRoundness)) / 100.0f);
    plan.vignetteExponent = p;
    const float start = 0.5f + 0.5f * float(v.Get(P::VignetteMidPoint)) / 100.0f * 0.8f;
    const float width = 0.05f + 0.95f * float(v.Get(P::VignetteFeather)) / 100.0f;
    // Indexed by d^p = |x|^p + |y|^p, which is separable per row and column.
    static LastTable<std::array<int, 3>> vignetteTables;
    const std::array<int, 3> shape{v.Get(P::VignetteRoundness), v.Get(P::VignetteMidPoint), v.Get(P::VignetteFeather)};
    plan.vignetteWeight = vignetteTables.Get(shape, [=] {
      return Lut1D(2048, 2.0f, [=](float dp) { return SmoothStep(start, start + width, std::pow(dp, 1.0f / p)); });
    });
  }

  plan.saturation = 1.0f + float(v.Get(P::Saturation)) / 100.0f;
  plan.vibrance = float(v.Get(P::Vibrance)) / 100.0f;
  if (const int posterize = v.Get(P::Posterize)) plan.posterizeLevels = 2 + (100 - posterize) * 62 / 100;

  plan.identity = !plan.hasMatrix && !plan.hasRecovery && plan.fillLight == 0.0f && !plan.NeedsLuminance() &&
                  plan.blurSigma == 0.0f && !plan.hasVignette && !plan.HasChroma() && plan.posterizeLevels == 0;
  return plan;
}

}  // namespace vek::editor
