#pragma once

namespace vek::editor {

// Blacks, brightness and contrast as one curve on luminance. Input: linear luminance; output: perceptual (sRGB
// encoded) luminance, which the caller decodes. Blacks move the black point in linear light; brightness is a
// midtone gamma in perceptual space; contrast an S-curve (or its inverse) around perceptual mid-grey. Every value
// keeps 0 at 0 and 1 at 1, so the curve never clips by itself.
class ToneCurve {
 public:
  ToneCurve(int black, int brightness, int contrast);

  bool IsIdentity() const { return m_identity; }
  float operator()(float linearLuminance) const;
  // The brightness and contrast part alone, on perceptual values.
  float Shape(float encoded) const;

 private:
  float Contrast(float x) const;

  bool m_identity;
  float m_black;
  float m_gamma;
  float m_alpha;  // steepness of the S-curve; 0 means none
  bool m_flatten;
  float m_lowSig, m_highSig;
};

}  // namespace vek::editor
