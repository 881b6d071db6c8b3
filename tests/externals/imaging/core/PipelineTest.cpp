#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <thread>
#include <vector>

#include "PixelTestSupport.h"
#include "externals/imaging/core/AutoCorrections.h"
#include "externals/imaging/core/LuminanceMaps.h"
#include "externals/imaging/core/ParameterTable.h"
#include "externals/imaging/core/StageRenderer.h"
#include "externals/imaging/core/WhiteBalance.h"

using namespace vek::editor;
using namespace pixeltest;

namespace {

cv::Mat Render(const cv::Mat& linear, const AdjustmentValues& values) {
  RenderSources s;
  s.stage = std::make_shared<StageImage>(linear, 1.0);
  cv::resize(linear, s.analysis, LuminanceMaps::MapSize(linear.size()), 0, 0, cv::INTER_AREA);
  s.values = values;
  cv::Mat out;
  EXPECT_TRUE(StageRenderer::RenderAll(s, OutputDepth::Bgra8, out));
  return out;
}

AdjustmentValues With(std::initializer_list<std::pair<int, int>> values) {
  AdjustmentValues v;
  for (auto [id, value] : values) v.Set(id, value);
  return v;
}

// A linear picture of random 8-bit codes below `top`, the same for a seed.
cv::Mat RandomLinear(int rows, int cols, int seed, int top = 256) {
  cv::Mat codes(rows, cols, CV_8UC3);
  cv::RNG rng(seed);
  rng.fill(codes, cv::RNG::UNIFORM, 0, top);
  return LinearFromCodes(codes);
}

double MeanLuminance(const cv::Mat& bgra) {
  const cv::Scalar m = cv::mean(bgra);
  return 0.0722 * m[0] + 0.7152 * m[1] + 0.2126 * m[2];
}

}  // namespace

TEST(Pipeline, DefaultsGiveBackEveryCodeExactly) {
  cv::Mat codes(64, 256, CV_8UC3);
  cv::RNG rng(7);
  rng.fill(codes, cv::RNG::UNIFORM, 0, 256);
  for (int x = 0; x < 256; ++x) codes.at<cv::Vec3b>(0, x) = cv::Vec3b(uchar(x), uchar(x), uchar(x));
  const cv::Mat out = Render(LinearFromCodes(codes), {});
  int worst = 0;
  for (int y = 0; y < codes.rows; ++y)
    for (int x = 0; x < codes.cols; ++x) {
      const cv::Vec3b in = codes.at<cv::Vec3b>(y, x);
      const cv::Vec4b o = out.at<cv::Vec4b>(y, x);
      worst = std::max({worst, std::abs(o[2] - in[0]), std::abs(o[1] - in[1]), std::abs(o[0] - in[2])});
      ASSERT_EQ(o[3], 255);
    }
  EXPECT_EQ(worst, 0);
}

TEST(Pipeline, ExposureBrightensMonotonically) {
  const cv::Mat linear = RandomLinear(32, 32, 3, 200);
  double previous = -1;
  for (int ev : {-400, -150, -20, 0, 20, 150, 400}) {
    const double mean = MeanLuminance(Render(linear, With({{ParamId::Exposure, ev}})));
    EXPECT_GT(mean, previous) << ev;
    previous = mean;
  }
}

