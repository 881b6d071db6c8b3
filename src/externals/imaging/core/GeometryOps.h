#pragma once

#include <QRectF>
#include <QTransform>
#include <opencv2/core.hpp>

#include "externals/imaging/core/HistoryStep.h"

// Crop with angle, whole-picture rotation and resize on linear RGB pictures, plus the coordinate maps between a
// picture before and after such a step. Continuous coordinates: pixel (x, y) covers [x, x+1) × [y, y+1).
//
// The crop frame: the picture turned clockwise by the angle about its centre, with the picture's own origin; the
// crop rectangle lies in that frame. At angle 0 the frame is the picture.

namespace vek::editor::GeometryOps {

// A point of the crop frame in the unturned picture.
QPointF FrameToPicture(QPointF framePoint, QSizeF picture, double angleDegrees);
// Shrinks the rectangle about its centre (moving the centre to the picture's when it lies outside) until every
// corner lies on the picture.
QRectF FitInsidePicture(const QRectF& rect, QSizeF picture, double angleDegrees);

cv::Size SizeAfter(const StepData& step, cv::Size before);
// Maps coordinates of the picture before the step to the picture after it; identity for steps that keep geometry.
QTransform TransformOf(const StepData& step, cv::Size before);

// The new picture; an empty Mat when the step is invalid for this picture.
cv::Mat ApplyCrop(const cv::Mat& picture, const CropStep& step);
cv::Mat ApplyResize(const cv::Mat& picture, const ResizeStep& step);

}  // namespace vek::editor::GeometryOps
