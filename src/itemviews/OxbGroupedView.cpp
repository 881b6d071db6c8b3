/*
 * Applies the view's rules to (position, group) pairs and routes input between the header painter
 * and the items. Mouse input is generally offered to the header first, and a header holding the
 * capture keeps presses, moves, releases and double clicks from the items; keys go to the header
 * first only when it has the focus. A press in AfterMouseDown changes focus and selection and may
 * set PressHandled, which MouseClick reads to decide whether the click still resets the selection.
 * Hover tests weigh the hover point against the press points of both buttons.
 */
#include "itemviews/OxbGroupedView.h"

#include "itemviews/OxbContainer.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGroupHeaderView.h"
#include "itemviews/OxbSelectedItemsGrouped.h"

namespace {
// A negative X marks a point as unset; Y is not looked at.
bool HasPoint(TPoint p) { return p.X >= 0; }
}  // namespace

OxbGroupedView::OxbGroupedView(QObject* parent) : OxbView(parent) {}

OxbGroupedView::~OxbGroupedView() { SetGroupHeaderView(nullptr); }

OxbGroupedCollection* OxbGroupedView::GroupedCollection() const {
  return dynamic_cast<OxbGroupedCollection*>(Collection());
}

OxbItem* OxbGroupedView::ItemOfPair(OxbGroupedItemInfo pair) const {
  OxbGroupedCollection* collection = GroupedCollection();
  if (!collection) return nullptr;
  const int global = collection->TranslateIndexToGlobal(pair);
  return global < 0 ? nullptr : collection->GetItem(global);
}

void OxbGroupedView::SetGroupHeaderView(OxbGroupHeaderView* value) {
  if (value == m_groupHeaderView) return;
  OxbGroupHeaderView* old = m_groupHeaderView;
  // Both setters clear or store their own pointer before calling the other side, so the call back
  // finds equal values and returns. A painter taken from another view is released there by its own
  // SetView.
  m_groupHeaderView = nullptr;
  if (old) old->SetView(nullptr);
  m_groupHeaderView = value;
  if (!value) return;
  value->SetView(this);
  value->SetSkinData(SkinData());
}

void OxbGroupedView::SetSkinData(TspSkinData* value) {
  if (m_groupHeaderView) m_groupHeaderView->SetSkinData(value);
  OxbView::SetSkinData(value);
}

void OxbGroupedView::ChangeSkinData() {
  OxbView::ChangeSkinData();
  if (m_groupHeaderView) m_groupHeaderView->ChangeSkinData();
}

OxbSelectedItems* OxbGroupedView::CreateSelectedItems() { return new OxbSelectedItemsGrouped(this); }

bool OxbGroupedView::IsNavigable(OxbGroup* group) const {
  return group && group->Visible() && group->Expanded() && group->GetItemsCount() > 0;
}

int OxbGroupedView::FindPrevGroupIndex(int index) {
  OxbGroupedCollection* collection = GroupedCollection();
  if (!collection) return -1;
  OxbGroups* groups = collection->GetGroups();
  // The given group itself is not a candidate, and an index past the end is clamped: with 3
  // groups, index 7 starts at 2.
  for (int j = std::min(index, groups->GetCount()) - 1; j >= 0; --j)
    if (IsNavigable(groups->GetItem(j))) return j;
  return -1;
}

int OxbGroupedView::FindNextGroupIndex(int index) {
  OxbGroupedCollection* collection = GroupedCollection();
  if (!collection) return -1;
  OxbGroups* groups = collection->GetGroups();
  // Any negative index starts at group 0, so -1 finds the first navigable group.
  for (int j = std::max(index + 1, 0); j < groups->GetCount(); ++j)
    if (IsNavigable(groups->GetItem(j))) return j;
  return -1;
}

bool OxbGroupedView::GroupHitTest(int X, int Y, const TRect& rect, OxbGroup*) { return OxbPointInRect(rect, {X, Y}); }

// --- hover and states

OxbGroupedItemInfo OxbGroupedView::AcceptedPairAt(TPoint p) {
  if (p.X < 0) return {};
  TRect cell;
  const OxbGroupedItemInfo pair = GetItemAtGrouped(p.X, p.Y, &cell);
  if (pair.ItemIndex == -1) return {};
  OxbItem* item = ItemOfPair(pair);
  return item && ItemView()->ItemHitTest(p.X, p.Y, item, cell) ? pair : OxbGroupedItemInfo();
}

OxbGroupedItemInfo OxbGroupedView::GetActiveItemIndexGrouped(TRect* cell) {
  // No item is active here while a press point is set, unlike in IsItemActiveGrouped, which still
  // allows the pressed item.
  if (!Container() || !ItemView() || !Collection() || !HasPoint(HoverPoint()) || HasPoint(LeftPressPoint()) ||
      HasPoint(RightPressPoint()))
    return {};
  TRect r;
  const TPoint hover = HoverPoint();
  const OxbGroupedItemInfo pair = GetItemAtGrouped(hover.X, hover.Y, &r);
  if (pair.ItemIndex == -1) return {};
  OxbItem* item = ItemOfPair(pair);
  if (!item || !ItemView()->ItemHitTest(hover.X, hover.Y, item, r)) return {};
  if (cell) *cell = r;
  return pair;
}