TEST(Pipeline, EveryAdjustmentKeepsMidGreyNeutralAndChangesSomething) {
  // A grey ramp with some colour: each background value alone must do something, and those that are not about
  // colour must leave greys grey.
  cv::Mat codes(48, 128, CV_8UC3);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 128; ++x)
      codes.at<cv::Vec3b>(y, x) = y < 24 ? cv::Vec3b(uchar(2 * x), uchar(2 * x), uchar(2 * x))
                                         : cv::Vec3b(uchar(2 * x), uchar(100), uchar(255 - 2 * x));
  const cv::Mat linear = LinearFromCodes(codes);
  const cv::Mat plain = Render(linear, {});
  const struct {
    int id;
    int value;
    bool keepsGrey;
  } cases[] = {{ParamId::Brightness, 120, true},  {ParamId::Contrast, 40, true},        {ParamId::Red, 60, false},
               {ParamId::Hue, 90, true},          {ParamId::Saturation, 80, true},      {ParamId::Posterize, 90, true},
               {ParamId::Temperature, 60, false}, {ParamId::Black, 200, true},          {ParamId::FillLight, 200, true},
               {ParamId::Recovery, 255, true},    {ParamId::Exposure, 100, true},       {ParamId::Detailing, -80, true},
               {ParamId::Detailing, 80, true},    {ParamId::VignetteAmount, -80, true}, {ParamId::Tint, 70, false},
               {ParamId::Clarity, 90, true},      {ParamId::Vibrance, 90, true}};
  for (const auto& c : cases) {
    const cv::Mat out = Render(linear, With({{c.id, c.value}}));
    EXPECT_GT(cv::norm(out, plain, cv::NORM_L1), 0.0) << c.id;
    if (!c.keepsGrey) continue;
    for (int x = 8; x < 120; x += 16) {
      const cv::Vec4b p = out.at<cv::Vec4b>(10, x);
      EXPECT_LE(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 1) << c.id << " at " << x;
    }
  }
}

TEST(Pipeline, PickerNeutralisesAGreyPatchUnderACast) {
  for (double kelvin : {3600.0, 4500.0, 9000.0}) {
    // A grey card lit by the light: its linear colour is that light's white.
    const Chromaticity w = PlanckianXy(kelvin);
    const Vec3 xyz{float(w.x / w.y * 0.25), 0.25f, float((1 - w.x - w.y) / w.y * 0.25)};
    const Vec3 rgb = LinearSrgbFromXyz() * xyz;
    const cv::Mat patch = Flat(16, 16, rgb.x, rgb.y, rgb.z);
    const AutoCorrections::WhiteBalanceResult wb = AutoCorrections::NeutraliseSample(rgb);
    ASSERT_TRUE(wb.found);
    const cv::Mat out = Render(patch, With({{ParamId::Temperature, wb.temperature}, {ParamId::Tint, wb.tint}}));
    const cv::Scalar m = MeanBgr(out);
    const Lab lab = LabOfCode(m[2], m[1], m[0]);
    EXPECT_LT(std::hypot(lab.a, lab.b), 2.0) << kelvin << " K -> " << wb.temperature << ", " << wb.tint;
    const cv::Scalar before = MeanBgr(Render(patch, {}));
    const Lab cast = LabOfCode(before[2], before[1], before[0]);
    EXPECT_GT(std::hypot(cast.a, cast.b), 5.0);
  }
}

// A frame mostly filled by one strong colour (a circuit board, a lawn) with a grey card in a corner: the automatic
// balance takes its light from the card, not from the colour that fills the frame.
TEST(Pipeline, AutoWhiteBalanceTakesTheLightFromTheGreysNotFromAColourThatFillsTheFrame) {
  for (double kelvin : {0.0, 3600.0, 9000.0}) {
    Vec3 light{1, 1, 1};
    if (kelvin > 0) {
      const Chromaticity w = PlanckianXy(kelvin);
      const Vec3 xyz{float(w.x / w.y), 1.0f, float((1 - w.x - w.y) / w.y)};
      light = LinearSrgbFromXyz() * xyz;
    }
    const auto lit = [&](float r, float g, float b) { return cv::Vec3f(r * light.x, g * light.y, b * light.z); };
    cv::Mat picture(40, 40, CV_32FC3, lit(0.03f, 0.22f, 0.05f));  // the green that fills the frame
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        if (x < 14 && y < 14) picture.at<cv::Vec3f>(y, x) = lit(0.25f, 0.25f, 0.25f);  // the grey card
        if ((x + y) % 7 == 0) picture.at<cv::Vec3f>(y, x) *= 0.8f;  // some texture for the percentiles
      }
    const AutoCorrections::WhiteBalanceResult wb = AutoCorrections::AutoWhiteBalance(picture);
    ASSERT_TRUE(wb.found) << kelvin;
    const cv::Mat card = Flat(16, 16, 0.25f * light.x, 0.25f * light.y, 0.25f * light.z);
    const cv::Scalar m = MeanBgr(Render(card, With({{ParamId::Temperature, wb.temperature}, {ParamId::Tint, wb.tint}})));
    const Lab lab = LabOfCode(m[2], m[1], m[0]);
    EXPECT_LT(std::hypot(lab.a, lab.b), 2.0) << kelvin << " K -> " << wb.temperature << ", " << wb.tint;
  }
}

