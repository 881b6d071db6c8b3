#pragma once

#include <QRectF>

#include "externals/imaging/core/EditorTool.h"

namespace vek::editor {

// The print layout: the page ("Page Width" x "Page Height" mm) and where the picture lies on it ("X", "Y",
// "Image Width", "Image Height" mm), fitted and centred on request. Writing "Start" 1 arms printing; the next
// "Printer" value names a prepared device (PrintTargetRegistry) on which the page is drawn at once. The command
// makes no history step.
//
// Position changes are reported the way the host reads them: "Y" is set first, then "X" fires (even when X did
// not change); size changes fire "Image Width" and "Image Height" each on its own change.
class PrintTool : public EditorTool {
 public:
  using EditorTool::EditorTool;

  void ParamWritten(CommandParam* param, const QVariant& previous) override;
  // Gestures of the print preview, in millimetres.
  void MoveImageTo(double xMm, double yMm);
  void ResizeImageTo(double widthMm);
  QRectF ImageRectMm() const;
  QSizeF PageMm() const;
  bool Print(qint64 handle);
  bool ChangesPixels() const override { return false; }

 protected:
  void Begin() override;
  ToolResult Finish() override { return {}; }

 private:
  // Recomputes size and/or position from the page; reports what changed.
  void Layout(bool fit, bool centre, bool report);
  QSize PicturePixels();
  bool m_armed = false;
};

}  // namespace vek::editor
