/*
 * Paints each number twice onto equal grey images, once through DigitGlyphs and once with
 * QPainter::drawText, and compares the two images pixel for pixel.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "itemviews/layouts/DigitGlyphs.h"

namespace {

QImage Drawn(const QFont& font, const std::function<void(QPainter&)>& draw) {
  QImage image(420, 90, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::gray);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(110, 110, 110));
  draw(painter);
  return image;
}

}  // namespace

// The cell numbers of a grid must look exactly as the painter's own text would, whatever the font and size.
TEST(DigitGlyphs, NumbersLookExactlyAsDrawnText) {
  // One object serves all three fonts in turn, so glyphs wrongly kept from an earlier font or size
  // would show as a difference in the next round.
  DigitGlyphs digits;
  for (const auto& [family, pixels] : {std::pair{"Tahoma", 50}, std::pair{"Serif", 13}, std::pair{"Monospace", 21}}) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    for (int number : {0, 7, 10, 42, 119, 2024, 56789, 1000000}) {
      const QImage glyphs = Drawn(font, [&](QPainter& p) { digits.Draw(p, QPointF(10.0, 60.0), number); });
      const QImage text = Drawn(font, [&](QPainter& p) { p.drawText(10, 60, QString::number(number)); });
      EXPECT_EQ(glyphs, text) << family << " " << pixels << " px: " << number;
    }
  }
}