TEST(Pipeline, VignetteIsSymmetricAndDarkensTheCorners) {
  const cv::Mat out =
      Render(Flat(81, 61, 0.2f, 0.2f, 0.2f),
             With({{ParamId::VignetteAmount, -70}, {ParamId::VignetteRoundness, 30}, {ParamId::VignetteFeather, 40}}));
  cv::Mat flipped;
  cv::flip(out, flipped, -1);
  EXPECT_LE(cv::norm(out, flipped, cv::NORM_INF), 1.0);  // the ordered dither is not symmetric
  EXPECT_GT(out.at<cv::Vec4b>(30, 40)[1], out.at<cv::Vec4b>(0, 0)[1] + 30);
}

TEST(Pipeline, VignetteFollowsItsTableAtEveryPixel) {
  // Wide enough for whole blocks of a row inside the vignette's flat centre, on its narrow ring and beyond it; the
  // 16-bit output has no dither, so each pixel shows its factor.
  const cv::Size size(700, 300);
  const float grey = 0.3f;
  for (const AdjustmentValues& values :
       {With({{ParamId::VignetteAmount, -60}}),
        With({{ParamId::VignetteAmount, 45}, {ParamId::VignetteRoundness, 60}, {ParamId::VignetteFeather, 30}})}) {
    RenderSources s;
    s.stage = std::make_shared<StageImage>(Flat(size.width, size.height, grey, grey, grey), 1.0);
    s.values = values;
    cv::Mat out;
    ASSERT_TRUE(StageRenderer::RenderAll(s, OutputDepth::Rgba16, out));
    const AdjustmentPlan plan = AdjustmentPlan::Build(values);
    const auto axis = [&plan](int i, int n) {
      return std::pow(std::abs((i + 0.5) / n * 2.0 - 1.0), plan.vignetteExponent);
    };
    double worst = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const float weight = plan.vignetteWeight(float(axis(x, size.width) + axis(y, size.height)));
        const double expected = 65535.0 * vek::LinearToSrgb(grey * (1.0f + plan.vignetteAmount * weight));
        worst = std::max(worst, std::abs(out.at<cv::Vec4w>(y, x)[1] - expected));
      }
    EXPECT_LT(worst, 4.0);
  }
}

TEST(Pipeline, WhiteBalancePresetsAndTheNeutralPointAreConsistent) {
  EXPECT_TRUE(WhiteBalance::Matrix(0, 0).IsIdentity());
  int t = 99, tint = 99;
  ASSERT_TRUE(WhiteBalance::PresetValues(5, t, tint));  // tungsten: a strongly cooler correction
  EXPECT_LT(t, -60);
  EXPECT_EQ(tint, 0);
  EXPECT_FALSE(WhiteBalance::PresetValues(8, t, tint));
  ASSERT_TRUE(WhiteBalance::SolveNeutral({0.5f, 0.5f, 0.5f}, t, tint));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(tint, 0);
  EXPECT_FALSE(WhiteBalance::SolveNeutral({0, 0, 0}, t, tint));
}

