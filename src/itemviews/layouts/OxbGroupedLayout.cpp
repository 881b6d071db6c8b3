/*
 * Turns positions in a grouped view's scrolled content into groups and items and back, and builds
 * scrolling, keyboard, selection and drawing on that. Groups are stacked from offset 0, each
 * followed by AfterSpacing; a hidden group takes no room, a collapsed or empty one only its
 * header. GroupHeight defines these heights, and the loops that add them up must agree with it.
 * Offsets are summed afresh in each call, so they follow the groups' current state. The view
 * functions pass item and group pairs around, where a negative ItemIndex means no item.
 */
#include "itemviews/layouts/OxbGroupedLayout.h"

#include <algorithm>

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "platform/skin/TspSkinScrollBar.h"

namespace {
// True when the group takes up room for rows, not just for a header; ScrollStep stops only at such
// groups.
bool IsShown(const OxbGroup* group) {
  return group && group->Visible() && group->Expanded() && group->GetItemsCount() > 0;
}
}  // namespace

int OxbGroupedLayout::GroupCount() const { return Groups ? Groups->GetCount() : 0; }

OxbGroup* OxbGroupedLayout::Group(int index) const { return Groups ? Groups->GetItem(index) : nullptr; }

int OxbGroupedLayout::ItemCount(int group) const {
  OxbGroup* g = Group(group);
  return g ? g->GetItemsCount() : 0;
}

// A null group counts 0 items, so a pair that passes also has a group that can be dereferenced, as
// OxbMakeVisibleGrouped does.
bool OxbGroupedLayout::Contains(OxbGroupedItemInfo pair) const {
  return pair.ItemIndex >= 0 && pair.GroupIndex >= 0 && pair.ItemIndex < ItemCount(pair.GroupIndex);
}

// The row count is rounded up, and the last row's LineSpacing is taken off. With HeaderHeight 20,
// BeforeSpacing 5, AfterSpacing 10, ItemHeight 40, LineSpacing 10, RowPitch() 50 and PerRow 4, ten
// items make 3 rows and a height of 20 + 150 - 10 + 5 = 165, and the next group starts at 175. The
// examples further down use these numbers. PerRow must not be 0.
int OxbGroupedLayout::GroupHeight(const OxbGroup* group) const {
  if (!group || !group->Visible()) return 0;
  const int count = group->GetItemsCount();
  if (!group->Expanded() || count == 0) return HeaderHeight;
  const int rows = (count + PerRow - 1) / PerRow;
  return HeaderHeight + rows * RowPitch() - LineSpacing + BeforeSpacing;
}

// A hidden group adds neither height nor AfterSpacing. An index past the end gives the end of the
// content, a negative one gives 0.
int OxbGroupedLayout::GroupOffset(int index) const {
  int t = 0;
  for (int i = 0; i < std::min(index, GroupCount()); ++i) {
    const int height = GroupHeight(Group(i));
    if (height > 0) t += height + AfterSpacing;
  }
  return t;
}

// The top of the item's row: item 9 of the first group is in row 2, at 0 + 20 + 5 + 2 * 50 = 125.
// A collapsed group gets the position its item would have when expanded.
int OxbGroupedLayout::ItemPosition(OxbGroupedItemInfo pair) const {
  return GroupOffset(pair.GroupIndex) + HeaderHeight + BeforeSpacing + (pair.ItemIndex / PerRow) * RowPitch();
}

// The last group's AfterSpacing counts too, so this equals GroupOffset(GroupCount()).
int OxbGroupedLayout::ContentHeight() const {
  int sum = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    const int height = GroupHeight(Group(i));
    if (height > 0) sum += height + AfterSpacing;
  }
  return sum;
}

// The column c must lie in 0 to PerRow - 1, as it is not checked: a larger one would name an item
// of a later row. At y 90 and c 2, o is 65 and r is 1, so item 6 is hit; at y 120 the rest of 45
// exceeds ItemHeight, so the point is between two rows and hits nothing.
OxbGroupedItemInfo OxbGroupedLayout::ItemAt(int y, int c) const {
  int t = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    OxbGroup* group = Group(i);
    const int height = GroupHeight(group);
    if (height == 0) continue;
    if (t + height < y) {
      t += height + AfterSpacing;
      continue;
    }
    const int o = y - t - HeaderHeight - BeforeSpacing;
    // A negative o is a header, the spacing below it or the gap above the group. It has to be
    // refused before the division, which rounds towards zero and would give row 0.
    if (!group->Expanded() || o < 0) return {};
    const int r = o / RowPitch();
    const int p = r * PerRow + c;
    if (o - r * RowPitch() > ItemHeight || p >= group->GetItemsCount()) return {};
    return {p, i};
  }
  return {};
}

