#include "externals/imaging/core/StageImage.h"

#include <cmath>

#include "externals/imaging/core/AdjustmentPlan.h"
#include "externals/imaging/core/LuminanceMaps.h"

namespace vek::editor {

StageImage::StageImage(cv::Mat picture, double scale) : m_picture(std::move(picture)), m_scale(scale) {}

cv::Mat StageImage::HighPass() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_highPass.empty()) m_highPass = BuildHighPass(m_picture, float(SharpenSigma * m_scale));
  return m_highPass;
}

cv::Mat StageImage::Blurred(float sigmaFullRes) {
  const int key = int(std::lround(sigmaFullRes * 100.0f));
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_blurred.find(key);
  if (it != m_blurred.end()) return it->second;
  // A few sigmas at most are alive at a time (the global blur and the brushes'); drop the rest.
  if (m_blurred.size() >= 3) m_blurred.erase(m_blurred.begin());
  cv::Mat blurred = BuildBlurred(m_picture, float(sigmaFullRes * m_scale));
  m_blurred.emplace(key, blurred);
  return blurred;
}

void StageImage::InvalidateDerived() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_highPass.release();
  m_blurred.clear();
}

}  // namespace vek::editor
