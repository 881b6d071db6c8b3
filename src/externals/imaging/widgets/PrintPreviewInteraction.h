#pragma once

#include "externals/imaging/widgets/BoxGrips.h"
#include "externals/imaging/widgets/PrintPageLayout.h"
#include "externals/imaging/widgets/ViewInteraction.h"

#include <QImage>

namespace vek::editor {

class PrintTool;

// The print preview while the print command runs: a white sheet with a shadow, the picture placed on it where the
// command's "X", "Y", "Image Width" and "Image Height" (mm) put it. Dragging the picture moves it, dragging a
// corner resizes it with its proportions kept; the command reports the new values to the host.
class PrintPreviewInteraction : public ViewInteraction {
 public:
  using ViewInteraction::ViewInteraction;

  // The sheet in the view's picture area.
  PrintPageLayout Layout();
  // The sheet and the picture on it (the overlay grips come with Paint).
  void PaintPage(QPainter& painter, const QImage& picture);

  bool Press(QMouseEvent* event) override;
  bool Move(QMouseEvent* event) override;
  bool Release(QMouseEvent* event) override;
  bool DoubleClick(QMouseEvent* event) override;
  void Leave() override;
  void Abort() override { m_part = BoxGrips::Part::None; }
  void Paint(QPainter& painter) override;

  static constexpr double kMargin = 24;
  // The pixels last drawn on the sheet (for tests: their size is the picture's place on the sheet).
  const QImage& SheetPicture() const { return m_sheetPicture; }

 private:
  PrintTool* Tool();
  QRectF PictureRectInView();
  const QImage& SheetPictureFor(const QImage& picture, QSize devicePixels);

  // The screen's picture shrunk to its place on the sheet, kept while neither changes.
  QImage m_sheetPicture;
  qint64 m_sheetSource = 0;
  QSize m_sheetSize;

  BoxGrips::Part m_part = BoxGrips::Part::None;
  QPointF m_pressAt;
  QRectF m_startMm;
};

}  // namespace vek::editor
