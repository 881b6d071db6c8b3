/*
 * Turns temperature and tint into an assumed white and a matrix that adapts it to D65. SceneWhite
 * picks a point on a shifted Planckian locus by temperature and moves it along the locus normal by
 * tint. SolveNeutral searches the same curve backwards from a colour, and presets go through
 * TemperatureForKelvin, the inverse of KelvinFor.
 */
#include "externals/imaging/core/WhiteBalance.h"

#include <algorithm>
#include <cmath>

namespace vek::editor::WhiteBalance {

namespace {

constexpr double AsShotMired = 1e6 / 6504.0;
constexpr double OctavesPerHundred = 1.3;
constexpr double DuvPerTint = 0.0002;

double KelvinFor(double temperature) {
  // At +100 the mired value is multiplied by 2^-1.3, about 0.41: 153.8 becomes 62.4, or some 16000
  // K.
  return 1e6 / (AsShotMired * std::exp2(-OctavesPerHundred * temperature / 100.0));
}

Uv LocusUv(double kelvin) { return UvFromXy(PlanckianXy(kelvin)); }

// Unit normal of the locus at `kelvin`, pointing to greener whites (growing v).
Uv LocusNormal(double kelvin) {
  // The tangent is taken between points 1% to either side, then turned by 90 degrees.
  const Uv a = LocusUv(kelvin * 0.99), b = LocusUv(kelvin * 1.01);
  double nu = -(b.v - a.v), nv = b.u - a.u;
  const double len = std::hypot(nu, nv);
  if (len <= 0) return {0, 1};
  nu /= len;
  nv /= len;
  if (nv < 0) {
    nu = -nu;
    nv = -nv;
  }
  return {nu, nv};
}

Uv ShiftedLocus(double temperature) {
  // D65 lies off the Planckian locus, so the whole curve is moved by the gap at 6504 K;
  // temperature 0 then lands on D65.
  const Uv d65 = UvFromXy(D65());
  const Uv here = LocusUv(KelvinFor(temperature)), base = LocusUv(1e6 / AsShotMired);
  return {d65.u + here.u - base.u, d65.v + here.v - base.v};
}

}  // namespace

Chromaticity SceneWhite(double temperature, double tint) {
  const Uv p = ShiftedLocus(temperature);
  const Uv n = LocusNormal(KelvinFor(temperature));
  const double duv = tint * DuvPerTint;
  return XyFromUv({p.u + n.u * duv, p.v + n.v * duv});
}

Mat3 Matrix(int temperature, int tint) {
  if (temperature == 0 && tint == 0) return Mat3::Identity();
  return AdaptToD65(SceneWhite(temperature, tint));
}

int TemperatureForKelvin(double kelvin) {
  // For 5500 K the mired ratio is 1.18, its log2 0.242, and the result -18.6, rounded to -19.
  const double t = -100.0 / OctavesPerHundred * std::log2(1e6 / kelvin / AsShotMired);
  return int(std::lround(std::clamp(t, -100.0, 100.0)));
}

bool SolveNeutral(const Vec3& linearRgb, int& temperature, int& tint) {
  const Vec3 xyz = XyzFromLinearSrgb() * linearRgb;
  const double sum = double(xyz.x) + xyz.y + xyz.z;
  // Written as a negation so that a NaN sum is refused too.
  if (!(sum > 1e-9) || xyz.y <= 0 || std::min({linearRgb.x, linearRgb.y, linearRgb.z}) < 0) return false;
  const Uv target = UvFromXy({xyz.x / sum, xyz.y / sum});
  // The colour is neutral after adaptation exactly when it has the assumed white's chromaticity: find the point of
  // the shifted locus whose normal passes through the target; the distance along the normal is the tint.
  double bestT = 0, bestTint = 0, bestError = 1e30;
  auto consider = [&](double t) {
    const Uv p = ShiftedLocus(t);
    const Uv n = LocusNormal(KelvinFor(t));
    const double du = target.u - p.u, dv = target.v - p.v;
    const double along = du * n.u + dv * n.v;
    // Distance from the normal's line, 0 when the normal passes exactly through the target.
    const double across = std::abs(du * n.v - dv * n.u);
    if (across < bestError) {
      bestError = across;
      bestT = t;
      bestTint = along / DuvPerTint;
    }
  };
  for (double t = -100; t <= 100; t += 1.0) consider(t);
  const double coarse = bestT;
  // Refines around a saved centre, since consider moves bestT during the loop. It can step past
  // ±100, hence the clamps below.
  for (double t = coarse - 1.0; t <= coarse + 1.0; t += 0.05) consider(t);
  temperature = int(std::lround(std::clamp(bestT, -100.0, 100.0)));
  tint = int(std::lround(std::clamp(bestTint, -100.0, 100.0)));
  return true;
}

bool PresetValues(int preset, int& temperature, int& tint) {
  static const double kelvins[] = {0, 0, 5500, 6500, 7500, 2850, 3800, 5500};
  if (preset == 0) {
    temperature = tint = 0;
    return true;
  }
  if (preset < 2 || preset > 7) return false;
  temperature = TemperatureForKelvin(kelvins[preset]);
  tint = 0;
  return true;
}

}  // namespace vek::editor::WhiteBalance
