#include "externals/imaging/core/RetouchOp.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/core/DabRasterizer.h"

namespace vek::editor::RetouchOp {

namespace {

DabRasterizer::Stroke AsDabs(const RetouchStroke& s) { return {s.points, s.radius, s.hardness, 1.0f, false}; }

cv::Mat StrokeMask(const RetouchStroke& stroke, const cv::Rect& box) {
  cv::Mat mask(box.size(), CV_32F, cv::Scalar(0));
  DabRasterizer::Paint(AsDabs(stroke), mask, box.tl());
  return mask;
}

cv::Point RoundedOffset(QPointF offset) { return {int(std::lround(offset.x())), int(std::lround(offset.y()))}; }

// Fills the whole area from the values known where weight > 0 with a smooth membrane (pull-push), so that the
// colours measured around the stroke fade smoothly across it. Every filled value is a weighted mean of known ones.
cv::Mat Membrane(const cv::Mat& values, const cv::Mat& weights) {
  std::vector<cv::Mat> v{values.clone()}, w{weights.clone()};
  while (v.back().cols > 2 && v.back().rows > 2) {
    cv::Mat vw, ww, w3;
    cv::merge(std::vector<cv::Mat>{w.back(), w.back(), w.back()}, w3);
    cv::resize(v.back().mul(w3), vw, cv::Size((v.back().cols + 1) / 2, (v.back().rows + 1) / 2), 0, 0, cv::INTER_AREA);
    cv::resize(w.back(), ww, vw.size(), 0, 0, cv::INTER_AREA);
    cv::Mat ww3;
    cv::merge(std::vector<cv::Mat>{ww, ww, ww}, ww3);
    cv::Mat next;
    cv::divide(vw, cv::max(ww3, 1e-6), next);
    v.push_back(next);
    w.push_back(cv::min(ww * 4.0, 1.0));
  }
  cv::Mat filled = v.back();
  for (int level = int(v.size()) - 2; level >= 0; --level) {
    cv::Mat up;
    cv::resize(filled, up, v[size_t(level)].size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat k = cv::min(w[size_t(level)], 1.0), k3;
    cv::merge(std::vector<cv::Mat>{k, k, k}, k3);
    filled = v[size_t(level)].mul(k3) + up.mul(cv::Scalar::all(1) - k3);
  }
  return filled;
}

// Scales each colour around the stroke by the source's texture: its luminance over what the source's own
// surroundings predict there. Scaling all three channels alike keeps the hue of the surroundings; the scale stops
// where the brightest channel would pass `hi`.
cv::Mat WithTexture(const cv::Mat& around, const cv::Mat& predicted, const cv::Mat& source, float hi) {
  // Keeps the ratio steady in the deep shadows, where noise would otherwise be amplified without bound.
  constexpr float Floor = 1e-3f;
  auto lum = [](const cv::Vec3f& c) { return std::max(Luminance(c[0], c[1], c[2]), 0.0f) + Floor; };
  cv::Mat patch(around.size(), CV_32FC3);
  for (int y = 0; y < patch.rows; ++y) {
    const cv::Vec3f* a = around.ptr<cv::Vec3f>(y);
    const cv::Vec3f* e = predicted.ptr<cv::Vec3f>(y);
    const cv::Vec3f* s = source.ptr<cv::Vec3f>(y);
    cv::Vec3f* p = patch.ptr<cv::Vec3f>(y);
    for (int x = 0; x < patch.cols; ++x) {
      const float texture = lum(s[x]) / lum(e[x]);
      const float top = std::max({a[x][0], a[x][1], a[x][2]});
      p[x] = a[x] * (top * texture > hi ? hi / top : texture);
    }
  }
  return patch;
}

// The heal's patch: the colours around the stroke filled smoothly across it, with the source's texture. Adding the
// colour difference between the two surroundings instead made hues the picture does not have wherever the source
// and the target straddle different edges (teal in a red pupil), and clipped the channels one by one.
cv::Mat HealedPatch(const cv::Mat& picture, const RetouchStroke& stroke, const cv::Rect& box, cv::Point d) {
  const cv::Rect whole(cv::Point(), picture.size());
  const int ring = std::max(2, int(stroke.radius / 3));
  const cv::Rect outer =
      cv::Rect(box.x - ring, box.y - ring, box.width + 2 * ring, box.height + 2 * ring) & whole & (whole - d);
  cv::Mat known = (StrokeMask(stroke, outer) <= 0.0f);
  if (cv::countNonZero(known) == 0) return picture(box + d).clone();  // nothing around to match
  known.convertTo(known, CV_32F, 1.0 / 255.0);
  const cv::Rect inner = box - outer.tl();
  double hiTarget = 0, hiSource = 0;
  cv::minMaxLoc(picture(outer).reshape(1), nullptr, &hiTarget);
  cv::minMaxLoc(picture(outer + d).reshape(1), nullptr, &hiSource);
  return WithTexture(Membrane(picture(outer), known)(inner), Membrane(picture(outer + d), known)(inner),
                     picture(box + d), float(std::max(hiTarget, hiSource)));
}

}  // namespace

cv::Rect AffectedArea(const RetouchStroke& stroke, cv::Size picture) {
  return DabRasterizer::Bounds(AsDabs(stroke), cv::Rect(cv::Point(), picture));
}

QPointF FindHealSource(const cv::Mat& picture, const RetouchStroke& stroke) {
  const cv::Rect whole(cv::Point(), picture.size());
  const cv::Rect box = AffectedArea(stroke, picture.size());
  if (box.empty()) return {};
  const int ringWidth = std::max(2, int(stroke.radius / 3));
  const cv::Rect outer =
      cv::Rect(box.x - ringWidth, box.y - ringWidth, box.width + 2 * ringWidth, box.height + 2 * ringWidth) & whole;
  const cv::Mat mask = StrokeMask(stroke, outer);
  cv::Mat inside = mask > 0.0f, grown;
  cv::dilate(inside, grown,
             cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * ringWidth + 1, 2 * ringWidth + 1)));
  const cv::Mat ring = grown & ~inside;
  std::vector<cv::Point> ringPixels;
  cv::findNonZero(ring, ringPixels);
  if (ringPixels.empty()) return {};
  const size_t step = std::max<size_t>(1, ringPixels.size() / 2000);