// On the header, top and height describe the header even when headerOnly is false; elsewhere in
// the group they describe the whole group. They are left untouched when -1 is returned, as for a
// point in the gap between groups.
int OxbGroupedLayout::GroupAt(int y, bool headerOnly, int& top, int& height) const {
  int t = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    const int h = GroupHeight(Group(i));
    if (h == 0) continue;
    if (t + h < y) {
      t += h + AfterSpacing;
      continue;
    }
    const int a = y - t;
    if (a >= 0 && a <= HeaderHeight) {
      top = t;
      height = HeaderHeight;
      return i;
    }
    if (!headerOnly && a > HeaderHeight && a <= h) {
      top = t;
      height = h;
      return i;
    }
    return -1;
  }
  return -1;
}

// Returns the signed distance from P to the next stop in the given direction. The stops are the
// tops of rows, except that the first row stops at its group's top, so that the header comes into
// view with it. Groups without visible rows are passed over. T is the fallback when no further
// stop is found: maxPosition forward, and backward the last stop of the groups already passed, or
// 0.
int OxbGroupedLayout::ScrollStep(bool forward, int P, int maxPosition) const {
  const int R = RowPitch();
  int T = forward ? maxPosition : 0;
  int t = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    OxbGroup* group = Group(i);
    if (!group || !group->Visible()) continue;
    const int height = GroupHeight(group);
    const int count = group->GetItemsCount();
    const bool shown = IsShown(group);
    if (forward ? t + height <= P : t + height < P) {
      if (!forward && shown) T = count > PerRow ? t + height - ItemHeight : t;
      t += height + AfterSpacing;
      continue;
    }
    if (!shown) {
      t += HeaderHeight + AfterSpacing;
      continue;
    }
    if (forward && t > P) return t - P;
    const int base = t + HeaderHeight + BeforeSpacing;
    if (!forward && t < P && P < base + R) return t - P;
    // Forward, k is the row at P, where the spacing above a row already belongs to it; backward, k
    // is the number of rows that start above P. With base 25, forward from 30 gives k 0 and a step
    // of 45 to 75. Backward from 130 gives k 3 and a step of -5 to 125, while from exactly 125 it
    // gives k 2 and goes to 75.
    const int k = P < base ? 0 : forward ? (P - base + LineSpacing) / R : (P - base - 1) / R + 1;
    if (forward) {
      if (count > (k + 1) * PerRow) return base + (k + 1) * R - P;
      int u = t + height + AfterSpacing;
      for (int j = i + 1; j < GroupCount(); ++j) {
        OxbGroup* next = Group(j);
        if (!next || !next->Visible()) continue;
        if (IsShown(next)) return u - P;
        u += GroupHeight(next) + AfterSpacing;
      }
      return T - P;
    }
    if (k >= 2) return base + (k - 1) * R - P;
    if (k == 1) return t - P;
    // P is at or above this group's top, so the previous stop lies in an earlier group: its last
    // row if it has several, otherwise its top.
    int u = t;
    for (int j = i - 1; j >= 0; --j) {
      OxbGroup* previous = Group(j);
      if (!previous || !previous->Visible()) continue;
      const int h = GroupHeight(previous);
      if (IsShown(previous))
        return (previous->GetItemsCount() > PerRow ? u - AfterSpacing - ItemHeight : u - h - AfterSpacing) - P;
      u -= h + AfterSpacing;
    }
    return T - P;
  }
  return T - P;
}