bool OxbGroupedView::IsItemActiveGrouped(OxbGroupedItemInfo pair, const TRect& cell) {
  if (!Container() || !ItemView() || !Collection() || IsAreaSelecting() || !HasPoint(HoverPoint())) return false;
  const TPoint hover = HoverPoint();
  // The strict test gives a shared edge to one cell: of 0 to 50 and 50 to 100, x = 50 lies only in
  // the second.
  if (!OxbPointInRectStrict(cell, hover)) return false;
  // Moving with the button held from one item over another does not activate the second: the press
  // must lie in this same cell.
  if (HasPoint(LeftPressPoint()) && !OxbPointInRectStrict(cell, LeftPressPoint())) return false;
  if (HasPoint(RightPressPoint()) && !OxbPointInRectStrict(cell, RightPressPoint())) return false;
  if (pair.ItemIndex == -1) return false;
  OxbItem* item = ItemOfPair(pair);
  return item && ItemView()->ItemHitTest(hover.X, hover.Y, item, cell);
}

bool OxbGroupedView::IsActiveItemChanged(int X, int Y) {
  if (!Container() || !ItemView() || !Collection()) return false;
  // Points that hit no item both give (-1, -1), so moving through a gap or inside one item is no
  // change.
  return AcceptedPairAt(HoverPoint()) != AcceptedPairAt({X, Y});
}

OxbItemView::OxbItemStateFlags OxbGroupedView::GetItemStateGrouped(OxbGroupedItemInfo pair, const TRect& cell) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(GetSelectedItems());
  if (!selection) return 0;
  // A disabled container shows osDisabled alone, without focus or selection.
  if (Container() && !Container()->isEnabled()) return osDisabled;
  OxbItemView::OxbItemStateFlags states = 0;
  if (selection->FocusedItemIndexGrouped() == pair) states |= osFocused;
  if (ShownSelected(selection->IsSelected(pair), cell)) states |= osSelected;
  if (AllowActivatedItemState() && IsItemActiveGrouped(pair, cell)) states |= osActivated;
  return states;
}

void OxbGroupedView::MakeFocusedVisible(OxbEventDescription* description) {
  auto* d = dynamic_cast<OxbSelectionChangeEventDescGrouped*>(description);
  // Focus changes to no item, and selection changes of other kinds, do not scroll.
  if (d && d->Kind == sckFocusedChanged && d->Item.ItemIndex >= 0) MakeVisibleGrouped(d->Item, true);
}

// --- press and click

void OxbGroupedView::AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(GetSelectedItems());
  OxbItemView* painter = ItemView();
  if (!painter || !selection) return;
  TRect band;
  if (m_groupHeaderView) {
    // A press accepted on a header band counts as handled, so the following click does not clear
    // the selection.
    if (OxbGroup* group = GetGroupAt(X, Y, true, band))
      SetPressHandled(m_groupHeaderView->GroupHitTest(X, Y, band, group));
  }
  TRect cell;
  const OxbGroupedItemInfo pair = GetItemAtGrouped(X, Y, &cell);
  if (pair.ItemIndex == -1) return;
  OxbItem* item = ItemOfPair(pair);
  if (!item || !painter->ItemHitTest(X, Y, item, cell)) return;
  selection->SetFocusedItemIndexGrouped(pair);
  const bool ctrl = (shift & ssCtrl) != 0;
  const bool multi = selection->GetMultiSelect();
  if (!selection->IsSelected(pair)) {
    // Ctrl with multi-selection adds to the selection; any other press on an unselected item
    // replaces it. The press has then done the work, so the click must not repeat it.
    if (!(ctrl && multi)) selection->Clear();
    selection->Select(pair);
    SetPressHandled(true);
  } else if (ctrl && (AllowSelectionClear() || multi)) {
    selection->Deselect(pair);
  } else if (selection->GetCountGrouped() == 1 || button == TMouseButton::mbRight) {
    SetPressHandled(true);
  }
}

void OxbGroupedView::MouseClick(TMouseButton button, TShiftState shift, int X, int Y) {
  auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(GetSelectedItems());
  if (!selection) return;
  OxbItemView* painter = ItemView();
  TRect cell;
  const OxbGroupedItemInfo pair = GetItemAtGrouped(X, Y, &cell);
  OxbItem* item = pair.ItemIndex == -1 ? nullptr : ItemOfPair(pair);
  if ((AllowSelectionClear() || selection->GetMultiSelect()) && !PressHandled() && painter) {
    selection->Clear();
    if (item && painter->ItemHitTest(X, Y, item, cell)) selection->Select(pair);
  }
  const TPoint press = button == TMouseButton::mbLeft ? LeftPressPoint() : RightPressPoint();
  // The item click needs press and release on the same pair; the cell found for the release then
  // fits the press point too. OnClick below fires in either case, even over empty space.
  if (item && painter && HasPoint(press) && GetItemAtGrouped(press.X, press.Y, nullptr) == pair &&
      painter->ItemHitTest(press.X, press.Y, item, cell))
    DoItemMouseClick(button, shift, X, Y);
  if (OnClick) OnClick(this, button, shift, X, Y);
}

