/*
 * Splits one filter string into a description and its list of extensions, and looks extensions up
 * in that list.
 */
#include "controls/TJIXspFileFilter.h"

void TJIXspFileFilter::Clear() {
  Name.clear();
  Extensions.clear();
}

void TJIXspFileFilter::Parse(const QString& text) {
  Clear();
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar >= 0) Name = text.left(bar);
  qsizetype dot = -1;
  const qsizetype last = text.size() - 1;
  for (qsizetype i = qMax<qsizetype>(bar, 0); i <= last; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.')) dot = i;
    if (c != QLatin1Char(';') && i != last) continue;
    if (dot < 0) continue;
    // In "A|*.b;*.c" the ";" at 5 ends ".b" at 4, while the last character, at 8, belongs to ".c".
    const qsizetype end = c == QLatin1Char(';') ? i - 1 : i;  // a closing ";" is left out
    if (end >= dot) Extensions.append(text.mid(dot, end - dot + 1));
  }
}

bool TJIXspFileFilter::HasExtension(const QString& extension) const {
  return Extensions.contains(extension, Qt::CaseInsensitive);
}
