#include "externals/imaging/core/LuminanceMaps.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/AdjustmentKernel.h"
#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

namespace vek::editor {

namespace LuminanceMaps {

cv::Size MapSize(cv::Size frame) {
  constexpr double longSide = 384.0;
  const int longest = std::max(frame.width, frame.height);
  if (longest <= longSide) return frame;
  const double k = longSide / longest;
  return {std::max(1, int(std::lround(frame.width * k))), std::max(1, int(std::lround(frame.height * k)))};
}

void Build(const cv::Mat& analysis, const AdjustmentPlan& plan, cv::Mat& fillGain, cv::Mat& clarityBase) {
  fillGain.release();
  clarityBase.release();
  if (analysis.empty()) return;
  const bool fill = plan.fillLight != 0.0f;
  const bool clarity = plan.clarity != 0.0f;
  if (!fill && !clarity) return;
  const double diagonal = std::hypot(analysis.cols, analysis.rows);
  cv::Mat colour(analysis.size(), CV_32FC3);
  cv::Mat lum(analysis.size(), CV_32F);
  const Lut1D& encode = EncodeBySqrtLut();
  ParallelFor(0, analysis.rows, 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const cv::Vec3f* s = analysis.ptr<cv::Vec3f>(y);
      cv::Vec3f* c = colour.ptr<cv::Vec3f>(y);
      float* l = lum.ptr<float>(y);
      for (int x = 0; x < analysis.cols; ++x) {
        float r = s[x][0], g = s[x][1], b = s[x][2];
        ApplyColourAndRecovery(plan, r, g, b);
        c[x] = {r, g, b};
        l[x] = encode(std::sqrt(std::min(Luminance(r, g, b), 1.0f)));
      }
    }
  });
  if (fill) {
    cv::Mat mask;
    const double sigma = std::max(0.5, FillLightSigmaOfDiagonal * diagonal);
    cv::GaussianBlur(lum, mask, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
    fillGain.create(mask.size(), CV_32F);
    for (int y = 0; y < mask.rows; ++y) {
      const float* m = mask.ptr<float>(y);
      float* g = fillGain.ptr<float>(y);
      for (int x = 0; x < mask.cols; ++x) {
        const float shadow = 1.0f - std::clamp(m[x], 0.0f, 1.0f);
        g[x] = 1.0f + plan.fillLight * shadow * shadow;
      }
    }
  }
  if (clarity) {
    cv::Mat toned(analysis.size(), CV_32F);
    ParallelFor(0, analysis.rows, 16, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        const cv::Vec3f* c = colour.ptr<cv::Vec3f>(y);
        const float* g = fill ? fillGain.ptr<float>(y) : nullptr;
        float* t = toned.ptr<float>(y);
        for (int x = 0; x < analysis.cols; ++x) {
          const float gain = g ? g[x] : 1.0f;
          t[x] = ToneEncodedLuminance(plan, Luminance(c[x][0], c[x][1], c[x][2]) * gain);
        }
      }
    });
    const double sigma = std::max(0.5, ClaritySigmaOfDiagonal * diagonal);
    cv::GaussianBlur(toned, clarityBase, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
  }
}

}  // namespace LuminanceMaps

cv::Mat PerceptualLuminance(const cv::Mat& linearRgb) {
  cv::Mat lum = PooledMat(linearRgb.rows, linearRgb.cols, CV_32F);
  const Lut1D& encode = EncodeBySqrtLut();
  ParallelFor(0, linearRgb.rows, 32, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const cv::Vec3f* s = linearRgb.ptr<cv::Vec3f>(y);
      float* l = lum.ptr<float>(y);
      for (int x = 0; x < linearRgb.cols; ++x)
        l[x] = encode(std::sqrt(std::clamp(Luminance(s[x][0], s[x][1], s[x][2]), 0.0f, 1.0f)));
    }
  });
  return lum;
}

cv::Mat BuildHighPass(const cv::Mat& linearRgb, float sigma) {
  cv::Mat lum = PerceptualLuminance(linearRgb);
  cv::Mat blurred = PooledMat(lum.rows, lum.cols, CV_32F);
  cv::GaussianBlur(lum, blurred, cv::Size(), std::max(0.3f, sigma), std::max(0.3f, sigma), cv::BORDER_REFLECT);
  cv::subtract(lum, blurred, lum);
  return lum;
}

cv::Mat BuildBlurred(const cv::Mat& linearRgb, float sigma) {
  if (sigma < 0.3f) return PooledClone(linearRgb);
  cv::Mat out = PooledMat(linearRgb.rows, linearRgb.cols, linearRgb.type());
  cv::GaussianBlur(linearRgb, out, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
  return out;
}

}  // namespace vek::editor
