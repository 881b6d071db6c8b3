#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>

namespace vek::editor {

// The picture as the geometry, retouch and red-eye steps leave it (linear RGB), at one resolution, with the data
// derived from it that renders need and that does not depend on the adjustments: the sharpening detail and blurred
// copies. Derived data is computed on first use, from any thread, and kept until the pixels change.
class StageImage {
 public:
  // `scale`: pixels of this image per pixel of the full-resolution frame.
  StageImage(cv::Mat picture, double scale);

  const cv::Mat& Picture() const { return m_picture; }
  cv::Mat& MutablePicture() { return m_picture; }
  cv::Size Size() const { return m_picture.size(); }
  double Scale() const { return m_scale; }

  // Perceptual-luminance detail at the sharpening radius (scaled to this resolution).
  cv::Mat HighPass();
  // The picture blurred by `sigmaFullRes` full-resolution pixels.
  cv::Mat Blurred(float sigmaFullRes);
  // Forgets derived data after the pixels changed in place.
  void InvalidateDerived();

 private:
  cv::Mat m_picture;
  double m_scale;
  std::mutex m_lock;
  cv::Mat m_highPass;
  std::map<int, cv::Mat> m_blurred;  // by sigma in hundredths of a pixel
};

using StageImagePtr = std::shared_ptr<StageImage>;

}  // namespace vek::editor