TEST(Pipeline, LargeRadiusMapsFollowEveryChangeOfTheColourStage) {
  const cv::Mat analysis = RandomLinear(96, 144, 11);
  // One analysis picture through a drag's worth of changes; each time the maps must equal those of a copy of it
  // that nothing was worked out for before.
  const AdjustmentValues steps[] = {
      With({{ParamId::FillLight, 60}}),
      With({{ParamId::FillLight, 90}}),
      With({{ParamId::FillLight, 90}, {ParamId::Exposure, 50}}),
      With({{ParamId::FillLight, 90}, {ParamId::Exposure, 50}, {ParamId::Recovery, 80}}),
      With({{ParamId::FillLight, 90}, {ParamId::Recovery, 80}}),
      With({{ParamId::FillLight, 90}, {ParamId::Recovery, 80}, {ParamId::Clarity, 40}}),
      With({{ParamId::FillLight, 90}, {ParamId::Recovery, 80}, {ParamId::Clarity, 40}, {ParamId::Brightness, 30}}),
      // Values the maps do not read, then fill light's amount under clarity, whose base reads the fill gain.
      With({{ParamId::FillLight, 90}, {ParamId::Recovery, 80}, {ParamId::Clarity, 40}, {ParamId::Brightness, 30},
            {ParamId::Saturation, 20}, {ParamId::VignetteAmount, -30}}),
      With({{ParamId::FillLight, 60}, {ParamId::Recovery, 80}, {ParamId::Clarity, 40}, {ParamId::Brightness, 30},
            {ParamId::Saturation, 20}, {ParamId::VignetteAmount, -30}}),
      With({{ParamId::FillLight, 60}, {ParamId::Recovery, 80}, {ParamId::Clarity, 55}, {ParamId::Contrast, 30}}),
      With({{ParamId::Clarity, 40}, {ParamId::Temperature, 20}}),
      // Fill light on a colour stage first made without its mask.
      With({{ParamId::FillLight, 60}, {ParamId::Clarity, 40}, {ParamId::Temperature, 20}}),
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const AdjustmentPlan plan = AdjustmentPlan::Build(steps[i]);
    cv::Mat fill, clarity, freshFill, freshClarity;
    LuminanceMaps::Build(analysis, plan, fill, clarity);
    LuminanceMaps::Build(analysis.clone(), plan, freshFill, freshClarity);
    ASSERT_EQ(fill.empty(), freshFill.empty()) << "step " << i;
    ASSERT_EQ(clarity.empty(), freshClarity.empty()) << "step " << i;
    if (!fill.empty()) {
      EXPECT_EQ(cv::norm(fill, freshFill, cv::NORM_INF), 0.0) << "step " << i;
    }
    if (!clarity.empty()) {
      EXPECT_EQ(cv::norm(clarity, freshClarity, cv::NORM_INF), 0.0) << "step " << i;
    }
  }
}

TEST(Pipeline, MapsBuiltAtOnceOnOneColourStageEachFollowTheirOwnPlan) {
  // Two renders (the view's and a full one) reach a cached colour stage whose shadow mask is not made yet: one
  // makes the mask, and both must still get the gain and clarity base of their own tone curve.
  const cv::Mat analysis = RandomLinear(96, 144, 12);
  const AdjustmentPlan plans[] = {
      AdjustmentPlan::Build(With({{ParamId::FillLight, 60}, {ParamId::Clarity, 40}, {ParamId::Brightness, 40}})),
      AdjustmentPlan::Build(With({{ParamId::FillLight, 60}, {ParamId::Clarity, 40}, {ParamId::Brightness, -40}}))};
  for (int round = 0; round < 20; ++round) {
    const cv::Mat picture = analysis.clone();  // a colour stage of its own each round
    cv::Mat fill[2], clarity[2], none;
    LuminanceMaps::Build(picture, AdjustmentPlan::Build(With({{ParamId::Clarity, 40}})), none, none);
    std::thread other([&] { LuminanceMaps::Build(picture, plans[1], fill[1], clarity[1]); });
    LuminanceMaps::Build(picture, plans[0], fill[0], clarity[0]);
    other.join();
    for (int i = 0; i < 2; ++i) {
      cv::Mat freshFill, freshClarity;
      LuminanceMaps::Build(analysis.clone(), plans[i], freshFill, freshClarity);
      ASSERT_EQ(cv::norm(fill[i], freshFill, cv::NORM_INF), 0.0) << "round " << round << " plan " << i;
      ASSERT_EQ(cv::norm(clarity[i], freshClarity, cv::NORM_INF), 0.0) << "round " << round << " plan " << i;
    }
  }
}

