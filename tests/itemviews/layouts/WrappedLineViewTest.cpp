/*
 * Checks how a wrapping grid sizes, spaces, hit-tests, scrolls, navigates and paints its cells,
 * against numbers worked out from the view width, cell size and gaps. A test builds a
 * LayoutFixture with an item count and a container size, sets properties on its view, then drives
 * it by direct calls, key presses or a paint. The last tests count the cells drawn and compare two
 * ways of filling the background pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "LayoutFixture.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "platform/skin/TspSkinScrollBar.h"

using Grid = LayoutFixture<OxbWrappedLineView>;

// With the range added a cell is 150 + 30 = 180 wide, so (1000 - 180) div 181 + 1 = 5 cells make a
// row. Six items overflow that row and its cells share the width: (1000 - 4) div 5 = 199. Five
// items need no second row, so their cells stay at 180.
TEST(OxbWrappedLineView, AutoSizeStretchesCellsOnlyWhenARowIsFull) {
  // The main window's grid: 150 x 150 wanted, gaps 1, range 30, proportional cells, W = 1000.
  auto configure = [](Grid& g) {
    g.view.BeginUpdate();
    g.view.SetItemWidth(150);
    g.view.SetItemHeight(150);
    g.view.SetItemSpacing(1);
    g.view.SetLineSpacing(1);
    g.view.SetAutoSizeRange(30);
    g.view.SetAutoSizeKind(OxbWrappedLineView::askResizeItemsProportional);
    g.view.EndUpdate();
  };
  Grid many(6, 1000, 600);
  configure(many);
  EXPECT_EQ(many.view.EffectiveItemWidth(), 199);
  EXPECT_EQ(many.view.EffectiveItemHeight(), 199);
  EXPECT_EQ(many.view.ComputeItemsInLineCount(), 5);
  Grid few(5, 1000, 600);
  configure(few);
  EXPECT_EQ(few.view.EffectiveItemWidth(), 180);
  EXPECT_EQ(few.view.EffectiveItemHeight(), 180);

  // Non-square wanted cells: the height is truncated (150 x 100 stretched to 199 gives 132).
  many.view.SetItemHeight(100);
  EXPECT_EQ(many.view.EffectiveItemHeight(), 132);
}

TEST(OxbWrappedLineView, ResizingSpacingsAndNarrowViews) {
  Grid g(20, 400, 300);
  g.view.SetItemWidth(50);
  g.view.SetItemSpacing(10);
  // The range lets the gap shrink from 10 to 2, which is where the 52 pixels per cell below come
  // from.
  g.view.SetAutoSizeRange(8);
  g.view.SetAutoSizeKind(OxbWrappedLineView::askResizeSpacings);
  // k = (400 - 50) div 52 + 1 = 7 cells; the gap spreading them is (400 - 350) div 6 = 8.
  EXPECT_EQ(g.view.EffectiveItemSpacing(), 8);
  // (100 - 50) div 52 + 1 leaves a single cell, so there is no gap between cells to take up the
  // spare width.
  ResizeNow(g.container, 100, 300);
  EXPECT_EQ(g.view.EffectiveItemSpacing(), 2);  // too narrow for two cells: the smallest gap, uncapped

  g.view.SetAutoSizeKind(OxbWrappedLineView::askResizeItemsProportional);
  ResizeNow(g.container, 1, 300);  // no room for a cell: still one pixel, and no division by zero
  EXPECT_GE(g.view.EffectiveItemWidth(), 1);
  EXPECT_GE(g.view.EffectiveItemHeight(), 1);
  EXPECT_EQ(g.view.ComputeItemsInLineCount(), 1);
  g.container.Paint();
}

TEST(OxbWrappedLineView, HitTestCountsTheCellsEdgeButNotTheGap) {
  Grid g(7, 300, 200);
  g.view.SetItemWidth(50);
  g.view.SetItemHeight(40);
  g.view.SetItemSpacing(10);
  g.view.SetLineSpacing(5);
  // n = (300 - 50) div 60 + 1 = 5: items 5 and 6 are in the second row.
  struct Case {
    int x, y, expected;
  };
  // Cells repeat every 60 pixels across and 45 down. The right and bottom edges still hit, so (50,
  // 40) is item 0 while x = 51 and y = 41 fall in the gaps. (130, 50) is inside the place of an
  // item 7 that does not exist, and (295, 10) is past the last cell, which ends at 290.
  const Case cases[] = {
      {0, 0, 0},   {50, 40, 0},  {51, 10, -1}, {60, 0, 1},   {10, 41, -1}, {10, 45, 5},
      {70, 50, 6}, {130, 50, -1}, {295, 10, -1}, {250, 10, 4},
  };
  for (const Case& c : cases) {
    TRect cell;
    OxbItem* item = g.view.GetItemAt(c.x, c.y, &cell);
    EXPECT_EQ(item ? item->GetIndex() : -1, c.expected) << c.x << "," << c.y;
    // The rectangle handed back by the hit test has to agree with GetItemRect, or callers would
    // place things differently depending on which one they asked.
    if (item) {
      EXPECT_EQ(cell, g.view.GetItemRect(c.expected));
    }
  }
  EXPECT_EQ(g.view.GetItemRect(6), Bounds(60, 45, 50, 40));
}

TEST(OxbWrappedLineView, ScrollStepsGoFromRowTopToRowTop) {
  Grid g(100, 300, 200);
  g.view.SetItemHeight(40);
  g.view.SetLineSpacing(5);
  struct Case {
    bool forward;
    int position, step;
  };
  // Row tops are 45 apart. At 40 and 42 the cell of row 0 has already been scrolled past and only
  // its gap is left, so a forward step goes on to row 2 at 90 instead of stopping at 45. Going
  // back from 100 first returns to the top of the row it is in, 90; at 0 there is nothing left to
  // step.
  for (const Case& c : {Case{true, 0, 45}, Case{true, 42, 48}, Case{true, 40, 50}, Case{false, 90, -45},
                        Case{false, 100, -10}, Case{false, 0, 0}})
    EXPECT_EQ(g.view.GetScrollIncrementSizeY(c.forward, c.position), c.step) << c.position;
}

TEST(OxbWrappedLineView, MakeVisibleScrollsOnlyWhenTheContentOverflows) {
  Grid small(4, 400, 300);
  small.view.MakeVisible(3, false);
  EXPECT_EQ(small.view.ScrollOffsetY(), 0);
  EXPECT_FALSE(small.container.VerticalScrollBar()->isVisibleTo(&small.container));

  Grid g(100, 400, 300);
  g.view.MakeVisible(99, false);
  const TRect cell = g.view.GetItemRect(99);
  // The view scrolls no further than needed: the last cell ends exactly at the lower border.
  EXPECT_EQ(cell.Bottom, g.view.VisibleItemsRect().Bottom);
  g.view.MakeVisible(0, false);
  EXPECT_EQ(g.view.ScrollOffsetY(), 0);
}

TEST(OxbWrappedLineView, ArrowKeysMoveLikeAFileManager) {
  Grid g(10, 200, 300);  // 4 per row: rows 0-3, 4-7, 8-9
  ASSERT_EQ(g.view.ComputeItemsInLineCount(), 4);
  g.Key(Qt::Key_Right);  // nothing focused: the first item
  EXPECT_EQ(g.Focused(), 0);
  struct Case {
    int from;
    Qt::Key key;
    int to;
  };
  // Down from 7 would be item 11, which does not exist, so it lands on the last item, 9. Left from
  // 4 wraps to the end of the row above, while Up in the first row stays put.
  const Case cases[] = {
      {0, Qt::Key_Left, 0},  {0, Qt::Key_Up, 0},    {1, Qt::Key_Down, 5}, {5, Qt::Key_Down, 9},
      {7, Qt::Key_Down, 9},  {9, Qt::Key_Down, 9},  {9, Qt::Key_Right, 9}, {4, Qt::Key_Left, 3},
      {6, Qt::Key_Up, 2},    {8, Qt::Key_Home, 0},  {2, Qt::Key_End, 9},
  };
  for (const Case& c : cases) {
    g.view.GetSelectedItems()->SetFocusedItemIndex(c.from);
    g.Key(c.key);
    EXPECT_EQ(g.Focused(), c.to) << c.from << " key " << c.key;
    // The selection of the previous case is still there when a key arrives, so this also shows
    // that a plain move replaces it.
    EXPECT_EQ(g.Selected(), std::vector<int>({c.to})) << c.from << " key " << c.key;
  }
}

TEST(OxbWrappedLineView, ShiftExtendsCtrlOnlyMovesAndCtrlASelectsAll) {
  Grid g(10, 200, 300);
  g.view.GetSelectedItems()->SetFocusedItemIndex(2);
  g.view.GetSelectedItems()->Select(2);
  g.Key(Qt::Key_Right, Qt::ShiftModifier);
  g.Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g.Focused(), 7);
  // The range runs from 2, selected before the first Shift key, to the focus: 2, right to 3, down
  // a row of four to 7. The comparison depends on order, with the focused end first.
  EXPECT_EQ(g.Selected(), std::vector<int>({7, 6, 5, 4, 3, 2}));
  g.Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(g.Focused(), 6);
  EXPECT_EQ(g.Selected().size(), 6u);
  g.Key(Qt::Key_A);  // swallowed
  EXPECT_EQ(g.Selected().size(), 6u);
  g.Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(g.Selected().size(), 10u);
}

TEST(OxbWrappedLineView, PageKeysMoveByWholePagesAndStopAtTheEnds) {
  Grid g(100, 200, 200);  // rows of 50: 4 rows a page
  // Taken from the view, so that the expected indexes follow the real row length.
  const int n = g.view.ComputeItemsInLineCount();
  g.view.GetSelectedItems()->SetFocusedItemIndex(0);
  g.Key(Qt::Key_PageDown);
  EXPECT_EQ(g.Focused(), 4 * n);
  EXPECT_EQ(g.container.VerticalScrollBar()->Position(), 200);
  g.Key(Qt::Key_PageUp);
  EXPECT_EQ(g.Focused(), 0);
  g.Key(Qt::Key_PageUp);
  EXPECT_EQ(g.Focused(), 0);
  // Fewer than a page of items follow 95, so the focus stops at the last one.
  g.view.GetSelectedItems()->SetFocusedItemIndex(95);
  g.Key(Qt::Key_PageDown);
  EXPECT_EQ(g.Focused(), 99);
  EXPECT_EQ(g.Selected(), std::vector<int>({99}));
}

TEST(OxbWrappedLineView, PaintingCostFollowsTheVisibleCells) {
  std::vector<int> drawn;
  for (int count : {1000, 100000}) {
    Grid g(count, 400, 300);
    // Only the cells of the one paint below may count.
    g.painter.DrawCount = 0;
    g.container.Paint();
    drawn.push_back(g.painter.DrawCount);
    // Six rows of 50 fill 300 pixels.
    EXPECT_EQ(g.painter.DrawCount, 6 * g.view.ComputeItemsInLineCount()) << count;
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

namespace {

// The same grid with its background filled at once before the items, as views that do not draw by rows do.
class FilledAtOnceGrid : public OxbWrappedLineView {
 protected:
  bool FillsBackgroundByRows() const override { return false; }
};

template <class View>
QImage PaintedGrid(int width, int height, int scrollY, bool withPhotoPainter) {
  LayoutFixture<View> g(40, width, height);
  ImageFileItemView photos;
  photos.SetShowSubControls(true);  // index numbers over the cells
  if (withPhotoPainter) g.container.SetItemView(&photos);
  g.view.SetItemWidth(90);
  g.view.SetItemHeight(70);
  g.view.GetSelectedItems()->Select(3);
  g.view.SetScrollOffsetY(scrollY);
  // The deep copy keeps the pixels valid after the fixture is gone.
  const QImage frame = g.container.Paint().copy();
  // photos is declared after g and so is destroyed first; the container must let go of it before
  // that.
  g.container.SetItemView(nullptr);
  return frame;
}

}  // namespace

TEST(OxbWrappedLineView, BackgroundFilledRowByRowPaintsTheSamePixelsAsFilledAtOnce) {
  struct Case {
    int width, height, scrollY;
  };
  // From the top, scrolled by part of a row (cells over the top border), a last row cut by the bottom edge, and
  // rows ending above it.
  const Case cases[] = {{400, 300, 0}, {400, 300, 37}, {333, 250, 71}, {500, 700, 0}};
  for (const Case& c : cases) {
    for (const bool photoPainter : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " scrolled " << c.scrollY << " photo " << photoPainter);
      const QImage byRows = PaintedGrid<OxbWrappedLineView>(c.width, c.height, c.scrollY, photoPainter);
      const QImage atOnce = PaintedGrid<FilledAtOnceGrid>(c.width, c.height, c.scrollY, photoPainter);
      // Two null images compare equal, so without this check a paint that produced nothing would
      // pass.
      ASSERT_FALSE(byRows.isNull());
      EXPECT_TRUE(byRows == atOnce);
    }
  }
}
