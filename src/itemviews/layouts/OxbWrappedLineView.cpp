/*
 * Places equal cells in lines that wrap at the view's width, flat or under group headers, and
 * answers drawing, hit tests, scrolling, keyboard moves and frame selection from that one grid.
 * UpdateAutoSize first turns the configured sizes and the visible width into the effective cell
 * size m_w, m_h and gaps m_s, m_l; the column count follows from these, and an index then splits
 * into column (index % n) and line (index / n). Positions are kept relative to the top of the
 * content, and the scroll offset is applied when they become view rectangles. With m_showInGroups
 * on, the vertical part goes to an OxbGroupedLayout built on demand, while columns are still
 * worked out here.
 */
#include "itemviews/layouts/OxbWrappedLineView.h"

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbInvalidateInfoItemGrouped.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "itemviews/layouts/OxbGroupedLayout.h"
#include "itemviews/layouts/OxbLayoutRules.h"
#include "platform/skin/TspSkinScrollBar.h"

OxbWrappedLineView::OxbWrappedLineView(QObject* parent) : OxbGroupedView(parent) {}

// While groups are shown the grouped forms of the view's rules apply, otherwise the flat ones.
void OxbWrappedLineView::MakeFocusedVisible(OxbEventDescription* description) {
  // The base is named in the call on purpose: an unqualified call would come back to this
  // override, and OxbView:: also passes over the grouped form when no groups are shown.
  if (m_showInGroups) OxbGroupedView::MakeFocusedVisible(description);
  else OxbView::MakeFocusedVisible(description);
}
bool OxbWrappedLineView::IsActiveItemChanged(int X, int Y) {
  return m_showInGroups ? OxbGroupedView::IsActiveItemChanged(X, Y) : OxbView::IsActiveItemChanged(X, Y);
}
void OxbWrappedLineView::MouseClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_showInGroups) OxbGroupedView::MouseClick(button, shift, X, Y);
  else OxbView::MouseClick(button, shift, X, Y);
}
void OxbWrappedLineView::DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_showInGroups) OxbGroupedView::DispatchMouseDblClick(button, shift, X, Y);
  else OxbView::DispatchMouseDblClick(button, shift, X, Y);
}

// Shared body of the setters. An equal value returns before any update begins, so setting a
// property twice costs no new layout. The effective sizes are refreshed before the viewport is
// invalidated, because the content bounds are computed from them.
template <class T>
void OxbWrappedLineView::Change(T& field, T value, bool autoSize) {
  if (field == value) return;
  BeginUpdate();
  field = value;
  if (autoSize) UpdateAutoSize();
  InvalidateViewportParams();
  EndUpdate();
}

void OxbWrappedLineView::SetShowInGroups(bool value) { Change(m_showInGroups, value, false); }
// A negative value is ignored and the old one stays. The group heights and spacings skip the auto
// size step, which does not read them.
void OxbWrappedLineView::SetGroupHeaderHeight(int value) {
  if (value >= 0) Change(m_groupHeaderHeight, value, false);
}
void OxbWrappedLineView::SetGroupBeforeSpacing(int value) {
  if (value >= 0) Change(m_groupBeforeSpacing, value, false);
}
void OxbWrappedLineView::SetGroupAfterSpacing(int value) {
  if (value >= 0) Change(m_groupAfterSpacing, value, false);
}
void OxbWrappedLineView::SetItemSpacing(int value) {
  if (value >= 0) Change(m_itemSpacing, value, true);
}
void OxbWrappedLineView::SetLineSpacing(int value) {
  if (value >= 0) Change(m_lineSpacing, value, true);
}
// Zero is refused as well as negatives: UpdateAutoSize divides by the configured width to get a
// proportional height.
void OxbWrappedLineView::SetItemWidth(int value) {
  if (value > 0) Change(m_itemWidth, value, true);
}
void OxbWrappedLineView::SetItemHeight(int value) {
  if (value > 0) Change(m_itemHeight, value, true);
}
void OxbWrappedLineView::SetAutoSizeRange(int value) {
  if (value > 0) Change(m_autoSizeRange, value, true);
}
void OxbWrappedLineView::SetAutoSizeKind(OxbAutoSizeKind value) { Change(m_autoSizeKind, value, true); }

// --- geometry

TRect OxbWrappedLineView::ComputeBackgroundRect() {
  return Container() ? Container()->ClientRectWithoutBars() : TRect();
}

