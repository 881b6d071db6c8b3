#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "externals/imaging/pixels/WideBlur.h"

// What a shadow layer holds: clear, with a soft-edged dark shape off the centre. The wide blur, made on a shrunk copy,
// must give what the exact blur gives, near enough that no one sees the difference.
TEST(WideBlur, StaysWithinALevelOrTwoOfTheExactBlur) {
  cv::Mat layer(330, 487, CV_8UC4, cv::Scalar::all(0));
  cv::putText(layer, "Mark", cv::Point(60, 200), cv::FONT_HERSHEY_SIMPLEX, 4.0, cv::Scalar(0, 0, 0, 150), 12);
  for (const double sigma : {3.0, 12.0, 25.0, 60.0}) {
    SCOPED_TRACE(sigma);
    cv::Mat exact, wide = layer.clone();
    cv::GaussianBlur(layer, exact, cv::Size(), sigma);
    vek::WideGaussianBlur(wide, sigma);
    cv::Mat difference;
    cv::absdiff(exact, wide, difference);
    double largest = 0;
    cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
    EXPECT_LE(largest, 2.0);
    EXPECT_GT(cv::sum(wide)[3], 0.99 * cv::sum(exact)[3]);  // the shadow's ink spread, not lost
  }
}
