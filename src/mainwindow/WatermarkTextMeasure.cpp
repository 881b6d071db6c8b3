/*
 * Measures a text in an upright font of normal weight: the widest line gives the width, and the
 * line height times the number of lines gives the height.
 */
#include "mainwindow/WatermarkTextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

WatermarkTextMeasure::Size WatermarkTextMeasure::Measure(const QString& fontFamily, const QString& text) {
  // Splitting an empty text still yields one empty line, which would give it a height.
  if (text.isEmpty()) return {};
  QFont font(fontFamily);
  font.setPixelSize(kEmSize);
  font.setStyle(QFont::StyleNormal);
  font.setWeight(QFont::Normal);
  const QFontMetricsF metrics(font);
  const QStringList lines = text.split(QLatin1Char('\n'));
  Size size;
  // horizontalAdvance counts trailing blanks, as the editor's own measurement does.
  for (const QString& line : lines) size.width = std::max(size.width, metrics.horizontalAdvance(line));
  size.height = metrics.height() * lines.size();
  return size;
}
