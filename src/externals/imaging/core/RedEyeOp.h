#pragma once

#include <opencv2/core.hpp>

#include "externals/imaging/core/HistoryStep.h"

namespace vek::editor::RedEyeOp {

// Darkens the red pupil inside the circle: the red region nearest the centre (Otsu threshold on redness, the
// connected part closest to the centre, slightly grown and feathered) loses its red and a little brightness; the
// catch-light stays. Nothing changes when the circle holds no clearly red region. Returns whether pixels changed.
bool Apply(cv::Mat& picture, const RedEyeCircle& circle);

}  // namespace vek::editor::RedEyeOp
