#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vek::editor {

// The print page as the preview shows it: the sheet ("Page Width" x "Page Height" mm) fitted into the view with
// a margin, and the map between millimetres on the sheet and view pixels.
class PrintPageLayout {
 public:
  PrintPageLayout() = default;
  PrintPageLayout(const QRectF& viewport, QSizeF pageMm, double margin);

  bool IsValid() const { return m_pixelsPerMm > 0; }
  double PixelsPerMm() const { return m_pixelsPerMm; }
  QRectF PageRect() const { return m_page; }
  QPointF ToView(QPointF mm) const { return m_page.topLeft() + mm * m_pixelsPerMm; }
  QPointF ToMm(QPointF view) const { return m_pixelsPerMm > 0 ? (view - m_page.topLeft()) / m_pixelsPerMm : QPointF(); }
  QRectF ToView(const QRectF& mm) const { return QRectF(ToView(mm.topLeft()), mm.size() * m_pixelsPerMm); }

 private:
  double m_pixelsPerMm = 0;
  QRectF m_page;
};

}  // namespace vek::editor
