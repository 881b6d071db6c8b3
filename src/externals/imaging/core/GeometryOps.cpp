/*
 * Works out how a crop, turn or resize moves coordinates and changes the picture's size, and makes
 * the new pixels. SizeAfter and TransformOf answer from numbers alone; Warp takes its canvas and
 * map from these two, and resizes share LayoutOf with them. That sharing keeps mapped coordinates
 * on the pixels they belong to, so a change to one side has to be made on the other as well. No
 * state is kept between calls.
 */
#include "externals/imaging/core/GeometryOps.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/pixels/SrgbLinear.h"

namespace vek::editor::GeometryOps {

namespace {

// The remainder keeps the sign of its operand, hence the second round: -90 becomes 270, and 360
// becomes 0.
int NormalisedAngle(int degrees) { return ((degrees % 360) + 360) % 360; }

// The bounding box of the turned picture. For 400 x 300 at 30 degrees the sides are 496.41 and
// 459.81, which gives a canvas of 497 x 460.
cv::Size RotatedCanvas(cv::Size picture, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // Rounded before the ceiling so that sin/cos noise does not grow a canvas by a pixel.
  auto extent = [](double v) { return std::max(1, int(std::ceil(std::round(v * 1e6) / 1e6))); };
  return {extent(picture.width * c + picture.height * s), extent(picture.width * s + picture.height * c)};
}

// Clockwise turn about `from` that lands on `to`.
QTransform TurnAbout(QPointF from, QPointF to, double degrees) {
  // QTransform multiplies row vectors: the matrix is passed transposed, and in a product A * B the
  // left map acts first.
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // p = R(q - from) + to with R = [[c, -s], [s, c]] in y-down coordinates.
  return QTransform(c, s, -s, c, to.x() - (c * from.x() - s * from.y()), to.y() - (s * from.x() + c * from.y()));
}

cv::Mat Warp(const cv::Mat& picture, const QTransform& pictureToOut, cv::Size outSize) {
  // warpAffine with an inverse map samples source pixel centres at integer coordinates: shift by half a pixel.
  const QTransform outToPicture = pictureToOut.inverted();
  // Read from left to right: output index to pixel centre, back into the picture, then pixel
  // centre to index.
  const QTransform shifted = QTransform::fromTranslate(0.5, 0.5) * outToPicture * QTransform::fromTranslate(-0.5, -0.5);
  // OpenCV multiplies column vectors, so m21 comes before m12 here.
  const cv::Matx23d m(shifted.m11(), shifted.m21(), shifted.dx(), shifted.m12(), shifted.m22(), shifted.dy());
  cv::Mat out = PooledMat(outSize.height, outSize.width, picture.type());
  cv::warpAffine(picture, out, m, outSize, cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                 cv::Scalar::all(0));
  cv::max(out, 0.0, out);  // cubic overshoot below black
  return out;
}

cv::Scalar LinearColour(int bgr) {
  // Red is the low byte: 0x0000FF gives (1, 0, 0), matching the RGB channel order of the pictures.
  const float r = SrgbToLinear(float(bgr & 0xFF) / 255.0f), g = SrgbToLinear(float((bgr >> 8) & 0xFF) / 255.0f),
              b = SrgbToLinear(float((bgr >> 16) & 0xFF) / 255.0f);
  return {r, g, b};
}

struct ResizeLayout {
  cv::Size canvas;
  cv::Rect placed;
};

// With keepAspect the picture fills the canvas, and its proportions are not checked here.
// Otherwise the smaller ratio decides and the rest is padding: 400 x 300 into 200 x 200 gives k =
// 0.5, so 200 x 150 placed at (0, 25).
ResizeLayout LayoutOf(const ResizeStep& step, cv::Size before) {
  const cv::Size canvas(std::max(1, step.width), std::max(1, step.height));
  if (step.keepAspect) return {canvas, cv::Rect(cv::Point(), canvas)};
  const double k = std::min(double(canvas.width) / before.width, double(canvas.height) / before.height);
  const int w = std::clamp(int(std::lround(before.width * k)), 1, canvas.width);
  const int h = std::clamp(int(std::lround(before.height * k)), 1, canvas.height);
  return {canvas, cv::Rect((canvas.width - w) / 2, (canvas.height - h) / 2, w, h)};
}

}  // namespace

QPointF FrameToPicture(QPointF p, QSizeF picture, double angleDegrees) {
  const QPointF c(picture.width() / 2, picture.height() / 2);
  return TurnAbout(c, c, angleDegrees).inverted().map(p);
}

QRectF FitInsidePicture(const QRectF& rect, QSizeF picture, double angleDegrees) {
  const QPointF c(picture.width() / 2, picture.height() / 2);
  const QTransform toPicture = TurnAbout(c, c, angleDegrees).inverted();
  QPointF centre = rect.center();
  const QPointF mapped = toPicture.map(centre);
  // The test is made in picture coordinates, but the centre is replaced in frame coordinates. The
  // same point serves for both because the turn leaves the picture's centre where it is.
  if (mapped.x() < 0 || mapped.y() < 0 || mapped.x() > picture.width() || mapped.y() > picture.height()) centre = c;
  const QPointF q = toPicture.map(centre);
  // Starting at 1 means the rectangle can shrink but not grow.
  double scale = 1.0;
  const double hw = rect.width() / 2, hh = rect.height() / 2;
  for (const QPointF corner : {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)}) {
    // Direction of the corner in picture coordinates (the linear part of the map).
    const QPointF d(toPicture.m11() * corner.x() + toPicture.m21() * corner.y(),
                    toPicture.m12() * corner.x() + toPicture.m22() * corner.y());
    // On one axis the corner lies at pos + dir * scale, so the edge it heads for caps the scale:
    // pos 90, dir 20 and extent 100 allow 0.5. A direction near zero reaches no edge and would
    // make the division blow up.
    auto limit = [&scale](double pos, double dir, double extent) {
      if (dir > 1e-12)
        scale = std::min(scale, (extent - pos) / dir);
      else if (dir < -1e-12)
        scale = std::min(scale, -pos / dir);
    };
    limit(q.x(), d.x(), picture.width());
    limit(q.y(), d.y(), picture.height());
  }
  scale = std::max(scale, 0.0);
  return QRectF(centre.x() - hw * scale, centre.y() - hh * scale, 2 * hw * scale, 2 * hh * scale);
}

