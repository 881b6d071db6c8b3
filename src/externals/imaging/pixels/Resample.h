#pragma once

// Downscaling of display pixels for thumbnails and previews (area averaging: sharp, no aliasing).

#include <QImage>

#include <opencv2/core.hpp>

namespace vek {

// The largest size that fits `limit` with the aspect of `picture`; the picture's own size when it already fits.
cv::Size FittedSize(cv::Size picture, cv::Size limit);

// A picture (any depth and channels) shrunk to the largest size that fits `limit`, aspect kept (the picture itself
// when it already fits), by area averaging done quickly: by a whole factor first, which reads every pixel once on
// the fast path, then the rest of the way on the smaller picture.
cv::Mat ShrinkToFit(const cv::Mat& picture, cv::Size limit);
inline cv::Mat ShrinkToLongSide(const cv::Mat& picture, int longSide) {
  return ShrinkToFit(picture, cv::Size(longSide, longSide));
}

// The picture scaled so that its long side is at most `maxSide` (aspect kept, never enlarged; the input itself when
// it already fits). 8-bit formats other than RGB32/ARGB32 are converted first.
QImage ScaleToFit(const QImage& image, int maxSide);

}  // namespace vek
