/*
 * Turns key presses, mouse presses and area frames into selection changes, and computes where a
 * view should scroll. The selection's last entry doubles as the range anchor, so the order of
 * Select calls matters. The scroll functions are plain integer arithmetic on content positions;
 * OxbScrollVerticallyTo is what moves the bar. No state is kept here between calls.
 */
#include "itemviews/layouts/OxbLayoutRules.h"

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbItem.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSelectedItems.h"
#include "platform/skin/TspSkinScrollBar.h"

TRect OxbShrinkByOffsets(const TRect& a, const OxbItemsOffsets& o) {
  TRect r = a;
  // The left and top margins win when space runs out: a width of 100 with margins 70 and 50 gives
  // Left at 70 and Right at 70, an empty rectangle rather than an inverted one.
  r.Left = a.Width() < o.Left ? a.Right : a.Left + o.Left;
  r.Right = a.Right - r.Left >= o.Right ? a.Right - o.Right : r.Left;
  r.Top = a.Height() < o.Top ? a.Bottom : a.Top + o.Top;
  r.Bottom = a.Bottom - r.Top >= o.Bottom ? a.Bottom - o.Bottom : r.Top;
  return r;
}

void OxbShiftSelect(OxbSelectedItems* selection, int index) {
  if (index < 0) return;
  const int count = selection->GetCount();
  if (count == 0) {
    selection->Select(index);
    return;
  }
  OxbItem* last = selection->GetItem(count - 1);
  // Read before Clear, which would lose the anchor.
  const int anchor = last ? last->GetIndex() : selection->GetItemIndex(count - 1);
  if (count == 1 && anchor == index) return;
  selection->Clear();
  const int step = anchor >= index ? 1 : -1;
  // Index 2 with anchor 5 selects 2, 3, 4, then 5 below.
  for (int i = index; i != anchor; i += step) selection->Select(i);
  selection->Select(anchor);
}

void OxbFocusMovedByKey(OxbSelectedItems* selection, int target, TShiftState shift) {
  selection->SetFocusedItemIndex(target);
  if (shift & ssCtrl) return;
  if ((shift & ssShift) && selection->GetMultiSelect()) {
    OxbShiftSelect(selection, target);
    return;
  }
  selection->Clear();
  selection->Select(target);
}

void OxbFocusJumpedByKey(OxbSelectedItems* selection, int target) {
  if (selection->FocusedItemIndex() == target && selection->GetCount() == 1 && selection->IsSelected(target)) return;
  selection->SetFocusedItemIndex(target);
  if (selection->GetCount() == 1 && selection->IsSelected(target)) return;
  if (selection->GetCount() > 0) selection->Clear();
  selection->Select(target);
}

void OxbSelectByFrame(OxbSelectedItems* selection, int index, TShiftState pressShift) {
  if (index < 0) return;
  // Each call flips the item under Ctrl, so pass an index once per frame.
  if ((pressShift & ssCtrl) && selection->IsSelected(index)) selection->Deselect(index);
  else selection->Select(index);
}

bool OxbShiftPress(OxbView* view, TShiftState shift, int X, int Y, const std::function<void(int)>& rangeTo) {
  OxbSelectedItems* selection = view->GetSelectedItems();
  if (!(shift & ssShift) || !selection->GetMultiSelect()) return false;
  TRect cell;
  OxbItem* item = view->GetItemAt(X, Y, &cell);
  OxbItemView* painter = view->ItemView();
  // A miss still returns true, leaving focus and selection alone.
  if (!item || !painter || !painter->ItemHitTest(X, Y, item, cell)) return true;
  selection->SetFocusedItemIndex(item->GetIndex());
  rangeTo(item->GetIndex());
  return true;
}

int OxbPagedScrollPosition(int p, int H, int q, int length, bool hadFocus, int delta, int targetPosition) {
  if (!hadFocus || p >= q + length || q >= p + H) return targetPosition;
  // With p 100, H 300 and a row at 350 of length 100, p becomes 150 before delta is added. The
  // result is not clamped here.
  if (q < p) p = q;
  else if (q > p + H - length) p = q + length - H;
  return p + delta;
}

void OxbSelectAllHotKey(OxbView* view, int key, TShiftState shift, bool& handled) {
  if (!view->Container() || !view->Collection() || key != VK::KEY_A) return;
  if (shift & ssCtrl) view->GetSelectedItems()->SelectAll();
  handled = true;
}

int OxbRowScrollStep(bool forward, int P, int R, int l) {
  // With R 110 and l 10, P 100 lies in the gap, so forward gives 120, reaching 220. R must not be
  // zero.
  return forward ? ((P + l) / R + 1) * R - P : ((P - 1) / R) * R - P;
}

bool OxbRowIntoViewTarget(int p, int t, int h, int H, int R, bool aligned, int& target) {
  if (p > t) {
    target = t;
    return true;
  }
  if (p >= t + h - H) return false;
  // With t 500, h 90, H 350 and R 100, aligned gives 301, otherwise 240.
  target = aligned ? t - ((H / R) - 1) * R + 1 : t + h - H;
  return true;
}

void OxbScrollVerticallyTo(OxbView* view, int target, bool smooth) {
  if (smooth) view->Container()->VerticalScrollBar()->SetPosition(target);
  else view->SetScrollsPosHard(target, -1);
}