cv::Size SizeAfter(const StepData& step, cv::Size before) {
  if (const auto* crop = std::get_if<CropStep>(&step)) {
    if (!crop->onlyRotate) return {std::max(1, crop->width), std::max(1, crop->height)};
    const int a = NormalisedAngle(crop->angle);
    // Tested before the quarter turns, since 180 is a multiple of 90 too and would have its sides
    // swapped.
    if (a % 180 == 0) return before;
    if (a % 90 == 0) return {before.height, before.width};
    return RotatedCanvas(before, crop->angle);
  }
  if (const auto* resize = std::get_if<ResizeStep>(&step)) return LayoutOf(*resize, before).canvas;
  return before;
}

QTransform TransformOf(const StepData& step, cv::Size before) {
  const QPointF c(before.width / 2.0, before.height / 2.0);
  if (const auto* crop = std::get_if<CropStep>(&step)) {
    if (!crop->onlyRotate)
      return TurnAbout(c, c, crop->angle) * QTransform::fromTranslate(-crop->offsetX, -crop->offsetY);
    // The canvas changes with the turn, so the old centre must land on the new one: at 90 degrees
    // the centre of 400 x 300 goes from (200, 150) to (150, 200).
    const cv::Size after = SizeAfter(step, before);
    return TurnAbout(c, QPointF(after.width / 2.0, after.height / 2.0), crop->angle);
  }
  if (const auto* resize = std::get_if<ResizeStep>(&step)) {
    const ResizeLayout layout = LayoutOf(*resize, before);
    // Uses the rounded placed size rather than the exact ratio, because that is the size
    // ApplyResize scales to.
    return QTransform::fromScale(double(layout.placed.width) / before.width,
                                 double(layout.placed.height) / before.height) *
           QTransform::fromTranslate(layout.placed.x, layout.placed.y);
  }
  return {};
}

