#include <gtest/gtest.h>

#include <memory>

#include "LayoutFixture.h"
#include "itemviews/OxbInvalidateInfoItemGrouped.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "itemviews/OxbStandardGroupHeaderView.h"
#include "itemviews/OxbStandardGroups.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {
// Ten items in three groups of 3, 2 and 5, shown grouped with a standard header painter. With the defaults (rows
// of 20 + 5, header 20, gaps 10 before and after) a list's groups are 100, 75 and 150 high at 0, 110 and 195.
template <class View>
struct Grouped : LayoutFixture<View> {
  Grouped(int width, int height) : LayoutFixture<View>(10, width, height) {
    OxbStandardGroups* list = this->collection.StandardGroups();
    int next = 0;
    for (int size : {3, 2, 5}) {
      groups.push_back(std::make_unique<OxbStandardGroup>(list));
      for (int i = 0; i < size; ++i) groups.back()->Add(this->collection.GetItem(next++));
      list->Add(groups.back().get());
    }
    header.SetView(&this->view);
    this->view.SetShowInGroups(true);
  }
  ~Grouped() { this->collection.StandardGroups()->Clear(); }
  OxbSelectedItemsGrouped* Selection() {
    return dynamic_cast<OxbSelectedItemsGrouped*>(this->view.GetSelectedItems());
  }
  OxbGroupedItemInfo Focused() { return Selection()->FocusedItemIndexGrouped(); }
  void Focus(OxbGroupedItemInfo pair) { Selection()->SetFocusedItemIndexGrouped(pair); }

  std::vector<std::unique_ptr<OxbStandardGroup>> groups;
  OxbStandardGroupHeaderView header;
};
using GroupedList = Grouped<OxbStackView>;
using GroupedGrid = Grouped<OxbWrappedLineView>;
using Pair = OxbGroupedItemInfo;
}  // namespace

TEST(OxbGroupedLayout, ListRowsLieInTheirGroupsBands) {
  GroupedList g(200, 400);
  EXPECT_EQ(g.view.ItemsBound().cy, 345);
  EXPECT_EQ(g.view.GetGroupOffset(2), 195);
  EXPECT_EQ(g.view.GetItemRectGrouped({1, 0}), Bounds(0, 55, 200, 20));
  EXPECT_EQ(g.view.GetItemRect(1), TRect());  // the flat cell means nothing while grouped
  struct Case {
    int y;
    Pair expected;
  };
  const Case cases[] = {{5, {}}, {30, {0, 0}}, {51, {}}, {105, {}}, {140, {0, 1}}, {225, {0, 2}}, {344, {4, 2}}};
  for (const Case& c : cases) EXPECT_EQ(g.view.GetItemAtGrouped(10, c.y, nullptr), c.expected) << c.y;
  OxbItem* item = g.view.GetItemAt(10, 140, nullptr);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetIndex(), 3);

  TRect band;
  EXPECT_EQ(g.view.GetGroupAt(10, 115, true, band), g.groups[1].get());
  EXPECT_EQ(band, TRect(0, 110, 200, 130));
  EXPECT_EQ(g.view.GetGroupAt(10, 150, true, band), nullptr);
  EXPECT_EQ(g.view.GetGroupAt(10, 150, false, band), g.groups[1].get());
  EXPECT_EQ(band, TRect(0, 110, 200, 185));

  // A collapsed group keeps only its header: what lay below moves up.
  g.groups[1]->SetExpanded(false);
  EXPECT_EQ(g.view.GetItemAtGrouped(10, 140, nullptr), Pair());
  EXPECT_EQ(g.view.GetGroupAt(10, 140, true, band), g.groups[2].get());
}

TEST(OxbGroupedLayout, ScrollStepsStopAtRowsAndGroupTops) {
  GroupedList g(200, 100);
  struct Case {
    bool forward;
    int position, step;
  };
  // Forward from the top goes to the second row; backward from a group's first row goes to its top (header
  // first), and from a group's top to the previous group's last row.
  for (const Case& c : {Case{true, 0, 55}, Case{true, 80, 30}, Case{false, 140, -30}, Case{false, 110, -30},
                        Case{false, 0, 0}})
    EXPECT_EQ(g.view.GetScrollIncrementSizeY(c.forward, c.position), c.step) << c.position;
}

