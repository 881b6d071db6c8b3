#pragma once

#include <opencv2/core.hpp>

#include "externals/imaging/pixels/BufferPool.h"

namespace vek::editor {

// Picture-sized buffers come from the pixel buffer pool: fresh memory costs more to touch than a whole pass over
// it. Small requests are plain allocations inside the pool anyway.
inline cv::Mat PooledMat(int rows, int cols, int type) {
  cv::Mat m = BufferPool::Instance().Allocate(rows, cols, type);
  return m.empty() ? cv::Mat(rows, cols, type) : m;
}

inline cv::Mat PooledClone(const cv::Mat& source) {
  cv::Mat m = PooledMat(source.rows, source.cols, source.type());
  source.copyTo(m);
  return m;
}

}  // namespace vek::editor
