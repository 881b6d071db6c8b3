#pragma once

#include <opencv2/core.hpp>

#include "externals/imaging/core/HistoryStep.h"

// Healing and cloning on linear RGB pictures. The heal source is searched once, when the stroke is made, and kept
// in the stroke; applying a stroke is then deterministic, so replaying the history reproduces the same pixels.

namespace vek::editor::RetouchOp {

// The best place to take a patch from for a heal stroke, as an offset from the stroke (the stroke's pixels come
// from stroke + offset): the candidate around the stroke whose surroundings match the stroke's surroundings best.
// A zero offset when nothing fits (the stroke covers the picture).
QPointF FindHealSource(const cv::Mat& picture, const RetouchStroke& stroke);
// Copies the patch from stroke + sourceOffset over the stroke with a feathered edge. Heal strokes take the colours
// around the stroke and only the texture of the patch, so no seam shows and no new hue appears.
void Apply(cv::Mat& picture, const RetouchStroke& stroke);
// The pixels a stroke changes.
cv::Rect AffectedArea(const RetouchStroke& stroke, cv::Size picture);

}  // namespace vek::editor::RetouchOp