TRect OxbWrappedLineView::ComputeVisibleItemsRect() {
  return Container() ? OxbShrinkByOffsets(VisibleArea(), ItemsOffsets()) : TRect();
}

// The base call must come first, since UpdateAutoSize reads the width of the rectangle it updates.
// A change of the view's width thereby reaches the cell sizes too.
void OxbWrappedLineView::UpdateVisibleItemsRect() {
  OxbView::UpdateVisibleItemsRect();
  UpdateAutoSize();
}

// Derives the effective sizes from the configured ones, which stay untouched, so a later call
// starts from the same input. Either the cells or the gaps take up the width left over in a line;
// the other kinds copy the configured values.
void OxbWrappedLineView::UpdateAutoSize() {
  const int W = VisibleItemsRect().Width();
  const int count = Collection() ? Collection()->GetCount() : 0;
  switch (m_autoSizeKind) {
    case askResizeItems:
    case askResizeItemsProportional: {
      m_s = m_itemSpacing;
      m_l = m_lineSpacing;
      // Counts the columns that fit at configured width plus range, then widens the cells to fill
      // the line. With W 500, width 90, range 10 and spacing 10: a is 100, k is 400 / 110 + 1 = 4,
      // and a becomes (500 - 30) / 4 = 117.
      int a = m_itemWidth + m_autoSizeRange;
      if (a >= W - 1) {
        // Not even one cell of the wanted width fits, so a single column takes the view's width
        // less one pixel.
        a = W - 1;
      } else {
        const int k = (W - a) / (a + m_s) + 1;
        // Stretching needs more items than one line holds. With groups shown, or with k items or
        // fewer, the cells keep the width the columns were counted with.
        if (!m_showInGroups && Collection() && k < count) a = (W - (k - 1) * m_s) / k;
      }
      m_w = a;
      // The proportional kind keeps the configured shape: a 90 by 60 cell widened to 117 becomes
      // 78 high.
      m_h = m_autoSizeKind == askResizeItems ? m_itemHeight : int(double(a) * m_itemHeight / m_itemWidth);
      break;
    }
    case askResizeSpacings:
    case askResizeSpacingsProportional: {
      m_w = m_itemWidth;
      m_h = m_itemHeight;
      // Starts from the smallest gap allowed, counts the columns that fit with it and shares the
      // rest among the gaps. With W 500, width 90, spacing 20 and range 15: a is 5, k is 410 / 95
      // + 1 = 5, and a becomes (500 - 450) / 4 = 12.
      int a = std::max(0, m_itemSpacing - m_autoSizeRange);
      if (W > 2 * m_w + a) {
        const int k = (W - m_w) / (m_w + a) + 1;
        // The test k > 1 keeps the divisor above zero. When the items do not exceed one line, the
        // gap stays at its minimum.
        if (!m_showInGroups && k > 1 && Collection() && k < count) a = (W - k * m_w) / (k - 1);
        // With few wide columns the shared rest can be large; the upper end of the range caps it,
        // and the line then ends short of the right edge.
        a = std::min(a, m_itemSpacing + m_autoSizeRange);
      }
      m_s = a;
      // The proportional kind moves the line gap by as many pixels as the item gap: 20 shrunk to
      // 12 turns a line spacing of 15 into 7, with zero as the floor.
      m_l = m_autoSizeKind == askResizeSpacings ? m_lineSpacing : std::max(0, a - m_itemSpacing + m_lineSpacing);
      break;
    }
    default:
      m_s = m_itemSpacing;
      m_l = m_lineSpacing;
      m_w = m_itemWidth;
      m_h = m_itemHeight;
      break;
  }
  // A view narrower than 2 pixels leaves no room for a cell: keep the cells at least one pixel so that the
  // pitches never reach zero.
  m_w = std::max(1, m_w);
  m_h = std::max(1, m_h);
}

// The last cell of a line needs no gap after it, so one cell is set aside and the full pitches in
// the rest are counted. The result is at least 1 even in a view narrower than a cell, and the
// divisions by n elsewhere rely on that.
int OxbWrappedLineView::ComputeItemsInLineCount() const {
  const int W = VisibleItemsRect().Width();
  return std::max(1, (W - m_w) / ColumnPitch() + 1);
}