cv::Mat ApplyCrop(const cv::Mat& picture, const CropStep& step) {
  if (picture.empty()) return {};
  const cv::Size before = picture.size();
  if (step.onlyRotate) {
    // Multiples of 90 degrees only move whole pixels and lose nothing; other angles are resampled.
    switch (NormalisedAngle(step.angle)) {
      case 0: return PooledClone(picture);
      case 90: {
        cv::Mat out = PooledMat(picture.cols, picture.rows, picture.type());
        cv::rotate(picture, out, cv::ROTATE_90_CLOCKWISE);
        return out;
      }
      case 180: {
        cv::Mat out = PooledMat(picture.rows, picture.cols, picture.type());
        cv::rotate(picture, out, cv::ROTATE_180);
        return out;
      }
      case 270: {
        cv::Mat out = PooledMat(picture.cols, picture.rows, picture.type());
        cv::rotate(picture, out, cv::ROTATE_90_COUNTERCLOCKWISE);
        return out;
      }
      default: return Warp(picture, TransformOf(step, before), SizeAfter(step, before));
    }
  }
  // Must come before Warp is reached: SizeAfter raises a zero side to 1, and an invalid step would
  // yield a picture.
  if (step.width < 1 || step.height < 1) return {};
  if (NormalisedAngle(step.angle) == 0) {
    const cv::Rect wanted(step.offsetX, step.offsetY, step.width, step.height);
    // The rectangle may reach past the picture, and the part outside stays black. With offsetX -10
    // and width 100 on a picture 400 wide, 90 columns are copied, starting at column 10 of the
    // result.
    const cv::Rect inside = wanted & cv::Rect(cv::Point(), before);
    if (inside == wanted) return PooledClone(picture(wanted));
    cv::Mat out(wanted.size(), picture.type(), cv::Scalar::all(0));
    if (!inside.empty()) picture(inside).copyTo(out(inside - wanted.tl()));
    return out;
  }
  return Warp(picture, TransformOf(step, before), SizeAfter(step, before));
}

cv::Mat ApplyResize(const cv::Mat& picture, const ResizeStep& step) {
  if (picture.empty() || step.width < 1 || step.height < 1) return {};
  const ResizeLayout layout = LayoutOf(step, picture.size());
  // Both sides must get smaller for area averaging; if one side stays or grows, the default case
  // takes Lanczos.
  const bool shrinking = layout.placed.width < picture.cols && layout.placed.height < picture.rows;
  int interpolation = cv::INTER_LANCZOS4;
  switch (step.type) {
    case 0: interpolation = cv::INTER_NEAREST; break;
    case 1: interpolation = cv::INTER_LINEAR; break;
    case 2: interpolation = cv::INTER_CUBIC; break;
    default: interpolation = shrinking ? cv::INTER_AREA : cv::INTER_LANCZOS4; break;
  }
  cv::Mat scaled = PooledMat(layout.placed.height, layout.placed.width, picture.type());
  cv::resize(picture, scaled, layout.placed.size(), 0, 0, interpolation);
  // Cubic and Lanczos weights can be negative, so sharp edges may undershoot black.
  cv::max(scaled, 0.0, scaled);
  if (layout.placed.size() == layout.canvas) return scaled;
  cv::Mat out = PooledMat(layout.canvas.height, layout.canvas.width, picture.type());
  out.setTo(LinearColour(step.color));
  scaled.copyTo(out(layout.placed));
  return out;
}

}  // namespace vek::editor::GeometryOps
