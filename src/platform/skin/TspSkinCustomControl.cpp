#include "platform/skin/TspSkinCustomControl.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Above this many pixels a control's off-screen picture costs more to build than the parts of it that ever show.
constexpr qint64 kStraightDrawingArea = 256 * 256;

}  // namespace

TspSkinCustomControl::TspSkinCustomControl(QWidget* parent, const QString& defaultSkinDataName)
    : TspSkinControl(parent, defaultSkinDataName) {}

void TspSkinCustomControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, ControlImage());
}

bool TspSkinCustomControl::DrawsStraight() const {
  return qint64(width()) * height() * devicePixelRatioF() * devicePixelRatioF() > kStraightDrawingArea;
}

void TspSkinCustomControl::PaintExposed(QPaintEvent* event, const std::function<void(QPainter&)>& draw) {
  QPainter painter(this);
  for (const QRect& exposed : event->region()) {
    painter.setClipRect(exposed);
    draw(painter);
  }
}
