#pragma once

#include <QPointF>
#include <QTransform>
#include <opencv2/core.hpp>
#include <vector>

namespace vek::editor {

// Round brush dabs laid along a stroke every quarter of the radius. A dab is fully opaque inside hardness × radius
// and falls off smoothly to 0 at the radius; a hardness of 0 gives a soft dab, 1 a hard disc.
namespace DabRasterizer {

struct Stroke {
  std::vector<QPointF> points;  // dab centres along the path, in the target's pixel space (centres at +0.5)
  float radius = 1.0f;
  float hardness = 0.9f;
  float flow = 1.0f;
  bool erase = false;
};

// Pixels a stroke can touch: its points' bounds grown by the radius, clipped to `bounds`.
cv::Rect Bounds(const Stroke& stroke, const cv::Rect& bounds);
// Paints (max with dab × flow) or erases (× (1 - dab)) into `mask` (CV_32F) whose top-left pixel is at `origin`.
void Paint(const Stroke& stroke, cv::Mat& mask, cv::Point origin);
// The stroke mapped through an affine transform: centres mapped, radius scaled by the transform's scale.
Stroke Transformed(const Stroke& stroke, const QTransform& transform);

}  // namespace DabRasterizer

}  // namespace vek::editor
