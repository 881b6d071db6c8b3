#pragma once

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

#include "externals/imaging/core/AdjustmentValues.h"

// The kinds of edits the history records. Steps hold parameters, strokes and circles, never pixels: replaying the
// steps in order over the source reproduces the picture exactly. Coordinates are in the pixel space of the picture
// as it was when the step was made (after the geometry steps before it).

namespace vek::editor {

struct BackgroundStep {
  AdjustmentValues before;
  AdjustmentValues after;
  int paramId = -1;  // the one parameter a single write changed; -1 for groups and automatic corrections
  QString label;
};

struct CropStep {
  int width = 0;
  int height = 0;
  int offsetX = 0;  // the rectangle's top-left in the frame of the picture turned about its centre
  int offsetY = 0;
  int angle = 0;  // degrees, clockwise
  bool onlyRotate = false;
};

struct ResizeStep {
  int width = 0;
  int height = 0;
  int type = 3;   // 0 nearest, 1 bilinear, 2 bicubic, 3 Lanczos
  int color = 0;  // 0x00BBGGRR padding when the proportions change
  bool keepAspect = true;
};

struct RetouchStroke {
  std::vector<QPointF> points;
  float radius = 0;
  float hardness = 0.9f;  // 0 soft .. 1 hard
  int type = 0;           // 0 heal, 1 clone
  QPointF sourceOffset;   // where the patch comes from, relative to the stroke; chosen once, replayed as is
  friend bool operator==(const RetouchStroke&, const RetouchStroke&) = default;
};

struct RetouchStep {
  std::vector<RetouchStroke> strokes;
};

struct RedEyeCircle {
  QPointF center;
  float radius = 0;
  friend bool operator==(const RedEyeCircle&, const RedEyeCircle&) = default;
};

struct RedEyeStep {
  std::vector<RedEyeCircle> circles;
};

struct BrushLevels {
  int brightness = 0;  // -100..100
  int contrast = 0;    // -50..50
  int blur = 0;        // 0..50
  int sharpen = 0;     // 0..50
  int saturation = 0;  // -50..50
  int type = 0;        // 0 local adjustment, 1 dodge, 2 burn
  int posterize = 0;   // 0..100
  int glow = 0;        // 0..100
  int gamma = 0;       // -100..100
  bool IsNeutral() const { return *this == BrushLevels(); }
  friend bool operator==(const BrushLevels&, const BrushLevels&) = default;
};

struct BrushStroke {
  std::vector<QPointF> points;
  float radius = 0;
  float hardness = 0.9f;
  float flow = 1.0f;
  bool erase = false;
  friend bool operator==(const BrushStroke&, const BrushStroke&) = default;
};

struct BrushStep {
  std::vector<BrushStroke> strokes;
  BrushLevels levels;
};

using StepData = std::variant<BackgroundStep, CropStep, ResizeStep, RetouchStep, RedEyeStep, BrushStep>;

struct HistoryStep {
  StepData data;
  // Identity of the step for the caches while the editor runs; never stored.
  quint64 serial = 0;

  QString Label() const;
  bool IsBackground() const { return std::holds_alternative<BackgroundStep>(data); }
  // Steps that change pixels before the adjustments: geometry, retouch and red-eye.
  bool IsPixelStage() const;
  bool ChangesSize() const;
};

}  // namespace vek::editor
