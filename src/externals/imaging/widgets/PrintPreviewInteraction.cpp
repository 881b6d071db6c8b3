/*
 * Shows the print sheet in the view and lets the mouse move or resize the picture on it. The page
 * layout is worked out anew from the view and the print tool on each call, so painting, hit tests
 * and drags share one map between millimetres and pixels. Press stores the grabbed part and the
 * picture's rectangle, Move applies the whole distance since then to that stored rectangle, and
 * Release ends the drag. The placement itself lives in the tool.
 */
#include "externals/imaging/widgets/PrintPreviewInteraction.h"

#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/core/PrintPainter.h"
#include "externals/imaging/core/PrintTool.h"
#include "externals/imaging/pixels/StripShrinker.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vek::editor {

namespace {
// Smallest width and height asked for when a corner is dragged.
constexpr double kMinimumMm = 5;
}

PrintTool* PrintPreviewInteraction::Tool() { return Host().Engine().Print(); }

PrintPageLayout PrintPreviewInteraction::Layout() {
  return PrintPageLayout(Host().Geometry().Viewport(), Tool()->PageMm(), kMargin);
}

QRectF PrintPreviewInteraction::PictureRectInView() { return Layout().ToView(Tool()->ImageRectMm()); }

void PrintPreviewInteraction::PaintPage(QPainter& painter, const QImage& picture) {
  const PrintPageLayout layout = Layout();
  if (!layout.IsValid()) return;
  const QRectF page = layout.PageRect();
  painter.save();
  painter.setPen(Qt::NoPen);
  // A soft shadow: a few widening, fading rectangles below and right of the sheet.
  for (int i = 6; i >= 1; --i) {
    // Alpha runs from 14 for the widest rectangle to 44 for the narrowest, and they overlap, so
    // the shadow darkens towards the sheet.
    painter.setBrush(QColor(0, 0, 0, 14 + (6 - i) * 6));
    painter.drawRoundedRect(page.translated(3, 4).adjusted(-i, -i, i, i), i, i);
  }
  painter.setBrush(Qt::white);
  painter.drawRect(page);
  // A picture reaching over the edge of the sheet is cut off there.
  painter.setClipRect(page);
  if (!picture.isNull()) {
    // In the picture's own proportions, as the page is printed; shrunk once to the pixels it covers, not by every
    // paint of a drag from the view-sized picture.
    const QRectF area = PrintPainter::PictureArea(PictureRectInView(), picture.size());
    // Counted in device pixels to stay sharp on dense screens: an area of 300 x 200 at a ratio of
    // 2 asks for 600 x 400. Each side is kept at 1 or more below.
    const QSizeF device = area.size() * Host().DeviceRatio();
    const QImage& shown =
        SheetPictureFor(picture, QSize(std::max(1, int(std::lround(device.width()))),
                                       std::max(1, int(std::lround(device.height())))));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, shown);
  }
  painter.restore();
}

// The cache key changes with the image's pixels, so key and size together tell whether the kept
// copy still fits. The returned reference is to a member that the next call may replace.
const QImage& PrintPreviewInteraction::SheetPictureFor(const QImage& picture, QSize devicePixels) {
  if (picture.cacheKey() != m_sheetSource || devicePixels != m_sheetSize) {
    m_sheetPicture = StripShrinker::ShrinkToFit(picture, devicePixels);
    if (m_sheetPicture.isNull()) m_sheetPicture = picture;  // out of memory: drawn scaled as it is
    // Remembered even when the shrink failed, so it is not attempted again at every paint.
    m_sheetSource = picture.cacheKey();
    m_sheetSize = devicePixels;
  }
  return m_sheetPicture;
}

void PrintPreviewInteraction::Paint(QPainter& painter) {
  if (Layout().IsValid()) BoxGrips::Paint(painter, PictureRectInView(), true);
}

bool PrintPreviewInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  m_part = BoxGrips::HitTest(PictureRectInView(), event->position(), true, 8);
  if (m_part == BoxGrips::Part::None) return false;
  m_pressAt = event->position();
  m_startMm = Tool()->ImageRectMm();
  return true;
}

bool PrintPreviewInteraction::Move(QMouseEvent* event) {
  // No drag is under way: only the cursor is updated.
  if (m_part == BoxGrips::Part::None) {
    const BoxGrips::Part hover = BoxGrips::HitTest(PictureRectInView(), event->position(), true, 8);
    if (hover == BoxGrips::Part::None) Host().SetInteractionCursor(std::nullopt);
    else Host().SetInteractionCursor(QCursor(BoxGrips::CursorFor(hover)));
    return false;
  }
  const PrintPageLayout layout = Layout();
  // Measured from the press, not from the last move, so rounding does not build up. 30 view pixels
  // at 2 pixels per mm are 15 mm.
  const QPointF delta = (event->position() - m_pressAt) / layout.PixelsPerMm();
  BoxGrips::Options options;
  options.cornersOnly = true;
  options.aspect = m_startMm.height() > 0 ? m_startMm.width() / m_startMm.height() : 0;
  options.minimum = QSizeF(kMinimumMm, kMinimumMm);
  options.bounds = QRectF(QPointF(), Tool()->PageMm());
  const QRectF wanted = BoxGrips::Drag(m_startMm, m_part, delta, options);
  PrintTool* tool = Tool();
  if (m_part == BoxGrips::Part::Inside) {
    tool->MoveImageTo(wanted.left(), wanted.top());
  } else {
    const bool centred = tool->Command().Param(ParamId::Center)->IsOn();
    // Only the width is handed over; the resulting rectangle is read back from the tool below, not
    // taken from wanted.
    tool->ResizeImageTo(wanted.width());
    // The corner opposite the one dragged stays put, unless the picture is kept centred.
    if (!centred && wanted.topLeft() != m_startMm.topLeft()) {
      const QRectF now = tool->ImageRectMm();
      // Start at left 20 and width 100, so right is 120. Dragging a left corner to a width of 80
      // gives x = 40, and the right edge stays at 120.
      const double x = m_part == BoxGrips::Part::TopLeft || m_part == BoxGrips::Part::BottomLeft
                           ? m_startMm.right() - now.width() : m_startMm.left();
      const double y = m_part == BoxGrips::Part::TopLeft || m_part == BoxGrips::Part::TopRight
                           ? m_startMm.bottom() - now.height() : m_startMm.top();
      tool->MoveImageTo(x, y);
    }
  }
  Host().RequestRepaint();
  return true;
}

bool PrintPreviewInteraction::Release(QMouseEvent* event) {
  if (m_part == BoxGrips::Part::None || event->button() != Qt::LeftButton) return false;
  // Nothing is left to apply, as each Move has already written to the tool.
  m_part = BoxGrips::Part::None;
  Host().RequestRepaint();
  return true;
}

bool PrintPreviewInteraction::DoubleClick(QMouseEvent* event) {
  // On the picture the second click is part of placing it; elsewhere it is the host's.
  return BoxGrips::HitTest(PictureRectInView(), event->position(), true, 8) != BoxGrips::Part::None;
}

void PrintPreviewInteraction::Leave() {
  // During a drag the cursor is kept even when the mouse leaves the view.
  if (m_part == BoxGrips::Part::None) Host().SetInteractionCursor(std::nullopt);
}

}  // namespace vek::editor
