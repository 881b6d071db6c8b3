#pragma once

#include <QRectF>

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// Crop with angle, and whole-picture rotation. The rectangle starts as the whole picture at angle 0 (the angle is
// relative to the picture as it is when the tool starts). The user's rectangle is remembered as set; with
// "AlwaysFullTrack" the rectangle in force is the largest one of its proportions, about its centre, that stays on
// the turned picture, so turning back restores it. With "OnlyRotate" the next angle turns the whole picture.
class CropTool : public EditorTool {
 public:
  using EditorTool::EditorTool;

  void ParamWritten(CommandParam* param, const QVariant& previous) override;

  // Gestures of the view, in the crop frame's pixels. Each reports the values it changed.
  void SetRectFromGesture(const QRectF& rect);
  void SetAngleFromGesture(double degrees);
  // The rectangle in force, in the crop frame.
  QRectF Rect() const;
  int Angle() const { return V(5); }
  // Enter or a double-click inside the rectangle (true), Esc (false): asks the host to end the tool.
  void RequestEnd(bool apply) { emit Command().OnNeedRestart(apply); }

 protected:
  void Begin() override;
  ToolResult Finish() override;

 private:
  void Constrain();
  QSize Picture() const { return m_picture; }

  QSize m_picture;
  QRectF m_userRect;
  double m_aspect = 1.0;
};

}  // namespace vek::editor
