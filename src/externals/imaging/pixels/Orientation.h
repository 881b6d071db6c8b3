#pragma once

// EXIF orientation (1..8) applied to pixels, so pictures are stored upright in the engine.
//   1 as is, 2 mirrored, 3 turned 180°, 4 flipped, 5 transposed, 6 turned 90° clockwise, 7 transverse,
//   8 turned 90° counter-clockwise.
// Results come from the buffer pool (Mat) or are new images (QImage); orientation 1 returns the input itself.

#include <opencv2/core.hpp>

#include <QImage>

namespace vek {

cv::Mat ApplyOrientation(const cv::Mat& source, int orientation);
QImage ApplyOrientation(const QImage& source, int orientation);

// True for the orientations that swap width and height (5..8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace vek
