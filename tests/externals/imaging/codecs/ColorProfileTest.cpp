/*
 * Compares ColorProfile's conversions with lcms2 run directly on the same profile bytes. The tests
 * build ICC profiles in memory, make pixels from ramps or from generators with fixed seeds, and
 * hold the two results together value by value. Conversions to linear light are measured against
 * Reference; the 16-bit conversion to sRGB is measured against a transform its own test builds.
 * The last test covers the shortcut: a profile taken for sRGB yields no converter, while a near
 * miss must be told apart and converted.
 */
#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "FormatFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

using namespace vek;

namespace {

// lcms2 straight from the profile to linear light in sRGB's primaries, one pixel at a time: what the engine's
// conversion must give.
std::vector<float> Reference(const QByteArray& icc, cmsUInt32Number format, const void* pixels, int count) {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  // A gamma of 1.0 makes the output profile's values proportional to light, so the transform ends
  // in linear sRGB rather than encoded sRGB.
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE output = cmsCreateRGBProfile(&white, &srgb, curves);
  // One curve stands in all three places, so it is freed once; the profile keeps its own copy.
  cmsFreeToneCurve(linear);
  cmsHPROFILE input = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  // NOOPTIMIZE keeps lcms2 from folding the steps into precomputed tables, whose rounding would
  // blur the yardstick; NOCACHE makes it compute repeated pixels afresh.
  cmsHTRANSFORM transform = cmsCreateTransform(input, format, output, TYPE_RGB_FLT, INTENT_PERCEPTUAL,
                                               cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
  // The transform no longer needs its profiles once built, and closing them before the check below
  // releases them when it could not be built too.
  cmsCloseProfile(input);
  cmsCloseProfile(output);
  // The vector starts as zeros, so without a transform the caller still gets count * 3 floats, all
  // black.
  std::vector<float> out(std::size_t(count) * 3);
  if (transform) {
    cmsDoTransform(transform, pixels, out.data(), cmsUInt32Number(count));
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
    // Type 4 takes g, a, b, c, d: (a*x + b)^g from d upwards and c*x below it. An encoded 0.5
    // gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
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
  std::vector<quint16> rgb16, rgba16;
  // The first 256 pixels hold red full and blue at none while green climbs, running along the
  // saturated edge from pure red to yellow; the rest are random draws cut to their low bits.
  for (int i = 0; i < 4096; ++i) {
    const unsigned char r = i < 256 ? 255 : random(), g = i < 256 ? i : random(), b = i < 256 ? 0 : random();
    rgb.insert(rgb.end(), {r, g, b});
    // The same colours in another byte order, so both 8-bit layouts can share one expected result
    // and a swapped channel shows.
    bgra.insert(bgra.end(), {b, g, r, 255});
    // Multiplying by 257 spreads 8-bit steps over the whole 16-bit range: 255 * 257 = 65535. The
    // random pixels are fresh draws, not the 8-bit ones widened, so 16-bit input needs its own
    // reference.
    const quint16 r16 = i < 256 ? 65535 : random(), g16 = i < 256 ? i * 257 : random(), b16 = i < 256 ? 0 : random();
    rgb16.insert(rgb16.end(), {r16, g16, b16});
    rgba16.insert(rgba16.end(), {r16, g16, b16, 65535});
  }
  const int count = int(rgb.size() / 3);
  for (const auto& [name, icc] : {std::pair{"Display P3", displayP3}, std::pair{"Adobe RGB", adobe},
                                  std::pair{"swapped", fixtures::SwappedPrimariesProfile()}}) {
    const std::vector<float> expected = Reference(icc, TYPE_RGB_8, rgb.data(), count);
    const std::vector<float> expected16 = Reference(icc, TYPE_RGB_16, rgb16.data(), count);
    for (const auto& [layout, pixels, meant] :
         {std::tuple{PixelLayout::Rgb8, (const void*)rgb.data(), &expected},
          std::tuple{PixelLayout::Bgra8, (const void*)bgra.data(), &expected},
          std::tuple{PixelLayout::Rgba16, (const void*)rgba16.data(), &expected16}}) {
      const auto profile = ColorProfile::ToLinear(icc, layout);
      ASSERT_TRUE(profile) << name;
      // Three floats a pixel whatever the layout: the alpha of Bgra8 and Rgba16 has no place in
      // the output.
      std::vector<float> out(meant->size());
      profile->Convert(pixels, out.data(), count);
      for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], (*meant)[i], 2e-5f) << name << " layout " << int(layout) << " at " << i;
    }
  }

  const QByteArray grey = fixtures::LinearGreyProfile();
  std::vector<unsigned char> levels(256);
  std::vector<quint16> levels16(4096);
  for (std::size_t v = 0; v < levels.size(); ++v) levels[v] = static_cast<unsigned char>(v);
  // Steps of 16 plus a changing low part reach both ends of the range: 0 gives 0, and 4095 gives
  // 65520 + 15 = 65535.
  for (std::size_t v = 0; v < levels16.size(); ++v) levels16[v] = quint16(v * 16 + v % 16);
  for (const auto& [layout, format, pixels, count] :
       {std::tuple{PixelLayout::Gray8, TYPE_GRAY_8, (const void*)levels.data(), 256},
        std::tuple{PixelLayout::Gray16, TYPE_GRAY_16, (const void*)levels16.data(), 4096}}) {
    // Grey input also comes out as three floats a pixel, so the index in a failure message is
    // three times the pixel's plus its channel.
    const std::vector<float> expected = Reference(grey, format, pixels, count);
    const auto profile = ColorProfile::ToLinear(grey, layout);
    ASSERT_TRUE(profile);
    std::vector<float> out(expected.size());
    profile->Convert(pixels, out.data(), count);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-5f) << "grey at " << i;
  }
}

