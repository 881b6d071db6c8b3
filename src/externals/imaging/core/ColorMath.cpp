/*
 * Supplies the matrix and chromaticity arithmetic for colour changes in linear sRGB. Matrices
 * multiply column vectors, so in a product the rightmost factor acts first. AdaptToD65 ties the
 * parts together: it chains the sRGB and XYZ matrices with a Bradford scaling, for a scene white
 * that PlanckianXy or XyFromUv can supply.
 */
#include "externals/imaging/core/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vek::editor {

Mat3 operator*(const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
  return r;
}

Vec3 operator*(const Mat3& a, const Vec3& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Divides the adjugate by the determinant, in double because the cofactors are differences of
// products that may nearly cancel.
Mat3 Mat3::Inverse() const {
  const Mat3& a = *this;
  const double det = double(a(0, 0)) * (double(a(1, 1)) * a(2, 2) - double(a(1, 2)) * a(2, 1)) -
                     double(a(0, 1)) * (double(a(1, 0)) * a(2, 2) - double(a(1, 2)) * a(2, 0)) +
                     double(a(0, 2)) * (double(a(1, 0)) * a(2, 1) - double(a(1, 1)) * a(2, 0));
  // A singular matrix has no inverse: the caller gets the identity, with no signal that it did.
  if (std::abs(det) < 1e-12) return Identity();
  const double k = 1.0 / det;
  Mat3 r;
  r(0, 0) = float(k * (double(a(1, 1)) * a(2, 2) - double(a(1, 2)) * a(2, 1)));
  r(0, 1) = float(k * (double(a(0, 2)) * a(2, 1) - double(a(0, 1)) * a(2, 2)));
  r(0, 2) = float(k * (double(a(0, 1)) * a(1, 2) - double(a(0, 2)) * a(1, 1)));
  r(1, 0) = float(k * (double(a(1, 2)) * a(2, 0) - double(a(1, 0)) * a(2, 2)));
  r(1, 1) = float(k * (double(a(0, 0)) * a(2, 2) - double(a(0, 2)) * a(2, 0)));
  r(1, 2) = float(k * (double(a(0, 2)) * a(1, 0) - double(a(0, 0)) * a(1, 2)));
  r(2, 0) = float(k * (double(a(1, 0)) * a(2, 1) - double(a(1, 1)) * a(2, 0)));
  r(2, 1) = float(k * (double(a(0, 1)) * a(2, 0) - double(a(0, 0)) * a(2, 1)));
  r(2, 2) = float(k * (double(a(0, 0)) * a(1, 1) - double(a(0, 1)) * a(1, 0)));
  return r;
}

const Mat3& XyzFromLinearSrgb() {
  static const Mat3 m{
      {0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f, 0.0721750f, 0.0193339f, 0.1191920f, 0.9503041f}};
  return m;
}

const Mat3& LinearSrgbFromXyz() {
  // Derived from the forward matrix, so the two stay inverse to each other if its numbers change.
  static const Mat3 m = XyzFromLinearSrgb().Inverse();
  return m;
}

// For D65, d = 6.3226 gives u = 0.1978 and v = 0.3122; XyFromUv leads back to 0.3127, 0.3290.
Uv UvFromXy(Chromaticity c) {
  const double d = -2.0 * c.x + 12.0 * c.y + 3.0;
  return {4.0 * c.x / d, 6.0 * c.y / d};
}

Chromaticity XyFromUv(Uv uv) {
  const double d = 2.0 * uv.u - 8.0 * uv.v + 4.0;
  return {3.0 * uv.u / d, 2.0 * uv.v / d};
}

Chromaticity PlanckianXy(double kelvin) {
  // Cubic spline fit of the Planckian locus (Kim et al.), accurate to well below a visible difference.
  const double t = std::clamp(kelvin, 1667.0, 25000.0);
  const double t2 = t * t, t3 = t2 * t;
  double x;
  if (t <= 4000.0)
    x = -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910;
  else
    x = -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
  const double x2 = x * x, x3 = x2 * x;
  // y is a cubic in the x just found, not in the temperature. At 6500 K the pair is about 0.3135,
  // 0.3237: near D65, but not equal to it.
  double y;
  if (t <= 2222.0)
    y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
  else if (t <= 4000.0)
    y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
  else
    y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
  return {x, y};
}

Chromaticity D65() { return {0.31270, 0.32900}; }

Mat3 AdaptToD65(Chromaticity sceneWhite) {
  static const Mat3 bradford{{0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f, 0.0367f, 0.0389f, -0.0685f, 1.0296f}};
  static const Mat3 bradfordInverse = bradford.Inverse();
  // Scales the white to Y = 1, so only its chromaticity counts; c.y must not be 0.
  auto xyz = [](Chromaticity c) { return Vec3{float(c.x / c.y), 1.0f, float((1.0 - c.x - c.y) / c.y)}; };
  const Vec3 src = bradford * xyz(sceneWhite);
  const Vec3 dst = bradford * xyz(D65());
  // One gain per cone response. A D65 scene white gives gains of 1, yet the full product is then
  // the identity only up to float rounding.
  const Mat3 scale = Mat3::Diagonal(dst.x / src.x, dst.y / src.y, dst.z / src.z);
  return LinearSrgbFromXyz() * bradfordInverse * scale * bradford * XyzFromLinearSrgb();
}

Mat3 HueRotation(float degrees) {
  const float a = degrees * float(M_PI) / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  // Each row sums to 1 at any angle, so greys stay as they are. Nothing is clamped: at 180 degrees
  // pure red becomes about -0.575, 0.425, 0.425, whose luminance is still 0.2126.
  return Mat3{
      {0.2126f + c * 0.7874f - s * 0.2126f, 0.7152f - c * 0.7152f - s * 0.7152f, 0.0722f - c * 0.0722f + s * 0.9278f,
       0.2126f - c * 0.2126f + s * 0.143f, 0.7152f + c * 0.2848f + s * 0.140f, 0.0722f - c * 0.0722f - s * 0.283f,
       0.2126f - c * 0.2126f - s * 0.7874f, 0.7152f - c * 0.7152f + s * 0.7152f, 0.0722f + c * 0.9278f + s * 0.0722f}};
}

}  // namespace vek::editor