// Reports headers and items from top to bottom with their content offsets, starting at the row
// that contains `from`, even when that row is partly cut off. With base 25 and `from` 130, the
// first row is 105 / 50 = 2 and the first item 8. A row at or past `until` ends the whole walk,
// because later groups lie lower still.
void OxbGroupedLayout::Walk(int from, int until, int areaTop, bool headers, bool items,
                            const std::function<void(int, int)>& onHeader,
                            const std::function<void(OxbGroupedItemInfo, int)>& onItem) const {
  int t = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    OxbGroup* group = Group(i);
    const int height = GroupHeight(group);
    if (height == 0) continue;
    if (t + height < from) {
      t += height + AfterSpacing;
      continue;
    }
    // Everything further down lies below the view.
    if (t >= until) return;
    if (headers && from < areaTop + t + HeaderHeight) onHeader(i, t);
    if (items && group->Expanded()) {
      const int base = t + HeaderHeight + BeforeSpacing;
      const int first = from > base ? (from - base) / RowPitch() : 0;
      for (int p = first * PerRow; p < group->GetItemsCount(); ++p) {
        const int top = base + (p / PerRow) * RowPitch();
        if (top >= until) return;
        onItem({p, i}, top);
      }
    }
    t += height + AfterSpacing;
  }
}

// Calls fn once for each item in the rows touched by top to bottom and in the columns c1 to c2,
// both ends included. With items starting at 25, a top of 66 lies in the spacing under row 0, so
// r1 is (41 + 10) / 50 = 1. The count test drops the missing cells of a short last row.
void OxbGroupedLayout::ForEachFramed(int top, int bottom, int c1, int c2,
                                     const std::function<void(OxbGroupedItemInfo)>& fn) const {
  const int R = RowPitch();
  int t = 0;
  for (int i = 0; i < GroupCount(); ++i) {
    OxbGroup* group = Group(i);
    const int height = GroupHeight(group);
    if (height == 0) continue;
    if (t + height < top) {
      t += height + AfterSpacing;
      continue;
    }
    if (!group->Expanded()) {
      t += HeaderHeight + AfterSpacing;
      continue;
    }
    const int o = t + HeaderHeight + BeforeSpacing;
    if (bottom < o) return;
    const int r1 = top - o < 1 ? 0 : (top - o + LineSpacing) / R;
    const int r2 = std::min(height - HeaderHeight - BeforeSpacing, bottom - o) / R;
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c)
        if (r * PerRow + c < group->GetItemsCount()) fn({r * PerRow + c, i});
    if (bottom < t + height + AfterSpacing) return;
    t += height + AfterSpacing;
  }
}

// Returns f itself when there is nowhere to go, which the caller takes as no move. The groups
// found by the view are expected to hold items, since the last one is addressed as count - 1. Any
// key but left, right and up is treated as down.
OxbGroupedItemInfo OxbGroupedLayout::ArrowTarget(OxbGroupedItemInfo f, int key) const {
  const int n = PerRow;
  const int p = f.ItemIndex;
  const int g = f.GroupIndex;
  const int count = ItemCount(g);
  const int rows = (count + n - 1) / n;
  switch (key) {
    case VK_LEFT: {
      if (p > 0) return {p - 1, g};
      const int previous = View->FindPrevGroupIndex(g);
      return previous < 0 ? f : OxbGroupedItemInfo(ItemCount(previous) - 1, previous);
    }
    case VK_RIGHT: {
      if (p < count - 1) return {p + 1, g};
      const int next = View->FindNextGroupIndex(g);
      return next < 0 ? f : OxbGroupedItemInfo(0, next);
    }
    case VK_UP: {
      if (p >= n) return {p - n, g};
      const int previous = View->FindPrevGroupIndex(g);
      if (previous < 0) return f;
      const int before = ItemCount(previous);
      // The column is kept and the result cut to the last item: from item 2 up into a group of
      // ten, 2 + 4 * 2 = 10 becomes 9.
      return {std::min(p + n * ((before + n - 1) / n - 1), before - 1), previous};
    }
    default: {
      // The row below may be shorter: from item 6 of ten, 10 becomes 9. Only the last row moves on
      // to the next group.
      if (p / n < rows - 1) return {std::min(p + n, count - 1), g};
      const int next = View->FindNextGroupIndex(g);
      if (next < 0) return f;
      return {std::min(p - n * (rows - 1), ItemCount(next) - 1), next};
    }
  }
}

