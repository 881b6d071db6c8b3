/*
 * Cuts a row range into chunks, runs them through OpenCV's parallel_for_ and reports exceptions as
 * a false result.
 */
#include "externals/imaging/core/Parallel.h"

#include <opencv2/core.hpp>

#include <atomic>

namespace vek::editor {

bool ParallelRows(int begin, int end, int grain, const std::function<void(int, int)>& body) {
  if (end <= begin) return true;
  grain = std::max(1, grain);
  // Rounds up: 10 rows at grain 4 give 3 chunks, the last holding only 2 rows.
  const int chunks = (end - begin + grain - 1) / grain;
  std::atomic<bool> failed{false};
  try {
    cv::parallel_for_(cv::Range(0, chunks), [&](const cv::Range& r) {
      for (int c = r.start; c < r.end; ++c) {
        const int b = begin + c * grain;
        try {
          body(b, std::min(end, b + grain));
        } catch (...) {
          // Caught per chunk, so the other chunks still run.
          failed = true;
        }
      }
    });
  } catch (...) {
    return false;
  }
  return !failed;
}

}  // namespace vek::editor
