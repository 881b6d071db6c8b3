/*
 * Binds a button to an action, running it on a click, and passes mouse events on to callbacks
 * through which the owner handles groups and drags.
 */
#include "controls/media/TJIXDragButton.h"

#include <QMouseEvent>

TJIXDragButton::TJIXDragButton(QWidget* parent) : TspSkinButton(parent, QStringLiteral("bigtoolbutton")) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (m_action) Execute(m_action);
  });
}

void TJIXDragButton::Execute(QAction* action) {
  if (action && action->isEnabled()) emit action->triggered(action->isChecked());
}

void TJIXDragButton::SetAction(QAction* value) {
  m_action = value;
  // Text and tooltip are copied once; a later change of the action needs another SetAction to
  // show.
  SetCaption(value ? value->text() : QString());
  setToolTip(value ? value->toolTip() : QString());
}

void TJIXDragButton::SetGroupIndex(int value) {
  m_groupIndex = value;
  // Buttons of one group stay exclusive, as radio buttons of the panel.
  setCheckable(value != 0);
  setAutoExclusive(value != 0);
  if (value == 0) setChecked(false);
  RePaint();
}

QPixmap TJIXDragButton::GetDragImages() { return grab(); }

void TJIXDragButton::mousePressEvent(QMouseEvent* event) {
  if (OnButtonMouseDown) OnButtonMouseDown(this, event);
  TspSkinButton::mousePressEvent(event);
}

void TJIXDragButton::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first, so clicked has already run the action when the callback is told of
  // the release.
  TspSkinButton::mouseReleaseEvent(event);
  if (OnButtonMouseUp) OnButtonMouseUp(this, event);
}

void TJIXDragButton::mouseMoveEvent(QMouseEvent* event) {
  TspSkinButton::mouseMoveEvent(event);
  if (OnButtonMouseMove) OnButtonMouseMove(this, event);
}