// 16-bit pictures are shown through the same tables, encoded as sRGB in place, with their alpha kept.
TEST(ColorProfile, SixteenBitDisplayPixelsThroughTablesMatchLcms2) {
  const QByteArray adobe =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}}, 563.0 / 256.0);
  std::mt19937 random(11);
  std::vector<quint16> pixels;
  for (int i = 0; i < 4096; ++i) {
    const quint16 r = quint16(random()), g = quint16(random()), b = quint16(random());
    // Alpha counts from 0 to 4095 rather than standing at opaque, so a conversion that filled it
    // in or converted it like a colour would show.
    pixels.insert(pixels.end(), {r, g, b, quint16(i)});
  }
  std::vector<quint16> expected(pixels.size());
  cmsHPROFILE input = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // Without COPY_ALPHA lcms2 leaves the output's alpha untouched, and the expected values would
  // hold zeros there.
  cmsHTRANSFORM transform = cmsCreateTransform(input, TYPE_RGBA_16, srgb, TYPE_RGBA_16, INTENT_PERCEPTUAL,
                                               cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE | cmsFLAGS_COPY_ALPHA);
  cmsCloseProfile(input);
  cmsCloseProfile(srgb);
  ASSERT_TRUE(transform);
  cmsDoTransform(transform, pixels.data(), expected.data(), 4096);
  cmsDeleteTransform(transform);

  const auto profile = ColorProfile::ToSrgb(adobe, PixelLayout::Rgba16);
  ASSERT_TRUE(profile);
  // Source and destination are one buffer, so the expected values have to be computed before this
  // call overwrites the pixels.
  profile->Convert(pixels.data(), pixels.data(), 4096);
  // The bound is 3 steps of 65535, and the loop runs over alpha as well as the colours.
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_NEAR(pixels[i], expected[i], 3) << i;
}

// A profile may hold a table beside its matrix (as some editors and cameras write them); lcms2 converts through the
// table then, whose channels mix, and the tables of each channel alone would give other colours.
TEST(ColorProfile, ATableBesideAMatrixIsWhatConverts) {
  const QByteArray table = fixtures::TableRgbProfile();
  cmsHPROFILE both = cmsOpenProfileFromMem(table.constData(), cmsUInt32Number(table.size()));
  const QByteArray wide =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}}, 563.0 / 256.0);
  cmsHPROFILE matrix = cmsOpenProfileFromMem(wide.constData(), cmsUInt32Number(wide.size()));
  // Each tag read belongs to the matrix profile and is copied on writing, so that profile must
  // stay open until the loop is done.
  for (cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag, cmsSigRedTRCTag,
                              cmsSigGreenTRCTag, cmsSigBlueTRCTag})
    ASSERT_TRUE(cmsWriteTag(both, tag, cmsReadTag(matrix, tag))) << tag;
  const QByteArray icc = fixtures::ProfileBytes(both);
  cmsCloseProfile(matrix);
  cmsHPROFILE check = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  // Proves the premise on the stored bytes: lcms2 answers yes when the colorants and curves are
  // present, even with a table beside them, so this answer alone cannot decide how to convert.
  ASSERT_TRUE(cmsIsMatrixShaper(check));
  cmsCloseProfile(check);

  std::mt19937 random(5);
  std::vector<unsigned char> rgb(3 * 1024);
  for (unsigned char& v : rgb) v = static_cast<unsigned char>(random());
  const std::vector<float> expected = Reference(icc, TYPE_RGB_8, rgb.data(), 1024);
  const auto profile = ColorProfile::ToLinear(icc, PixelLayout::Rgb8);
  ASSERT_TRUE(profile);
  std::vector<float> out(expected.size());
  profile->Convert(rgb.data(), out.data(), 1024);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-3f) << i;
}

