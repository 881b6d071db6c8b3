#pragma once

#include <functional>

namespace vek::editor {

// Runs body(begin, end) over [begin, end) in chunks of at least `grain` rows on the pixel threads, the calling
// thread included. False when a chunk threw (the exception does not escape).
bool ParallelRows(int begin, int end, int grain, const std::function<void(int, int)>& body);

}  // namespace vek::editor
