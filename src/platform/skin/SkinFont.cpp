/*
 * Turns font styles into skin text and back, and builds a QFont from a skin's values. Both text
 * conversions walk one word table, so they agree on the spelling.
 */
#include "platform/skin/SkinFont.h"

#include <QStringList>

namespace {

struct StyleWord {
  TFontStyle style;
  const char* word;
};

constexpr StyleWord kStyleWords[] = {
    {fsBold, "fsbold"}, {fsItalic, "fsitalic"}, {fsUnderline, "fsunderline"}, {fsStrikeOut, "fsstrikeout"}};

}  // namespace

QString FontStylesToText(TFontStyles styles) {
  QStringList words;
  for (const StyleWord& w : kStyleWords)
    if (styles.testFlag(w.style)) words << QLatin1String(w.word);
  return words.join(QLatin1Char(','));
}

TFontStyles FontStylesFromText(const QString& text) {
  TFontStyles styles;
  // Words are searched for, not split out: "fsItalic fsBold" gives 0x3, and unknown words or other
  // separators are ignored.
  for (const StyleWord& w : kStyleWords)
    if (text.contains(QLatin1String(w.word), Qt::CaseInsensitive)) styles |= w.style;
  return styles;
}

QFont MakeSkinFont(const QString& name, int height, TFontStyles styles) {
  QFont font;
  if (!name.isEmpty()) font.setFamily(name);
  // Bounded so that a wild value in a skin cannot ask for an absurd glyph cache.
  constexpr qint64 kLargestPixelSize = 1024;
  // Widened to 64 bits first, since negating the smallest int would overflow. A height of -12
  // gives 12 pixels, 5000 gives 1024.
  if (height != 0) font.setPixelSize(int(qMin(qAbs(qint64(height)), kLargestPixelSize)));
  font.setBold(styles.testFlag(fsBold));
  font.setItalic(styles.testFlag(fsItalic));
  font.setUnderline(styles.testFlag(fsUnderline));
  font.setStrikeOut(styles.testFlag(fsStrikeOut));
  return font;
}
