/*
 * Turns millisecond durations into text and back, stamps the local time for file names, and
 * measures elapsed seconds on a counter. Both formatters first split a duration into the same four
 * parts; one then pads them from a table of widths, the other uses a fixed layout. The stopwatch
 * keeps only a pointer to its time source, so that source must outlive it.
 */
#include "shell/VEKTime.h"

#include "shell/NumberScanner.h"
#include "shell/VEKStrings.h"

#include <limits>

namespace VEKUTILS {
namespace {

struct DurationParts {
  long hours, minutes, seconds, milliseconds;
};

DurationParts Split(long duration) {
  return {duration / 3600000, duration % 3600000 / 60000, duration % 3600000 % 60000 / 1000,
          duration % 3600000 % 60000 % 1000};
}

// Piece widths of FormatTime's forms: hours, minutes, seconds, milliseconds. -1 drops a zero piece; width 0 writes
// the number as it is; 2 and 3 pad with zeros. Form 8 has no milliseconds.
constexpr long kFormWidths[9][4] = {
    {0, 2, 2, 3},    {-1, 2, 2, 3}, {-1, -1, 2, 3}, {-1, -1, -1, 0}, {0, 0, 0, 0},
    {-1, 0, 0, 0},   {-1, -1, 0, 0}, {-1, -1, -1, 0}, {2, 2, 2, 0},
};

}  // namespace

QString GetDateTime(const TimeSource& clock) {
  // One reading for date and time, so a stamp taken at midnight cannot mix two days.
  const QDateTime now = clock.LocalNow();
  const QDate date = now.date();
  const QTime time = now.time();
  return QString::number(date.year()) + QLatin1Char('-') + LongToStr(date.month(), 2) + QLatin1Char('-') +
         LongToStr(date.day(), 2) + QLatin1Char('_') + LongToStr(time.hour(), 2) + QLatin1Char('.') +
         LongToStr(time.minute(), 2) + QLatin1Char('.') + LongToStr(time.second(), 2);
}

// Each separator is passed as a suffix, so a dropped piece takes its colon with it: 65007 splits
// into 0, 1, 5 and 7 and gives "01:05.007" in form 1 but "0:01:05.007" in form 0.
QString FormatTime(long duration, long form) {
  // The cast turns a negative form into a huge number, so one comparison catches both ends of the
  // range.
  const unsigned long index = static_cast<unsigned long>(form) > 8 ? 0 : static_cast<unsigned long>(form);
  const long* widths = kFormWidths[index];
  const DurationParts parts = Split(duration);
  QString text = LongToString(parts.hours, widths[0], QStringLiteral(":")) +
                 LongToString(parts.minutes, widths[1], QStringLiteral(":"));
  if (index == 8) return text + LongToString(parts.seconds, widths[2], QString());
  return text + LongToString(parts.seconds, widths[2], QStringLiteral(".")) +
         LongToString(parts.milliseconds, widths[3], QString());
}

QString TimeToStr(long duration, long precision) {
  const DurationParts parts = Split(std::max(duration, 0L));
  const long hours = static_cast<std::uint16_t>(parts.hours);
  QString text = LongToStr(hours, 2) + QLatin1Char(':') + LongToStr(parts.minutes, 2) + QLatin1Char(':') +
                 LongToStr(parts.seconds, 2);
  switch (precision) {
    case 0: return text;
    // The fraction is cut, not rounded: 999 ms gives ".9" or ".99" and can never carry into the
    // seconds.
    case 1: return text + QLatin1Char('.') + LongToStr(parts.milliseconds / 100, 1);
    case 2: return text + QLatin1Char('.') + LongToStr(parts.milliseconds / 10, 2);
    default: return text + QLatin1Char('.') + LongToStr(parts.milliseconds, 3);
  }
}

long StrToTime(const QString& text) {
  const ScannedNumbers scanned = ScanSeparatedNumbers(text, QStringLiteral("::."));
  const auto& n = scanned.values;
  // Parts may exceed 59, so 90 minutes simply add 5400000. The sum saturates at the 32-bit limits:
  // 600 hours would be 2160000000 and come back as 2147483647.
  const std::int64_t total = n[0] * 3600000 + n[1] * 60000 + n[2] * 1000 + n[3];
  return long(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
}

}  // namespace VEKUTILS

VEKStopWatch::VEKStopWatch(const TimeSource& clock) : m_clock(&clock) {
  // Stop divides by the frequency, so a failed or zero reading becomes 1.
  if (!m_clock->Frequency(m_frequency) || m_frequency == 0) m_frequency = 1;
  // m_calibration is still 0 here, so this Stop returns the raw cost of an empty pair for later
  // calls to subtract.
  Start();
  m_calibration = Stop();
}

std::uint64_t VEKStopWatch::ReadCounter() const {
  std::uint64_t count = 1;
  if (!m_clock->Counter(count)) count = 1;
  return count;
}

void VEKStopWatch::Start() { m_startCount = ReadCounter(); }

double VEKStopWatch::Stop() const {
  return double(ReadCounter() - m_startCount) / double(m_frequency) - m_calibration;
}
