#pragma once

#include <cmath>
#include <opencv2/core.hpp>

#include "externals/imaging/core/ColorMath.h"
#include "externals/imaging/pixels/SrgbLinear.h"

// Small helpers for pixel tests: pictures made from sRGB codes and colour differences measured in CIE Lab.
namespace pixeltest {

inline cv::Mat LinearFromCodes(const cv::Mat& codes8) {
  cv::Mat out(codes8.size(), CV_32FC3);
  for (int y = 0; y < codes8.rows; ++y)
    for (int x = 0; x < codes8.cols; ++x) {
      const cv::Vec3b c = codes8.at<cv::Vec3b>(y, x);
      out.at<cv::Vec3f>(y, x) = {vek::SrgbToLinear(c[0] / 255.0f), vek::SrgbToLinear(c[1] / 255.0f),
                                 vek::SrgbToLinear(c[2] / 255.0f)};
    }
  return out;
}

inline cv::Mat Flat(int w, int h, float r, float g, float b) { return cv::Mat(h, w, CV_32FC3, cv::Scalar(r, g, b)); }

struct Lab {
  double L, a, b;
};

inline Lab LabOfCode(double r8, double g8, double b8) {
  using namespace vek::editor;
  const Vec3 lin{vek::SrgbToLinear(float(r8 / 255.0)), vek::SrgbToLinear(float(g8 / 255.0)),
                 vek::SrgbToLinear(float(b8 / 255.0))};
  const Vec3 xyz = XyzFromLinearSrgb() * lin;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  const double fx = f(xyz.x / 0.95047), fy = f(xyz.y / 1.0), fz = f(xyz.z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Mean B,G,R of an 8-bit BGRA render over a rectangle.
inline cv::Scalar MeanBgr(const cv::Mat& bgra, cv::Rect r = {}) { return cv::mean(r.empty() ? bgra : bgra(r)); }

}  // namespace pixeltest
