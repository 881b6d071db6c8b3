/*
 * Formats, quotes and parses short texts, and fits text to a width by clipping, wrapping or
 * counting lines. Each ClipString that takes a painter turns it into a measuring function and
 * hands over to the overload that does the work, so the fitting code needs no painter. That code
 * counts in characters as a reader sees them, through Characters, and never cuts inside one. No
 * state is kept between calls.
 */
#include "shell/VEKStrings.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <vector>

namespace VEKUTILS {
namespace {

// The characters of a text as a reader sees them: boundaries[n] is the length, in UTF-16 units, of the first n.
class Characters {
 public:
  // An "e" followed by a combining accent is 2 units but one character, giving boundaries 0 and 2.
  // The leading 0 lets a character's start be read from the entry before its own.
  explicit Characters(const QString& text) : m_text(text) {
    m_boundaries.push_back(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0) m_boundaries.push_back(finder.position());
    // Makes the last entry equal the text's length in any case, so that the final range reaches
    // the end.
    if (m_boundaries.back() != text.size()) m_boundaries.push_back(text.size());
  }

  long Count() const { return long(m_boundaries.size()) - 1; }
  // Characters first..last, counted from 1 and both included; empty when last < first.
  QString Range(long first, long last) const {
    // Also spares the index below when first is one past the last character. Otherwise first must
    // be at least 1 and last at most Count().
    if (last < first) return QString();
    const qsizetype from = m_boundaries[std::size_t(first - 1)];
    return m_text.mid(from, m_boundaries[std::size_t(last)] - from);
  }
  QString Left(long count) const { return Range(1, count); }
  bool IsBlank(long position) const { return Range(position, position) == QLatin1String(" "); }