TEST(OxbGroupedLayout, MakeVisibleExpandsTheGroupAndShowsTheHeaderOfAFirstRow) {
  GroupedList g(200, 100);
  g.groups[2]->SetExpanded(false);
  g.view.MakeVisibleGrouped({0, 2}, false);
  EXPECT_TRUE(g.groups[2]->Expanded());
  EXPECT_EQ(g.view.GetItemRectGrouped({0, 2}).Bottom, g.view.VisibleItemsRect().Bottom);
  g.view.MakeVisibleGrouped({0, 0}, false);
  EXPECT_EQ(g.view.ScrollOffsetY(), 0);

  // Focus moved by pair scrolls the view; a flat focus report alone does not.
  OxbSelectionChangeEventDesc flat(9, sckFocusedChanged);
  g.view.OnSelectionChanged(&flat);
  EXPECT_EQ(g.view.ScrollOffsetY(), 0);
  g.Focus({4, 2});
  EXPECT_GT(g.view.ScrollOffsetY(), 0);
}

TEST(OxbGroupedLayout, ListKeysCrossShownGroups) {
  GroupedList g(200, 100);
  g.groups[1]->SetVisible(false);
  struct Case {
    Pair from;
    Qt::Key key;
    Pair to;
  };
  const Case cases[] = {
      {{2, 0}, Qt::Key_Down, {0, 2}}, {{0, 2}, Qt::Key_Up, {2, 0}}, {{4, 2}, Qt::Key_Down, {4, 2}},
      {{0, 0}, Qt::Key_Up, {0, 0}},   {{3, 2}, Qt::Key_Home, {0, 0}}, {{0, 0}, Qt::Key_End, {4, 2}},
  };
  for (const Case& c : cases) {
    g.Focus(c.from);
    g.Key(c.key);
    EXPECT_EQ(g.Focused(), c.to) << c.from.ItemIndex << "," << c.from.GroupIndex << " key " << c.key;
  }
  g.view.SetFocused(&g.view);
  bool handled = false;
  g.view.DispatchKeyDown(VK_RIGHT, handled);
  EXPECT_FALSE(handled);
}

TEST(OxbGroupedLayout, GridKeysKeepTheColumnAcrossGroups) {
  GroupedGrid g(200, 600);  // four cells a row
  ASSERT_EQ(g.view.ComputeItemsInLineCount(), 4);
  struct Case {
    Pair from;
    Qt::Key key;
    Pair to;
  };
  const Case cases[] = {
      {{1, 1}, Qt::Key_Down, {1, 2}}, {{1, 2}, Qt::Key_Down, {4, 2}}, {{3, 2}, Qt::Key_Up, {1, 1}},
      {{0, 1}, Qt::Key_Left, {2, 0}}, {{2, 0}, Qt::Key_Right, {0, 1}}, {{4, 2}, Qt::Key_Right, {4, 2}},
  };
  for (const Case& c : cases) {
    g.Focus(c.from);
    g.Key(c.key);
    EXPECT_EQ(g.Focused(), c.to) << c.from.ItemIndex << "," << c.from.GroupIndex << " key " << c.key;
    if (!(c.to == c.from)) {
      EXPECT_TRUE(g.Selection()->IsSelected(c.to));
    }
  }
  g.Focus({1, 0});
  g.Selection()->Select(Pair(1, 0));
  g.Key(Qt::Key_Down, Qt::ShiftModifier);  // into the next group's first row, the range runs through
  EXPECT_EQ(g.Focused(), Pair(1, 1));
  EXPECT_EQ(g.Selection()->GetCountGrouped(), 4);  // (1, 1), (0, 1), (2, 0) and the anchor
}