namespace {

// sRGB's primaries and white with `curve` for all three channels.
QByteArray SrgbPrimariesWith(const std::vector<float>& curve) {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  // The entries are spread evenly over inputs 0 to 1, so entry i of 1024 answers for i / 1023, the
  // same spacing the test below fills them with.
  cmsToneCurve* tabulated = cmsBuildTabulatedToneCurveFloat(nullptr, cmsUInt32Number(curve.size()), curve.data());
  cmsToneCurve* curves[3] = {tabulated, tabulated, tabulated};
  const QByteArray bytes = fixtures::ProfileBytes(cmsCreateRGBProfile(&white, &srgb, curves));
  cmsFreeToneCurve(tabulated);
  return bytes;
}

}  // namespace

// Pictures in sRGB skip the conversion. The shortcut looked at a profile's colorants and at six points of its curves:
// a profile holding sRGB's matrix and curves beside a table (which is what converts), or curves that meet sRGB's at
// those points and lift the tones between them, was taken for sRGB and its pictures were shown unconverted.
TEST(ColorProfile, OnlyProfilesThatConvertAsSrgbAreTakenForIt) {
  std::vector<float> srgbCurve(1024), liftedCurve(1024);
  for (std::size_t i = 0; i < srgbCurve.size(); ++i) {
    const double x = double(i) / 1023;
    srgbCurve[i] = SrgbToLinear(float(x));
    // Half a sine wave, zero at both ends so the curve has no jump, adds at most 0.02 at x =
    // 0.375, where linear light rises from about 0.116 to 0.136. Only entries 307 to 460 change;
    // all others equal sRGB's.
    const double lift = x > 0.3 && x < 0.45 ? 0.02 * std::sin(std::numbers::pi * (x - 0.3) / 0.15) : 0.0;
    liftedCurve[i] = srgbCurve[i] + float(lift);
  }
  const QByteArray srgb = fixtures::ProfileBytes(cmsCreate_sRGBProfile());
  // Built in a lambda that returns bytes, where gtest's ASSERT macros cannot stand as they return
  // nothing; the check for empty bytes comes in the loop below.
  const QByteArray tableBeside = [&] {
    const QByteArray table = fixtures::TableRgbProfile();
    cmsHPROFILE both = cmsOpenProfileFromMem(table.constData(), cmsUInt32Number(table.size()));
    cmsHPROFILE matrix = cmsOpenProfileFromMem(srgb.constData(), cmsUInt32Number(srgb.size()));
    for (cmsTagSignature tag : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag, cmsSigRedTRCTag,
                                cmsSigGreenTRCTag, cmsSigBlueTRCTag})
      cmsWriteTag(both, tag, cmsReadTag(matrix, tag));
    cmsCloseProfile(matrix);
    return fixtures::ProfileBytes(both);
  }();

  // The 1024-step curve is the control for the lifted one: both are built the same way, so a
  // refusal of the lifted profile comes from its lift and not from its being tabulated.
  for (const auto& [name, icc] :
       {std::pair{"sRGB", srgb}, std::pair{"sRGB in 1024 steps", SrgbPrimariesWith(srgbCurve)}}) {
    EXPECT_TRUE(ColorProfile::IsSrgbEquivalent(icc)) << name;
    // No converter is the expected answer here, as pictures in sRGB need none; code calling
    // ToLinear has to allow for it.
    EXPECT_FALSE(ColorProfile::ToLinear(icc, PixelLayout::Rgb8)) << name;
  }

  std::mt19937 random(3);
  std::vector<unsigned char> rgb(3 * 1024);
  for (unsigned char& v : rgb) v = static_cast<unsigned char>(random());
  for (const auto& [name, icc] :
       {std::pair{"lifted quarter tones", SrgbPrimariesWith(liftedCurve)}, std::pair{"table beside", tableBeside}}) {
    ASSERT_FALSE(icc.isEmpty()) << name;
    EXPECT_FALSE(ColorProfile::IsSrgbEquivalent(icc)) << name;
    EXPECT_NE(ColorProfile::Description(icc), "sRGB") << name;
    const std::vector<float> expected = Reference(icc, TYPE_RGB_8, rgb.data(), 1024);
    const auto profile = ColorProfile::ToLinear(icc, PixelLayout::Rgb8);
    ASSERT_TRUE(profile) << name;
    std::vector<float> out(expected.size());
    profile->Convert(rgb.data(), out.data(), 1024);
    // Leaving the pixels unconverted would miss by up to about 0.02 on the lifted curve, ten times
    // this bound, at 8-bit levels near 96. Levels 77 to 114 fall within the lift, and 3072 random
    // values meet them often.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 2e-3f) << name << " at " << i;
  }
}
