#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFont;
class QPainter;

// Text helpers: numbered placeholders, quoting, mail-link text, number padding and fitting texts to a pixel width.
// Texts are stepped through by what a reader sees as one character (a letter with its accents, a surrogate pair),
// so clipping never cuts a character in half.
namespace VEKUTILS {

// Measures a text's width in pixels. The canvas forms measure with the painter's current font; tests and code that
// lays out without a painter pass their own.
using TextWidthFunction = std::function<int(const QString&)>;
TextWidthFunction TextWidthOf(const QFont& font);

// Replaces every "%1", then every "%2", then every "%3"; a placeholder brought in by an earlier text is replaced too.
QString FormatString(const QString& pattern, const QString& first, const QString& second = QString(),
                     const QString& third = QString());
// Removes one level of enclosing double quotes, then encloses in double quotes, doubling the quotes inside.
QString MakeQuotedString(const QString& text);
// Every blank becomes "%20", then every line feed "%0d%0a"; nothing else changes.
QString ConvertToInternetSafe(const QString& text);
// A decimal number with "." or "," as the separator and an optional sign; 0 for anything else.
double StringToDouble(const QString& text);
// Empty for width -1 and the number 0; otherwise the number, padded to 2 or 3 digits for width 2 or 3, + suffix.
QString LongToString(long number, long width, const QString& suffix);
// The number with leading zeros up to the width.
QString LongToStr(long number, long width);
// The text after the last line feed; a line feed in the last position does not count.
QString LastString(const QString& text);

// The text, or its longest start followed by "..." that fits the width; failing that the first character with "..",
// ".", or alone. Empty when the canvas is missing or not painting.
QString ClipString(const QString& text, QPainter* canvas, long width);
QString ClipString(const QString& text, const TextWidthFunction& measure, long width);
// Word-wraps the text into lines no wider than the width and appends them to the list; the last line ends with
// "..." when the text does not fit. Stops when the list holds maxLines - 1 lines and clips the rest into the last.
void ClipString(QStringList* lines, const QString& text, QPainter* canvas, long width, long maxLines);
void ClipString(QStringList* lines, const QString& text, const TextWidthFunction& measure, long width,
                long maxLines);
// The number of lines the text needs when it is cut at any character to the width, at most maxLines.
long ClipString(const QString& text, QPainter* canvas, long width, long unused, long maxLines);
long ClipString(const QString& text, const TextWidthFunction& measure, long width, long unused, long maxLines);

}  // namespace VEKUTILS
