/*
 * Converts between slider positions and zoom factors, which lie one apart, and chooses the View
 * menu's marks.
 */
#include "mainwindow/ZoomScale.h"

#include <cmath>

double ZoomScale::FactorOfPosition(int position) {
  if (position >= 2 && position <= 6) return double(position - 1);
  return kFit;
}

int ZoomScale::PositionOfZoom(double zoom) {
  if (IsFit(zoom)) return 1;
  // Rounds to the nearest factor: 2.4 gives 2 and so position 3.
  return int(std::lround(zoom)) + 1;
}

ZoomScale::CheckMarks ZoomScale::MenuChecks(bool browseMode, int globalPosition, double zoom) {
  CheckMarks marks;
  if (browseMode && globalPosition == 0) {
    marks.thumbnails = true;
    return marks;
  }
  marks.fit = IsFit(zoom);
  // Compared exactly, so a zoom of 1.2 gets no mark although its slider position is that of 1.0.
  marks.realSize = zoom == 1.0;
  marks.threeTimes = zoom == 3.0;
  return marks;
}
