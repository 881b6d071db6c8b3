#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Reads numbers joined by fixed separators the way scanf reads "%ld<sep>%ld<sep>...": each number may follow
// blanks and carry a sign, a separator must follow the previous number directly, and reading stops at the first
// mismatch. Numbers are clamped to the 32-bit range.
struct ScannedNumbers {
  std::vector<std::int64_t> values;  // one per separator + 1, 0 where nothing was read
  int count = 0;                     // how many were read
  bool endOfText = false;            // the text ended before the first number (scanf's EOF)
};

ScannedNumbers ScanSeparatedNumbers(const QString& text, const QString& separators);
