/*
 * Checks the list strip without showing it: how items are laid out in a grid or a horizontal row,
 * when the scroll bar appears, and how mouse, keyboard and wheel input change the selection, the
 * order and the scroll position. A helper builds strips with gaps of 10 pixels, so the expected
 * numbers can be worked out by hand. The input fixture sends events straight to the strip and
 * reads the result from the item state or from a log filled by the strip's handlers. Handlers are
 * attached after the starting selection is made, so that the setup does not show up in the log.
 */
#include "controls/files/TJIXListViewer.h"
#include "platform/skin/TspSkinButton.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The strip has no parent and is not shown, so the tests ask the scroll bar for isHidden();
// isVisible() would be false for a child of a hidden window whatever the layout decided.
std::unique_ptr<TJIXListViewer> Strip(int width, int height, int count, int itemWidth = 40, int itemHeight = 40) {
  auto strip = std::make_unique<TJIXListViewer>();
  strip->resize(width, height);
  strip->SetItemWidth(itemWidth);
  strip->SetItemHeight(itemHeight);
  strip->SetXBetweenItem(10);
  strip->SetYBetweenItem(10);
  strip->SetItemCount(count);
  return strip;
}

bool SameRow(TJIXListViewer& strip, int a, int b) {
  return strip.ItemRect(strip.Items(a)).Top == strip.ItemRect(strip.Items(b)).Top;
}

TEST(ListViewerLayout, ColumnsFollowTheClientWidth) {
  // Two columns take 10 + 40 + 10 + 40 + 10 = 110 pixels, a gap on both outer sides included, so
  // 100 leaves one column and 115 gives two.
  EXPECT_FALSE(SameRow(*Strip(100, 400, 2), 0, 1));  // two items would need 110
  EXPECT_TRUE(SameRow(*Strip(115, 400, 2), 0, 1));
}

TEST(ListViewerLayout, VerticalBarShowsAtExactlyTheContentHeight) {
  struct Case { int height; bool bar; };
  for (const Case c : {Case{160, true}, Case{161, false}}) {
    // The height is 10 + 3 * (40 + 10) = 160. The bar already shows when the content exactly
    // equals the client height and goes away one pixel later.
    auto strip = Strip(250, c.height, 5, 80, 40);  // 2 columns with or without the bar, 3 rows: 160 high
    EXPECT_EQ(!strip->ScrollBar()->isHidden(), c.bar) << c.height;
  }
}

TEST(ListViewerLayout, HorizontalBarShowsOnlyWhenNarrowerThanTheContent) {
  // The width is 10 + 3 * (40 + 10) = 160. Unlike the vertical bar, this one stays hidden when the
  // content fits exactly and shows at 159.
  for (const auto& [width, bar] : {std::pair{160, false}, std::pair{159, true}}) {
    TJIXListViewer strip;
    // The big buttons take room from the client area, which would shift the width at which the bar
    // appears.
    strip.SetBigScrollButton(false);
    strip.SetOrientation(TJIXOrientation::Horizontal);
    strip.resize(width, 100);
    strip.SetItemWidth(40);
    strip.SetXBetweenItem(10);
    strip.SetItemCount(3);
    EXPECT_EQ(!strip.ScrollBar()->isHidden(), bar) << width;
    const int before = strip.ItemHeight();
    strip.SetItemHeight(before + 30);  // the client decides the height in a strip
    EXPECT_EQ(strip.ItemHeight(), before);
  }
}

TEST(ListViewerLayout, BigButtonsBelongToTheHorizontalStripAndScrollIt) {
  TJIXListViewer strip;
  strip.resize(200, 100);
  strip.SetItemWidth(40);
  strip.SetItemCount(10);
  EXPECT_EQ(strip.LeftButton(), nullptr);  // on by default, but a grid has none
  strip.SetOrientation(TJIXOrientation::Horizontal);
  ASSERT_NE(strip.RightButton(), nullptr);
  // The left button takes 20 pixels, so the client area begins to the right of it.
  EXPECT_EQ(strip.GetClientRect().Left, 20);
  // Ten items of 40 need at least 400 pixels in a control 200 wide, so there is content to the
  // right and the button has to be enabled.
  ASSERT_TRUE(strip.RightButton()->isEnabled());
  strip.RightButton()->click();
  EXPECT_GT(strip.ScrollPosition(), 0);
  strip.SetBigScrollButton(false);
  EXPECT_EQ(strip.RightButton(), nullptr);
}

