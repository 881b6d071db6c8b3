/*
 * Stateless arithmetic for the crop tool's sides and angles.
 */
#include "mainwindow/CropGeometry.h"

#include <cmath>

double CropGeometry::Aspect(int width, int height) { return height > 0 ? double(width) / height : 0.0; }

std::optional<int> CropGeometry::HeightForWidth(int width, double aspect) {
  if (aspect <= 0 || width <= 0) return std::nullopt;
  // The fraction is cut off, not rounded: width 100 at 1.5 gives 66.
  return int(std::trunc(width / aspect));
}

std::optional<int> CropGeometry::WidthForHeight(int height, double aspect) {
  if (aspect <= 0 || height <= 0) return std::nullopt;
  return int(std::trunc(height * aspect));
}

// 180 stays 180, while 181 becomes -179.
int CropGeometry::SliderAngle(int reportedAngle) { return reportedAngle <= 180 ? reportedAngle : reportedAngle - 360; }

// The result is not wrapped: 270 turned clockwise gives 360.
int CropGeometry::QuarterTurn(int angle, int direction) { return direction == 0 ? angle + 90 : angle - 90; }
