/*
 * Pins down the arithmetic between an adjustment slider and the number edit beside it, and the
 * table that ties the two together. A position is shown as a number on the edit's scale, a typed
 * number is clamped and turned back into a position, and leaving the edit either keeps the typed
 * text or writes the position's number again. The rules are plain functions of their arguments, so
 * each test is a table of inputs and expected results, where an empty optional means that the text
 * stays.
 */
#include <gtest/gtest.h>

#include <set>

#include "mainwindow/AdjustmentSliderTable.h"
#include "mainwindow/SliderEditRules.h"

namespace {

TEST(AdjustmentSliderTable, ReloadReadsEverySliderButThePickAreaOnce) {
  // The begin and the end come from two separate calls, so ReloadOrder has to hand out the same
  // container each time. The set drops repeats, which makes equal sizes proof that no tag is
  // listed twice.
  std::set<int> reloaded(AdjustmentSliderTable::ReloadOrder().begin(), AdjustmentSliderTable::ReloadOrder().end());
  EXPECT_EQ(reloaded.size(), AdjustmentSliderTable::ReloadOrder().size());
  std::set<int> tags;
  for (const AdjustmentSliderRow& row : AdjustmentSliderTable::Rows()) {
    EXPECT_TRUE(tags.insert(row.tag).second) << row.slider;
    // Compares addresses: the lookup must return the table's own row, and two rows sharing an edit
    // would fail here.
    EXPECT_EQ(AdjustmentSliderTable::ByEdit(row.edit), &row);
    EXPECT_EQ(reloaded.count(row.tag), row.tag == 59 ? 0u : 1u) << row.slider;
  }
  EXPECT_EQ(AdjustmentSliderTable::Rows().size(), 20u);
  EXPECT_STREQ(AdjustmentSliderTable::ByTag(29)->parameter, "Explosure");
}

TEST(SliderEditRules, EditShowsThePositionOnTheEditScale) {
  struct Case {
    SliderEditScale scale;
    int position, maximum;
    // Percent is position * 100 / maximum without the fraction: 12800 / 255 gives 50. The pick
    // area shows odd sizes, 4 giving 2 * 4 - 1 = 7. With a maximum of 0 there is nothing to divide
    // by, and the position itself is shown.
    double shown;
  } cases[] = {
      {SliderEditScale::Percent, 128, 255, 50},  {SliderEditScale::Percent, -128, 255, -50},
      {SliderEditScale::Exposure, 300, 400, 3},  {SliderEditScale::Exposure, 150, 400, 1.5},
      {SliderEditScale::PickArea, 4, 5, 7},      {SliderEditScale::Percent, 7, 0, 7},
      {SliderEditScale::Exposure, -3, 0, -3},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SliderEditRules::EditValue(c.scale, c.position, c.maximum), c.shown)
        << c.position << "/" << c.maximum;
}

// The position is typed * maximum / scale after clamping, so 3 on the exposure scale of 4 gives 3
// * 400 / 4 = 300. The lower limit is 0 when the slider's minimum is 0, and minus the scale when
// the minimum is negative. Only a clamped number is written back.
TEST(SliderEditRules, TypedNumberIsClampedOnTheEditScale) {
  struct Case {
    double typed;
    int scale, minimum, maximum;
    std::optional<double> rewrite;
    int position;
  } cases[] = {
      {150, 100, 0, 255, 100, 255},        // blacks: above the scale
      {-5, 100, 0, 255, 0, 0},             // blacks: below
      {-150, 100, -255, 255, -100, -255},  // brightness: below a negative minimum
      {3, 4, -400, 400, std::nullopt, 300},  // exposure keeps the typed text
      {2.5, 4, -400, 400, std::nullopt, 250},
      {50, 100, -50, 50, std::nullopt, 25},  // a halved colour range
      {20, 50, -50, 50, std::nullopt, 20},   // brush contrast: its maximum is its scale
      {7, 0, -50, 50, std::nullopt, 7},      // no scale to divide by
      {7, 100, -10, 0, std::nullopt, 0},     // a range ending at 0
  };
  for (const Case& c : cases) {
    const SliderEditRules::Typed typed = SliderEditRules::FromTyped(c.typed, c.scale, c.minimum, c.maximum);
    EXPECT_EQ(typed.rewrite, c.rewrite) << c.typed;
    EXPECT_EQ(typed.position, c.position) << c.typed;
  }
}

// OneStep tolerates one step away from zero, so at -20 the number -21 stands but -19 does not, and
// at 0 nothing is tolerated. OneUp allows one step upward instead, so -19 stands at -20. FillLight
// and Percent differ by the 100 added before dividing.
TEST(SliderEditRules, LeavingAnEditKeepsOnlyTheToleratedNumbers) {
  using R = SliderExitRule;
  struct Case {
    R rule;
    int position, maximum;
    double typed;
    std::optional<double> written;
  } cases[] = {
      {R::ContrastStep, 5, 50, 12, std::nullopt},  // 10 %: up to 13 may stand
      {R::ContrastStep, 5, 50, 15, 10},
      {R::ContrastStep, -5, 50, -13, std::nullopt},
      {R::ContrastStep, -5, 50, -14, -10},
      {R::ContrastStep, 0, 50, 0, 0},
      {R::OneStep, 20, 100, 21, std::nullopt},
      {R::OneStep, 20, 100, 22, 20},
      {R::OneStep, -20, 100, -21, std::nullopt},
      {R::OneStep, -20, 100, -19, -20},
      {R::OneStep, 0, 100, 1, 0},
      {R::OneUp, -20, 100, -19, std::nullopt},
      {R::OneUp, -20, 100, -21, -20},
      {R::FillLight, 50, 255, 19, 20},  // (5000 + 100) / 255, not the percent 19
      {R::Percent, 50, 255, 20, 19},
      {R::Exposure, 100, 400, 7, 1.0},
      {R::Position, 37, 100, 40, 37},
      {R::PickArea, 2, 5, 9, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SliderEditRules::ExitValue(c.rule, c.position, c.maximum, c.typed), c.written)
        << int(c.rule) << " " << c.position << " " << c.typed;
}

// Only the side that the value exceeds is widened: 80 moves the maximum from 50 to 80 and leaves
// the minimum at -50.
TEST(SliderEditRules, SliderRangeHoldsTheEditorsValue) {
  struct Case {
    bool halved;
    int minimum, maximum, value;
    int sliderMinimum, sliderMaximum;
  } cases[] = {
      {true, -100, 100, 30, -50, 50},
      {true, -25, 25, 0, -12, 12},   // halved toward zero
      {true, -100, 100, 80, -50, 80},  // widened instead of clamping 80 to 50
      {true, -100, 100, -90, -90, 50},
      {false, 0, 255, 0, 0, 255},
  };
  for (const Case& c : cases) {
    const SliderEditRules::Range range = SliderEditRules::SliderRange(c.halved, c.minimum, c.maximum, c.value);
    EXPECT_EQ(range.minimum, c.sliderMinimum) << c.value;
    EXPECT_EQ(range.maximum, c.sliderMaximum) << c.value;
  }
}

}  // namespace
