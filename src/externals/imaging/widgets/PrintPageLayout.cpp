/*
 * Fits the sheet into the viewport at the largest scale that leaves the margin on every side, and
 * centres it.
 */
#include "externals/imaging/widgets/PrintPageLayout.h"

#include <algorithm>

namespace vek::editor {

PrintPageLayout::PrintPageLayout(const QRectF& viewport, QSizeF pageMm, double margin) {
  if (pageMm.isEmpty() || viewport.isEmpty()) return;
  const double room = std::min((viewport.width() - 2 * margin) / pageMm.width(),
                               (viewport.height() - 2 * margin) / pageMm.height());
  // A viewport smaller than its margins makes room negative; the floor keeps the scale positive
  // and the layout valid.
  m_pixelsPerMm = std::max(room, 1e-3);
  const QSizeF size = pageMm * m_pixelsPerMm;
  m_page = QRectF(viewport.center() - QPointF(size.width(), size.height()) / 2, size);
}

}  // namespace vek::editor
