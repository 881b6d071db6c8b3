/*
 * Reads a fixed number of integers out of a text, one more than there are separators. One position
 * runs through the text, shared by the number scan and the separator test.
 */
#include "shell/NumberScanner.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

bool ScanNumber(const QString& text, qsizetype& position, std::int64_t& number) {
  while (position < text.size() && text[position].isSpace()) ++position;
  bool negative = false;
  if (position < text.size() && (text[position] == QLatin1Char('-') || text[position] == QLatin1Char('+')))
    negative = text[position++] == QLatin1Char('-');
  const qsizetype digitsStart = position;
  std::int64_t value = 0;
  while (position < text.size() && text[position] >= QLatin1Char('0') && text[position] <= QLatin1Char('9')) {
    // Clamped at each digit, so the 64-bit value cannot overflow however long the number is. The
    // sign comes later, which makes -2147483647 the lowest result.
    value = std::min(value * 10 + (text[position].unicode() - '0'), kLargest);
    ++position;
  }
  if (position == digitsStart) return false;
  number = negative ? -value : value;
  return true;
}

}  // namespace

ScannedNumbers ScanSeparatedNumbers(const QString& text, const QString& separators) {
  ScannedNumbers result;
  result.values.assign(std::size_t(separators.size()) + 1, 0);
  result.endOfText = text.trimmed().isEmpty();
  qsizetype position = 0;
  for (std::size_t i = 0; i < result.values.size(); ++i) {
    if (i > 0) {
      // No blanks are skipped here: with separator "x", "3x 4" gives two numbers, but "3 x4" stops
      // after the first.
      if (position >= text.size() || text[position] != separators[qsizetype(i) - 1]) break;
      ++position;
    }
    if (!ScanNumber(text, position, result.values[i])) break;
    ++result.count;
  }
  return result;
}
