#pragma once

#include <QDateTime>
#include <cstdint>

// Where the time functions read the clock. The system source reads the local time and the monotonic counter; tests
// hand in their own.
class TimeSource {
 public:
  virtual ~TimeSource() = default;

  virtual QDateTime LocalNow() const;
  // The high-resolution counter; false when it cannot be read.
  virtual bool Counter(std::uint64_t& count) const;
  // Counts per second of that counter; false when there is no such counter.
  virtual bool Frequency(std::uint64_t& countsPerSecond) const;

  static const TimeSource& System();
};
