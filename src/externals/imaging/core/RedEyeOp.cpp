/*
 * Finds the red blob nearest a circle's centre and takes the red out of it, in place, on linear
 * float RGB. A first pass scores each pixel's redness and keeps its brightness; a threshold and
 * connected components turn the scores into one mask, which is grown and feathered into a blend
 * weight for the last pass. Pixels are written only in that last pass, so a false return means the
 * picture is unchanged.
 */
#include "externals/imaging/core/RedEyeOp.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/pixels/SrgbLinear.h"

namespace vek::editor::RedEyeOp {

namespace {

constexpr float MinimumRedness = 0.25f;

}  // namespace

bool Apply(cv::Mat& picture, const RedEyeCircle& circle) {
  const double r = circle.radius;
  if (r < 1.0 || picture.empty()) return false;
  const cv::Rect whole(cv::Point(), picture.size());
  // The extra pixel covers a circle that starts partway into one: centre 10.5 and radius 2 span
  // 8.5 to 12.5, so the box must hold pixels 8 to 12, five and not four.
  const cv::Rect box = cv::Rect(int(std::floor(circle.center.x() - r)), int(std::floor(circle.center.y() - r)),
                                int(std::ceil(2 * r)) + 1, int(std::ceil(2 * r)) + 1) &
                       whole;
  if (box.width < 3 || box.height < 3) return false;
  cv::Mat region = picture(box);

  cv::Mat redness(box.size(), CV_8U, cv::Scalar(0));
  cv::Mat inCircle(box.size(), CV_8U, cv::Scalar(0));
  cv::Mat encodedLum(box.size(), CV_32F);
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec3f* p = region.ptr<cv::Vec3f>(y);
    for (int x = 0; x < box.width; ++x) {
      const double dx = box.x + x + 0.5 - circle.center.x(), dy = box.y + y + 0.5 - circle.center.y();
      const float er = LinearToSrgb(std::max(p[x][0], 0.0f)), eg = LinearToSrgb(std::max(p[x][1], 0.0f)),
                  eb = LinearToSrgb(std::max(p[x][2], 0.0f));
      encodedLum.at<float>(y, x) = LinearToSrgb(std::max(Luminance(p[x][0], p[x][1], p[x][2]), 0.0f));
      if (dx * dx + dy * dy > r * r) continue;
      inCircle.at<uchar>(y, x) = 255;
      // Redness is relative to the pixel's own red, so dark pupils score as well; the added 1/255
      // avoids dividing by zero on black. Encoded 0.6, 0.3, 0.2 gives about 0.497, stored as 127.
      const float rho = (er - std::max(eg, eb)) / (er + 1.0f / 255.0f);
      redness.at<uchar>(y, x) = cv::saturate_cast<uchar>(std::max(rho, 0.0f) * 255.0f);
    }
  }
  // Only samples inside the circle go to Otsu, since the box corners' zeros would pull the
  // threshold down. Otsu splits even a circle without red, so the minimum (63.75 on this scale)
  // rejects weak scores.
  std::vector<uchar> inside;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x)
      if (inCircle.at<uchar>(y, x)) inside.push_back(redness.at<uchar>(y, x));
  if (inside.empty()) return false;
  cv::Mat samples(1, int(inside.size()), CV_8U, inside.data()), unused;
  const double threshold = std::max(cv::threshold(samples, unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU),
                                    double(MinimumRedness * 255.0f));
  cv::Mat red = (redness > threshold) & inCircle;

  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(red, labels, stats, centroids, 8);
  int chosen = -1;
  double nearest = 1e300;
  // Centroids count in pixel indices, hence the half pixel: centre 10.5 in a box starting at 8
  // becomes 2.
  const cv::Point2d centre(circle.center.x() - box.x - 0.5, circle.center.y() - box.y - 0.5);
  // Label 0 is the background.
  for (int i = 1; i < count; ++i) {
    const cv::Point2d c(centroids.at<double>(i, 0), centroids.at<double>(i, 1));
    const double d = cv::norm(c - centre);
    if (d < nearest) {
      nearest = d;
      chosen = i;
    }
  }
  if (chosen < 0) return false;
  cv::Mat pupil = labels == chosen;
  // Fill the catch-light hole inside the pupil before growing it, so the glint's rim is corrected too.
  cv::morphologyEx(pupil, pupil, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
  cv::dilate(pupil, pupil, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
  cv::Mat alpha;
  pupil.convertTo(alpha, CV_32F, 1.0 / 255.0);
  // Growing and blurring can carry the weight slightly past the circle, though not past the box.
  cv::GaussianBlur(alpha, alpha, cv::Size(), 1.0);

  bool changed = false;
  for (int y = 0; y < box.height; ++y) {
    cv::Vec3f* p = region.ptr<cv::Vec3f>(y);
    const float* a = alpha.ptr<float>(y);
    const float* l = encodedLum.ptr<float>(y);
    for (int x = 0; x < box.width; ++x) {
      // The closed mask may cover the catch-light, so bright pixels are skipped here to keep it.
      if (a[x] <= 0.001f || l[x] > 0.9f) continue;
      const float rr = p[x][0], gg = p[x][1], bb = p[x][2];
      // The min keeps the average from raising red where there is less of it. At full weight 0.5,
      // 0.1, 0.06 becomes 0.064, 0.08, 0.048.
      const float nr = std::min(rr, (gg + bb) * 0.5f) * 0.8f, ng = gg * 0.8f, nb = bb * 0.8f;
      p[x][0] = rr + (nr - rr) * a[x];
      p[x][1] = gg + (ng - gg) * a[x];
      p[x][2] = bb + (nb - bb) * a[x];
      changed = true;
    }
  }
  return changed;
}

}  // namespace vek::editor::RedEyeOp
