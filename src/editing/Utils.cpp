#include "editing/Utils.h"

#include "shell/NumberScanner.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Utils {
namespace {

bool IsBlank(QChar ch) {
  const char16_t c = ch.unicode();
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The text from its first non-blank character, as Latin-1 bytes: only ASCII characters can be part of a number,
// and anything else simply ends it.
QByteArray NumberCandidate(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && IsBlank(text.at(start))) ++start;
  return text.mid(start).toLatin1();
}

}  // namespace

bool ParseInt(const QString& text, std::int32_t& target) {
  const ScannedNumbers scanned = ScanSeparatedNumbers(text, QString());
  if (scanned.count == 1) target = std::int32_t(scanned.values[0]);
  return true;
}

bool ParseFloat(const QString& text, float& target) {
  const QByteArray bytes = NumberCandidate(text);
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  bool negative = false;
  if (first != last && (*first == '+' || *first == '-')) negative = *first++ == '-';

  double value = 0.0;
  // from_chars takes no sign of its own here, so "+-1" is refused as scanning would refuse it.
  if (first != last && *first != '+' && *first != '-') {
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc()) value = 0.0;
  }
  if (negative) value = -value;
  // A file can say "inf", "nan" or 1e300; none of them is a length anything downstream can use.
  if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) value = 0.0;
  target = float(value);
  return true;
}

}  // namespace Utils
