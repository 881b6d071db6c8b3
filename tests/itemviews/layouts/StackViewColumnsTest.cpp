/*
 * Tests the column set of the stack view: how rows and header follow the column widths, how
 * dividers are dragged and headers clicked, how sorting is negotiated with a handler, and who owns
 * a column. Mouse input is dispatched to the view, which passes it to the header, and the set
 * reports back through callbacks that the fixture records. Painting is checked by reading single
 * pixels or counting drawn ones. The header is 20 pixels high, so y = 10 is inside it and the rows
 * start at 20.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "LayoutFixture.h"
#include "itemviews/layouts/OxbColumn.h"
#include "itemviews/layouts/OxbColumns.h"
#include "itemviews/layouts/OxbStackView.h"
#include "itemviews/layouts/OxbStandardListItemView.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {
// A details list: a 300 x 200 stack view over five rows with a header row and columns of 100 and 80.
struct Details : LayoutFixture<OxbStackView> {
  Details() : LayoutFixture<OxbStackView>(5, 300, 200) {
    // Belongs to the view in the base class, so it stays valid throughout the derived destructor,
    // which clears it.
    columns = view.GetColumns();
    // The columns below are made with new and given to the set, so it has to be told to destroy
    // them.
    columns->AllowColumnsDestroying = true;
    columns->Add(new OxbColumn(QStringLiteral("Name")));
    columns->Add(new OxbColumn(QStringLiteral("Size")));
    columns->GetItem(0)->SetWidth(100);
    columns->GetItem(1)->SetWidth(80);
    view.BeginUpdate();
    view.SetUseColumns(true);
    view.SetShowColumnHeader(true);
    view.EndUpdate();
    // Installed after the set-up above, so the records hold nothing but what a test does itself.
    columns->OnColumnTrack = [this](QObject*, int section, int width, TSectionTrackState state) {
      tracks.emplace_back(section, width, state);
    };
    columns->OnClick = [this](QObject*, int column) { clicks.push_back(column); };
  }
  // A set that goes leaves its columns to their maker: these are destroyed as they leave it.
  ~Details() { columns->Clear(); }
  void Press(int X, int Y) { view.DispatchMouseDown(TMouseButton::mbLeft, 0, X, Y); }
  void Move(int X, int Y) { view.DispatchMouseMove(0, X, Y); }
  void Release(int X, int Y) { view.DispatchMouseUp(TMouseButton::mbLeft, 0, X, Y); }

  OxbColumns* columns = nullptr;
  std::vector<std::tuple<int, int, TSectionTrackState>> tracks;
  std::vector<int> clicks;
};
}  // namespace

TEST(OxbColumns, RowsFollowTheColumnsAndTheHeaderTakesTheTopRow) {
  Details d;
  EXPECT_EQ(d.view.VisibleArea().Top, 20);
  // The width of a row is the sum of its columns, 100 + 80, and a column starts where the ones
  // before it end.
  EXPECT_EQ(d.view.GetItemWidth(), 180);
  EXPECT_EQ(d.view.GetItemRect(0), Bounds(0, 20, 180, 20));
  EXPECT_EQ(d.view.GetColumnOffset(1), 100);

  d.view.SetAutoItemWidthByColumns(false);
  // No longer tied to the columns, the row takes the view's width of 300, as the columns need only
  // 180. At 400 + 80 = 480 they need more than the view has and set the width again.
  EXPECT_EQ(d.view.GetItemWidth(), 300);
  d.columns->GetItem(0)->SetWidth(400);  // wider than the view: the rows scroll sideways
  EXPECT_EQ(d.view.GetItemWidth(), 480);
  EXPECT_TRUE(d.container.HorizontalScrollBar()->isVisibleTo(&d.container));

  d.view.SetShowColumnHeader(false);
  EXPECT_EQ(d.view.VisibleArea().Top, 0);
}

TEST(OxbColumns, WidthsNeverGoBelowTheSetsMinimum) {
  Details d;
  OxbColumn* size = d.columns->GetItem(1);
  size->SetWidth(5);
  // The minimum is 10 unless set otherwise, and even a width of 0 is raised to it.
  EXPECT_EQ(size->Width(), 10);
  size->SetWidth(0);
  EXPECT_EQ(size->Width(), 10);
  size->SetWidth(80);
  // Raising the minimum widens narrower columns at once, 80 to 90, and leaves the wider one at
  // 100.
  d.columns->SetMinColumnWidth(90);
  EXPECT_EQ(size->Width(), 90);
  EXPECT_EQ(d.columns->GetItem(0)->Width(), 100);
}

TEST(OxbColumns, DraggingADividerReportsBeginMovesAndEnd) {
  Details d;
  // The first divider is at 100, and 3 pixels beside it is still within reach.
  d.Move(103, 10);
  ASSERT_EQ(d.columns->DividerColumn(), 0);
  EXPECT_EQ(d.container.cursor().shape(), Qt::SplitHCursor);
  d.Press(103, 10);
  // The grip's distance of 3 pixels is kept during the drag, so the mouse at 63 gives a width of
  // 60.
  d.Move(63, 10);
  d.Move(-200, 10);  // stops at the minimum
  d.Move(-300, 10);  // no change, no report
  // Released below the header, yet the drag ends properly because the header holds the mouse. The
  // end report repeats the final width.
  d.Release(-300, 100);
  using T = std::tuple<int, int, TSectionTrackState>;
  EXPECT_EQ(d.tracks, (std::vector<T>{{0, 100, tsTrackBegin}, {0, 60, tsTrackMove}, {0, 10, tsTrackMove},
                                     {0, 10, tsTrackEnd}}));
  EXPECT_EQ(d.columns->GetItem(0)->Width(), 10);
  EXPECT_EQ(d.columns->DividerColumn(), -1);
  EXPECT_NE(d.container.cursor().shape(), Qt::SplitHCursor);
  EXPECT_EQ(d.view.CaptureOwner(), nullptr);

  // Two dividers within reach: the right one is grabbed.
  d.columns->GetItem(0)->SetWidth(100);
  // The dividers are now at 100 and 110, so the mouse at 105 is equally far from both.
  d.columns->GetItem(1)->SetWidth(10);
  // Moves clear of both dividers first, so the next move has to find its divider afresh.
  d.Move(200, 10);
  d.Move(105, 10);
  EXPECT_EQ(d.columns->DividerColumn(), 1);
}

TEST(OxbColumns, AClickCountsOnlyWhenReleasedOnThePressedCell) {
  Details d;
  d.Move(50, 10);
  d.Press(50, 10);
  // Pressed on the first cell and released on the second, which begins at 100, so neither of them
  // counts as clicked.
  d.Move(150, 10);
  d.Release(150, 10);
  EXPECT_TRUE(d.clicks.empty());
  d.Move(50, 10);
  d.Press(50, 10);
  d.Release(60, 10);
  EXPECT_EQ(d.clicks, std::vector<int>({0}));

  // Released over the rows, the button still goes to the header that holds the mouse.
  d.Press(50, 10);
  d.Move(50, 60);
  d.Release(50, 60);
  // Still the single click from before: the release over the rows added none, and it did not
  // select a row either.
  EXPECT_EQ(d.clicks, std::vector<int>({0}));
  EXPECT_EQ(d.columns->PressedColumn(), -1);
  EXPECT_EQ(d.view.CaptureOwner(), nullptr);
  EXPECT_TRUE(d.Selected().empty());
}

TEST(OxbColumns, DoubleClickOnADividerAsksForTheBestWidth) {
  Details d;
  // The handler reads this by reference at each request. An answer of 0 leaves the width alone,
  // while 150 is taken over.
  int answer = 0;
  d.view.OnColumnFitSizeRequest = [&](QObject*, int column, int& width) {
    EXPECT_EQ(column, 0);
    width = answer;
  };
  d.Move(101, 10);
  d.view.DispatchMouseDblClick(TMouseButton::mbLeft, 0, 101, 10);
  EXPECT_EQ(d.columns->GetItem(0)->Width(), 100);
  answer = 150;
  d.view.DispatchMouseDblClick(TMouseButton::mbLeft, 0, 101, 10);
  EXPECT_EQ(d.columns->GetItem(0)->Width(), 150);
}

TEST(OxbColumns, SortDirectionChangesOnlyWhenTheHandlerAccepts) {
  Details d;
  d.columns->SetForwardSort(false);  // nothing sorted yet
  EXPECT_TRUE(d.columns->ForwardSort());
  std::vector<int> asked;
  bool accept = false;
  d.view.OnSortColumn = [&](QObject*, int column, bool& ok) {
    asked.push_back(column);
    ok = accept;
  };
  // The handler refuses, but the column stays marked as sorted: no later call sets it to 1, and
  // the last check still finds it there. The refusal only holds back the direction.
  d.columns->SetSortedColumn(1);
  EXPECT_EQ(asked, std::vector<int>({1}));
  d.columns->SetForwardSort(false);
  EXPECT_TRUE(d.columns->ForwardSort());
  accept = true;
  d.columns->SetForwardSort(false);
  EXPECT_FALSE(d.columns->ForwardSort());
  d.columns->SetSortedColumn(5);  // past the end: ignored
  EXPECT_EQ(d.columns->SortedColumn(), 1);
}

TEST(OxbColumns, AColumnLeftAliveNeverPointsAtTheSetItLeft) {
  // Both columns live on the stack and outlast the view, so the set must not destroy them;
  // permission to do so is not given here.
  OxbColumn kept(QStringLiteral("Kept"));
  OxbColumn leftover(QStringLiteral("Leftover"));
  {
    auto view = std::make_unique<OxbStackView>();
    view->GetColumns()->Add(&kept);
    view->GetColumns()->Add(&leftover);
    // Removes the first column only. It loses its owner at once, while the other keeps its owner
    // until the view is gone.
    view->GetColumns()->Delete(0);
    EXPECT_EQ(kept.Owner(), nullptr);
    EXPECT_EQ(kept.GetIndex(), -1);
    EXPECT_EQ(leftover.Owner(), view->GetColumns());
  }
  EXPECT_EQ(leftover.Owner(), nullptr);
  leftover.SetWidth(70);  // reports to nobody
  kept.SetCaption(QStringLiteral("Renamed"));
  EXPECT_EQ(leftover.Width(), 70);
}

TEST(OxbColumns, HeaderPaintsInThePlainLookWithoutSkin) {
  Details d;
  d.columns->GetItem(0)->SetCaption(QStringLiteral("A caption far wider than its column"));
  const QImage& frame = d.container.Paint();
  EXPECT_EQ(frame.pixelColor(150, 1), QColor(192, 192, 192));
  EXPECT_EQ(frame.pixelColor(250, 10), QColor(192, 192, 192));  // the rest of the row
  EXPECT_EQ(frame.pixelColor(100, 10), QColor(Qt::black));       // the frame between the two cells
}

namespace {
// Pixels of a rectangle of the frame that differ from the view's background right of the rows.
int InkIn(const QImage& frame, const TRect& r) {
  // The rows are 180 wide in a view of 300, so x = 290 shows bare background. That holds only
  // while the columns stay clear of it.
  const QColor background = frame.pixelColor(290, r.Top + 1);
  int ink = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ink += frame.pixelColor(x, y) != background;
  return ink;
}
}  // namespace

TEST(OxbColumns, StandardPainterFillsOneCellPerColumn) {
  Details d;
  OxbStandardListItemView painter;
  painter.SetLayout(OxbStandardListItemView::lColumns);
  d.container.SetItemView(&painter);
  auto* first = static_cast<OxbStandardListItem*>(d.collection.GetItem(0));
  // Only the first row gets a sub-item, which leaves the second as the counter-example with an
  // empty second cell.
  first->SetSubItems({QStringLiteral("12 KB")});
  const QImage& frame = d.container.Paint();
  const TRect row = d.view.GetItemRect(0);
  // The second column spans 100 to 180, its offset being the first column's width.
  EXPECT_GT(InkIn(frame, TRect(100, row.Top, 180, row.Bottom)), 0);  // the sub-item in the second column
  const TRect second = d.view.GetItemRect(1);
  EXPECT_EQ(InkIn(frame, TRect(100, second.Top, 180, second.Bottom)), 0);  // no sub-item, nothing drawn
  EXPECT_GT(InkIn(frame, TRect(0, second.Top, 100, second.Bottom)), 0);    // the caption in the first
  // The local painter is destroyed before the fixture, so the container gets its old painter back
  // and is not left pointing at a dead one.
  d.container.SetItemView(&d.painter);
}
