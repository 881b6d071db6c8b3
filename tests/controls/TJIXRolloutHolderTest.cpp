/*
 * Checks how a holder stacks its rollouts in a column, scrolls them and follows them as they roll
 * up and down. Each test fills a Column, changes heights, order, visibility or roll state, and
 * reads back the rollouts' tops, the inner panel or the scroll bar position. Wheel events are sent
 * to the holder, while clicks go straight to a rollout in that rollout's own coordinates.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "controls/jix/TJIXRollout.h"
#include "controls/jix/TJIXRolloutHolder.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {

// A holder with rollouts of the given heights (rolled down), shown at 200 x holderHeight.
struct Column {
  Column(std::initializer_list<int> heights, int holderHeight) {
    holder.resize(200, holderHeight);
    for (int h : heights) {
      auto* rollout = new TJIXRollout(&holder);
      rollout->resize(100, h);
      rollout->SetRolloutHolder(&holder);
      rollouts.push_back(rollout);
    }
    holder.show();
  }
  // Tops come in the order the rollouts were created, not the order they are stacked in, and -1
  // marks a hidden one so that the entries still line up with the rollouts.
  std::vector<int> Tops() const {
    std::vector<int> tops;
    for (auto* r : rollouts) tops.push_back(r->isVisibleTo(&holder) ? r->y() : -1);
    return tops;
  }
  void Wheel(int delta) {
    const QPointF at(50, 50);
    QWheelEvent wheel(at, holder.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&holder, &wheel);
  }
  int Position() const { return holder.ScrollBar()->Position(); }

  TJIXRolloutHolder holder;
  std::vector<TJIXRollout*> rollouts;
};

}  // namespace

TEST(TJIXRolloutHolder, StacksVisibleRolloutsOnePixelApart) {
  // Each top is the one above plus its height plus 1: 0 + 22 + 1 = 23, then 23 + 162 + 1 = 186.
  // The inner panel ends with the last rollout, at 186 + 22 = 208.
  Column c({22, 162, 22}, 100);
  EXPECT_EQ(c.Tops(), std::vector<int>({0, 23, 186}));
  EXPECT_EQ(c.holder.InnerPanel()->height(), 208);
  EXPECT_EQ(c.rollouts[0]->width(), 200 - TJIXRolloutHolder::kScrollBarWidth - 1);
  c.rollouts[1]->hide();  // takes no room; the one below moves up
  EXPECT_EQ(c.Tops(), std::vector<int>({0, -1, 23}));
  Column tall({22, 22}, 300);
  EXPECT_EQ(tall.holder.InnerPanel()->height(), 300);  // never shorter than the holder
  EXPECT_FALSE(tall.holder.ScrollBar()->isEnabled());
}

TEST(TJIXRolloutHolder, OrderAndMembershipChangeTheLayout) {
  Column c({30, 40, 50}, 100);
  EXPECT_TRUE(c.holder.SetRolloutIndex(c.rollouts[2], 0));
  // The stack is now 50, 30, 40 high, so the first rollout created starts at 51 and the second at
  // 51 + 30 + 1 = 82.
  EXPECT_EQ(c.Tops(), std::vector<int>({51, 82, 0}));
  EXPECT_EQ(c.rollouts[2]->GetIndex(), 0);
  // With three rollouts the last valid index is 2.
  EXPECT_FALSE(c.holder.SetRolloutIndex(c.rollouts[0], 3));
  c.rollouts[1]->SetRolloutHolder(nullptr);
  EXPECT_EQ(c.holder.RolloutCount(), 2);
  EXPECT_EQ(c.rollouts[1]->GetIndex(), -1);
  EXPECT_EQ(c.rollouts[0]->y(), 51);
  // The vector still holds the deleted pointer, so Tops() must not be called from here on.
  delete c.rollouts[2];
  EXPECT_EQ(c.holder.RolloutCount(), 1);
  EXPECT_EQ(c.rollouts[0]->y(), 0);
}

TEST(TJIXRolloutHolder, UpdatesWaitForTheOutermostEndUpdate) {
  Column c({30, 40}, 100);
  c.holder.BeginUpdate();
  c.rollouts[0]->resize(100, 60);
  // The old top, 30 + 1, stays until the update ends; then it becomes 60 + 1.
  EXPECT_EQ(c.rollouts[1]->y(), 31);
  c.holder.EndUpdate();
  EXPECT_EQ(c.rollouts[1]->y(), 61);
}

TEST(TJIXRolloutHolder, TheWheelScrollsTenPixelsANotch) {
  Column c({22, 162, 22}, 100);
  ASSERT_TRUE(c.holder.ScrollBar()->isEnabled());
  c.Wheel(-120);
  EXPECT_EQ(c.Position(), 10);
  EXPECT_EQ(c.holder.InnerPanel()->y(), -10);
  c.Wheel(-60);  // less than a notch
  EXPECT_EQ(c.Position(), 10);
  // The handler can veto the scroll: these two notches would otherwise move the position on from
  // 10.
  c.holder.OnMouseWheel = [](QObject*, bool& accept) { accept = false; };
  c.Wheel(-240);
  EXPECT_EQ(c.Position(), 10);
  c.holder.OnMouseWheel = nullptr;
  c.Wheel(120);
  EXPECT_EQ(c.Position(), 0);
}

TEST(TJIXRolloutHolder, AClickOnTheCaptionTogglesOnce) {
  Column c({22, 162}, 300);
  TJIXRollout* r = c.rollouts[1];
  int changes = 0;
  r->OnChangeRollState = [&](QObject*) { ++changes; };
  QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_TRUE(r->RollState());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r->height(), r->GetRollHeight());
  QTest::mouseClick(r, Qt::LeftButton, {}, r->RollButtonRect().center());  // the pack's own button
  EXPECT_FALSE(r->RollState());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(r->height(), 162);
  // A press on the caption released on the body does nothing.
  QTest::mousePress(r, Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(10, 100));
  EXPECT_EQ(changes, 2);
}

// Expanding the last rollout of a scrolled column brings its bottom into view when it fits the page, else its
// caption to the top.
TEST(TJIXRolloutHolder, ExpandingScrollsTheRolloutIntoView) {
  Column c({60, 60, 80}, 100);
  c.holder.AutoScrollAfterExpand = true;
  TJIXRollout* last = c.rollouts[2];
  last->SetRollState(true);  // 60 + 1 + 60 + 1 + caption
  QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(10, 5));
  ASSERT_FALSE(last->RollState());
  // The rollout's top is 60 + 1 + 60 + 1 = 122, so its bottom meets the page's at 122 + 80 - 100 =
  // 102.
  EXPECT_EQ(c.Position(), last->y() + 80 - 100);

  Column big({60, 60, 150}, 100);
  big.holder.AutoScrollAfterExpand = true;
  TJIXRollout* tall = big.rollouts[2];
  tall->SetRollState(true);
  QTest::mouseClick(tall, Qt::LeftButton, {}, QPoint(10, 5));
  // At 150 pixels it is taller than the 100-pixel page, so the position is its top, 122.
  EXPECT_EQ(big.Position(), tall->y());
}
