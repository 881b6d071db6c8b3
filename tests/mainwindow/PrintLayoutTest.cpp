#include "mainwindow/PrintLayout.h"

#include <gtest/gtest.h>
#include <limits>

TEST(PrintLayout, EditorValuesAreWholeMillimetresTruncated) {
  EXPECT_EQ(PrintLayout::ToEditorMillimetres(25.9, false), 25);
  EXPECT_EQ(PrintLayout::ToEditorMillimetres(1.0, true), 25);   // 1 inch = 25.4 mm
  EXPECT_EQ(PrintLayout::ToEditorMillimetres(-3.7, false), -3);  // towards zero
  EXPECT_EQ(PrintLayout::ToEditorMillimetres(1e300, true), std::numeric_limits<int>::max());
}

TEST(PrintLayout, SwitchingUnitsMultipliesAndDividesBack) {
  // 100 mm are 3.937 inches; the inch edits keep two decimals.
  EXPECT_DOUBLE_EQ(PrintLayout::ConvertUnit(100, true), 3.94);
  EXPECT_DOUBLE_EQ(PrintLayout::ConvertUnit(254, true), 10.0);
  EXPECT_DOUBLE_EQ(PrintLayout::ConvertUnit(10.0, false), 254);
  EXPECT_DOUBLE_EQ(PrintLayout::ConvertUnit(3.93, false), 99);  // 99.82 mm, whole millimetres
  EXPECT_DOUBLE_EQ(PrintLayout::FromEditorMillimetres(254, true), 10.0);
  EXPECT_DOUBLE_EQ(PrintLayout::FromEditorMillimetres(254, false), 254);
}

TEST(PrintLayout, ResolutionAndScale) {
  // 3000 pixels over 10 inches: 300 dpi; a 300 dpi picture printed at 150 dpi shows 200 %.
  EXPECT_DOUBLE_EQ(PrintLayout::PrintResolution(3000, 254, false), 3000 / (254 * 0.0393700787));
  EXPECT_DOUBLE_EQ(PrintLayout::PrintResolution(3000, 10, true), 300);
  EXPECT_EQ(PrintLayout::ScalePercent(300, 150), 200);
  EXPECT_EQ(PrintLayout::ScalePercent(300.9, 150), 200);  // the picture's resolution is truncated first
  // Nothing divides by zero: no width, no resolution, no scale.
  EXPECT_EQ(PrintLayout::PrintResolution(3000, 0, false), 0);
  EXPECT_EQ(PrintLayout::PrintResolution(3000, -5, true), 0);
  EXPECT_EQ(PrintLayout::ScalePercent(300, 0), 0);
  EXPECT_EQ(PrintLayout::ResolutionForScale(300, 0), 0);
  EXPECT_EQ(PrintLayout::WidthForResolution(3000, 0, false), 0);
  // Scale 200 % of a 300 dpi picture of 3000 pixels: 150 dpi, 20 inches, 508 mm.
  EXPECT_DOUBLE_EQ(PrintLayout::ResolutionForScale(300, 200), 150);
  EXPECT_DOUBLE_EQ(PrintLayout::WidthForResolution(3000, 150, true), 20);
  EXPECT_NEAR(PrintLayout::WidthForResolution(3000, 150, false), 508, 1e-4);
}

TEST(PrintLayout, TheHeightFollowsTheWidthAtThePicturesProportions) {
  EXPECT_EQ(PrintLayout::HeightForWidth(200, 4000, 3000, false), 150);
  EXPECT_EQ(PrintLayout::HeightForWidth(101, 4000, 3000, false), 75);  // 75.75 truncated
  EXPECT_DOUBLE_EQ(PrintLayout::HeightForWidth(5, 4000, 3000, true), 3.75);
  EXPECT_EQ(PrintLayout::WidthForHeight(150, 4000, 3000, false), 200);
  // Pictures beyond 32-bit pixel counts and pictures without a side.
  EXPECT_EQ(PrintLayout::HeightForWidth(100, 5'000'000'000LL, 2'500'000'000LL, false), 50);
  EXPECT_EQ(PrintLayout::HeightForWidth(100, 4000, 0, false), 0);
  EXPECT_EQ(PrintLayout::WidthForHeight(100, 0, 3000, false), 0);
}

TEST(PrintLayout, CopiesOutsideThePrintersRangeBecomeOne) {
  const std::pair<double, int> cases[] = {{1, 1}, {999, 999}, {12.8, 12}, {1500, 1}, {0, 1}, {-4, 1}, {1000, 1}};
  for (const auto& [value, copies] : cases) EXPECT_EQ(PrintLayout::CopiesForPrinter(value), copies) << value;
}

TEST(PrintLayout, PaperFormatsMatchWithinOneMillimetreOrByTheirId) {
  const QList<PrintLayout::PaperFormat> formats = {
      {"Letter", 216, 279, 1}, {"A4 ( 210x297 mm )", 210, 297, 9}, {"Photo", 100, 150, -1}};
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, -1, 100, 150), 2);
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, -1, 101, 149), 2);
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, -1, 211, 297), 1);
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, -1, 100.5, 150), -1);
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, -1, 102, 150), -1);
  // A standard paper matches by id alone, whatever its size.
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, 9, 1, 1), 1);
  EXPECT_EQ(PrintLayout::MatchPaperFormat(formats, 11, 210, 297), -1);
}

TEST(PrintLayout, PropertyTextsThatAreNoNumberReadAsZero) {
  EXPECT_DOUBLE_EQ(PrintLayout::NumberOf("300"), 300);
  EXPECT_DOUBLE_EQ(PrintLayout::NumberOf(" 72.5 "), 72.5);
  EXPECT_DOUBLE_EQ(PrintLayout::NumberOf("n/a"), 0);
  EXPECT_DOUBLE_EQ(PrintLayout::NumberOf("inf"), 0);
}
