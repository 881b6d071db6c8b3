#include "platform/skin/TspGraphicSkinControl.h"

#include <QPainter>

TspGraphicSkinControl::TspGraphicSkinControl(QWidget* parent, const QString& defaultSkinDataName)
    : QWidget(parent), TspSkinnable(this, defaultSkinDataName) {
  setFocusPolicy(Qt::NoFocus);
}

QSize TspGraphicSkinControl::sizeHint() const {
  return const_cast<TspGraphicSkinControl*>(this)->CalcSizeHint(QWidget::sizeHint());
}

bool TspGraphicSkinControl::event(QEvent* event) {
  if (HandleSkinEvent(event)) return true;
  return QWidget::event(event);
}

void TspGraphicSkinControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage());
}

// Without an entry a graphic control shows its parent: it has no face of its own.
void TspGraphicSkinControl::CreateControlDefaultImage(QImage&) {}
