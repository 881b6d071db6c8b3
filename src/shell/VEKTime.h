#pragma once

#include "shell/TimeSource.h"

#include <QString>
#include <cstdint>

// Durations are milliseconds.
namespace VEKUTILS {

// The local date and time for file names, "2006-03-07_14.05.09".
QString GetDateTime(const TimeSource& clock = TimeSource::System());
// The duration in one of nine forms (see the table in VEKTime.cpp); any other form counts as form 0.
QString FormatTime(long duration, long form);
// "hh:mm:ss" with 0 to 3 digits of fraction; a negative duration counts as 0, any other precision as 3.
QString TimeToStr(long duration, long precision);
// Reads "h:m:s.f"; parts not given count as 0 and the fraction is taken as milliseconds whatever its length.
long StrToTime(const QString& text);

}  // namespace VEKUTILS

// Seconds between Start and Stop on the high-resolution counter, less what an empty Start-Stop pair costs.
class VEKStopWatch {
 public:
  explicit VEKStopWatch(const TimeSource& clock = TimeSource::System());

  void Start();
  // Does not stop or reset anything: each call measures from the last Start.
  double Stop() const;

 private:
  std::uint64_t ReadCounter() const;

  const TimeSource* m_clock;
  std::uint64_t m_startCount = 0;
  std::uint64_t m_frequency = 1;
  double m_calibration = 0;
};