TEST(Pipeline, EightBitOutputStaysWithinALevelOfTheInterpolatedTablesOverTheWholeRange) {
  // Rows of every brightness the tables see, finely stepped in the square root (the tone table's own scale) up
  // to four times white: greys, a warm and a cold colour, and random colours.
  constexpr int width = 4096;
  cv::Mat linear(6, width, CV_32FC3);
  cv::RNG rng(5);
  for (int x = 0; x < width; ++x) {
    const float s = 2.0f * float(x) / float(width - 1);
    const float v = s * s;
    linear.at<cv::Vec3f>(0, x) = {v, v, v};
    linear.at<cv::Vec3f>(1, x) = {v, 0.6f * v, 0.3f * v};
    linear.at<cv::Vec3f>(2, x) = {0.2f * v, 0.5f * v, v};
    for (int y = 3; y < 6; ++y)
      linear.at<cv::Vec3f>(y, x) = {rng.uniform(0.0f, 1.5f) * v, rng.uniform(0.0f, 1.5f) * v, rng.uniform(0.0f, 1.5f) * v};
  }
  const AdjustmentValues settings[] = {
      With({{ParamId::Brightness, 30}, {ParamId::Contrast, 15}, {ParamId::Recovery, 80}, {ParamId::Exposure, 30}}),
      With({{ParamId::Contrast, 50}}),
      With({{ParamId::Brightness, -255}, {ParamId::Contrast, -50}}),
      With({{ParamId::Black, 255}, {ParamId::Brightness, 255}}),  // a steep toe at the black point
      With({{ParamId::Recovery, 255}, {ParamId::Exposure, 200}}),
      With({{ParamId::Brightness, 30}, {ParamId::Contrast, 15}, {ParamId::Black, 20}, {ParamId::FillLight, 60},
            {ParamId::Recovery, 80}, {ParamId::Clarity, 35}, {ParamId::Saturation, 20},
            {ParamId::VignetteAmount, -30}}),
  };
  for (size_t i = 0; i < std::size(settings); ++i) {
    RenderSources s;
    s.stage = std::make_shared<StageImage>(linear, 1.0);
    cv::resize(linear, s.analysis, LuminanceMaps::MapSize(linear.size()), 0, 0, cv::INTER_AREA);
    s.values = settings[i];
    cv::Mat eight, sixteen;
    ASSERT_TRUE(StageRenderer::RenderAll(s, OutputDepth::Bgra8, eight));
    ASSERT_TRUE(StageRenderer::RenderAll(s, OutputDepth::Rgba16, sixteen));
    int worst = 0;
    for (int y = 0; y < linear.rows; ++y)
      for (int x = 0; x < width; ++x) {
        const cv::Vec4b e = eight.at<cv::Vec4b>(y, x);
        const cv::Vec4w w = sixteen.at<cv::Vec4w>(y, x);
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(int(e[2 - c]) - int(std::lround(w[c] / 257.0))));
      }
    EXPECT_LE(worst, 1) << "settings " << i;
  }
}

