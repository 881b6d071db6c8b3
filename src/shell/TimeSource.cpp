/*
 * Answers the time functions from the system clocks; the monotonic counter is delivered in
 * nanoseconds, which is why its frequency is a constant 1000000000 per second.
 */
#include "shell/TimeSource.h"

#include <time.h>

QDateTime TimeSource::LocalNow() const { return QDateTime::currentDateTime(); }

bool TimeSource::Counter(std::uint64_t& count) const {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
  count = std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
  return true;
}

bool TimeSource::Frequency(std::uint64_t& countsPerSecond) const {
  countsPerSecond = 1000000000u;
  return true;
}

const TimeSource& TimeSource::System() {
  static const TimeSource source;
  return source;
}
