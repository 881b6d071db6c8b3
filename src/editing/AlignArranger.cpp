/*
 * Cuts strips for the docked controls off one shrinking rectangle, the contents area of the
 * container. SetAlign, the event filter and the pass of an enclosing arranger lead to Arrange,
 * which walks the registered list once per side. The arranger is a child of its container under a
 * fixed object name, and Of finds it by that name.
 */
#include "editing/AlignArranger.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

AlignArranger::AlignArranger(QWidget* container) : QObject(container), m_container(container) {
  setObjectName(QStringLiteral("AlignArranger"));
  container->installEventFilter(this);
}

AlignArranger* AlignArranger::Of(const QWidget* container) {
  // Direct children only, so that the arranger of a container docked deeper inside is not taken
  // for this one.
  return container ? container->findChild<AlignArranger*>(QStringLiteral("AlignArranger"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

void AlignArranger::SetAlign(QWidget* control, TAlign align) {
  auto it = std::find_if(m_controls.begin(), m_controls.end(), [&](const Docked& d) { return d.control == control; });
  if (it == m_controls.end()) {
    // The filter goes on at the first registration; a later call changes the side and keeps the
    // control's place in the order.
    m_controls.push_back({control, align});
    control->installEventFilter(this);
  } else {
    it->align = align;
  }
  Arrange();
}

TAlign AlignArranger::Align(const QWidget* control) const {
  for (const Docked& docked : m_controls)
    if (docked.control == control) return docked.align;
  return TAlign::alNone;
}

void AlignArranger::Arrange() {
  // A resize handler run by setGeometry may show or hide a docked control and so come back here;
  // the flag drops that nested call while the free area is half used up.
  if (m_arranging) return;
  m_arranging = true;
  QRect free = m_container->contentsRect();
  for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (const Docked& docked : m_controls) {
      QWidget* control = docked.control;
      if (!control || docked.align != side || control->isHidden()) continue;
      QRect place;
      switch (side) {
        case TAlign::alTop:
          place = QRect(free.left(), free.top(), free.width(), control->height());
          free.setTop(free.top() + control->height());
          break;
        case TAlign::alBottom:
          // QRect's bottom is the last row inside, hence the 1: with rows 0 to 99 free, a control
          // 20 high starts at 80 and the new bottom is 79.
          place = QRect(free.left(), free.bottom() + 1 - control->height(), free.width(), control->height());
          free.setBottom(free.bottom() - control->height());
          break;
        case TAlign::alLeft:
          place = QRect(free.left(), free.top(), control->width(), free.height());
          free.setLeft(free.left() + control->width());
          break;
        case TAlign::alRight:
          place = QRect(free.right() + 1 - control->width(), free.top(), control->width(), free.height());
          free.setRight(free.right() - control->width());
          break;
        default:
          place = free;
          break;
      }
      // Strips larger than the room left turn the free area negative; the size then stops at 0.
      control->setGeometry(QRect(place.topLeft(), QSize(std::max(0, place.width()), std::max(0, place.height()))));
      // A hidden window delivers its resize event only when shown: dock the inner controls now.
      if (AlignArranger* inner = Of(control)) inner->Arrange();
    }
  }
  m_arranging = false;
}

bool AlignArranger::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_container) {
    if (type == QEvent::Resize) Arrange();
  } else if (type == QEvent::ShowToParent || type == QEvent::HideToParent) {
    Arrange();
  }
  return false;
}