TEST(Pipeline, EightBitEncodingRoundsTheExactCurveUnlessWithinAHundredthOfALevelOfATie) {
  // Every linear value the 8-bit encoding sees, finely stepped (densest in the dark, where the curve is steepest),
  // plus values beyond both ends. Without adjustments there is no dither: each code is the exact curve rounded.
  constexpr int width = 8192, rows = 4;
  cv::Mat linear(rows, width, CV_32FC3);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const float t = (float(y * width + x) + 0.5f) / float(rows * width);
      const float v = 1.1f * t * t * t - 0.01f;
      linear.at<cv::Vec3f>(y, x) = {v, 0.5f * v, std::min(v * 3.0f, 1.0f)};
    }
  const cv::Mat out = Render(linear, {});
  const auto exactLevel = [](double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
  };
  int unclear = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const cv::Vec3f in = linear.at<cv::Vec3f>(y, x);
      const cv::Vec4b o = out.at<cv::Vec4b>(y, x);
      for (int c = 0; c < 3; ++c) {
        const double level = exactLevel(in[c]);
        const double fromTie = std::abs(level - std::floor(level) - 0.5);
        if (fromTie < 0.01) {
          ++unclear;
          continue;
        }
        ASSERT_EQ(int(o[2 - c]), int(std::lround(level))) << "linear " << in[c];
      }
    }
  EXPECT_LT(unclear, rows * width * 3 / 20);  // the tolerance leaves most values decided
}

TEST(Pipeline, PlanTablesFollowEachValueTheyAreMadeOf) {
  // A drag through the values of the tone, recovery and vignette tables, one value at a time; built again in the
  // opposite order, every plan must have the tables it had the first time.
  const AdjustmentValues steps[] = {
      With({{ParamId::Contrast, 10}}),
      With({{ParamId::Contrast, 11}}),
      With({{ParamId::Contrast, 11}, {ParamId::Brightness, 5}}),
      With({{ParamId::Contrast, 11}, {ParamId::Brightness, 5}, {ParamId::Black, 3}}),
      With({{ParamId::Contrast, 11}, {ParamId::Recovery, 80}}),
      With({{ParamId::Contrast, 11}, {ParamId::Recovery, 81}}),
      With({{ParamId::VignetteAmount, -30}}),
      With({{ParamId::VignetteAmount, -30}, {ParamId::VignetteMidPoint, 10}}),
      With({{ParamId::VignetteAmount, -30}, {ParamId::VignetteMidPoint, 10}, {ParamId::VignetteFeather, 70}}),
      With({{ParamId::VignetteAmount, -30}, {ParamId::VignetteMidPoint, 10}, {ParamId::VignetteRoundness, 40}}),
  };
  const auto values = [](const Lut1D& l) {
    return l.IsEmpty() ? std::vector<float>() : std::vector<float>(l.Data(), l.Data() + l.Last() + 2);
  };
  std::vector<AdjustmentPlan> first;
  for (const AdjustmentValues& v : steps) first.push_back(AdjustmentPlan::Build(v));
  for (size_t i = std::size(steps); i-- > 0;) {
    const AdjustmentPlan again = AdjustmentPlan::Build(steps[i]);
    EXPECT_EQ(values(again.toneEncoded), values(first[i].toneEncoded)) << "step " << i;
    EXPECT_EQ(values(again.recoveryScale), values(first[i].recoveryScale)) << "step " << i;
    EXPECT_EQ(values(again.vignetteWeight), values(first[i].vignetteWeight)) << "step " << i;
    if (i > 0) {
      EXPECT_FALSE(values(first[i].toneEncoded) == values(first[i - 1].toneEncoded) &&
                   values(first[i].recoveryScale) == values(first[i - 1].recoveryScale) &&
                   values(first[i].vignetteWeight) == values(first[i - 1].vignetteWeight))
          << "step " << i << " changes a table";
    }
  }
}

