/*
 * Draws whole numbers by placing stored digit glyphs side by side. Draw compares the painter's
 * font with the stored one and calls Prepare when it differs; Prepare looks up glyphs and advances
 * and tests them against real text layout. If the test fails, or the number is negative, Draw
 * falls back to drawText.
 */
#include "itemviews/layouts/DigitGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

void DigitGlyphs::Draw(QPainter& painter, QPointF origin, int number) {
  if (!m_prepared || painter.font() != m_font) Prepare(painter.font());
  if (!m_usable || number < 0) {
    painter.drawText(origin, QString::number(number));
    return;
  }
  char digits[16];
  int count = 0;
  // Digits come out last first, so 407 is stored as 7, 0, 4 and read backwards below. The do loop
  // gives 0 its one digit.
  do {
    digits[count++] = char(number % 10);
    number /= 10;
  } while (number > 0);
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(count);
  positions.reserve(count);
  qreal x = 0;
  for (int i = count - 1; i >= 0; --i) {
    glyphs.append(m_glyphs[int(digits[i])]);
    positions.append(QPointF(x, 0));
    x += m_advances[int(digits[i])];
  }
  QGlyphRun run;
  run.setRawFont(m_raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(origin, run);
}

void DigitGlyphs::Prepare(const QFont& font) {
  m_font = font;
  // Set before the tests, so a font that fails them is not tested again at every number.
  m_prepared = true;
  m_usable = false;
  m_raw = QRawFont::fromFont(font);
  if (!m_raw.isValid()) return;
  const QList<quint32> glyphs = m_raw.glyphIndexesForString(QStringLiteral("0123456789"));
  if (glyphs.size() != 10) return;
  const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
  for (int d = 0; d < 10; ++d) {
    // Glyph index 0 stands for a missing character.
    if (glyphs[d] == 0) return;
    m_glyphs[d] = glyphs[d];
    m_advances[d] = advances[d].x();
  }
  // Every ordered pair of digits once, shaped as text would be: the same glyphs at the advances' sums, or no use.
  QString pairs;
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b) pairs += QString::number(a) + QString::number(b);
  QTextLayout layout(pairs, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // Several runs or another raw font mean that the text was not shaped wholly with this font.
  if (runs.size() != 1 || runs[0].rawFont() != m_raw) return;
  const QList<quint32> shaped = runs[0].glyphIndexes();
  const QList<QPointF> placed = runs[0].positions();
  if (shaped.size() != pairs.size() || placed.size() != pairs.size()) return;
  qreal x = placed[0].x();
  for (qsizetype i = 0; i < pairs.size(); ++i) {
    const int d = pairs[i].unicode() - '0';
    if (shaped[i] != m_glyphs[d] || std::abs(placed[i].x() - x) > 1e-3) return;
    x += m_advances[d];
  }
  m_usable = true;
}
