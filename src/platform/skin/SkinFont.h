#pragma once

#include <QFlags>
#include <QFont>
#include <QString>

// The class library's font-style set, as skins store it ("fsbold,fsitalic").
enum TFontStyle : unsigned {
  fsBold = 0x1,
  fsItalic = 0x2,
  fsUnderline = 0x4,
  fsStrikeOut = 0x8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// Skin text for a style set: the set words in the order bold, italic, underline, strikeout, comma-joined; empty
// for none.
QString FontStylesToText(TFontStyles styles);

// A flag is set when its word occurs anywhere in the text, in any letter case, so hand-written skins may say
// "fsBold" or "fsItalic fsBold".
TFontStyles FontStylesFromText(const QString& text);

// The font a skin describes. A skin gives a font's height in pixels; the sign is dropped (the class library
// uses a negative height for the character height), and 0 leaves the application's default size.
QFont MakeSkinFont(const QString& name, int height, TFontStyles styles);