 private:
  QString m_text;
  std::vector<qsizetype> m_boundaries;
};

// The empty function returned for a null or inactive painter is what the callers test before
// measuring.
TextWidthFunction PainterMeasure(QPainter* canvas) {
  if (!canvas || !canvas->isActive()) return nullptr;
  const QFontMetrics metrics = canvas->fontMetrics();
  return [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

// The largest n in [low, high] with fits(n), assuming fits is true up to some n and false after it; low - 1 when
// none fits. Widths of a growing start of a text only grow, so this finds what a scan from the top would.
template <typename Fits>
long LargestFitting(long low, long high, Fits fits) {
  // With low 1, high 5 and a limit of 3, the search tries 3, which fits, then 4, which does not,
  // and answers 3.
  long best = low - 1;
  while (low <= high) {
    const long middle = low + (high - low) / 2;
    if (fits(middle)) {
      best = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return best;
}

}  // namespace

TextWidthFunction TextWidthOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return [metrics](const QString& text) { return metrics.horizontalAdvance(text); };
}

QString FormatString(const QString& pattern, const QString& first, const QString& second, const QString& third) {
  // The replacements run in turn over the growing result, so a "%2" brought in by first is
  // replaced by second as well.
  QString result = pattern;
  result.replace(QLatin1String("%1"), first);
  result.replace(QLatin1String("%2"), second);
  result.replace(QLatin1String("%3"), third);
  return result;
}

QString MakeQuotedString(const QString& text) {
  const QChar quote = QLatin1Char('"');
  QString inner = text;
  // Text that is already quoted is unwrapped first, so it does not gain a second pair: "a b" in
  // quotes comes out the same. A doubled quote inside becomes a single one here and is doubled
  // again at the end.
  if (text.startsWith(quote)) {
    QString extracted;
    qsizetype position = 1;
    bool closed = false;
    while (position < text.size()) {
      if (text[position] == quote) {
        if (position + 1 < text.size() && text[position + 1] == quote) {
          extracted += quote;
          position += 2;
          continue;
        }
        closed = true;
        break;
      }
      extracted += text[position++];
    }
    const bool consumedAll = !closed || position + 1 == text.size();
    const bool enclosed = text.endsWith(quote);
    // An opening quote without a closing one counts as part of the text: "ab comes out as """ab".
    if (!((extracted.isEmpty() || consumedAll) && !enclosed)) inner = extracted;
  }
  inner.replace(quote, QLatin1String("\"\""));
  return quote + inner + quote;
}

QString ConvertToInternetSafe(const QString& text) {
  QString result = text;
  // Only spaces and line feeds are replaced; a line feed becomes an escaped carriage return and
  // line feed.
  result.replace(QLatin1Char(' '), QLatin1String("%20"));
  result.replace(QLatin1Char('\n'), QLatin1String("%0d%0a"));
  return result;
}

double StringToDouble(const QString& text) {
  QString number = text.trimmed();
  double sign = 1;
  if (number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+'))) {
    if (number.front() == QLatin1Char('-')) sign = -1;
    number.remove(0, 1);
  }
  qsizetype separator = 0;
  // The first dot or comma splits the number, whatever the locale. A second one is not a digit and
  // makes the result 0, as in "1,234.5".
  while (separator < number.size() && number[separator] != QLatin1Char('.') && number[separator] != QLatin1Char(','))
    ++separator;
  double integer = 0;
  for (qsizetype i = 0; i < separator; ++i) {
    if (!number[i].isDigit()) return 0;
    integer = integer * 10 + number[i].digitValue();
  }
  double fraction = 0;
  // Runs from the last digit back to the separator: for "2.25" the 5 gives 0.5, then the 2 gives
  // 0.2 + 0.05 = 0.25. Without a separator the loop does not run.
  for (qsizetype i = number.size() - 1; i > separator; --i) {
    if (!number[i].isDigit()) return 0;
    fraction = number[i].digitValue() * 0.1 + fraction * 0.1;
  }
  return sign * (integer + fraction);
}

QString LongToString(long number, long width, const QString& suffix) {
  // A width of -1 hides a zero altogether, suffix included.
  if (width == -1 && number == 0) return QString();
  QString text = QString::number(number);
  if (width == 2 && number < 10) text.prepend(QLatin1Char('0'));
  if (width == 3) {
    if (number < 10) text.prepend(QLatin1String("00"));
    else if (number < 100) text.prepend(QLatin1Char('0'));
  }
  return text + suffix;
}

QString LongToStr(long number, long width) {
  QString text = QString::number(number);
  // Pads to any width, so 42 with width 5 gives "00042"; a longer number is never cut.
  if (text.size() < width) text.prepend(QString(width - text.size(), QLatin1Char('0')));
  return text;
}

QString LastString(const QString& text) {
  // Starts at the last but one character so that a closing line feed does not count as a break:
  // "a\nb\n" gives "b\n".
  for (qsizetype i = text.size() - 2; i >= 0; --i)
    if (text[i] == QLatin1Char('\n')) return text.mid(i + 1);
  return text;
}

QString ClipString(const QString& text, QPainter* canvas, long width) {
  const TextWidthFunction measure = PainterMeasure(canvas);
  return measure ? ClipString(text, measure, width) : QString();
}

QString ClipString(const QString& text, const TextWidthFunction& measure, long width) {
  if (!measure) return QString();
  if (measure(text) <= width) return text;
  const Characters characters(text);
  const QString ellipsis = QStringLiteral("...");
  // Each try includes the dots, since they take up width too. When not even one character fits
  // with three dots, the steps below try two, then one, then none.
  const long fitting = LargestFitting(1, characters.Count(), [&](long count) {
    return measure(characters.Left(count) + ellipsis) <= width;
  });
  if (fitting >= 1) return characters.Left(fitting) + ellipsis;
  const QString first = characters.Left(1);
  if (measure(first + QStringLiteral("..")) <= width) return first + QStringLiteral("..");
  if (measure(first + QStringLiteral(".")) <= width) return first + QStringLiteral(".");
  return first;
}

void ClipString(QStringList* lines, const QString& text, QPainter* canvas, long width, long maxLines) {
  if (const TextWidthFunction measure = PainterMeasure(canvas)) ClipString(lines, text, measure, width, maxLines);
}

void ClipString(QStringList* lines, const QString& text, const TextWidthFunction& measure, long width,
                long maxLines) {
  if (!lines || !measure) return;
  const Characters characters(text);
  long lineStart = 0;  // the position before the current line's first character
  long lastBlank = 0;
  for (long i = 1; i <= characters.Count(); ++i) {
    if (measure(characters.Range(lineStart + 1, i)) > width) {
      // A blank at or before lineStart belongs to an earlier line. With one unit per character and
      // width 3, "aa bb" overflows at its fourth character and breaks at the blank, which is
      // dropped, giving "aa" and "bb".
      if (lastBlank > lineStart) {
        lines->append(characters.Range(lineStart + 1, lastBlank - 1));
        lineStart = lastBlank;
      } else {
        lines->append(characters.Range(lineStart + 1, i - 1));
        lineStart = i - 1;
      }
      // Leaves the last line for all the remaining text, clipped below. Lines already in the
      // caller's list count towards maxLines.
      if (lines->size() == maxLines - 1) break;
    }
    if (characters.IsBlank(i)) lastBlank = i;
  }
  if (lineStart < characters.Count())
    lines->append(ClipString(characters.Range(lineStart + 1, characters.Count()), measure, width));
}

long ClipString(const QString& text, QPainter* canvas, long width, long unused, long maxLines) {
  const TextWidthFunction measure = PainterMeasure(canvas);
  return measure ? ClipString(text, measure, width, unused, maxLines) : 0;
}

// Counts lines filled character by character, without looking for blanks, so the count can differ
// from the wrapping overload's. Ten characters of one unit at width 4 fill 4, 4 and 2, which makes
// 3 lines if a "W" fits.
long ClipString(const QString& text, const TextWidthFunction& measure, long width, long, long maxLines) {
  if (!measure) return 0;
  if (measure(text) <= width || width < measure(QStringLiteral("W"))) return 1;
  const Characters characters(text);
  long count = 0;
  long start = 0;
  while (start < characters.Count()) {
    // Answers start when not even the next character fits.
    const long end = LargestFitting(start + 1, characters.Count(), [&](long last) {
      return measure(characters.Range(start + 1, last)) <= width;
    });
    start = std::max(end, start + 1);  // a character wider than the line makes a line by itself
    if (++count == maxLines) return maxLines;
  }
  return count;
}

}  // namespace VEKUTILS
