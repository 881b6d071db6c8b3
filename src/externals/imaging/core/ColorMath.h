#pragma once

#include <array>

// Small colour maths shared by the adjustment planner, white balance and the automatic corrections. Working data is
// linear RGB with Rec.709/sRGB primaries and a D65 white.

namespace vek::editor {

struct Mat3 {
  std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  static Mat3 Identity() { return {}; }
  static Mat3 Diagonal(float a, float b, float c) { return {{a, 0, 0, 0, b, 0, 0, 0, c}}; }
  float operator()(int row, int col) const { return m[size_t(row * 3 + col)]; }
  float& operator()(int row, int col) { return m[size_t(row * 3 + col)]; }
  bool IsIdentity() const { return *this == Mat3(); }
  Mat3 Inverse() const;
  friend Mat3 operator*(const Mat3& a, const Mat3& b);
  friend bool operator==(const Mat3&, const Mat3&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
Vec3 operator*(const Mat3& a, const Vec3& v);

// Rec.709 luminance weights of linear RGB.
constexpr float LumR = 0.2126f, LumG = 0.7152f, LumB = 0.0722f;
inline float Luminance(float r, float g, float b) { return LumR * r + LumG * g + LumB * b; }

const Mat3& XyzFromLinearSrgb();
const Mat3& LinearSrgbFromXyz();

// CIE 1960 uv of an xy chromaticity and back.
struct Chromaticity {
  double x = 0, y = 0;
};
struct Uv {
  double u = 0, v = 0;
};
Uv UvFromXy(Chromaticity c);
Chromaticity XyFromUv(Uv uv);
// The Planckian radiator's chromaticity (1667 K .. 25000 K; clamped outside).
Chromaticity PlanckianXy(double kelvin);
Chromaticity D65();

// Bradford adaptation of linear sRGB from a scene white to D65.
Mat3 AdaptToD65(Chromaticity sceneWhite);

// Rotation of hue about the grey axis by `degrees`, keeping luminance.
Mat3 HueRotation(float degrees);

}  // namespace vek::editor