TEST(Pipeline, ClarityBaseIsAGaussianBlurWithMirroredEdgesAtEverySize) {
  // Sizes with the kernel longer than the map in one or both directions, where mirroring repeats itself.
  for (const cv::Size size : {cv::Size(384, 256), cv::Size(384, 3), cv::Size(7, 5)}) {
    cv::Mat analysis(size, CV_32FC3);
    cv::RNG rng(3);
    rng.fill(analysis, cv::RNG::UNIFORM, 0.0, 1.2);
    const AdjustmentPlan plan = AdjustmentPlan::Build(With({{ParamId::Clarity, 35}, {ParamId::Exposure, 20}}));
    cv::Mat fill, clarity;
    LuminanceMaps::Build(analysis, plan, fill, clarity);
    cv::Mat toned(size, CV_32F), expected;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        cv::Vec3f p = analysis.at<cv::Vec3f>(y, x);
        ApplyColourAndRecovery(plan, p[0], p[1], p[2]);
        toned.at<float>(y, x) = ToneEncodedLuminance(plan, Luminance(p[0], p[1], p[2]));
      }
    const double sigma = std::max(0.5, ClaritySigmaOfDiagonal * std::hypot(size.width, size.height));
    cv::GaussianBlur(toned, expected, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
    ASSERT_EQ(clarity.size(), size);
    EXPECT_LT(cv::norm(clarity, expected, cv::NORM_INF), 1e-5) << size;
  }
}

TEST(Pipeline, FillAndClarityMapsFollowTheColourStageOfEveryPixel) {
  // Values beyond white and below black (the matrix and recovery's knee at work), widths that end in part of a
  // block, and the colour stage with and without each of its steps.
  const AdjustmentValues plans[] = {
      With({{ParamId::FillLight, 70}, {ParamId::Recovery, 120}, {ParamId::Exposure, 40}}),
      With({{ParamId::FillLight, 40}, {ParamId::Clarity, 50}, {ParamId::Hue, 30}, {ParamId::Recovery, 60},
            {ParamId::Brightness, 25}}),
      With({{ParamId::FillLight, 90}, {ParamId::Clarity, -30}}),
  };
  for (const cv::Size size : {cv::Size(384, 256), cv::Size(203, 77), cv::Size(7, 5)}) {
    cv::Mat analysis(size, CV_32FC3);
    cv::RNG rng(5);
    rng.fill(analysis, cv::RNG::UNIFORM, -0.1, 1.6);
    for (size_t i = 0; i < std::size(plans); ++i) {
      const AdjustmentPlan plan = AdjustmentPlan::Build(plans[i]);
      cv::Mat fill, clarity;
      LuminanceMaps::Build(analysis, plan, fill, clarity);
      cv::Mat luminance(size, CV_32F), encoded(size, CV_32F), mask;
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
          cv::Vec3f p = analysis.at<cv::Vec3f>(y, x);
          ApplyColourAndRecovery(plan, p[0], p[1], p[2]);
          luminance.at<float>(y, x) = Luminance(p[0], p[1], p[2]);
          encoded.at<float>(y, x) = EncodeBySqrtLut()(std::sqrt(std::min(luminance.at<float>(y, x), 1.0f)));
        }
      const double diagonal = std::hypot(size.width, size.height);
      const double fillSigma = std::max(0.5, FillLightSigmaOfDiagonal * diagonal);
      cv::GaussianBlur(encoded, mask, cv::Size(), fillSigma, fillSigma, cv::BORDER_REFLECT);
      cv::Mat gain(size, CV_32F), toned(size, CV_32F), base;
      for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
          const float shadow = 1.0f - std::clamp(mask.at<float>(y, x), 0.0f, 1.0f);
          gain.at<float>(y, x) = 1.0f + plan.fillLight * shadow * shadow;
          toned.at<float>(y, x) = ToneEncodedLuminance(plan, luminance.at<float>(y, x) * gain.at<float>(y, x));
        }
      ASSERT_EQ(fill.size(), size) << "plan " << i;
      EXPECT_LT(cv::norm(fill, gain, cv::NORM_INF), 1e-5) << size << " plan " << i;
      if (plan.clarity == 0.0f) continue;
      const double claritySigma = std::max(0.5, ClaritySigmaOfDiagonal * diagonal);
      cv::GaussianBlur(toned, base, cv::Size(), claritySigma, claritySigma, cv::BORDER_REFLECT);
      ASSERT_EQ(clarity.size(), size) << "plan " << i;
      EXPECT_LT(cv::norm(clarity, base, cv::NORM_INF), 1e-5) << size << " plan " << i;
    }
  }
}
