#include "itemviews/layouts/OxbLayoutRules.h"

#include "itemviews/OxbItem.h"
#include "itemviews/OxbSelectedItems.h"

TRect OxbShrinkByOffsets(const TRect& a, const OxbItemsOffsets& o) {
  TRect r = a;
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
  const int anchor = last ? last->GetIndex() : selection->GetItemIndex(count - 1);
  if (count == 1 && anchor == index) return;
  selection->Clear();
  const int step = anchor >= index ? 1 : -1;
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
  if ((pressShift & ssCtrl) && selection->IsSelected(index)) selection->Deselect(index);
  else selection->Select(index);
}