TSize OxbWrappedLineView::ComputeItemsBound() {
  const int count = Collection() && Container() ? Collection()->GetCount() : 0;
  const int n = ComputeItemsInLineCount();
  if (m_showInGroups && Container() && Collection()) {
    // The grouped height comes from the layout, less one after-spacing, just as the flat height
    // below drops the gap after its last line.
    const int sum = GroupedLayout().ContentHeight();
    if (sum <= 0) return {};
    return {n * m_w + (n - 1) * m_s, sum + ItemsOffsets().Top + ItemsOffsets().Bottom - m_groupAfterSpacing};
  }
  if (count == 0) return {};
  // Rounds up so that a partly filled last line counts: 10 items in lines of 4 give 13 / 4 = 3.
  const int rows = (count + n - 1) / n;
  return {std::min(n, count) * m_w + (n - 1) * m_s,
          rows * RowPitch() - m_l + ItemsOffsets().Top + ItemsOffsets().Bottom};
}

// Distance from the top of the first line, without the scroll offset, so it can serve as a scroll
// target. Index 7 with 4 columns lies one row pitch down.
int OxbWrappedLineView::GetItemPosition(int index) const { return (index / ComputeItemsInLineCount()) * RowPitch(); }

// Empty with groups shown, without a collection or for an index out of range. Otherwise the
// rectangle has the scroll offset applied and may lie outside the visible area.
TRect OxbWrappedLineView::GetItemRect(int index) {
  if (!Collection() || m_showInGroups || index < 0 || index >= Collection()->GetCount()) return {};
  const int n = ComputeItemsInLineCount();
  const TRect& v = VisibleItemsRect();
  return Bounds(v.Left + (index % n) * ColumnPitch(), v.Top + (index / n) * RowPitch() - ScrollOffsetY(), m_w, m_h);
}

// Gives -1 left of the first column, in the gap after a cell and past the last column. With cells
// of 117 and a pitch of 127, dx 250 is 123 into column 1 and so in the gap. Negative values are
// sorted out first because integer division would round -5 / 127 to column 0.
int OxbWrappedLineView::ColumnAt(int dx) const {
  if (dx < 0) return -1;
  const int c = dx / ColumnPitch();
  return dx - c * ColumnPitch() > m_w || c >= ComputeItemsInLineCount() ? -1 : c;
}

// The cell rectangle is written on a hit and left alone otherwise, so callers should look at the
// result before using it.
OxbItem* OxbWrappedLineView::GetItemAt(int X, int Y, TRect* cell) {
  if (!Collection() || !OxbPointInRect(VisibleArea(), {X, Y})) return nullptr;
  if (m_showInGroups) {
    const OxbGroupedItemInfo pair = GetItemAtGrouped(X, Y, cell);
    return pair.ItemIndex < 0 ? nullptr : ItemOfPair(pair);
  }
  const int dx = X - VisibleItemsRect().Left;
  const int dy = Y - VisibleItemsRect().Top + ScrollOffsetY();
  const int c = ColumnAt(dx);
  if (c < 0 || dy < 0) return nullptr;
  const int n = ComputeItemsInLineCount();
  const int r = dy / RowPitch();
  const int index = r * n + c;
  // A point in the gap below a line hits nothing, and neither does an empty place after the last
  // item of a partly filled line.
  if (dy - r * RowPitch() > m_h || index >= Collection()->GetCount()) return nullptr;
  if (cell) *cell = GetItemRect(index);
  return Collection()->GetItem(index);
}

int OxbWrappedLineView::GetScrollIncrementSizeY(bool forward, int P) {
  if (!Container() || !Collection()) return 0;
  if (m_showInGroups) {
    if (!GroupedCollection()) return 0;
    // Group headers make the steps uneven, so the layout works out the step itself and is given
    // the greatest position the bar can reach. Flat lines share one pitch.
    TspSkinScrollBar* bar = Container()->VerticalScrollBar();
    return GroupedLayout().ScrollStep(forward, P, bar->Max() - bar->PageSize());
  }
  return OxbRowScrollStep(forward, P, RowPitch(), m_l);
}

void OxbWrappedLineView::MakeVisible(int index, bool smooth) {
  // While updates are locked the viewport values may lag behind the latest changes, so they are
  // brought up to date before positions are computed from them.
  if (IsUpdatingLocked()) UpdateViewportParams();
  if (!Container() || !Collection() || index < 0 || index >= Collection()->GetCount()) return;
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  if (!bar->isVisibleTo(Container())) return;
  if (m_showInGroups) {
    OxbGroupedCollection* collection = GroupedCollection();
    // Callers pass a flat index in both modes; here it is turned into a group and item pair, and
    // an index without such a pair scrolls nothing.
    const OxbGroupedItemInfo pair = collection ? collection->TranslateIndexToGroup(index, {}) : OxbGroupedItemInfo();
    if (pair.ItemIndex >= 0) MakeVisibleGrouped(pair, smooth);
    return;
  }
  const int p = AllowScrollAlignment() ? ScrollOffsetY() : bar->Position();
  int target = 0;
  if (OxbRowIntoViewTarget(p, GetItemPosition(index), m_h, VisibleItemsRect().Height(), RowPitch(),
                           AllowScrollAlignment(), target))
    OxbScrollVerticallyTo(this, target, smooth);
}