// For the page keys f must name an item, and H is the page height; Home and End accept an empty f.
// The walk goes row by row, across groups, until a row is at least H away or the rows run out,
// then returns to the old column as far as that row has it.
OxbGroupedItemInfo OxbGroupedLayout::NavigateTarget(OxbGroupedItemInfo f, int key, int H) const {
  const int n = PerRow;
  if (key == VK_HOME) {
    const int first = View->FindNextGroupIndex(-1);
    return first < 0 ? f : OxbGroupedItemInfo(0, first);
  }
  if (key == VK_END) {
    const int last = View->FindPrevGroupIndex(GroupCount());
    return last < 0 ? f : OxbGroupedItemInfo(ItemCount(last) - 1, last);
  }
  const int c = f.ItemIndex % n;
  const int q0 = ItemPosition(f);
  OxbGroupedItemInfo row(f.ItemIndex - c, f.GroupIndex);
  const bool up = key == VK_PRIOR;
  while (std::abs(q0 - ItemPosition(row)) < H) {
    if (up) {
      if (row.ItemIndex >= n) {
        row.ItemIndex -= n;
        continue;
      }
      const int previous = View->FindPrevGroupIndex(row.GroupIndex);
      if (previous < 0) break;
      row = {((ItemCount(previous) - 1) / n) * n, previous};
    } else {
      if (row.ItemIndex + n < ItemCount(row.GroupIndex)) {
        row.ItemIndex += n;
        continue;
      }
      const int next = View->FindNextGroupIndex(row.GroupIndex);
      if (next < 0) break;
      row = {0, next};
    }
  }
  const int last = ItemCount(row.GroupIndex) - 1;
  OxbGroupedItemInfo target(std::min(row.ItemIndex + c, last), row.GroupIndex);
  // The walk ran out of rows early. With H 120 and focus on item 5 of a single group of ten, the
  // last row is only 50 away, less than 60, so the last item is taken whatever its column.
  if (std::abs(q0 - ItemPosition(target)) < H / 2) target.ItemIndex = up ? 0 : last;
  return target;
}

// The neighbour in reading order, or an empty pair past either end. Empty groups are skipped
// because no index is valid in them; collapsed and hidden groups are not, so a range can include
// their items.
OxbGroupedItemInfo OxbGroupedLayout::Step(OxbGroupedItemInfo pair, bool forward) const {
  int p = pair.ItemIndex + (forward ? 1 : -1);
  int g = pair.GroupIndex;
  while (g >= 0 && g < GroupCount()) {
    if (p >= 0 && p < ItemCount(g)) return {p, g};
    g += forward ? 1 : -1;
    p = forward ? 0 : ItemCount(g) - 1;
  }
  return {};
}

// --- view operations built on it

void OxbMakeVisibleGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, OxbGroupedItemInfo pair, bool smooth,
                           bool showInGroups) {
  // The scroll position and visible height are read below, so a locked view has its viewport
  // parameters updated first.
  if (view->IsUpdatingLocked()) view->UpdateViewportParams();
  OxbContainer* container = view->Container();
  if (!container || !view->Collection() || !container->VerticalScrollBar()->isVisibleTo(container)) return;
  OxbGroupedCollection* collection = view->GroupedCollection();
  if (!collection || !layout.Contains(pair)) return;
  if (!showInGroups) {
    const int global = collection->TranslateIndexToGlobal(pair);
    if (global >= 0) view->MakeVisible(global, smooth);
    return;
  }
  OxbGroup* group = layout.Group(pair.GroupIndex);
  if (!group->Visible()) return;
  // A collapsed group gives its rows no height, so there would be nothing to scroll to.
  if (!group->Expanded()) group->SetExpanded(true);
  TspSkinScrollBar* bar = container->VerticalScrollBar();
  const int t = layout.ItemPosition(pair);
  const int p = view->AllowScrollAlignment() ? view->ScrollOffsetY() : bar->Position();
  const int H = view->VisibleItemsRect().Height();
  int target = 0;
  if (p > t) {
    // An item in the first row brings its header along: the target is then the group's top.
    target = pair.ItemIndex < layout.PerRow ? t - layout.BeforeSpacing - layout.HeaderHeight : t;
  } else if (p >= t + layout.ItemHeight - H) {
    return;
  } else {
    target = t + layout.ItemHeight - H;
    if (view->AllowScrollAlignment()) {
      const int aligned = view->ComputeAlignedScrollOffsetY(target);
      if (aligned != target) target = aligned + view->GetScrollIncrementSizeY(true, aligned);
    }
  }
  if (smooth) bar->SetPosition(target);
  else view->SetScrollsPosHard(target, -1);
}

