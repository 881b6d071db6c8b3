/*
 * Paints a message box picture into a transparent square image: first the coloured shape, then a
 * bold mark over it. All measures are fractions of the requested size, so one routine serves every
 * scale.
 */
#include "dialogs/MessageIcons.h"

#include "dialogs/MessageDlgTypes.h"

#include <QPainter>
#include <QPainterPath>

namespace MessageIcons {

QImage Picture(int kind, int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
  QString mark;
  if (kind == mtWarning) {
    QPainterPath triangle;
    triangle.moveTo(area.center().x(), area.top());
    triangle.lineTo(area.right(), area.bottom());
    triangle.lineTo(area.left(), area.bottom());
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0xF2, 0xB1, 0x1B));
    painter.setPen(QColor(0x30, 0x24, 0x00));
    mark = QStringLiteral("!");
  } else {
    const QColor colours[] = {QColor(), QColor(0xD8, 0x3B, 0x32), QColor(0x2F, 0x7C, 0xD6), QColor(0x3B, 0x8E, 0x5A)};
    // The warning has its own branch, so entry 0 is only a filler; mtCustom (4) is clamped to 3
    // and gets the green disc with the question mark.
    painter.setBrush(colours[qBound(1, kind, 3)]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(area);
    painter.setPen(Qt::white);
    mark = kind == mtError ? QStringLiteral("\u00D7") : kind == mtInformation ? QStringLiteral("i") : QStringLiteral("?");
  }
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(int(size * (kind == mtError ? 0.62 : 0.52)));
  painter.setFont(font);
  // The triangle is widest at its foot, so its mark is centred lower: at size 100 the text area
  // starts at 26 instead of 6.
  const QRectF textArea = kind == mtWarning ? area.adjusted(0, size * 0.2, 0, 0) : area;
  painter.drawText(textArea, Qt::AlignCenter, mark);
  return picture;
}

}  // namespace MessageIcons
