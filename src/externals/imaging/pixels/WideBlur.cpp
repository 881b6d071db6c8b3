#include "externals/imaging/pixels/WideBlur.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// Widest sigma blurred directly; its kernel has about fifty taps.
constexpr double NarrowSigma = 8.0;

}  // namespace

void WideGaussianBlur(cv::Mat& picture, double sigma) {
  if (picture.empty() || !(sigma > 0.0)) return;
  const int factor = int(std::ceil(sigma / NarrowSigma));
  if (factor < 2 || picture.cols < 2 * factor || picture.rows < 2 * factor) {
    cv::GaussianBlur(picture, picture, cv::Size(), sigma);
    return;
  }
  // Whole multiples of the factor keep the shrink on its fast path (each pixel read once); the few columns and rows
  // left over at the far edges take the spread-back values of their neighbours.
  const cv::Mat whole = picture(cv::Rect(0, 0, picture.cols / factor * factor, picture.rows / factor * factor));
  cv::Mat small;
  cv::resize(whole, small, cv::Size(whole.cols / factor, whole.rows / factor), 0, 0, cv::INTER_AREA);
  cv::GaussianBlur(small, small, cv::Size(), sigma / factor);
  // Pixel centres of the shrunk copy lie at the centres of the blocks they average.
  const cv::Mat spread = (cv::Mat_<double>(2, 3) << 1.0 / factor, 0, 0.5 / factor - 0.5, 0, 1.0 / factor,
                          0.5 / factor - 0.5);
  cv::warpAffine(small, picture, spread, picture.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                 cv::BORDER_REPLICATE);
}

}  // namespace vek
