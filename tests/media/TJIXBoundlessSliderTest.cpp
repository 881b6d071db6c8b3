#include <QImage>
#include <gtest/gtest.h>

#include "controls/media/TJIXBoundlessSlider.h"

namespace {

QImage Render(TJIXBoundlessSlider& slider) {
  QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  slider.render(&image);
  return image;
}

struct BoundlessSliderTest : ::testing::Test {
  BoundlessSliderTest() { slider.resize(200, 24); }
  TJIXBoundlessSlider slider;
};

TEST_F(BoundlessSliderTest, RefusesValuesOutsideTheirRanges) {
  slider.SetInterval(100);  // Width div 2
  slider.SetInterval(0);
  EXPECT_EQ(slider.Interval(), 2);
  slider.SetInterval(99);
  EXPECT_EQ(slider.Interval(), 99);

  slider.SetPosition(50);  // not in Progress mode
  EXPECT_EQ(slider.Position(), 0);
  slider.SetMin(100);
  slider.SetMax(0);
  EXPECT_EQ(slider.Min(), 0);
  EXPECT_EQ(slider.Max(), 100);

  slider.resize(120, 24);
  slider.SetThumbLength(1000);
  EXPECT_EQ(slider.ThumbLength(), 118);
}

TEST_F(BoundlessSliderTest, RunAndProgressExcludeEachOther) {
  slider.SetProgress(true);
  slider.SetPosition(40);
  EXPECT_EQ(slider.Position(), 40);
  slider.SetRun(true);
  EXPECT_FALSE(slider.Progress());
  EXPECT_TRUE(slider.TimerActive());
  EXPECT_EQ(slider.RunnerPosition(), 0);
  slider.SetProgress(true);
  EXPECT_FALSE(slider.Run());
  EXPECT_FALSE(slider.TimerActive());
  EXPECT_EQ(slider.Position(), 0);
}

TEST_F(BoundlessSliderTest, GradientRunnerWrapsOntoItsCopy) {
  slider.SetInterval(10);
  slider.SetRun(true);
  for (int tick = 0; tick < 23; ++tick) slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 230);  // 200 + thumb 30: not yet past
  slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 30);
}

TEST_F(BoundlessSliderTest, ThumbRowReentersFromTheLeft) {
  slider.SetSliderStyle(bsThumbs);
  EXPECT_EQ(slider.ThumbLength(), 10);
  EXPECT_EQ(slider.Gap(), 2);
  slider.SetInterval(50);
  slider.SetRun(true);
  for (int tick = 0; tick < 4; ++tick) slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 200);
  slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 2 - (2 + 10) * 3);
}

TEST_F(BoundlessSliderTest, ThumbsProgressFillsUpToThePosition) {
  slider.SetSliderStyle(bsThumbs);
  slider.SetAutoThumbLength(false);
  slider.SetThumbLength(30);
  slider.SetProgress(true);
  slider.SetPosition(25);
  slider.ColorBack = clWhite;
  slider.ColorThumb = clBlack;
  slider.ColorThumbEnd = clBlack;
  const QImage image = Render(slider);
  const int y = 12;
  EXPECT_EQ(image.pixelColor(5, y), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(30, y), QColor(Qt::white));  // the gap
  EXPECT_EQ(image.pixelColor(33, y), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(49, y), QColor(Qt::black));  // the cut thumb ends at 50
  EXPECT_EQ(image.pixelColor(50, y), QColor(Qt::white));
}

TEST_F(BoundlessSliderTest, ClearHidesTheRunnerUntilTheNextTick) {
  slider.ColorBack = clWhite;
  slider.ColorThumb = clBlack;
  slider.ColorThumbEnd = clBlack;
  slider.SetRun(true);
  for (int tick = 0; tick < 50; ++tick) slider.Timer1Timer();  // runner at 70..100
  EXPECT_EQ(Render(slider).pixelColor(85, 12), QColor(Qt::black));
  slider.Clear();
  EXPECT_FALSE(slider.TimerActive());
  EXPECT_TRUE(slider.Run());
  const QImage cleared = Render(slider);
  for (int x = 2; x < 198; x += 7) EXPECT_EQ(cleared.pixelColor(x, 12), QColor(Qt::white)) << x;
  slider.Timer1Timer();
  EXPECT_TRUE(slider.ThumbShown());
}

}  // namespace