TEST(OxbGroupedLayout, AGroupedRepaintDrawsEachVisibleItemOnceAndEveryHeader) {
  GroupedGrid g(200, 600);
  g.painter.DrawCount = 0;
  const QImage& frame = g.container.Paint();
  EXPECT_EQ(g.painter.DrawCount, 10);
  // The header's line runs along the bottom of each band.
  const int groupTop = g.view.GetGroupOffset(1);
  EXPECT_EQ(frame.pixelColor(10, groupTop + 20), QColor(175, 175, 175));
}

TEST(OxbGroupedLayout, AreaFrameAndShiftClickSelectPairs) {
  GroupedList g(200, 400);
  g.view.SetAllowDragDrop(false);
  g.Click(10, 35);  // (0, 0)
  g.Click(10, 145, ssShift);  // (0, 1): the range runs through the group boundary
  EXPECT_EQ(g.Selection()->GetCountGrouped(), 4);
  EXPECT_TRUE(g.Selection()->IsSelected(Pair(2, 0)));
  g.view.DispatchMouseDown(TMouseButton::mbLeft, 0, 150, 52);
  g.view.DispatchMouseMove(0, 150, 150);
  g.view.DispatchMouseUp(TMouseButton::mbLeft, 0, 150, 150);
  // Rows (1, 0), (2, 0) and (0, 1): the header between them takes nothing.
  EXPECT_EQ(g.Selection()->GetCountGrouped(), 3);
  EXPECT_TRUE(g.Selection()->IsSelected(Pair(0, 1)));
  EXPECT_FALSE(g.Selection()->IsSelected(Pair(0, 0)));
}

TEST(OxbGroupHeader, ExpandButtonTogglesItsGroupOnAClick) {
  GroupedList g(200, 400);
  g.Selection()->Select(Pair(0, 0));
  OxbScButton* button = g.header.GetExpandButton();
  ASSERT_TRUE(button);
  // The last group's header: the shared button shows the icon of the header painted last.
  const TRect band(0, 195, 200, 215);
  const TRect r = button->GetControlRect(band);
  EXPECT_EQ(r, TRect(175, 195, 195, 215));
  g.view.DispatchMouseMove(0, 185, 205);
  g.Click(185, 205);
  EXPECT_FALSE(g.groups[2]->Expanded());
  g.container.Paint();
  EXPECT_EQ(button->IconName, OxbStandardGroupHeaderView::IconCollapsedPrefix);
  // A press on a header band is handled: the selection outlives the click, which a click in a gap clears.
  g.Click(60, 120);
  EXPECT_TRUE(g.Selection()->IsSelected(Pair(0, 0)));
  g.Click(60, 105);
  EXPECT_EQ(g.Selection()->GetCountGrouped(), 0);

  // Pressed on the button and released outside it: nothing changes.
  g.view.DispatchMouseDown(TMouseButton::mbLeft, 0, 185, 205);
  g.view.DispatchMouseMove(0, 60, 205);
  g.view.DispatchMouseUp(TMouseButton::mbLeft, 0, 60, 205);
  EXPECT_FALSE(g.groups[2]->Expanded());

  g.header.SetExpandButtonAtLeft(true);
  EXPECT_EQ(button->GetControlRect(band).Left, 5);

  // Without its button the header draws only the line.
  g.header.SubControlLayouts()->GetLayout(0)->Clear();
  EXPECT_EQ(g.header.GetExpandButton(), nullptr);
  EXPECT_EQ(g.container.Paint().pixelColor(10, 20), QColor(175, 175, 175));
}

TEST(OxbGroupHeader, ConnectingFromEitherSideKeepsThePairConsistent) {
  GroupedList g(200, 400);
  EXPECT_EQ(g.view.GroupHeaderView(), &g.header);
  g.view.SetGroupHeaderView(nullptr);
  EXPECT_EQ(g.header.View(), nullptr);
  {
    OxbStandardGroupHeaderView other;
    g.view.SetGroupHeaderView(&other);
    EXPECT_EQ(other.View(), &g.view);
  }
  EXPECT_EQ(g.view.GroupHeaderView(), nullptr);  // a destroyed painter leaves no reference behind
  g.header.SetView(&g.view);
  EXPECT_EQ(g.view.GroupHeaderView(), &g.header);
}

