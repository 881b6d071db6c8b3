/*
 * Turns a left click into a white-balance pick at the picture point under the mouse and outlines
 * the sampled cells. The mouse handlers only record or clear the position in view pixels and ask
 * for a repaint; Paint works out the outline from that record.
 */
#include "externals/imaging/widgets/PickerInteraction.h"

#include "externals/imaging/core/ImageEditorEngine.h"
#include "externals/imaging/widgets/ViewGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vek::editor {

bool PickerInteraction::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  m_mouse = event->position();
  Host().Engine().PickWhiteBalance(Host().Geometry().ToPicture(event->position()));
  Host().RequestRepaint();
  return true;
}

bool PickerInteraction::Move(QMouseEvent* event) {
  m_mouse = event->position();
  Host().RequestRepaint();
  return false;
}

void PickerInteraction::Leave() {
  m_mouse.reset();
  Host().RequestRepaint();
}

void PickerInteraction::Paint(QPainter& painter) {
  if (!m_mouse) return;
  const ViewGeometry& g = Host().Geometry();
  const QPointF p = g.ToPicture(*m_mouse);
  if (!QRectF(QPointF(), g.PictureSize()).contains(p)) return;
  const auto* background = static_cast<EditorCommand*>(Host().Engine().GetBackgroundCommand());
  const int n = std::max(1, background->Value(ParamId::PickAreaSize));
  // The sampled cells exactly, but never smaller than a visible square.
  const QPointF cell(std::floor(p.x()) - n / 2, std::floor(p.y()) - n / 2);
  // For a point at (10.7, 20.2) and n = 5 the cells are 8 to 12 across and 18 to 22 down. An even
  // n reaches one cell further left and up than right and down.
  QRectF area = g.ToView(QRectF(cell, QSizeF(n, n)));
  if (area.width() < 9) area = QRectF(area.center() - QPointF(4.5, 4.5), QSizeF(9, 9));
  painter.save();
  painter.setBrush(Qt::NoBrush);
  // A wide dark line under a thin white one keeps the outline visible on any picture.
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawRect(area);
  painter.setPen(QPen(QColor(255, 255, 255), 1));
  painter.drawRect(area);
  painter.restore();
}

}  // namespace vek::editor