  auto score = [&](cv::Point d) {
    double ssd = 0;
    for (size_t i = 0; i < ringPixels.size(); i += step) {
      const cv::Point p = ringPixels[i] + outer.tl();
      const cv::Vec3f a = picture.at<cv::Vec3f>(p), b = picture.at<cv::Vec3f>(p + d);
      // Compare in a perceptual scale: linear differences would only see the highlights.
      for (int c = 0; c < 3; ++c) {
        const float e = std::sqrt(std::max(a[c], 0.0f)) - std::sqrt(std::max(b[c], 0.0f));
        ssd += double(e) * e;
      }
    }
    return ssd;
  };
  const double extent = std::max({double(stroke.radius), box.width / 2.0, box.height / 2.0});
  double best = 1e300;
  QPointF bestOffset;
  for (double scale = 1.0; scale <= 8.0 && best == 1e300; scale *= 2.0) {
    for (double k : {1.5, 2.0, 2.5, 3.0}) {
      for (int a = 0; a < 24; ++a) {
        const double angle = a * M_PI / 12.0;
        const cv::Point d(int(std::lround(std::cos(angle) * k * extent * scale)),
                          int(std::lround(std::sin(angle) * k * extent * scale)));
        const cv::Rect moved = outer + d;
        if ((moved & whole) != moved) continue;
        // The source must not overlap the stroke, or the blemish would be copied onto itself.
        const cv::Rect overlap = (box + d) & box;
        if (!overlap.empty()) {
          const cv::Mat shifted = inside(overlap - outer.tl());
          const cv::Mat original = inside(overlap - d - outer.tl());
          if (cv::countNonZero(shifted & original) > 0) continue;
        }
        const double s = score(d);
        if (s < best) {
          best = s;
          bestOffset = QPointF(d.x, d.y);
        }
      }
    }
  }
  return bestOffset;
}

void Apply(cv::Mat& picture, const RetouchStroke& stroke) {
  const cv::Rect whole(cv::Point(), picture.size());
  const cv::Point d = RoundedOffset(stroke.sourceOffset);
  cv::Rect box = AffectedArea(stroke, picture.size());
  box &= (whole - d);  // the source must exist
  if (box.empty() || (d.x == 0 && d.y == 0)) return;
  const cv::Mat alpha = StrokeMask(stroke, box);
  const cv::Mat patch = stroke.type == 0 ? HealedPatch(picture, stroke, box, d) : picture(box + d).clone();
  cv::Mat target = picture(box);
  for (int y = 0; y < box.height; ++y) {
    const float* a = alpha.ptr<float>(y);
    const cv::Vec3f* p = patch.ptr<cv::Vec3f>(y);
    cv::Vec3f* t = target.ptr<cv::Vec3f>(y);
    for (int x = 0; x < box.width; ++x)
      if (a[x] > 0.0f) t[x] += (p[x] - t[x]) * a[x];
  }
}

}  // namespace vek::editor::RetouchOp
