/*
 * Checks the time helpers of VEKUTILS: the date stamp, the conversions between milliseconds and
 * text, and VEKStopWatch. FixedClock stands in for the system clock and counter, so a test moves
 * time by assigning to its fields. The last stopwatch case alone uses the real counter and can
 * only ask for a tolerance.
 */
#include "shell/VEKTime.h"

#include <gtest/gtest.h>

using namespace VEKUTILS;

namespace {

// A clock that stands still until a test changes a field. With hasCounter false the calls still
// fill their output, so a caller has to go by the returned bool.
class FixedClock : public TimeSource {
 public:
  QDateTime LocalNow() const override { return now; }
  bool Counter(std::uint64_t& count) const override {
    count = counter;
    return hasCounter;
  }
  bool Frequency(std::uint64_t& countsPerSecond) const override {
    countsPerSecond = frequency;
    return hasCounter;
  }

  QDateTime now;
  std::uint64_t counter = 0;
  std::uint64_t frequency = 1000;
  bool hasCounter = true;
};

TEST(VEKTime, GetDateTimeStampsWithTwoDigitParts) {
  FixedClock clock;
  clock.now = QDateTime(QDate(2006, 3, 7), QTime(14, 5, 9));
  EXPECT_EQ(GetDateTime(clock), "2006-03-07_14.05.09");
  // The 999 milliseconds are dropped, not rounded up into the next year.
  clock.now = QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
  EXPECT_EQ(GetDateTime(clock), "2023-12-31_23.59.59");
}

TEST(VEKTime, TimeToStrWritesHoursMinutesSecondsAndAFraction) {
  // 3723456 ms is 1 h, 2 min, 3 s and 456 ms. Digits are cut, not rounded, so two places give .45;
  // a precision outside 0 to 3 gives all three. Negative durations count as zero, and hours may
  // grow beyond two digits.
  const std::tuple<long, long, QString> cases[] = {
      {3723456, 0, "01:02:03"},     {3723456, 1, "01:02:03.4"},   {3723456, 2, "01:02:03.45"},
      {3723456, 3, "01:02:03.456"}, {3723456, 7, "01:02:03.456"}, {3723456, -1, "01:02:03.456"},
      {-5, 2, "00:00:00.00"},       {360000000, 0, "100:00:00"},  {5, 3, "00:00:00.005"},
  };
  for (const auto& [duration, precision, expected] : cases)
    EXPECT_EQ(TimeToStr(duration, precision), expected) << duration << " " << precision;
}

TEST(VEKTime, FormatTimeDropsZeroPiecesAsEachFormSays) {
  // 61005 ms is 1 min, 1 s and 5 ms, so the forms differ in which zeros they keep: 01.005 against
  // 1.5. Forms outside the known range act like form 0.
  const std::tuple<long, long, QString> cases[] = {
      {61005, 0, "0:01:01.005"}, {61005, 1, "01:01.005"}, {61005, 2, "1:01.005"}, {61005, 3, "1:1.5"},
      {61005, 4, "0:1:1.5"},     {61005, 5, "1:1.5"},     {61005, 6, "1:1.5"},    {61005, 7, "1:1.5"},
      {61005, 8, "00:01:01"},    {61005, 9, "0:01:01.005"}, {61005, -1, "0:01:01.005"}, {5, 3, "5"},
      {3723456, 1, "1:02:03.456"},
  };
  for (const auto& [duration, form, expected] : cases)
    EXPECT_EQ(FormatTime(duration, form), expected) << duration << " form " << form;
}

TEST(VEKTime, StrToTimeReadsWhatItCan) {
  // The pieces are read from the left, so a lone 2 means hours. Digits after the point are a count
  // of milliseconds, which makes 1.5 equal to 1005 ms. Values too large stop at 2147483647.
  const std::pair<QString, long> cases[] = {
      {"1:02:03.456", 3723456}, {"1:30", 5400000}, {"", 0}, {"letters", 0}, {"0:0:1.5", 1005},  // kept on purpose
      {"2", 7200000},           {"1:xx", 3600000}, {"99999999999:0", 2147483647},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StrToTime(text), expected) << text.toStdString();
}

TEST(VEKTime, StopWatchMeasuresSecondsLessItsOwnCost) {
  FixedClock clock;
  clock.counter = 5000;
  VEKStopWatch watch(clock);  // calibrates to 0: the counter does not move
  clock.counter = 7500;
  // 7500 less 5000 counts, at 1000 counts per second.
  EXPECT_DOUBLE_EQ(watch.Stop(), 2.5);
  EXPECT_DOUBLE_EQ(watch.Stop(), 2.5);  // Stop resets nothing
  // Sets a new origin at 7500, so the next result covers only the 1000 counts after it.
  watch.Start();
  clock.counter = 8500;
  EXPECT_DOUBLE_EQ(watch.Stop(), 1.0);

  FixedClock none;
  none.hasCounter = false;
  VEKStopWatch raw(none);  // frequency 1 and the count 1
  EXPECT_DOUBLE_EQ(raw.Stop(), 0.0);

  VEKStopWatch real;
  // The watch subtracts its calibrated cost, which can push a very short real measurement slightly
  // below zero.
  EXPECT_GE(real.Stop(), -0.001);
}

}  // namespace
