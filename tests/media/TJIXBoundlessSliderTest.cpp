/*
 * Drives a slider that either sends a thumb round its bar endlessly or fills the bar up to a
 * position, and compares its numbers and drawn pixels with worked values. Ticks are direct calls
 * of the timer handler, so a distance is the tick count times the interval and no real time
 * passes. Run and progress exclude each other, so a test switches the mode before it ticks or sets
 * a position. The later tests repeat this with a skin written to a temporary folder and with the
 * built-in skin.
 */
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "controls/TSkinData.h"
#include "controls/media/TJIXBoundlessSlider.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "platform/skin/TspSkinData.h"

namespace {

QImage Render(TJIXBoundlessSlider& slider) {
  QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
  // The white ground makes each pixel the slider leaves unpainted read as white.
  image.fill(Qt::white);
  slider.render(&image);
  return image;
}

struct BoundlessSliderTest : ::testing::Test {
  // At 200 pixels wide, a position p of the default 0 to 100 range lies at pixel 2 * p.
  BoundlessSliderTest() { slider.resize(200, 24); }
  TJIXBoundlessSlider slider;
};

TEST_F(BoundlessSliderTest, RefusesValuesOutsideTheirRanges) {
  // The interval must stay below half the width: 200 / 2 = 100 is refused, 99 is taken, and a
  // refused value leaves the former 2 in place.
  slider.SetInterval(100);  // Width div 2
  slider.SetInterval(0);
  EXPECT_EQ(slider.Interval(), 2);
  slider.SetInterval(99);
  EXPECT_EQ(slider.Interval(), 99);

  slider.SetPosition(50);  // not in Progress mode
  EXPECT_EQ(slider.Position(), 0);
  // A minimum equal to the maximum is refused, and so is a maximum equal to the minimum, so the
  // range cannot become empty.
  slider.SetMin(100);
  slider.SetMax(0);
  EXPECT_EQ(slider.Min(), 0);
  EXPECT_EQ(slider.Max(), 100);

  slider.resize(120, 24);
  // Unlike the setters above, this one limits the value instead of refusing it: 120 - 2 = 118.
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
  // The 40 set earlier is gone: changing modes starts the position at 0 again.
  EXPECT_EQ(slider.Position(), 0);
}

TEST_F(BoundlessSliderTest, GradientRunnerWrapsOntoItsCopy) {
  slider.SetInterval(10);
  slider.SetRun(true);
  for (int tick = 0; tick < 23; ++tick) slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 230);  // 200 + thumb 30: not yet past
  // The position is the thumb's right edge. At 230 the thumb covers 200..230, wholly beyond the
  // bar; the next step would give 240, so it goes to 30, where the thumb covers 0..30.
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
  // The fifth step would reach 250, beyond the width of 200. The row starts again at 2 - 12 * 3 =
  // -34, left of the bar, so it slides in instead of appearing at once.
  slider.Timer1Timer();
  EXPECT_EQ(slider.RunnerPosition(), 2 - (2 + 10) * 3);
}

TEST_F(BoundlessSliderTest, ThumbsProgressFillsUpToThePosition) {
  slider.SetSliderStyle(bsThumbs);
  slider.SetAutoThumbLength(false);
  slider.SetThumbLength(30);
  slider.SetProgress(true);
  slider.SetPosition(25);
  // Both thumb colours are equal, so the gradient between them is flat and exact pixel comparison
  // works.
  slider.ColorBack = clWhite;
  slider.ColorThumb = clBlack;
  slider.ColorThumbEnd = clBlack;
  // Position 25 of 100 fills 50 of the 200 pixels. The first thumb covers 0..29, the gap 30 and
  // 31, and the second starts at 32 and is cut at 50.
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
  // Clearing stops the timer but leaves the run mode on, so a single tick by hand is enough to
  // show the thumb again.
  EXPECT_TRUE(slider.Run());
  const QImage cleared = Render(slider);
  // Steps of 7 cannot miss a thumb that is 30 pixels long.
  for (int x = 2; x < 198; x += 7) EXPECT_EQ(cleared.pixelColor(x, 12), QColor(Qt::white)) << x;
  slider.Timer1Timer();
  EXPECT_TRUE(slider.ThumbShown());
}

