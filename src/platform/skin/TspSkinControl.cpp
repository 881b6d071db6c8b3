/*
 * Offers each event to the skin handling before QWidget and passes QWidget's size hint through the
 * skin's size calculation.
 */
#include "platform/skin/TspSkinControl.h"

TspSkinControl::TspSkinControl(QWidget* parent, const QString& defaultSkinDataName)
    : QWidget(parent), TspSkinnable(this, defaultSkinDataName) {}

QSize TspSkinControl::sizeHint() const {
  return const_cast<TspSkinControl*>(this)->CalcSizeHint(QWidget::sizeHint());
}

bool TspSkinControl::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QWidget::event(event);
}
