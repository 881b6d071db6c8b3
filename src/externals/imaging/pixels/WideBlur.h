#pragma once

#include <opencv2/core.hpp>

namespace vek {

// A Gaussian blur in place whose cost does not grow with its width: exact up to a few pixels of sigma; a wider one
// is made on a copy shrunk by a whole factor, where it is narrow, and spread back bilinearly. For smooth results
// (shadows, masks) it stays within a level or two of the exact blur, which for a sigma of 150 on a 24 MP picture
// took seconds.
void WideGaussianBlur(cv::Mat& picture, double sigma);

}  // namespace vek
