/*
 * Maps a linear value to a display-encoded one through black point, brightness and contrast, in
 * that order. The constructor derives the constants; the call operator removes black in linear
 * light, encodes to sRGB and passes the result to Shape.
 */
#include "externals/imaging/core/ToneCurve.h"

#include <algorithm>
#include <cmath>

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/pixels/SrgbLinear.h"

namespace vek::editor {

namespace {
float Sigmoid(float x) { return 1.0f / (1.0f + std::exp(-x)); }
}  // namespace

ToneCurve::ToneCurve(int black, int brightness, int contrast)
    : m_identity(black == 0 && brightness == 0 && contrast == 0),
      m_black(0.1f * float(black) / 255.0f),
      m_gamma(std::exp2(-float(brightness) / 255.0f)),
      m_alpha(10.0f * std::abs(float(contrast)) / 50.0f),
      m_flatten(contrast < 0) {
  // The sigmoid's values at 0 and 1, used to rescale the contrast curve so that both ends stay
  // fixed.
  m_lowSig = Sigmoid(-m_alpha / 2);
  m_highSig = Sigmoid(m_alpha / 2);
}

float ToneCurve::Contrast(float x) const {
  if (m_alpha < 1e-4f) return x;
  const float span = m_highSig - m_lowSig;
  if (!m_flatten) return (Sigmoid(m_alpha * (x - 0.5f)) - m_lowSig) / span;
  // Inverts the rescaled sigmoid for negative contrast; the clamp keeps the logarithm finite.
  const float s = std::clamp(m_lowSig + x * span, 1e-7f, 1.0f - 1e-7f);
  return 0.5f + std::log(s / (1.0f - s)) / m_alpha;
}

float ToneCurve::Shape(float e) const {
  // Above white the curve continues with its slope at white, so highlights that recovery will not hold keep their
  // order instead of flattening.
  if (e <= 1.0f) return Contrast(std::pow(std::max(e, 0.0f), m_gamma));
  // Estimates the slope at white from a small step below it.
  const float h = 1e-3f;
  const float slope = (Contrast(1.0f) - Contrast(std::pow(1.0f - h, m_gamma))) / h;
  return Contrast(1.0f) + (e - 1.0f) * slope;
}

float ToneCurve::operator()(float linear) const {
  if (m_identity) return LinearToSrgb(std::max(linear, 0.0f));
  const float l = std::max(0.0f, (linear - m_black) / (1.0f - m_black));
  return Shape(LinearToSrgb(l));
}

}  // namespace vek::editor