TEST(ListViewerLayout, AutoSizeStretchesIntervalsOrWidths) {
  auto interval = Strip(300, 1000, 10, 60);
  // With gaps of at least 20, (300 - 20) / 80 gives three columns. The remaining 300 - 3 * 60 =
  // 120 pixels are shared among four gaps, 30 each.
  interval->SetMinInterval(20);
  interval->SetAutoSize(astInterval);
  EXPECT_EQ(interval->XBetweenItem(), 30);

  auto width = Strip(300, 1000, 10, 60);  // (300 - 10) / 70: four columns
  width->SetAutoSize(astWidth);
  // Four columns leave 300 - 5 * 10 = 250 pixels for the items; 250 / 4 = 62.5 is cut to 62.
  EXPECT_EQ(width->ItemWidth(), 62);

  auto plain = Strip(300, 1000, 10);
  plain->SetMinInterval(15);
  // Without auto sizing the minimum still acts as a lower bound and lifts the gap from 10 to 15.
  EXPECT_EQ(plain->XBetweenItem(), 15);
}

TEST(ListViewerLayout, EmptyStripHasNothingVisibleAndDeletingHotItemsLeavesNoReference) {
  auto strip = Strip(200, 200, 0);
  EXPECT_TRUE(strip->ScrollBar()->isHidden());
  EXPECT_EQ(strip->FirstVisibleItem(), nullptr);
  EXPECT_EQ(strip->LastVisibleItem(), nullptr);
  // An empty strip hands out null for its first and last visible items, so null has to be accepted
  // here as well; the call only needs to return.
  strip->MakeVisible(nullptr);

  strip->SetItemCount(4);
  // The point lies in item 0, which covers 10 to 50 both ways.
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(strip.get(), &move);
  ASSERT_EQ(strip->HotItem(), strip->Items(0));
  strip->DeleteItem(0);
  EXPECT_EQ(strip->HotItem(), nullptr);
  // The items behind the deleted one move up, and their Index has to follow their new position.
  for (int i = 0; i < strip->Count(); ++i) EXPECT_EQ(strip->Items(i)->Index, i);
}

class ListViewerInput : public ::testing::Test {
 protected:
  void Mouse(QEvent::Type type, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The changed button is the left one even for a move, so this helper stands for dragging.
    // Tests that only hover build their own event with no button.
    QMouseEvent event(type, QPointF(x, y), QPointF(x, y), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(strip.get(), &event);
  }
  void Click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, x, y, modifiers);
    Mouse(QEvent::MouseButtonRelease, x, y, modifiers);
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(strip.get(), &event);
  }
  // Call this after preparing the selection, since SetSelected raises the same events as a click.
  void Record() {
    strip->OnSelectItem = [this](QObject*, TJIXListItem* item, bool on) {
      log << QString("select %1 %2").arg(item->Index).arg(on);
    };
    strip->OnChangeSelection = [this](QObject*) { log << "change"; };
  }
  QList<int> Selected() const {
    QList<int> indices;
    // SelectedItems returns null past the last selected item, and that ends the loop.
    for (int k = 0; strip->SelectedItems(k); ++k) indices << strip->SelectedItems(k)->Index;
    return indices;
  }
  // One row of six 40-wide items at x = 10, 60, 110, ...
  std::unique_ptr<TJIXListViewer> strip = Strip(400, 200, 6);
  QStringList log;
};

TEST_F(ListViewerInput, SingleSelectClickRaisesTheEventsInOrder) {
  strip->SetMultySelect(false);
  strip->Items(0)->SetSelected(true);
  Record();
  Mouse(QEvent::MouseButtonPress, 80, 30);
  // The old item goes off first, with its own change notice. A second notice follows before the
  // new item goes on and raises the third.
  EXPECT_EQ(log, QStringList({"select 0 0", "change", "change", "select 1 1", "change"}));
}

TEST_F(ListViewerInput, ShiftAndCtrlClicksExtendOrToggle) {
  // Item i starts at 10 + 50 * i, so x = 130 is in item 2 (110 to 150), 230 in item 4 and 180 in
  // item 3.
  Click(130, 30);                            // item 2
  Click(230, 30, Qt::ShiftModifier);          // 2 .. 4
  EXPECT_EQ(Selected(), QList<int>({2, 3, 4}));
  Click(180, 30, Qt::ControlModifier);        // toggles 3 off
  EXPECT_EQ(Selected(), QList<int>({2, 4}));
  Click(390, 150);                            // empty place: cleared
  EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ListViewerInput, HoverShowsTheItemHintAndRestoresTheControlHint) {
  strip->setToolTip("strip");
  strip->Items(1)->ShowHint = true;
  strip->Items(1)->Hint = "second";
  auto hover = [&](int x) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 30), QPointF(x, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip.get(), &move);
  };
  hover(70);
  EXPECT_TRUE(strip->Items(1)->Hot);
  EXPECT_EQ(strip->toolTip(), "second");
  hover(30);  // an item without a hint
  EXPECT_FALSE(strip->Items(1)->Hot);
  // While an item without a hint is under the pointer, the tip is empty; the control's own text
  // returns only over an empty place.
  EXPECT_EQ(strip->toolTip(), QString());
  hover(395);
  EXPECT_EQ(strip->toolTip(), "strip");
}