// --- dispatch

void OxbGroupedView::DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_groupHeaderView) {
    m_groupHeaderView->DoMouseDown(button, shift, X, Y);
    if (CaptureOwner() == m_groupHeaderView) return;
  }
  OxbView::DispatchMouseDown(button, shift, X, Y);
}

void OxbGroupedView::DispatchMouseMove(TShiftState shift, int X, int Y) {
  if (m_groupHeaderView) {
    // While an item painter or the view holds the mouse, the header sees no moves.
    if (!CaptureOwner() || CaptureOwner() == m_groupHeaderView) m_groupHeaderView->DoMouseMove(shift, X, Y);
    if (CaptureOwner() == m_groupHeaderView) return;
  }
  OxbView::DispatchMouseMove(shift, X, Y);
}

void OxbGroupedView::DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_groupHeaderView) {
    if (!CaptureOwner() || CaptureOwner() == m_groupHeaderView) {
      // Read before DoMouseUp, which may release the capture; testing afterwards would let the
      // header's own release reach the items as well.
      const bool held = CaptureOwner() == m_groupHeaderView;
      m_groupHeaderView->DoMouseUp(button, shift, X, Y);
      if (held) return;
    }
  }
  OxbView::DispatchMouseUp(button, shift, X, Y);
}

void OxbGroupedView::DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_groupHeaderView) {
    m_groupHeaderView->DoMouseDblClick(button, shift, X, Y);
    if (CaptureOwner() == m_groupHeaderView) return;
  }
  if (!CanDispatchMouse()) return;
  OxbItemView* painter = ItemView();
  TRect cell;
  const OxbGroupedItemInfo pair = GetItemAtGrouped(X, Y, &cell);
  OxbItem* item = pair.ItemIndex == -1 ? nullptr : ItemOfPair(pair);
  if (item && painter->ItemHitTest(X, Y, item, cell)) DoItemMouseDblClick(button, shift, X, Y);
  // OnDblClick is withheld when the item painter holds the capture after handling the double
  // click.
  if (CaptureOwner() != painter && OnDblClick) OnDblClick(this, button, shift, X, Y);
}

void OxbGroupedView::DispatchMouseEnter(int X, int Y) {
  if (m_groupHeaderView) m_groupHeaderView->MouseEnter(X, Y);
  OxbView::DispatchMouseEnter(X, Y);
}

void OxbGroupedView::DispatchMouseLeave() {
  if (m_groupHeaderView) m_groupHeaderView->DoMouseLeave();
  OxbView::DispatchMouseLeave();
}

void OxbGroupedView::DispatchShowHint(int X, int Y) {
  if (!CanDispatchMouse()) return;
  TRect band;
  // Over a band the item hints are skipped even when the header has no text to show.
  if (m_groupHeaderView && GetGroupAt(X, Y, true, band)) {
    m_groupHeaderView->DoShowHint(X, Y);
    return;
  }
  OxbView::DispatchShowHint(X, Y);
}

OxbGroupHeaderView* OxbGroupedView::FocusedHeader() const {
  return FocusTarget() ? qobject_cast<OxbGroupHeaderView*>(FocusTarget()) : nullptr;
}

void OxbGroupedView::DispatchKeyDown(int key, bool& handled) {
  // A focused header gets the key exclusively. Otherwise the view goes first and the header gets
  // only what was left unhandled; key up and key press have no such second chance.
  if (OxbGroupHeaderView* header = FocusedHeader()) {
    header->KeyDown(key, handled);
    return;
  }
  OxbView::DispatchKeyDown(key, handled);
  if (!handled && m_groupHeaderView) m_groupHeaderView->KeyDown(key, handled);
}

void OxbGroupedView::DispatchKeyUp(int key, bool& handled) {
  if (OxbGroupHeaderView* header = FocusedHeader()) header->KeyUp(key, handled);
  else OxbView::DispatchKeyUp(key, handled);
}

void OxbGroupedView::DispatchKeyPress(int key, bool& handled) {
  if (OxbGroupHeaderView* header = FocusedHeader()) header->KeyPress(key, handled);
  else OxbView::DispatchKeyPress(key, handled);
}

void OxbGroupedView::DispatchKillFocus() {
  if (OxbGroupHeaderView* header = FocusedHeader()) header->OnKillFocus();
  else OxbView::DispatchKillFocus();
}

// --- cursor

int OxbGroupedView::GetCursorAt(int X, int Y, bool& handled) {
  handled = false;
  if (!Container() || !ItemView()) return 0;
  // Without a header painter the view's own query answers, so that item and sub-control cursors still show.
  if (m_groupHeaderView) {
    const int cursor = m_groupHeaderView->GetCursorAt(X, Y, handled);
    if (handled) return cursor;
  }
  return OxbView::GetCursorAt(X, Y, handled);
}