// --- drawing

void OxbWrappedLineView::DrawOne(OxbDrawDescriptor* descriptor, int index) {
  // The draw rectangle is set inside the pushed state, so this cell's rectangle does not carry
  // over to the next item.
  const TRect cell = GetItemRect(index);
  descriptor->PushState();
  descriptor->GetDrawRect() = cell;
  ItemView()->DrawItem(Collection()->GetItem(index), descriptor, GetItemState(index, cell));
  descriptor->PopState();
}

void OxbWrappedLineView::DrawItems(OxbDrawDescriptor* descriptor) {
  if (!Container() || !Collection() || !ItemView()) return;
  if (m_showInGroups) {
    // A repaint asked for one item draws that item and leaves the rest; the layout is asked first
    // whether the pair still exists.
    if (auto* only = dynamic_cast<OxbInvalidateInfoItemGrouped*>(descriptor->InvalidateInfo())) {
      if (GroupedLayout().Contains(only->Item))
        OxbDrawGroupedItem(this, descriptor, only->Item, GetItemRectGrouped(only->Item));
      return;
    }
    DrawItemsGrouped(descriptor, gdmItems);
    return;
  }
  const int count = Collection()->GetCount();
  if (auto* only = dynamic_cast<OxbInvalidateInfoItem*>(descriptor->InvalidateInfo())) {
    if (only->ItemIndex >= 0 && only->ItemIndex < count) DrawOne(descriptor, only->ItemIndex);
    return;
  }
  const int n = ComputeItemsInLineCount();
  const int first = std::max(0, (ScrollOffsetY() - ItemsOffsets().Top) / RowPitch());
  for (int i = first * n; i < count; ++i) {
    const int top = GetItemRect(i).Top;
    // Tops do not decrease as the index grows, so the first cell below the area ends the loop.
    if (top >= VisibleArea().Bottom) break;
    // Has to come before the item, as this background reaches down over the item's own line.
    FillBackgroundTo(descriptor, top + RowPitch());
    DrawOne(descriptor, i);
  }
}

// --- selection by mouse, keys and frame

void OxbWrappedLineView::ItemShiftSelectionSimple(int index) { OxbShiftSelect(GetSelectedItems(), index); }

void OxbWrappedLineView::DrawAfterItems(OxbDrawDescriptor* descriptor) {
  if (!Container() || !Collection() || !ItemView()) return;
  // Second grouped pass: the headers are painted after the items, before the base class adds its
  // own part.
  if (m_showInGroups) DrawItemsGrouped(descriptor, gdmAfterItems);
  OxbGroupedView::DrawAfterItems(descriptor);
}

void OxbWrappedLineView::DrawItemsGrouped(OxbDrawDescriptor* descriptor, OxbGroupDrawingMode mode) {
  if (!GroupedCollection()) return;
  const OxbGroupedLayout layout = GroupedLayout();
  const int S = ScrollOffsetY();
  const TRect& v = VisibleItemsRect();
  // The layout reports tops in content coordinates; adding v.Top and taking off the scroll offset
  // gives the place in the view. The limits handed to Walk go through the reverse conversion.
  auto header = [&](int group, int top) {
    OxbDrawGroupHeader(this, descriptor, layout.Group(group),
                       TRect(v.Left, v.Top + top - S, v.Right, v.Top + top - S + m_groupHeaderHeight));
  };
  const int n = layout.PerRow;
  // Each pass draws its own part only, so a repaint paints every visible item once.
  layout.Walk(S - ItemsOffsets().Top, VisibleArea().Bottom - v.Top + S, VisibleArea().Top, mode != gdmItems,
              mode != gdmAfterItems, header, [&](OxbGroupedItemInfo pair, int top) {
                const TRect cell = Bounds(v.Left + (pair.ItemIndex % n) * ColumnPitch(), v.Top + top - S, m_w, m_h);
                OxbDrawGroupedItem(this, descriptor, pair, cell);
              });
}

// --- groups