// Selects everything between pair and the anchor, which is the last entry of the selection. The
// anchor has to be read before Clear and selected after the others, since the next call looks for
// it in the last place again. With the anchor at item 5 and pair at item 2, the order is 2, 3, 4,
// 5.
void OxbShiftSelectGrouped(OxbSelectedItemsGrouped* selection, const OxbGroupedLayout& layout,
                           OxbGroupedItemInfo pair) {
  if (pair.ItemIndex < 0) return;
  const int count = selection->GetCountGrouped();
  if (count == 0) {
    selection->Select(pair);
    return;
  }
  const OxbGroupedItemInfo anchor = selection->GetItemIndexGrouped(count - 1);
  if (count == 1 && anchor == pair) return;
  selection->Clear();
  // The direction is from pair towards the anchor, not the way the user moved.
  const bool forward = pair.GroupIndex < anchor.GroupIndex ||
                       (pair.GroupIndex == anchor.GroupIndex && pair.ItemIndex < anchor.ItemIndex);
  for (OxbGroupedItemInfo cur = pair; cur.ItemIndex >= 0 && !(cur == anchor); cur = layout.Step(cur, forward))
    selection->Select(cur);
  selection->Select(anchor);
}

// Ctrl moves the focus and leaves the selection alone. Shift extends the selection only when
// several items may be selected; otherwise the target replaces it.
void OxbFocusMovedByKeyGrouped(OxbSelectedItemsGrouped* selection, const OxbGroupedLayout& layout,
                               OxbGroupedItemInfo target, TShiftState shift) {
  selection->SetFocusedItemIndexGrouped(target);
  if (shift & ssCtrl) return;
  if ((shift & ssShift) && selection->GetMultiSelect()) {
    OxbShiftSelectGrouped(selection, layout, target);
    return;
  }
  selection->Clear();
  selection->Select(target);
}

void OxbFocusJumpedByKeyGrouped(OxbSelectedItemsGrouped* selection, OxbGroupedItemInfo target) {
  auto single = [&] { return selection->GetCountGrouped() == 1 && selection->IsSelected(target); };
  if (selection->FocusedItemIndexGrouped() == target && single()) return;
  selection->SetFocusedItemIndexGrouped(target);
  // Asked again after the focus has moved, so that a selection that is already just the target is
  // not cleared and rebuilt.
  if (single()) return;
  if (selection->GetCountGrouped() > 0 || selection->GetCount() > 0) selection->Clear();
  selection->Select(target);
}

namespace {
// Page keys: the bar moves so the target row takes the place on screen the old focused row had.
void PageScrollGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, OxbGroupedItemInfo oldFocus,
                       OxbGroupedItemInfo target, bool pageUp) {
  TspSkinScrollBar* bar = view->Container()->VerticalScrollBar();
  if (!bar->isVisibleTo(view->Container())) return;
  // The first row has no row above it to stop at, so the bar goes to the group's top and shows the
  // header as well.
  if (pageUp && target.ItemIndex < layout.PerRow && view->FindPrevGroupIndex(target.GroupIndex) < 0) {
    bar->SetPosition(layout.GroupOffset(target.GroupIndex));
    return;
  }
  const int q = layout.ItemPosition(oldFocus);
  const int targetRow = layout.ItemPosition(target);
  int p = bar->Position();
  const int H = bar->PageSize();
  const int h = layout.ItemHeight;
  if (p < q + h && q < p + H) {
    // A partly visible old row is first treated as if scrolled fully into view. With H 100, h 40,
    // p 60 and q 125, p becomes 65, so the row sits 60 below the top; a target row at 225 then
    // puts the bar at 165.
    if (q < p) p = q;
    else if (q > p + H - h) p = q + h - H;
    bar->SetPosition(targetRow + (p - q));
  } else {
    // The old row was off screen and has no place to pass on, so the target row goes to the top.
    bar->SetPosition(targetRow);
  }
}
}  // namespace

