#include "editing/ViewerScrollBar.h"

#include <algorithm>

ViewerScrollBar::ViewerScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  ApplyRange();
  connect(this, &QAbstractSlider::valueChanged, this, [this] { FireEvent(OnChange, this); });
}

void ViewerScrollBar::SetRange(int min, int max) {
  m_min = min;
  m_max = std::max(min, max);
  ApplyRange();
}

void ViewerScrollBar::SetPageSize(int pageSize) {
  m_pageSize = std::max(0, pageSize);
  ApplyRange();
}

void ViewerScrollBar::ApplyRange() {
  // The thumb shows the page; the trough steps by it too, which is what a user expects of a picture view.
  setPageStep(std::max(1, m_pageSize));
  setRange(m_min, std::max(m_min, m_max - std::max(0, m_pageSize - 1)));
}