OxbGroupedLayout OxbWrappedLineView::GroupedLayout() const {
  // Built afresh on each call from the current effective sizes, so a layout should not be kept
  // across a resize or a property change. The values are matched by position and must follow the
  // order of the struct's fields. Without a grouped collection the groups pointer is null.
  OxbGroupedCollection* collection = GroupedCollection();
  return {const_cast<OxbWrappedLineView*>(this),
          collection ? collection->GetGroups() : nullptr,
          ComputeItemsInLineCount(),
          m_h,
          m_l,
          m_groupHeaderHeight,
          m_groupBeforeSpacing,
          m_groupAfterSpacing};
}

int OxbWrappedLineView::GetGroupOffset(int index) const { return GroupedLayout().GroupOffset(index); }

int OxbWrappedLineView::GetItemPositionGrouped(OxbGroupedItemInfo pair) const {
  return GroupedLayout().ItemPosition(pair);
}

// The horizontal coordinate is ignored, so a point beside the cells still finds its group. The
// rectangle spans the full width of the items and is written on a hit alone.
OxbGroup* OxbWrappedLineView::GetGroupAt(int, int Y, bool headerOnly, TRect& rect) {
  if (!Grouped()) return nullptr;
  const OxbGroupedLayout layout = GroupedLayout();
  int top = 0;
  int height = 0;
  const TRect& v = VisibleItemsRect();
  const int index = layout.GroupAt(Y - v.Top + ScrollOffsetY(), headerOnly, top, height);
  if (index < 0) return nullptr;
  rect = TRect(v.Left, v.Top + top - ScrollOffsetY(), v.Right, v.Top + top - ScrollOffsetY() + height);
  return layout.Group(index);
}

void OxbWrappedLineView::MakeVisibleGrouped(OxbGroupedItemInfo pair, bool smooth) {
  OxbMakeVisibleGrouped(this, GroupedLayout(), pair, smooth, m_showInGroups);
}

OxbGroupedItemInfo OxbWrappedLineView::GetItemAtGrouped(int X, int Y, TRect* cell) {
  if (!Grouped() || !OxbPointInRect(VisibleArea(), {X, Y})) return {};
  const int c = ColumnAt(X - VisibleItemsRect().Left);
  const int dy = Y - VisibleItemsRect().Top + ScrollOffsetY();
  if (c < 0 || dy < 0) return {};
  // The column is settled here and the layout resolves the height, which depends on headers and
  // group spacings.
  const OxbGroupedItemInfo pair = GroupedLayout().ItemAt(dy, c);
  if (cell && pair.ItemIndex >= 0) *cell = GetItemRectGrouped(pair);
  return pair;
}

TRect OxbWrappedLineView::GetItemRectGrouped(OxbGroupedItemInfo pair) {
  if (!m_showInGroups) return {};
  const int n = ComputeItemsInLineCount();
  const TRect& v = VisibleItemsRect();
  // The column comes from the pair's own item index, so item 0 of a group starts at the left edge
  // however the group before it ended.
  return Bounds(v.Left + (pair.ItemIndex % n) * ColumnPitch(), v.Top + GetItemPositionGrouped(pair) - ScrollOffsetY(),
                m_w, m_h);
}

void OxbWrappedLineView::ItemShiftSelectionGrouped(OxbGroupedItemInfo pair) {
  // A selection that is not of the grouped kind is left unchanged.
  if (auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(GetSelectedItems()))
    OxbShiftSelectGrouped(selection, GroupedLayout(), pair);
}

void OxbWrappedLineView::AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_showInGroups) {
    // The Shift press is offered to the range selection first; the base class sees the press when
    // that did not take it.
    if (!OxbShiftPressGrouped(this, GroupedLayout(), shift, X, Y)) OxbGroupedView::AfterMouseDown(button, shift, X, Y);
    return;
  }
  if (!OxbShiftPress(this, shift, X, Y, [this](int index) { ItemShiftSelectionSimple(index); }))
    OxbView::AfterMouseDown(button, shift, X, Y);
}

void OxbWrappedLineView::KeyDown(int key, bool& handled) {
  OxbRouteLayoutKey(
      key, handled, [this](int k, bool& h) { ProcessNavigateKey(k, h); },
      [this](int k, bool& h) { ProcessArrowKey(k, h); }, [this](int k, bool& h) { ProcessHotKey(k, h); });
}