TEST_F(ListViewerInput, RubberBandSelectsTheItemsItTouchesAndStaysAfterRelease) {
  strip->Items(5)->SetSelected(true);
  Mouse(QEvent::MouseButtonPress, 5, 70);  // an empty place below the row
  // The band runs from (5, 70) to (120, 5). It covers items 0 and 1 across their width and only
  // the first 10 pixels of item 2, and touching is enough. Item 5 was selected before and lies
  // outside, so it drops out.
  Mouse(QEvent::MouseMove, 60, 40);
  Mouse(QEvent::MouseMove, 120, 5);
  EXPECT_EQ(Selected(), QList<int>({0, 1, 2}));
  Mouse(QEvent::MouseButtonRelease, 120, 5);
  EXPECT_EQ(Selected(), QList<int>({0, 1, 2}));
}

TEST_F(ListViewerInput, DraggingSelectedItemsReordersThem) {
  QList<QPair<int, int>> moves;
  strip->CanMoveItem = true;
  strip->OnMoveItem = [&](QObject*, int from, int to) { moves << qMakePair(from, to); };
  // Each item is tagged with its old position plus one. Index is renumbered by a move, so only
  // Data can show which item ended up where.
  for (int i = 0; i < strip->Count(); ++i) strip->Items(i)->Data = reinterpret_cast<void*>(quintptr(i + 1));
  strip->Items(3)->SetSelected(true);
  strip->Items(4)->SetSelected(true);

  Mouse(QEvent::MouseButtonPress, 180, 30, Qt::ControlModifier);  // ctrl keeps item 4 selected
  // The ctrl press on item 3 toggled it off, so it is selected again to drag both items together.
  strip->Items(3)->SetSelected(true);
  Mouse(QEvent::MouseMove, 186, 30);
  Mouse(QEvent::MouseMove, 200, 30);  // onto their own span: refused
  EXPECT_EQ(strip->MoveState(), 2);
  // x = 55 lies in the gap between item 0, which ends at 50, and item 1, which starts at 60.
  Mouse(QEvent::MouseMove, 55, 30);   // before item 1
  EXPECT_EQ(strip->MoveState(), 1);
  Mouse(QEvent::MouseButtonRelease, 55, 30);
  // The pair keeps its order and lands on positions 1 and 2, so Data 4 and 5 are expected there.
  EXPECT_EQ(moves, (QList<QPair<int, int>>{{3, 1}, {4, 2}}));
  EXPECT_EQ(strip->Items(1)->Data, reinterpret_cast<void*>(quintptr(4)));
  EXPECT_EQ(strip->Items(2)->Data, reinterpret_cast<void*>(quintptr(5)));
}

TEST_F(ListViewerInput, UpAndDownStepByTheColumnsOfTheGrid) {
  // (280 - 10) / 70 gives three columns, so one row up from item 5 is item 2. The new strip
  // replaces the fixture's, along with any handlers set on that one.
  strip = Strip(280, 400, 9, 60);  // three columns
  strip->Items(5)->SetSelected(true);
  Key(Qt::Key_Up);
  EXPECT_EQ(Selected(), QList<int>({2}));
  Key(Qt::Key_Down);
  EXPECT_EQ(Selected(), QList<int>({5}));
}

TEST_F(ListViewerInput, KeysAtTheEndsChangeNothingButStillReportTheKey) {
  int keys = 0;
  strip->OnWMChar = [&](QObject*, int) { ++keys; };
  strip->Items(0)->SetSelected(true);
  Record();
  Key(Qt::Key_Home);
  // Item 0 is already the selected one, so Home must not deselect and select it again.
  EXPECT_TRUE(log.isEmpty());
  Key(Qt::Key_End);
  EXPECT_EQ(Selected(), QList<int>({5}));
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected().size(), 6);
  // Home is counted too, although it changed nothing: Home, End and Ctrl+A make three.
  EXPECT_EQ(keys, 3);
}

TEST_F(ListViewerInput, WheelScrollsByWholeRowsAndZeroDeltaScrollsNothing) {
  strip = Strip(120, 100, 12);  // two columns, six rows
  ASSERT_FALSE(strip->ScrollBar()->isHidden());
  auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip.get(), &event);
  };
  wheel(0);
  EXPECT_EQ(strip->ScrollPosition(), 0);
  wheel(-120);
  // A row step is 40 + 10 = 50 pixels, and one notch moves as many rows as the system's wheel
  // lines: with 3 lines that is 150. The end of the bar limits it, since six rows are only 310
  // high.
  EXPECT_EQ(strip->ScrollPosition(), std::min(QApplication::wheelScrollLines() * 50, strip->ScrollBar()->maximum()));
}

}  // namespace
