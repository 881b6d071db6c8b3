/*
 * Checks the time arithmetic on its own, without a widget. The model keeps one millisecond value
 * inside a minimum and maximum, and the format decides which parts are shown, how text is read and
 * how far the range may reach. Setters, steps and typed text all end in the same clamping, and the
 * setters and steps return whether something changed. The order of calls matters: choosing a
 * format can cut the value and the range and can move the current part.
 */
#include <gtest/gtest.h>

#include "controls/media/TimeCodeModel.h"

namespace {

// Each part has its own digit, 1, 2, 3 and 4, so a swapped or lost part shows up in the text.
constexpr int kOneHourTwoMinThreeSecFourMs = 3600000 + 2 * 60000 + 3 * 1000 + 4;

// The format comes first, so the value is set under that format's limits instead of being trimmed
// afterwards.
TimeCodeModel ModelAt(timeFormat format, int ms) {
  TimeCodeModel model;
  model.SetFormat(format);
  model.SetValue(ms);
  return model;
}

}  // namespace

TEST(TimeCodeModelTest, EachFormatShowsItsParts) {
  struct Case {
    timeFormat format;
    int ms;
    const char* text;
    const char* mask;
    int selectedPart;
  };
  // The fraction is cut, not rounded: 987 ms with one digit shows .9, and 4 ms with two digits
  // shows .00.
  const Case cases[] = {
      {hhmmsszzz, kOneHourTwoMinThreeSecFourMs, "01:02:03.004", "99:99:99.999;0", TimeCodeModel::FracPart},
      {hhmmsszz, kOneHourTwoMinThreeSecFourMs, "01:02:03.00", "99:99:99.99;0", TimeCodeModel::FracPart},
      {hhmmssz, 3600000 + 987, "01:00:00.9", "99:99:99.9;0", TimeCodeModel::FracPart},
      {hhmmss, kOneHourTwoMinThreeSecFourMs, "01:02:03", "99:99:99;0", TimeCodeModel::SecPart},
      {hhmm, kOneHourTwoMinThreeSecFourMs, "01:02", "99:99;0", TimeCodeModel::MinPart},
      {mmsszzz, 2 * 60000 + 3 * 1000 + 45, "02:03.045", "99:99.999;0", TimeCodeModel::FracPart},
      {mmss, 59 * 60000 + 59 * 1000, "59:59", "99:99;0", TimeCodeModel::SecPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TimeCodeModel model;
    model.SetValue(c.ms);
    // Set after the value, so the change of format itself has to drop what it cannot show.
    model.SetFormat(c.format);
    EXPECT_EQ(model.GetTimeString(), QString::fromLatin1(c.text));
    EXPECT_EQ(model.InputMask(), QString::fromLatin1(c.mask));
    // A new model already shows hhmmsszzz, so setting that again leaves the current part at the
    // hours; the other formats in the table move it to their last part.
    EXPECT_EQ(model.CurrentPart(), c.format == hhmmsszzz ? TimeCodeModel::HourPart : c.selectedPart);
    EXPECT_EQ(model.PartSelectedWhenFormatSet(), c.selectedPart);
  }
}

TEST(TimeCodeModelTest, MinuteFormatDropsHoursAndMillisecondsAndCapsTheRange) {
  TimeCodeModel model;
  model.SetMinValue(5000000);
  model.SetValue(kOneHourTwoMinThreeSecFourMs + 5000000);
  // The minimum of 5000000 lies above the largest minute value, so it has to come down along with
  // the maximum or the range would be reversed.
  model.SetFormat(mmss);
  EXPECT_EQ(model.MaxValue(), TimeCodeModel::kLargestMinuteValue);
  EXPECT_LE(model.MinValue(), model.MaxValue());
  EXPECT_EQ(model.Hour(), 0);
  EXPECT_EQ(model.MSec(), 0);
  EXPECT_EQ(model.Value(), model.Min() * 60000 + model.Sec() * 1000);
  // A larger maximum is refused while only minutes are shown.
  model.SetMaxValue(TimeCodeModel::kLargestValue);
  EXPECT_EQ(model.MaxValue(), TimeCodeModel::kLargestMinuteValue);
}

TEST(TimeCodeModelTest, LimitsClampTheValueAndIgnoreNegatives) {
  TimeCodeModel model;
  model.SetValue(50000);
  // A negative value is refused outright, not clamped to the minimum.
  EXPECT_FALSE(model.SetValue(-1));
  EXPECT_TRUE(model.SetMaxValue(20000));
  EXPECT_EQ(model.Value(), 20000);
  // The call still succeeds, since the minimum does move, from its start to 20000.
  EXPECT_TRUE(model.SetMinValue(30000));  // above the maximum: becomes the maximum
  EXPECT_EQ(model.MinValue(), 20000);
  model.SetMinValue(1000);
  model.SetMaxValue(500);  // below the minimum: becomes the minimum
  EXPECT_EQ(model.MaxValue(), 1000);
  // Both limits are now 1000, which leaves the value no other place.
  EXPECT_EQ(model.Value(), 1000);
  model.SetMaxValue(400000000);
  EXPECT_EQ(model.MaxValue(), TimeCodeModel::kLargestValue);
  EXPECT_EQ(model.GetTimeString(5), "00:00:01.000");  // a given value is shown clamped to the range
}

TEST(TimeCodeModelTest, PartSettersCapAtThePartMaximumAndTheRange) {
  TimeCodeModel model;
  EXPECT_TRUE(model.SetMin(75));
  EXPECT_EQ(model.Min(), 59);
  EXPECT_EQ(model.Value(), 59 * 60000);
  model.SetMaxValue(3600000);
  // Two hours and 59 minutes exceed the maximum, so the value goes from 3540000 to 3600000; that
  // is a change and the setter returns true.
  EXPECT_TRUE(model.SetHour(2));
  EXPECT_EQ(model.Value(), 3600000);
  model.SetFormat(hhmm);
  EXPECT_FALSE(model.SetSec(5));  // not shown
  EXPECT_FALSE(model.SetMin(-3));
}

TEST(TimeCodeModelTest, StepsMoveTheCurrentPartWithCarriesAndStopAtBounds) {
  struct Case {
    timeFormat format;
    int part;
    int start;
    int notches;
    int expected;
  };
  // A notch is worth 3600000, 60000 or 1000 ms, or one unit of the last fraction digit shown: 1,
  // 10 or 100 ms. Three notches in hhmmssz therefore give 300.
  const Case cases[] = {
      {hhmmsszzz, TimeCodeModel::SecPart, 59000, 1, 60000},
      {hhmmsszzz, TimeCodeModel::HourPart, 0, 2, 7200000},
      {hhmmsszzz, TimeCodeModel::MinPart, 60000, -1, 0},
      {hhmmsszzz, TimeCodeModel::FracPart, 0, 1, 1},
      {hhmmsszz, TimeCodeModel::FracPart, 0, 1, 10},
      {hhmmssz, TimeCodeModel::FracPart, 0, 3, 300},
      {hhmmsszzz, TimeCodeModel::MinPart, 30000, -1, 0},  // would leave the range: stops at the minimum
      {hhmmsszzz, TimeCodeModel::SecPart, 0, -1, 0},      // the buttons ignore a position below the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " part " << c.part << " from " << c.start);
    TimeCodeModel model = ModelAt(c.format, c.start);
    // The part is chosen after ModelAt, because setting a format can move it.
    model.SetCurrentPart(c.part);
    model.StepCurrentPart(c.notches);
    EXPECT_EQ(model.Value(), c.expected);
  }
}

TEST(TimeCodeModelTest, StepAtTheMaximumChangesNothing) {
  TimeCodeModel model;
  model.SetMaxValue(90000);
  model.SetValue(90000);
  model.SetCurrentPart(TimeCodeModel::SecPart);
  // The value already stands at the maximum, so the step reports no change.
  EXPECT_FALSE(model.StepCurrentPart(1));
  EXPECT_EQ(model.GetTimeString(), "00:01:30.000");
  model.SetValue(89500);
  // 89500 + 1000 = 90500 passes the maximum, so the value stops at 90000, which still counts as a
  // change.
  EXPECT_TRUE(model.StepCurrentPart(1));  // within the buttons' range, but the second overshoots: the bound
  EXPECT_EQ(model.Value(), 90000);
  EXPECT_FALSE(model.IncrementHour(1));
}

TEST(TimeCodeModelTest, ReadingTypedTextCapsPartsAndClampsToTheRange) {
  struct Case {
    timeFormat format;
    const char* typed;
    int maxValue;
    const char* shown;
  };
  const Case cases[] = {
      {hhmmsszzz, "00:75:00.000", TimeCodeModel::kLargestValue, "00:59:00.000"},
      {hhmmsszzz, "00:00:99.000", TimeCodeModel::kLargestValue, "00:00:59.000"},
      {hhmmsszz, "00:00:01.25", TimeCodeModel::kLargestValue, "00:00:01.25"},
      {hhmmsszzz, "05:00:00.000", 3600000, "01:00:00.000"},
      {mmss, "12:34", TimeCodeModel::kLargestMinuteValue, "12:34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TimeCodeModel model;
    // The format decides how the typed text is split into parts, so it must be set before the text
    // is read.
    model.SetFormat(c.format);
    model.SetMaxValue(c.maxValue);
    // Each part is capped first and the total is clamped afterwards: 75 minutes become 59 rather
    // than an hour and a quarter, while 05:00:00.000 falls to the one-hour maximum.
    model.ReadText(QString::fromLatin1(c.typed));
    EXPECT_EQ(model.GetTimeString(), QString::fromLatin1(c.shown));
  }
  TimeCodeModel hundredths = ModelAt(hhmmsszz, 0);
  hundredths.ReadText("00:00:01.25");
  // Two fraction digits count hundredths, so .25 adds 25 * 10 = 250 ms to the second.
  EXPECT_EQ(hundredths.Value(), 1250);
}

TEST(TimeCodeModelTest, PastedDigitsOverwriteDigitPositionsFromTheCaret) {
  TimeCodeModel model;
  // PasteDigits only builds a new string; the model changes when ReadText takes it in.
  const QString pasted = TimeCodeModel::PasteDigits("00:00:00.000", 3, "1a2b3");
  EXPECT_EQ(pasted, "00:12:30.000");
  model.ReadText(pasted);
  EXPECT_EQ(model.Value(), 12 * 60000 + 30 * 1000);
  // Only positions 10 and 11 are left, so 9 and 8 fit and the remaining digits are dropped.
  EXPECT_EQ(TimeCodeModel::PasteDigits("00:00:00.000", 10, "98765"), "00:00:00.098");
  EXPECT_EQ(TimeCodeModel::PasteDigits("00:00:00.000", 0, "no digits"), "00:00:00.000");
}

TEST(TimeCodeModelTest, CaretSelectsThePartItStandsIn) {
  TimeCodeModel model;
  const QString text = "01:02:03.004";
  EXPECT_EQ(model.PartAtSelection(text, 0, 0), TimeCodeModel::HourPart);
  EXPECT_EQ(model.PartAtSelection(text, 2, 0), TimeCodeModel::HourPart);  // right after the hours
  EXPECT_EQ(model.PartAtSelection(text, 3, 0), TimeCodeModel::MinPart);
  // The length settles the part: a bare caret at 2 belongs to the hours, while a selection of 3
  // from there covers ":02" and so means the minutes.
  EXPECT_EQ(model.PartAtSelection(text, 2, 3), TimeCodeModel::MinPart);  // selection starting on a separator
  EXPECT_EQ(model.PartAtSelection(text, 12, 0), TimeCodeModel::FracPart);
  model.SetFormat(hhmm);
  // Position 9 lies beyond the five characters of the text, so no part is found.
  EXPECT_EQ(model.PartAtSelection("01:02", 9, 0), -1);
}

TEST(TimeCodeModelTest, TypedCharactersAreJudgedByCodePoint) {
  const QChar dot = u'.';
  // Code points are passed as char32_t because the last refused one does not fit in a single
  // QChar. U+0660 is a digit in Unicode and is refused all the same: only the ASCII digits count.
  for (char32_t ok : {U'0', U'9', U'+', U'-', U'.', U'\b', U'\t'}) EXPECT_TRUE(TimeCodeModel::IsValidChar(ok, dot));
  for (char32_t refused : {U'\r', U'a', U':', U' ', U'\u00e9', U'\u00ff', U'\u0660', U'\U0001F600'})
    EXPECT_FALSE(TimeCodeModel::IsValidChar(refused, dot)) << static_cast<unsigned>(refused);
  // The decimal separator is an argument, so a comma is accepted where it plays that role.
  EXPECT_TRUE(TimeCodeModel::IsValidChar(U',', u','));
}

TEST(TimeCodeModelTest, LeftAndRightMoveBetweenParts) {
  struct Case {
    bool right, ctrl, shift;
    int selStart, selLength;
    TJIXTimeKeyResult expected;
  };
  const int length = 12;  // "01:02:03.004"
  // Ctrl goes to the first or last character, and Shift swallows the key without moving anything.
  // With a part selected the key skips the separator: from 3+2 it lands on 6, and going left from
  // 6 it lands on 4. At either end it stays on the outermost character.
  const Case cases[] = {
      {true, true, false, 4, 0, {true, true, 11, 1}},
      {false, true, false, 4, 0, {true, true, 0, 1}},
      {true, false, true, 4, 0, {true, false, 0, 0}},
      {true, false, false, 11, 1, {true, false, 0, 0}},
      {true, false, false, 3, 2, {true, true, 6, 1}},   // minutes selected: first digit of the seconds
      {true, false, false, 9, 3, {true, true, 11, 1}},  // fraction reaches the end: last character
      {false, false, false, 6, 2, {true, true, 4, 1}},
      {false, false, false, 0, 2, {true, true, 0, 1}},
      {true, false, false, 4, 0, {false, false, 0, 0}},  // a plain caret moves in the edit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << c.ctrl << c.shift << " " << c.selStart << "+" << c.selLength);
    const TJIXTimeKeyResult r = TimeCodeModel::NavigateKey(c.right, c.ctrl, c.shift, c.selStart, c.selLength, length);
    EXPECT_EQ(r.Consumed, c.expected.Consumed);
    EXPECT_EQ(r.MovesSelection, c.expected.MovesSelection);
    // When nothing moves, the position in the result carries no meaning, so it is compared only
    // for moves.
    if (r.MovesSelection) {
      EXPECT_EQ(r.SelStart, c.expected.SelStart);
      EXPECT_EQ(r.SelLength, c.expected.SelLength);
    }
  }
}
