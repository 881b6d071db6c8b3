#pragma once

#include <QFont>
#include <QPointF>
#include <QRawFont>

class QPainter;

// Whole numbers drawn from the glyphs of the ten digits, found once for a font: a grid draws a number in every cell,
// and shaping each one as text cost more than drawing it. A font that lacks a digit or places a pair of digits
// other than by their advances (kerning) gets its numbers drawn as text.
class DigitGlyphs {
 public:
  // `number` (0 or more) in the painter's font and pen, its baseline starting at `origin`, as drawText draws it.
  void Draw(QPainter& painter, QPointF origin, int number);

 private:
  void Prepare(const QFont& font);

  QFont m_font;
  bool m_prepared = false;
  bool m_usable = false;
  QRawFont m_raw;
  quint32 m_glyphs[10] = {};
  qreal m_advances[10] = {};
};
