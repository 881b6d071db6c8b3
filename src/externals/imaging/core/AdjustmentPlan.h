#pragma once

#include "externals/imaging/core/AdjustmentValues.h"
#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/core/Lut1D.h"

namespace vek::editor {

// Everything the pixel kernels need to apply one set of background adjustments, precomputed once per change:
// the colour matrix (white balance, exposure, colour balance, hue), the lookup tables of recovery and the tone
// curve, and the constants of the local and chroma operations. Building one takes well under a millisecond.
struct AdjustmentPlan {
  static AdjustmentPlan Build(const AdjustmentValues& values);

  // Nothing to do: the output is the input, encoded.
  bool identity = true;

  bool hasMatrix = false;
  Mat3 matrix;

  bool hasRecovery = false;
  float recoveryKnee = 1.0f;
  Lut1D recoveryScale;  // indexed by sqrt(max channel)

  float fillLight = 0.0f;  // gain in the deepest shadows is 1 + fillLight

  bool hasTone = false;
  Lut1D toneEncoded;  // indexed by sqrt(linear luminance) on [0, 2], gives perceptual luminance

  float clarity = 0.0f;    // strength of local contrast; negative smooths
  float sharpen = 0.0f;    // amount of the fine detail added back
  float blurSigma = 0.0f;  // in full-resolution pixels

  bool hasVignette = false;
  float vignetteAmount = 0.0f;
  float vignetteExponent = 2.0f;
  Lut1D vignetteWeight;  // indexed by |x|^p + |y|^p

  float saturation = 1.0f;  // chroma factor
  float vibrance = 0.0f;
  int posterizeLevels = 0;  // 0 off

  // Whether luminance must be computed per pixel (tone curve, clarity, sharpening).
  bool NeedsLuminance() const { return hasTone || clarity != 0.0f || sharpen != 0.0f; }
  bool HasChroma() const { return saturation != 1.0f || vibrance != 0.0f; }
};

// Linear to sRGB encoding indexed by sqrt(linear) on [0, 1], and sRGB decoding on [0, 2].
const Lut1D& EncodeBySqrtLut();
const Lut1D& DecodeLut();

// Sigmas of the large-radius maps as fractions of the picture's diagonal.
constexpr float FillLightSigmaOfDiagonal = 0.035f;
constexpr float ClaritySigmaOfDiagonal = 0.012f;
// Sharpening radius in full-resolution pixels.
constexpr float SharpenSigma = 1.0f;
constexpr float SharpenThreshold = 2.0f / 255.0f;

}  // namespace vek::editor
