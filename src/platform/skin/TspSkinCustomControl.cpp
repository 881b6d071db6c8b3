#include "platform/skin/TspSkinCustomControl.h"

#include <QPainter>

TspSkinCustomControl::TspSkinCustomControl(QWidget* parent, const QString& defaultSkinDataName)
    : TspSkinControl(parent, defaultSkinDataName) {}

void TspSkinCustomControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage());
}
