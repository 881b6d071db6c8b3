/*
 * Checks a panel that lays out one button for each item in a wrapping grid and passes clicks on to
 * the items' actions. Mouse events are sent straight to a button, and the fixture records the
 * actions run and the clicks reported in two separate lists. Group style keeps one button down at
 * a time. A drag between two panels exchanges what their items hold, while the buttons stay where
 * they are.
 */
#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/media/TJIXButtonsPanel.h"

#include <vector>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  // The position is in the receiving button's own coordinates, and held is the button state after
  // the event, hence no button on a release.
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

struct ButtonsPanelTest : ::testing::Test {
  ButtonsPanelTest() {
    panel.resize(122, 200);
    for (int i = 0; i < 3; ++i) {
      actions.push_back(new QAction(QStringLiteral("Action %1").arg(i), &panel));
      QObject::connect(actions.back(), &QAction::triggered, [this, i] { triggered.push_back(i); });
      TJIXButtonItem* item = panel.Items()->Add();
      item->SetAction(actions.back());
      // Image indexes 10, 11 and 12 tell which item's content a button shows after a swap.
      item->SetImageIndex(10 + i);
    }
    panel.OnButtonClick = [this](QObject*, int index) { clicks.push_back(index); };
  }
  TJIXButtonsPanel panel;
  std::vector<QAction*> actions;
  std::vector<int> triggered, clicks;
};

TEST_F(ButtonsPanelTest, GridWrapsToTheWidth) {
  struct Case {
    int width, perRow;
  };
  // Margins of 4 on both sides and a gap of 2 between buttons of 56 give 4 + 56 + 4 = 64 for one
  // and 4 + 56 + 2 + 56 + 4 = 122 for two, so 121 is one pixel short.
  for (const Case c : {Case{64, 1}, Case{121, 1}, Case{122, 2}}) {
    panel.resize(c.width, 200);
    EXPECT_EQ(panel.CalcButtonsCountInRow(), c.perRow) << c.width;
  }
  EXPECT_EQ(panel.Button(0)->pos(), QPoint(4, 4));
  EXPECT_EQ(panel.Button(1)->pos(), QPoint(62, 4));
  EXPECT_EQ(panel.Button(2)->pos(), QPoint(4, 60));
  EXPECT_EQ(panel.IndexAt(4, 60), 2);
  EXPECT_EQ(panel.IndexAt(60, 60), -1);  // after the right edge of the first
  EXPECT_EQ(panel.IndexAt(0, 4), -1);
  EXPECT_EQ(panel.IndexOf(actions[1]), 1);
  panel.resize(30, 200);  // no room for one: buttons stay
  EXPECT_EQ(panel.Button(1)->pos(), QPoint(62, 4));
  // A width below 6 is refused and the former one stays; 6 itself is accepted.
  panel.SetButtonWidth(5);
  EXPECT_EQ(panel.ButtonWidth(), 56);
  panel.SetButtonWidth(6);
  EXPECT_EQ(panel.ButtonWidth(), 6);
}

TEST_F(ButtonsPanelTest, ClickFiresOnlyWhenReleasedOnThePressedButton) {
  TJIXDragButton* first = panel.Button(0);
  SendMouse(first, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
  // The release still goes to the button that was pressed. Its x of 70 is 74 in the panel, inside
  // the second button, which starts at 62.
  SendMouse(first, QEvent::MouseButtonRelease, QPoint(70, 10), Qt::NoButton);  // over the second button
  EXPECT_TRUE(clicks.empty());
  SendMouse(first, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
  SendMouse(first, QEvent::MouseButtonRelease, QPoint(12, 12), Qt::NoButton);
  EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST_F(ButtonsPanelTest, GroupStyleChecksRunsAndClears) {
  // Turning the style on selects the first button at once, and that runs its action and reports a
  // click as a user's click would.
  panel.SetGroupStyle(true);
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_TRUE(panel.Button(0)->Down());
  EXPECT_EQ(triggered, std::vector<int>{0});
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(panel.ItemIndex(), 0);
  panel.SetItemIndex(2);
  EXPECT_EQ(panel.ItemIndex(), 2);
  EXPECT_FALSE(panel.Button(0)->Down());
  // An index of -1 clears the selection, so no button remains down.
  panel.SetItemIndex(-1);
  EXPECT_EQ(panel.ItemIndex(), -1);
  EXPECT_FALSE(actions[2]->isChecked());
}

TEST_F(ButtonsPanelTest, DragStartsPastFivePixelsAndSwapsAcrossPanels) {
  TJIXButtonsPanel other;
  other.resize(122, 200);
  QAction otherAction(QStringLiteral("Other"));
  TJIXButtonItem* otherItem = other.Items()->Add();
  otherItem->SetAction(&otherAction);
  otherItem->SetImageIndex(99);
  TJIXDragButton* target = other.Button(0);
  // The hook is static and captures a local variable by reference, so it is reset at the end of
  // the test.
  TJIXButtonsPanel::DropTargetAt = [&](const QPoint&) { return target; };

  panel.DragButtons = true;
  TJIXDragButton* source = panel.Button(1);
  SendMouse(source, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
  // Five pixels from the press is not yet a drag; the sixth starts it.
  SendMouse(source, QEvent::MouseMove, QPoint(15, 10), Qt::LeftButton);
  EXPECT_EQ(TJIXButtonsPanel::DraggedButton(), nullptr);
  SendMouse(source, QEvent::MouseMove, QPoint(16, 10), Qt::LeftButton);
  ASSERT_EQ(TJIXButtonsPanel::DraggedButton(), source);

  SendMouse(source, QEvent::MouseButtonRelease, QPoint(16, 10), Qt::NoButton);  // refused: DragButtons off there
  EXPECT_EQ(panel.Items()->Item(1)->Action(), actions[1]);

  other.DragButtons = true;
  // A button does not accept itself as the source of a drop.
  EXPECT_FALSE(TJIXButtonsPanel::ButtonDragOver(source, source));
  ASSERT_TRUE(TJIXButtonsPanel::ButtonDragOver(target, source));
  TJIXButtonsPanel::ButtonDragDrop(target, source);
  EXPECT_EQ(panel.Items()->Item(1)->Action(), &otherAction);
  EXPECT_EQ(panel.Items()->Item(1)->ImageIndex(), 99);
  EXPECT_EQ(source->Action(), &otherAction);
  EXPECT_EQ(otherItem->Action(), actions[1]);
  // Image 11 came from the second item of the first panel, so the action and the image move
  // together.
  EXPECT_EQ(target->ImageIndex(), 11);
  // The press and release both lay on the source button, yet a drag does not count as a click.
  EXPECT_TRUE(clicks.empty());
  TJIXButtonsPanel::DropTargetAt = nullptr;
}

TEST_F(ButtonsPanelTest, DeletingAnItemFreesItsButton) {
  // The guarded pointer turns null when the button is destroyed, which proves it was freed and not
  // just taken off the panel.
  QPointer<TJIXDragButton> second = panel.Button(1);
  panel.Items()->Delete(1);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(panel.ButtonCount(), 2);
  EXPECT_EQ(panel.Button(1)->pos(), QPoint(62, 4));  // the third moved up
}

}  // namespace