// Without a focused item the target is the first pair, and handled stays as the caller set it.
// With rowsOnly, left and right are also left to the caller. A key that cannot move still scrolls
// the focused item into view.
void OxbArrowKeyGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int key, bool& handled, bool rowsOnly) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(view->GetSelectedItems());
  if (!view->GroupedCollection() || !selection) return;
  const OxbGroupedItemInfo f = selection->FocusedItemIndexGrouped();
  OxbGroupedItemInfo target(0, 0);
  if (f.ItemIndex >= 0) {
    if (rowsOnly && (key == VK_LEFT || key == VK_RIGHT)) return;
    handled = true;
    target = layout.ArrowTarget(f, key);
  }
  if (!(target == f)) OxbFocusMovedByKeyGrouped(selection, layout, target, view->KeyShiftState());
  view->MakeVisibleGrouped(target, true);
}

// The page keys need a focused item to measure from, while Home and End work without one. The old
// focus f is kept for PageScrollGrouped, which places the target relative to it after the focus
// has moved.
void OxbNavigateKeyGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int key, bool& handled) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(view->GetSelectedItems());
  if (!view->GroupedCollection() || !selection) return;
  const OxbGroupedItemInfo f = selection->FocusedItemIndexGrouped();
  const bool page = key == VK_PRIOR || key == VK_NEXT;
  if (page && f.ItemIndex < 0) return;
  handled = true;
  const OxbGroupedItemInfo target = layout.NavigateTarget(f, key, view->Container()->VerticalScrollBar()->PageSize());
  if (target.ItemIndex < 0) return;
  OxbFocusJumpedByKeyGrouped(selection, target);
  if (page) PageScrollGrouped(view, layout, f, target, key == VK_PRIOR);
  else view->MakeVisibleGrouped(target, true);
}

// Adds the framed items to the selection without clearing it. With Ctrl each one is toggled
// instead, which relies on ForEachFramed reporting an item once per call.
void OxbSelectFramedGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, int top, int bottom, int c1,
                            int c2) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(view->GetSelectedItems());
  if (!selection || !view->GroupedCollection()) return;
  const bool toggle = (view->PressShiftState() & ssCtrl) != 0;
  layout.ForEachFramed(top, bottom, c1, c2, [&](OxbGroupedItemInfo pair) {
    if (toggle && selection->IsSelected(pair)) selection->Deselect(pair);
    else selection->Select(pair);
  });
}

// The cell replaces the descriptor's rectangle only between PushState and PopState, so the next
// item starts from the caller's state. Leave early only before the push, or the two no longer
// match.
void OxbDrawGroupedItem(OxbGroupedView* view, OxbDrawDescriptor* descriptor, OxbGroupedItemInfo pair,
                        const TRect& cell) {
  OxbItem* item = view->ItemOfPair(pair);
  if (!item) return;
  descriptor->PushState();
  descriptor->GetDrawRect() = cell;
  view->ItemView()->DrawItem(item, descriptor, view->GetItemStateGrouped(pair, cell));
  descriptor->PopState();
}

void OxbDrawGroupHeader(OxbGroupedView* view, OxbDrawDescriptor* descriptor, OxbGroup* group, const TRect& band) {
  OxbGroupHeaderView* painter = view->GroupHeaderView();
  if (!painter || band.Width() <= 0 || band.Height() <= 0) return;
  descriptor->PushState();
  descriptor->GetDrawRect() = band;
  painter->DrawGroupHeader(group, descriptor);
  descriptor->PopState();
}

// Returns true when the press is dealt with here. That includes a Shift press that hits no item,
// which leaves focus and selection as they are.
bool OxbShiftPressGrouped(OxbGroupedView* view, const OxbGroupedLayout& layout, TShiftState shift, int X, int Y) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(view->GetSelectedItems());
  if (!(shift & ssShift) || !selection || !selection->GetMultiSelect()) return false;
  TRect cell;
  const OxbGroupedItemInfo pair = view->GetItemAtGrouped(X, Y, &cell);
  OxbItem* item = pair.ItemIndex < 0 ? nullptr : view->ItemOfPair(pair);
  OxbItemView* painter = view->ItemView();
  if (!item || !painter || !painter->ItemHitTest(X, Y, item, cell)) return true;
  selection->SetFocusedItemIndexGrouped(pair);
  OxbShiftSelectGrouped(selection, layout, pair);
  return true;
}