// A grey frame 20 x 24 with a progress area inset by 2, and a green thumb picture beside it.
class SliderSkinFolder {
 public:
  SliderSkinFolder() {
    QImage picture(40, 24, QImage::Format_ARGB32);
    picture.fill(QColor(128, 128, 128));
    // The painter is a temporary that ends with this statement, so the picture is finished before
    // it is saved. The green part matches ThumbRect below.
    QPainter(&picture).fillRect(QRect(20, 0, 10, 20), Qt::green);
    picture.save(m_dir.filePath("slider.png"));
    // The file object closes at the end of the constructor, so the text is on disk before a test
    // loads it.
    QFile ini(m_dir.filePath("skin.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(R"([PICTURES]
count=1
0=slider.png
[SKINCONTROLS]
count=1
0=JIXBoundlessSlider:boundlessslider
[JIXBoundlessSlider]
pictureindex=0
skinrect=0,0,20,24
lefttoppoint=2,2
righttoppoint=18,2
leftbottompoint=2,22
rightbottompoint=18,22
clientrect=2,2,18,22
ThumbRect=20,0,30,20
ThumbLT=2,2
ThumbRB=8,18
ProgressArea=2,2,18,22
)");
  }
  QString Ini() const { return m_dir.filePath("skin.ini"); }

 private:
  QTemporaryDir m_dir;
};

TEST(BoundlessSliderSkinTest, SkinnedThumbSplitsAcrossTheEndsOfTheArea) {
  RegisterControlSkinDataTypes();
  SliderSkinFolder folder;
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.Ini()));
  TJIXBoundlessSlider slider;
  slider.resize(100, 24);
  slider.SetSkinData(&skin);
  slider.SetThumbLength(20);
  slider.SetInterval(10);
  slider.SetRun(true);
  for (int tick = 0; tick < 10; ++tick) slider.Timer1Timer();
  ASSERT_EQ(slider.RunnerPosition(), 4);  // 100 passed the area's end at 98 and came back by its width, 96
  // Starting again puts the runner back at 0, so nine ticks give 90; going on from 4 would give
  // 94.
  slider.SetRun(true);
  for (int tick = 0; tick < 9; ++tick) slider.Timer1Timer();  // centre at 90: 80..100 runs past the area's end at 98
  const QImage image = Render(slider);
  EXPECT_EQ(image.pixelColor(85, 12), QColor(Qt::green));
  // The two pixels beyond 98 come back at 2..4, which covers x = 3.
  EXPECT_EQ(image.pixelColor(3, 12), QColor(Qt::green));  // the divided part at the area's start
  EXPECT_NE(image.pixelColor(50, 12), QColor(Qt::green));

  slider.SetProgress(true);
  // The fill is 48 pixels long and starts at 2, so it ends at 50, between the two pixels checked.
  slider.SetPosition(50);  // half of the 96-pixel area
  const QImage filled = Render(slider);
  EXPECT_EQ(filled.pixelColor(40, 12), QColor(Qt::green));
  EXPECT_NE(filled.pixelColor(60, 12), QColor(Qt::green));
}

// The built-in skin's progress area lies inside the bar, so the fill shows where the position puts it.
TEST_F(BoundlessSliderTest, BuiltInSkinFillsInsideTheBar) {
  TSkinData skin;
  slider.SetSkinData(skin.GlobalSkinData);
  slider.SetProgress(true);
  slider.SetPosition(50);
  const QImage image = Render(slider);
  EXPECT_NE(image.pixel(50, 12), image.pixel(150, 12));
  slider.SetPosition(0);
  // With nothing filled, pixel 50 must look like the unfilled pixel 150 of the earlier picture.
  EXPECT_EQ(Render(slider).pixel(50, 12), image.pixel(150, 12));
}

}  // namespace
