/*
 * Turns a stroke into soft coverage in a float mask. Paint asks DabCentres where the dabs go and
 * Profile how strong each pixel of a dab is. Transformed carries a stroke into another frame, and
 * Bounds gives the area it may touch.
 */
#include "externals/imaging/core/DabRasterizer.h"

#include <algorithm>
#include <cmath>

namespace vek::editor::DabRasterizer {

namespace {

// Radius 10 and hardness 0.5 give 1 up to distance 5, 0.5 at 7.5 and 0 from 10. At hardness 1
// inner equals the radius, so an early return is taken before the division by zero.
float Profile(float distance, float radius, float hardness) {
  const float inner = std::clamp(hardness, 0.0f, 1.0f) * radius;
  if (distance <= inner) return 1.0f;
  if (distance >= radius) return 0.0f;
  const float t = 1.0f - (distance - inner) / (radius - inner);
  return t * t * (3.0f - 2.0f * t);
}

std::vector<QPointF> DabCentres(const Stroke& stroke) {
  std::vector<QPointF> out;
  if (stroke.points.empty()) return out;
  const double spacing = std::max(0.5, 0.25 * stroke.radius);
  out.push_back(stroke.points.front());
  double carried = 0;  // distance walked since the last dab
  for (size_t i = 1; i < stroke.points.size(); ++i) {
    const QPointF a = stroke.points[i - 1], b = stroke.points[i];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (len <= 0) continue;
    // The distance left over from one segment counts in the next, so the spacing ignores corners
    // in the path. With spacing 2 and two segments of 3, dabs fall at 0, 2, 4 and 6.
    double t = spacing - carried;
    while (t <= len) {
      out.push_back(a + (b - a) * (t / len));
      t += spacing;
    }
    carried = len - (t - spacing);
  }
  if (stroke.points.size() > 1 && out.back() != stroke.points.back()) out.push_back(stroke.points.back());
  return out;
}

}  // namespace

cv::Rect Bounds(const Stroke& stroke, const cv::Rect& bounds) {
  if (stroke.points.empty()) return {};
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const QPointF& p : stroke.points) {
    x0 = std::min(x0, p.x());
    y0 = std::min(y0, p.y());
    x1 = std::max(x1, p.x());
    y1 = std::max(y1, p.y());
  }
  const double r = stroke.radius + 1.0;
  const cv::Rect box(int(std::floor(x0 - r)), int(std::floor(y0 - r)), int(std::ceil(x1 - x0 + 2 * r)) + 1,
                     int(std::ceil(y1 - y0 + 2 * r)) + 1);
  return box & bounds;
}

void Paint(const Stroke& stroke, cv::Mat& mask, cv::Point origin) {
  if (mask.empty() || stroke.radius <= 0) return;
  const cv::Rect maskRect(origin.x, origin.y, mask.cols, mask.rows);
  const float r = stroke.radius;
  for (const QPointF& c : DabCentres(stroke)) {
    const cv::Rect dab = cv::Rect(int(std::floor(c.x() - r)), int(std::floor(c.y() - r)), int(std::ceil(2 * r)) + 2,
                                  int(std::ceil(2 * r)) + 2) &
                         maskRect;
    for (int y = dab.y; y < dab.y + dab.height; ++y) {
      float* row = mask.ptr<float>(y - origin.y);
      const float dy = float(y) + 0.5f - float(c.y());
      for (int x = dab.x; x < dab.x + dab.width; ++x) {
        const float dx = float(x) + 0.5f - float(c.x());
        const float a = Profile(std::sqrt(dx * dx + dy * dy), r, stroke.hardness);
        if (a <= 0.0f) continue;
        float& m = row[x - origin.x];
        // Painting takes the larger value, so overlapping dabs do not build up beyond the flow.
        // Erasing multiplies and does not use the flow: two dabs of 0.5 leave a quarter.
        if (stroke.erase)
          m *= 1.0f - a;
        else
          m = std::max(m, a * stroke.flow);
      }
    }
  }
}

Stroke Transformed(const Stroke& stroke, const QTransform& transform) {
  Stroke out = stroke;
  for (QPointF& p : out.points) p = transform.map(p);
  // The root of the determinant averages the two axes: halving both gives 0.5, while 2 across and
  // 0.5 down gives 1.
  const double scale = std::sqrt(std::abs(transform.m11() * transform.m22() - transform.m12() * transform.m21()));
  out.radius = float(stroke.radius * scale);
  return out;
}

}  // namespace vek::editor::DabRasterizer
