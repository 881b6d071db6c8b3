#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>

#include "itemviews/layouts/DigitGlyphs.h"

class QPainter;

// Cell numbers drawn from pictures of them made once: a grid shows the same numbers (1, 2, 3, ...) in whatever
// folder it lists, and laying a small picture over the cell costs less than drawing the digits' glyphs again.
// Where the painter scales, fades, composes otherwise than over or draws for another pixel ratio, the digits are
// drawn as glyphs.
class NumberSprites {
 public:
  NumberSprites();

  // `number` (0 or more) in `font` and `colour`, its baseline starting at `origin`, as drawText draws it with that
  // font and pen and a transparent background. The painter's state is left as it was.
  void Draw(QPainter& painter, const QFont& font, const QColor& colour, QPoint origin, int number);

 private:
  struct Sprite {
    QImage image;
    QPoint offset;  // of the picture's top left from the baseline's start
  };

  static bool DrawsPlainly(const QPainter& painter);
  Sprite Make(const QPainter& painter, const QColor& colour, int number);

  DigitGlyphs m_glyphs;
  QFont m_asked;  // the font of the pictures kept, as asked for and as resolved for a device of m_dpi
  int m_dpi = 0;
  QFont m_font;
  QCache<quint64, Sprite> m_sprites;  // by colour and number, at the cost of their bytes
};
