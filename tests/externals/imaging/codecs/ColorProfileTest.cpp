#include "externals/imaging/codecs/ColorProfile.h"

#include "FormatFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vek;

namespace {

// lcms2 straight from the profile to linear light in sRGB's primaries, one pixel at a time: what the engine's
// conversion must give.
std::vector<float> Reference(const QByteArray& icc, cmsUInt32Number format, const std::vector<unsigned char>& pixels,
                             int count) {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE output = cmsCreateRGBProfile(&white, &srgb, curves);
  cmsFreeToneCurve(linear);
  cmsHPROFILE input = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  cmsHTRANSFORM transform = cmsCreateTransform(input, format, output, TYPE_RGB_FLT, INTENT_PERCEPTUAL,
                                               cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
  cmsCloseProfile(input);
  cmsCloseProfile(output);
  std::vector<float> out(std::size_t(count) * 3);
  if (transform) {
    cmsDoTransform(transform, pixels.data(), out.data(), cmsUInt32Number(count));
    cmsDeleteTransform(transform);
  }
  return out;
}

}  // namespace

// Wide-gamut camera and phone pictures convert through tables of each channel's values; every pixel, saturated ones
// outside sRGB included, must still come out as lcms2 converts it.
TEST(ColorProfile, ChannelTablesGiveLcms2sOwnConversion) {
  cmsToneCurve* srgbCurve = nullptr;
  {
    const double parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    srgbCurve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
  }
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE p3 = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  cmsToneCurve* curves[3] = {srgbCurve, srgbCurve, srgbCurve};
  const QByteArray displayP3 = fixtures::ProfileBytes(cmsCreateRGBProfile(&white, &p3, curves));
  cmsFreeToneCurve(srgbCurve);
  const QByteArray adobe =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}}, 563.0 / 256.0);

  std::mt19937 random(7);
  std::vector<unsigned char> rgb, bgra;
  for (int i = 0; i < 4096; ++i) {
    const unsigned char r = i < 256 ? 255 : random(), g = i < 256 ? i : random(), b = i < 256 ? 0 : random();
    rgb.insert(rgb.end(), {r, g, b});
    bgra.insert(bgra.end(), {b, g, r, 255});
  }
  const int count = int(rgb.size() / 3);
  for (const auto& [name, icc] : {std::pair{"Display P3", displayP3}, std::pair{"Adobe RGB", adobe},
                                  std::pair{"swapped", fixtures::SwappedPrimariesProfile()}}) {
    const std::vector<float> expected = Reference(icc, TYPE_RGB_8, rgb, count);
    for (const auto& [layout, pixels] : {std::pair{PixelLayout::Rgb8, &rgb}, std::pair{PixelLayout::Bgra8, &bgra}}) {
      const auto profile = ColorProfile::ToLinear(icc, layout);
      ASSERT_TRUE(profile) << name;
      std::vector<float> out(expected.size());
      profile->Convert(pixels->data(), out.data(), count);
      for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-5f) << name << " at " << i;
    }
  }

  const QByteArray grey = fixtures::LinearGreyProfile();
  std::vector<unsigned char> levels(256);
  for (int v = 0; v < 256; ++v) levels[std::size_t(v)] = static_cast<unsigned char>(v);
  const std::vector<float> expected = Reference(grey, TYPE_GRAY_8, levels, 256);
  const auto profile = ColorProfile::ToLinear(grey, PixelLayout::Gray8);
  ASSERT_TRUE(profile);
  std::vector<float> out(expected.size());
  profile->Convert(levels.data(), out.data(), 256);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-5f) << "grey at " << i;
}