void OxbWrappedLineView::ProcessArrowKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  if (m_showInGroups) {
    OxbArrowKeyGrouped(this, GroupedLayout(), key, handled, false);
    return;
  }
  const int count = Collection()->GetCount();
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  const int n = ComputeItemsInLineCount();
  int target = 0;
  // With nothing focused, the target stays 0 and an arrow key focuses the first item.
  if (f < 0) {
    if (count == 0) return;
  } else {
    handled = true;
    switch (key) {
      // Left and Right step by index and so run on into the neighbouring line.
      case VK_LEFT: target = f - 1; break;
      case VK_UP: target = f < n ? f : f - n; break;
      case VK_RIGHT: target = f + 1; break;
      // Down stays put in the last line. From the line above it may aim past the end: with 10
      // items in 4 columns, 7 + 4 = 11 is clamped to 9.
      default: target = (count - 1) / n == f / n ? f : f + n; break;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    target = std::clamp(target, 0, std::max(0, count - 1));
  }
  if (target != f) OxbFocusMovedByKey(selection, target, KeyShiftState());
  // Also done when the focus did not move, which brings a focused item back after it was scrolled
  // out of sight.
  MakeVisible(target, true);
}

void OxbWrappedLineView::ProcessNavigateKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  if (m_showInGroups) {
    OxbNavigateKeyGrouped(this, GroupedLayout(), key, handled);
    return;
  }
  const int count = Collection()->GetCount();
  // Besides having nothing to focus, an empty collection would give the clamp below an upper bound
  // of -1.
  if (count == 0) return;
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  const int n = ComputeItemsInLineCount();
  const int R = RowPitch();
  // Whole lines per page: a height of 430 with a pitch of 100 gives 4. Moving by n * d items keeps
  // the column until the clamp takes effect.
  const int d = VisibleArea().Height() / R;
  int target = 0;
  switch (key) {
    case VK_PRIOR: target = f - n * d; break;
    case VK_NEXT: target = f + n * d; break;
    case VK_END: target = count - 1; break;
    default: target = 0; break;
  }
  handled = true;
  target = std::clamp(target, 0, count - 1);
  OxbFocusJumpedByKey(selection, target);
  if (key == VK_HOME || key == VK_END) {
    MakeVisible(target, true);
    return;
  }
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  if (!bar->isVisibleTo(Container())) return;
  // The bar is asked to move by the same d lines as the focus. With no earlier focus f is -1, so
  // position 0 is passed and f >= 0 tells that it does not count.
  bar->SetPosition(OxbPagedScrollPosition(bar->Position(), bar->PageSize(), GetItemPosition(std::max(0, f)), m_h,
                                          f >= 0, key == VK_PRIOR ? -d * R : d * R, GetItemPosition(target)));
}

void OxbWrappedLineView::ProcessHotKey(int key, bool& handled) { OxbSelectAllHotKey(this, key, KeyShiftState(), handled); }

void OxbWrappedLineView::AreaSelectionSelectItems() {
  OxbSelectedItems* selection = GetSelectedItems();
  if (!Collection()) return;
  const TShiftState shift = PressShift();
  // Without Ctrl or Shift the old selection goes first, even if the frame then touches no item.
  if (!(shift & (ssCtrl | ssShift))) selection->Clear();
  const TRect frame = ComputeAreaSelectionBound();
  const TRect& v = VisibleItemsRect();
  const int left = frame.Left - v.Left;
  const int right = frame.Right - v.Left;
  const int top = frame.Top - v.Top + ScrollOffsetY();
  const int bottom = frame.Bottom - v.Top + ScrollOffsetY();
  if (right < 0 || bottom < 0) return;
  const int n = ComputeItemsInLineCount();
  // Adding the gap makes a frame that starts between two cells begin with the next one: with a
  // pitch of 127 and a gap of 10, left 120 gives 130 / 127 = 1. A frame lying wholly inside a gap
  // gets c1 above c2 and selects nothing.
  const int c1 = std::max(0, (left + m_s) / ColumnPitch());
  const int c2 = std::min(n - 1, right / ColumnPitch());
  if (m_showInGroups) {
    OxbSelectFramedGrouped(this, GroupedLayout(), top, bottom, c1, c2);
    return;
  }
  const int r1 = std::max(0, (top + m_l) / RowPitch());
  const int r2 = bottom / RowPitch();
  // The last line may be partly filled and r2 is not limited to existing lines, so the index is
  // checked against the count for every cell.
  const int count = Collection()->GetCount();
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      if (r * n + c < count) OxbSelectByFrame(selection, r * n + c, shift);
}