TEST(OxbGroupedView, NavigableGroupsAndRepaintRequests) {
  GroupedList g(200, 400);
  auto* empty = new OxbStandardGroup(g.collection.StandardGroups());
  g.groups.emplace_back(empty);
  g.collection.StandardGroups()->Insert(1, empty);  // groups: 3 items, empty, 2 items, 5 items
  g.groups[1]->SetExpanded(false);                  // the 2-item group, now at index 2
  EXPECT_EQ(g.view.FindNextGroupIndex(0), 3);
  EXPECT_EQ(g.view.FindNextGroupIndex(3), -1);
  EXPECT_EQ(g.view.FindPrevGroupIndex(3), 0);
  EXPECT_EQ(g.view.FindPrevGroupIndex(0), -1);

  EXPECT_EQ(OxbInvalidateInfoItemGrouped::Create({0, -1}, TRect(0, 0, 5, 5)), nullptr);
  EXPECT_EQ(OxbInvalidateInfoItemGrouped::Create({0, 0}, TRect(0, 0, 0, 5)), nullptr);
  auto info = OxbInvalidateInfoItemGrouped::Create({1, 2}, TRect(0, 0, 5, 5));
  ASSERT_TRUE(info);
  auto copy = info->Clone();
  EXPECT_EQ(static_cast<OxbInvalidateInfoItemGrouped*>(copy.get())->Item, Pair(1, 2));
}

TEST(OxbGroupedView, DoubleClickOnACellReachesThePainterThenTheView) {
  GroupedList g(200, 400);
  int doubleClicks = 0;
  g.view.OnDblClick = [&](QObject*, TMouseButton, TShiftState, int, int) { ++doubleClicks; };
  g.view.DispatchMouseDblClick(TMouseButton::mbLeft, 0, 10, 35);
  g.view.DispatchMouseDblClick(TMouseButton::mbLeft, 0, 10, 5);  // on a header: the view's event only
  EXPECT_EQ(doubleClicks, 2);
}

namespace {
// A header painter that names its group in a hint and counts what reaches it.
class HintingHeader : public OxbStandardGroupHeaderView {
 public:
  QString GetHintText(int, int) override { return QStringLiteral("  A group  "); }
  void MouseMove(TShiftState, int, int) override { ++Moves; }
  int Moves = 0;
};
}  // namespace

TEST(OxbGroupHeader, HeaderTrafficStaysWithTheHeaderPainter) {
  GroupedList g(200, 400);
  HintingHeader header;
  header.SetCursor(-14);
  g.view.SetGroupHeaderView(&header);
  EXPECT_EQ(g.header.View(), nullptr);

  // Hints and cursors over a band come from the header painter, over a row from the item side.
  g.view.DispatchShowHint(60, 115);
  ASSERT_TRUE(g.view.HintWindow());
  EXPECT_EQ(g.view.HintWindow()->Text(), QStringLiteral("A group"));
  bool handled = false;
  EXPECT_EQ(g.view.GetCursorAt(60, 115, handled), -14);
  EXPECT_TRUE(handled);
  EXPECT_EQ(g.view.GetCursorAt(60, 140, handled), 0);

  // While a sub-control of a header holds the mouse, neither the items nor the view see the moves.
  g.view.DispatchMouseMove(0, 185, 120);
  g.view.DispatchMouseDown(TMouseButton::mbLeft, 0, 185, 120);
  ASSERT_EQ(g.view.CaptureOwner(), &header);
  const TPoint hover = g.view.HoverPoint();
  const int moves = header.Moves;
  g.view.DispatchMouseMove(0, 60, 300);
  EXPECT_EQ(g.view.HoverPoint(), hover);
  EXPECT_EQ(header.Moves, moves);  // the button holds it, so not even the header's own handler
  g.view.DispatchMouseUp(TMouseButton::mbLeft, 0, 60, 300);
  EXPECT_EQ(g.view.CaptureOwner(), nullptr);
  EXPECT_TRUE(g.Selection()->GetCountGrouped() == 0);
  g.view.SetGroupHeaderView(nullptr);
}
