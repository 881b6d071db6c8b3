/*
 * Tests a strip of buttons 200 wide and 30 high: skin names by position, overflow arrows,
 * scrolling, and inserting or deleting. Add creates buttons, gives them one width and calls
 * UpdateItems to lay them out. The scrolling test sends mouse events straight to the arrow and
 * calls the timer handlers by hand, so the number of ticks is exact and no time has to pass.
 */
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "controls/media/TJIXActionButton.h"

namespace {

struct ActionButtonTest : ::testing::Test {
  ActionButtonTest() { strip.resize(200, 30); }
  void Add(int count, int width) {
    for (int i = 0; i < count; ++i) strip.AddButton()->resize(width, 30);
    strip.UpdateItems();
  }
  TJIXActionButton strip;
};

TEST_F(ActionButtonTest, FirstMiddleAndLastTakeTheirSkinNames) {
  strip.AddButton();
  EXPECT_EQ(strip.GetButton(0)->SkinDataName(), "ActionLine_first");
  EXPECT_EQ(strip.GetButton(0)->size(), QSize(30, 30));  // the first is square
  strip.AddButton();
  EXPECT_EQ(strip.GetButton(1)->SkinDataName(), "ActionLine_last");
  // Names depend on position, so adding a third button turns the second from last into middle. A
  // lone button counts as first.
  strip.AddButton();
  EXPECT_EQ(strip.GetButton(1)->SkinDataName(), "ActionLine_mid");
  EXPECT_EQ(strip.GetButton(2)->SkinDataName(), "ActionLine_last");
  EXPECT_EQ(strip.GetButton(3), nullptr);
}

TEST_F(ActionButtonTest, ArrowsShowOnlyWhenTheButtonsOverflow) {
  Add(4, 50);  // exactly the width
  // The strip is never shown, so isVisible() would be false for any child; isVisibleTo asks
  // whether the arrow would appear along with the strip.
  EXPECT_FALSE(strip.LeftArrow()->isVisibleTo(&strip));
  EXPECT_EQ(strip.GetButton(3)->x(), 150);
  strip.AddButton()->resize(50, 30);
  strip.UpdateItems();
  EXPECT_TRUE(strip.RightArrow()->isVisibleTo(&strip));
  // The arrow is 15 wide at the right edge: 200 - 15 = 185.
  EXPECT_EQ(strip.RightArrow()->geometry(), QRect(185, 0, 15, 30));

  strip.SetScrollValue(-5);
  EXPECT_EQ(strip.ScrollValue(), 0);
  strip.SetScrollValue(1000);
  // Five buttons make 250 pixels and the view ends at the arrow, so scrolling stops at 65.
  EXPECT_EQ(strip.ScrollValue(), 250 - 185);
  EXPECT_EQ(strip.GetButton(4)->geometry().right() + 1, 185);  // the last meets the right arrow
}

TEST_F(ActionButtonTest, AutoScrollSettingsAreClamped) {
  struct Case {
    int given, speedInterval;
  };
  // The first two figures fit 201 - 20 * speed with 0 taken as 1: 201 - 20 = 181 and 201 - 100 =
  // 101. A speed of 11 ends at the shortest interval.
  for (const Case c : {Case{0, 181}, Case{5, 101}, Case{11, TJIXActionButton::kShortestRepeat}}) {
    strip.SetAutoScrollSpeed(c.given);
    EXPECT_EQ(strip.RepeatInterval(), c.speedInterval) << c.given;
  }
  strip.SetAutoScrollDelay(20);
  EXPECT_EQ(strip.AutoScrollDelay(), 50);
  strip.SetAutoScrollDelay(1000);
  EXPECT_EQ(strip.AutoScrollDelay(), 700);
}

TEST_F(ActionButtonTest, HeldArrowRepeatsAfterTheDelayAndTheClickAddsOneMore) {
  Add(6, 50);
  strip.SetAutoScrollDelay(50);
  TspSkinButton* right = strip.RightArrow();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), right->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(right, &press);
  EXPECT_TRUE(strip.Waiting());
  // Four ticks are too few and the fifth starts repeating, which fits 10 per tick towards the
  // delay of 50.
  for (int tick = 0; tick < 4; ++tick) strip.OnDelayTimer();
  EXPECT_FALSE(strip.Repeating());
  strip.OnDelayTimer();
  EXPECT_TRUE(strip.Repeating());
  // Each repeat tick scrolls by one, so the value is 2 before the release.
  strip.OnRepeatTimer();
  strip.OnRepeatTimer();
  EXPECT_EQ(strip.ScrollValue(), 2);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), right->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(right, &release);  // the click that follows scrolls once more
  EXPECT_FALSE(strip.Repeating());
  EXPECT_EQ(strip.ScrollValue(), 3);
}

TEST_F(ActionButtonTest, InsertAndDeleteKeepTheStripJoined) {
  strip.InsertButton(-1);  // empty: appends
  strip.GetButton(0)->resize(40, 30);
  strip.AddButton();
  TspSkinButton* inserted = strip.InsertButton(0);
  EXPECT_EQ(strip.IndexOf(inserted), 0);
  // A new button takes the width of the one it is inserted before.
  EXPECT_EQ(inserted->width(), 40);
  // Given the last index, InsertButton appends: with three buttons, index 2 puts the new one at 3.
  TspSkinButton* appended = strip.InsertButton(strip.GetCount() - 1);
  EXPECT_EQ(strip.IndexOf(appended), 3);
  strip.DeleteItems(1);
  // An index past the end is ignored, so only one of the four buttons goes.
  strip.DeleteItems(7);
  EXPECT_EQ(strip.GetCount(), 3);
  EXPECT_EQ(strip.GetButton(1)->x(), 40);
}

}  // namespace
