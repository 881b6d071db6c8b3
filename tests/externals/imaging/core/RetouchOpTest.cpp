#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/RetouchOp.h"

using namespace vek::editor;

namespace {

RetouchStroke HealStroke(std::vector<QPointF> points, QPointF sourceOffset, float radius = 7) {
  RetouchStroke s;
  s.points = std::move(points);
  s.radius = radius;
  s.hardness = 0.5f;
  s.sourceOffset = sourceOffset;
  return s;
}

// Linear RGB: a saturated red pupil inside a warm white circle on a cool dark ground.
cv::Mat Eye() {
  cv::Mat picture(120, 160, CV_32FC3, cv::Scalar(0.010, 0.012, 0.016));
  cv::circle(picture, cv::Point(80, 60), 34, cv::Scalar(0.95, 0.92, 0.85), cv::FILLED, cv::LINE_AA);
  cv::circle(picture, cv::Point(80, 60), 16, cv::Scalar(0.62, 0.010, 0.006), cv::FILLED, cv::LINE_AA);
  return picture;
}

// A colour's share of each channel: its hue and saturation, whatever its brightness.
cv::Vec3f Chromaticity(const cv::Vec3f& c) { return c / std::max(c[0] + c[1] + c[2], 1e-9f); }

}  // namespace

// Healing across strong edges mixes the colours around; it must never make one the picture does not have (teal in
// the red pupil, yellow-green across the white), nor push a channel past the brightest value of the picture.
TEST(RetouchOpTest, HealAcrossStrongEdgesKeepsTheHuesAround) {
  const struct {
    const char* what;
    RetouchStroke stroke;
  } cases[] = {
      {"pupil edge, source on the white rim", HealStroke({{92, 60}, {100, 60}}, {0, -22})},
      {"pupil edge, source in the dark", HealStroke({{92, 60}, {100, 60}}, {30, -36})},
      {"inside the pupil, source across the pupil edge", HealStroke({{76, 60}, {84, 60}}, {16, 0})},
      {"white rim edge, source across the pupil", HealStroke({{110, 60}, {118, 60}}, {-24, 0})},
      {"white rim edge, source on the other rim", HealStroke({{110, 60}, {118, 60}}, {-68, 0})},
      {"across everything", HealStroke({{60, 60}, {100, 60}}, {0, 24})},
  };
  const cv::Mat eye = Eye();
  double hi = 0;
  cv::minMaxLoc(eye.reshape(1), nullptr, &hi);
  cv::Vec3f lo(1, 1, 1), up(0, 0, 0);
  for (auto it = eye.begin<cv::Vec3f>(); it != eye.end<cv::Vec3f>(); ++it)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], Chromaticity(*it)[k]);
      up[k] = std::max(up[k], Chromaticity(*it)[k]);
    }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cv::Mat picture = eye.clone();
    RetouchOp::Apply(picture, c.stroke);
    EXPECT_GT(cv::norm(picture, eye, cv::NORM_INF), 0.1);  // the stroke did something
    int wrong = 0;
    for (int y = 0; y < picture.rows; ++y)
      for (int x = 0; x < picture.cols; ++x) {
        const cv::Vec3f p = picture.at<cv::Vec3f>(y, x), share = Chromaticity(p);
        bool ok = true;
        for (int k = 0; k < 3; ++k)
          ok = ok && p[k] >= 0 && p[k] <= hi * 1.001 && share[k] >= lo[k] - 0.01f && share[k] <= up[k] + 0.01f;
        if (!ok && wrong++ < 3)
          ADD_FAILURE() << "(" << x << ", " << y << ") became " << p[0] << " " << p[1] << " " << p[2];
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A blemish on striped skin healed from the same skin in shadow: the stripes come back at full strength in the
// skin's own colour and brightness.
TEST(RetouchOpTest, HealCarriesTheSourceTextureInTheTargetsLight) {
  const cv::Vec3f skin(0.50f, 0.30f, 0.20f);
  cv::Mat picture(100, 80, CV_32FC3);
  for (int y = 0; y < picture.rows; ++y)
    picture.row(y).setTo(cv::Scalar(skin * ((y % 4 < 2) ? 1.2f : 0.8f) * (y >= 50 ? 0.5f : 1.0f)));
  const cv::Mat clean = picture.clone();
  cv::circle(picture, cv::Point(40, 25), 3, cv::Scalar(0.05, 0.03, 0.03), cv::FILLED);
  RetouchOp::Apply(picture, HealStroke({{40.5, 25.5}}, {0, 48}, 6));
  for (int y = 22; y <= 28; ++y) {
    const cv::Vec3f got = picture.at<cv::Vec3f>(y, 40), want = clean.at<cv::Vec3f>(y, 40);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.04 * want[k]) << "row " << y << " channel " << k;
  }
}
