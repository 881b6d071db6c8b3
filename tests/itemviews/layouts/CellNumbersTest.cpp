#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "common/PictureDifference.h"
#include "itemviews/layouts/DigitGlyphs.h"
#include "itemviews/layouts/NumberSprites.h"

namespace {

QImage Drawn(const QFont& font, const std::function<void(QPainter&)>& draw, const QColor& pen = QColor(110, 110, 110)) {
  QImage image(420, 90, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::gray);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(pen);
  draw(painter);
  return image;
}

}  // namespace

// The cell numbers of a grid must look exactly as the painter's own text would, whatever the font and size.
TEST(DigitGlyphs, NumbersLookExactlyAsDrawnText) {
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

// A picture laid over the cell may round a blended pixel the other way than drawing the glyph there does, never
// further; the second drawing of a number, from the kept picture, looks as the first.
TEST(NumberSprites, NumbersLookAsDrawnTextWithinALevel) {
  NumberSprites numbers;
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(50);
  for (const QColor& pen : {QColor(110, 110, 110), QColor(84, 126, 131)}) {
    for (int number : {0, 7, 42, 119, 2024, 56789}) {
      const QImage text = Drawn(font, [&](QPainter& p) { p.drawText(10, 60, QString::number(number)); }, pen);
      for (int time = 0; time < 2; ++time) {
        const QImage sprite = Drawn(font, [&](QPainter& p) { numbers.Draw(p, font, pen, QPoint(10, 60), number); }, pen);
        EXPECT_LE(fixtures::MaxDifference(sprite, text), 1) << number << " drawn a " << (time ? "second" : "first") << " time";
      }
    }
  }
}

// Scaled, the number is drawn as glyphs at the painter's scale, not as a picture stretched.
TEST(NumberSprites, AScalingPainterGetsTheGlyphs) {
  NumberSprites numbers;
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(20);
  const auto scaled = [](const std::function<void(QPainter&)>& draw) {
    return [draw](QPainter& p) {
      p.scale(2.0, 2.0);
      draw(p);
    };
  };
  const QImage text = Drawn(font, scaled([](QPainter& p) { p.drawText(5, 30, QStringLiteral("315")); }));
  const QImage sprite = Drawn(font, scaled([&](QPainter& p) { numbers.Draw(p, font, QColor(110, 110, 110), QPoint(5, 30), 315); }));
  EXPECT_EQ(sprite, text);
}
