#pragma once

// WorkingImage: a decoded picture as the engine edits it.
//
//   rgb   CV_32FC3, linear light, channels R, G, B (sRGB/Rec.709 primaries), 1.0 = diffuse white, rows top-down.
//   alpha CV_32FC1 in [0, 1], same size, or empty when the picture is opaque (most photos).
//
// Both come from the buffer pool (BufferPool.h); copying a WorkingImage shares the pixels like cv::Mat does, use
// Clone() for a deep copy. Conversions to and from display pixels are in SrgbLinear.h.

#include "externals/imaging/pixels/BufferPool.h"

#include <opencv2/core.hpp>

namespace vek {

struct WorkingImage {
  cv::Mat rgb;
  cv::Mat alpha;

  bool IsEmpty() const { return rgb.empty(); }
  int Width() const { return rgb.cols; }
  int Height() const { return rgb.rows; }
  bool HasAlpha() const { return !alpha.empty(); }

  // Uninitialised pooled buffers; an empty image when out of memory.
  static WorkingImage Allocate(int width, int height, bool withAlpha = false) {
    WorkingImage image;
    image.rgb = BufferPool::Instance().Allocate(height, width, CV_32FC3);
    if (withAlpha && !image.rgb.empty()) {
      image.alpha = BufferPool::Instance().Allocate(height, width, CV_32FC1);
      if (image.alpha.empty()) image.rgb.release();
    }
    return image;
  }

  WorkingImage Clone() const {
    WorkingImage copy = Allocate(Width(), Height(), HasAlpha());
    if (copy.IsEmpty() && !IsEmpty()) return copy;
    rgb.copyTo(copy.rgb);
    if (HasAlpha()) alpha.copyTo(copy.alpha);
    return copy;
  }
};

}  // namespace vek
