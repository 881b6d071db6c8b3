// Mouse, keyboard, area selection, item states, cursor and the dragged-items window of OxbView.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbView.h"
#include "platform/CursorTable.h"

namespace {
// The comparison in MouseMove is strict: after a press at (100,100), a move to (105,105) is still
// a click, while (106,100) starts a drag.
constexpr int kDragThreshold = 5;
// An unset point is stored as {-1,-1}, and this tests X alone. MouseMove adds its own test of Y
// for the press points.
bool HasPoint(TPoint p) { return p.X >= 0; }
}  // namespace

bool OxbView::CanDispatchMouse() const { return m_container && Collection() && ItemView(); }

// --- routing

void OxbView::DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  // The dispatchers below use the result of ItemView() without a null check, so this guard must
  // come first.
  if (!CanDispatchMouse()) return;
  OxbItemView* painter = ItemView();
  painter->DoMouseDown(button, shift, X, Y);
  // The painter sees the press first. If it took the capture during that call, the view records no
  // press point and leaves the selection as it is.
  if (m_captureOwner == painter) return;
  if (m_layouts->GetCount() > 0) m_layouts->MouseDown(button, shift, X, Y);
  // A sub-control that takes the press sets this flag through ScSetCapture while m_layouts handles
  // the call, so it has to be read after that call.
  if (!m_subControlsCapture) MouseDown(button, shift, X, Y);
}

// Routes a move by capture owner. With no owner, the painter, the sub-controls and the view are
// offered it in that order; with an owner other than the view, it stops after the painter step.
// The owner is read again after DoMouseMove because the painter may take or give up the capture
// there.
void OxbView::DispatchMouseMove(TShiftState shift, int X, int Y) {
  if (!CanDispatchMouse()) return;
  OxbItemView* painter = ItemView();
  if (!m_captureOwner) CheckCursorPointer(X, Y);
  if (!m_captureOwner || m_captureOwner == painter) painter->DoMouseMove(shift, X, Y);
  if (m_captureOwner && m_captureOwner != this) return;
  if (m_layouts->GetCount() > 0) m_layouts->MouseMove(shift, X, Y);
  if (m_subControlsCapture) return;
  MouseMove(shift, X, Y);
  // This must follow MouseMove, which compares the old m_hover with the new point to find out
  // whether the active item changed. RestartHintAt overwrites m_hover.
  RestartHintAt(X, Y);
}

void OxbView::RestartHintAt(int X, int Y) {
  // A repeated move event at the same point must not restart the delay, or a resting mouse could
  // keep putting off its hint.
  if (m_hover == TPoint(X, Y)) return;
  if (OxbItemView* painter = ItemView()) painter->DoHideHint();
  else HideHint();
  m_startHintAnimation.Restart();
  m_hover = {X, Y};
}

void OxbView::DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
  if (!CanDispatchMouse()) return;
  OxbItemView* painter = ItemView();
  if (!m_captureOwner || m_captureOwner == painter) painter->DoMouseUp(button, shift, X, Y);
  // Tested anew rather than as an else branch: if the painter gave up its capture in DoMouseUp,
  // the view handles the same release too. Captured sub-controls also pass, because
  // SubControlsSetCapture makes the view the owner.
  if (!m_captureOwner || m_captureOwner == this) {
    if (m_subControlsCapture) {
      if (m_layouts->GetCount() > 0) m_layouts->MouseUp(button, shift, X, Y);
    } else {
      MouseUp(button, shift, X, Y);
    }
  }
  // Moves made under capture left the cursor alone, so it is brought up to date once the capture
  // is free.
  if (!m_captureOwner) CheckCursorPointer(X, Y);
}

void OxbView::DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (!CanDispatchMouse()) return;
  OxbItemView* painter = ItemView();
  TRect cell;
  OxbItem* item = GetItemAt(X, Y, &cell);
  // The item gets its double click before the capture test, so it arrives even when the painter
  // holds the capture.
  if (item && painter->ItemHitTest(X, Y, item, cell)) DoItemMouseDblClick(button, shift, X, Y);
  if (m_captureOwner == painter) return;
  if (m_layouts->GetCount() > 0) m_layouts->MouseDblClick(button, shift, X, Y);
  if (!m_subControlsCapture) MouseDblClick(button, shift, X, Y);
}

void OxbView::DispatchMouseEnter(int X, int Y) {
  if (!CanDispatchMouse()) return;
  ItemView()->MouseEnter(X, Y);
  MouseEnter(X, Y);
}

void OxbView::DispatchMouseLeave() {
  if (!CanDispatchMouse()) return;
  ItemView()->DoMouseLeave();
  if (m_layouts->GetCount() > 0) m_layouts->MouseLeave();
  // Comes last, since it clears m_hover.
  MouseLeave();
}

void OxbView::DispatchShowHint(int X, int Y) {
  if (OxbItemView* painter = ItemView()) painter->DoShowHint(X, Y);
}

void OxbView::MouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (OnDblClick) OnDblClick(this, button, shift, X, Y);
}

// --- capture and focus

bool OxbView::SetCapture(QObject* owner) {
  // The capture nests for one owner: a repeated call by the same object succeeds and adds to the
  // count, while a different object is refused. Each success needs its own ReleaseCapture.
  if (!m_container || (m_captureOwner && m_captureOwner != owner)) return false;
  m_captureOwner = owner;
  // Qt grabs the mouse for the pressed widget by itself; the capture here is the logical owner.
  ++m_captureCount;
  return true;
}

void OxbView::ReleaseCapture() {
  // The owner stays in place until the last nested capture is released. A call at count zero does
  // nothing.
  if (m_captureCount == 1) DropCapture();
  else if (m_captureCount > 1) --m_captureCount;
}

void OxbView::SubControlsSetCapture() {
  // The view holds the capture on behalf of its sub-controls. This flag tells the two cases apart
  // and makes the dispatchers skip the view's own mouse handling.
  m_subControlsCapture = true;
  SetCapture(this);
}

void OxbView::SubControlsReleaseCapture() {
  ReleaseCapture();
  m_subControlsCapture = false;
}

void OxbView::SetFocused(QObject* target) {
  if (target == m_focusTarget) return;
  // Notifies the old target and sets m_focusTarget to null, so the new target has to be stored
  // after this call.
  DispatchKillFocus();
  if (m_container && m_container->focusPolicy() != Qt::NoFocus && !m_container->hasFocus())
    m_container->setFocus(Qt::OtherFocusReason);
  m_focusTarget = target;
}

void OxbView::DispatchKillFocus() {
  // The painter is the one target told about the loss; a focused view is simply forgotten.
  if (m_focusTarget && m_focusTarget == ItemView()) ItemView()->OnKillFocus();
  m_focusTarget = nullptr;
}

// Keys are dropped without a focus target. A focused painter gets the key alone; a focused view
// goes first and passes on to the painter what it left unhandled.
void OxbView::DispatchKeyDown(int key, bool& handled) {
  if (!m_focusTarget) return;
  OxbItemView* painter = ItemView();
  if (m_focusTarget != this) {
    if (painter && m_focusTarget == painter) painter->KeyDown(key, handled);
    return;
  }
  KeyDown(key, handled);
  if (!handled && painter) painter->KeyDown(key, handled);
}

// Unlike DispatchKeyDown, this and DispatchKeyPress offer the key to the focus target alone, with
// no second try at the painter.
void OxbView::DispatchKeyUp(int key, bool& handled) {
  if (!m_focusTarget) return;
  OxbItemView* painter = ItemView();
  if (m_focusTarget == this) KeyUp(key, handled);
  else if (painter && m_focusTarget == painter) painter->KeyUp(key, handled);
}

void OxbView::DispatchKeyPress(int key, bool& handled) {
  if (!m_focusTarget) return;
  OxbItemView* painter = ItemView();
  if (m_focusTarget == this) KeyPress(key, handled);
  else if (painter && m_focusTarget == painter) painter->KeyPress(key, handled);
}

// --- press, move, release, click

void OxbView::MouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  // Takes one capture count per press, which MouseUp gives back. A press under someone else's
  // capture is ignored.
  if (!SetCapture(this)) return;
  // m_pressHandled tells MouseClick to leave the selection alone on release. Shift or Ctrl sets it
  // at once, so that a modified click does not collapse the selection to one item.
  m_pressHandled = (shift & (ssShift | ssCtrl)) != 0;
  m_pressShift = shift;
  if (button == TMouseButton::mbLeft) m_leftPress = {X, Y};
  else if (button == TMouseButton::mbRight) m_rightPress = {X, Y};
  // Pressing a second button finishes a band drawn with the first.
  if (m_areaSelection && m_areaButton != button) EndAreaSelection();
  AfterMouseDown(button, shift, X, Y);
}

// Applies the selection rules at press time. A press that misses the items changes nothing here;
// MouseClick may clear the selection on release.
void OxbView::AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  OxbItemView* painter = ItemView();
  if (!painter) return;
  TRect cell;
  OxbItem* item = GetItemAt(X, Y, &cell);
  if (!item || !painter->ItemHitTest(X, Y, item, cell)) return;
  OxbSelectedItems* selection = GetSelectedItems();
  const int index = item->GetIndex();
  selection->SetFocusedItemIndex(index);
  const bool ctrl = (shift & ssCtrl) != 0;
  const bool multi = selection->GetMultiSelect();
  if (selection->IsSelected(index)) {
    // A plain left press on one of several selected items leaves m_pressHandled false, so the
    // choice waits for the release. With items 2, 3 and 4 selected, a press on 3 keeps all three
    // for a possible drag; releasing without a drag makes MouseClick select 3 alone. A right press
    // keeps the group for the context menu.
    if (ctrl && (m_allowSelectionClear || multi)) selection->Deselect(index);
    else if (selection->GetCount() == 1 || button == TMouseButton::mbRight) m_pressHandled = true;
    return;
  }
  // Ctrl adds to the selection in multi-select mode; in the other cases the new item replaces it.
  // Shift does not extend a range here.
  if (!(ctrl && multi)) selection->Clear();
  selection->Select(index);
  m_pressHandled = true;
}

void OxbView::MouseMove(TShiftState shift, int X, int Y) {
  // m_hover still holds the previous point here, so a repaint is requested just when the active
  // item differs between the two points. With a press point set, the check is skipped.
  if (m_allowActivatedItemState && !HasPoint(m_leftPress) && !HasPoint(m_rightPress) && IsActiveItemChanged(X, Y))
    Invalidate();
  if (m_areaSelection) {
    UpdateAreaSelection(X, Y);
    return;
  }
  if (!OxbPointInRect(m_visibleArea, {X, Y})) return;
  auto beyond = [&](TPoint p) { return std::abs(X - p.X) > kDragThreshold || std::abs(Y - p.Y) > kDragThreshold; };
  // The left press is looked at first: while its point is set and within the threshold, the right
  // one is not considered. The Y test excludes points above the container, which HasPoint lets
  // through.
  if (HasPoint(m_leftPress) && m_leftPress.Y >= 0) {
    if (!beyond(m_leftPress)) return;
    // The codes 0 for left and 1 for right match buttonCode in MouseUp, which resets this field.
    m_dragButton = 0;
    MouseDrag(TMouseButton::mbLeft, shift, X, Y);
  } else if (HasPoint(m_rightPress) && m_rightPress.Y >= 0) {
    if (!beyond(m_rightPress)) return;
    m_dragButton = 1;
    MouseDrag(TMouseButton::mbRight, shift, X, Y);
  }
}

// Turns a move past the threshold into an item drag or an area selection. It runs again on further
// moves until the press point is cleared or m_areaSelection is set.
void OxbView::MouseDrag(TMouseButton button, TShiftState, int X, int Y) {
  const TPoint start = button == TMouseButton::mbLeft ? m_leftPress : m_rightPress;
  if (!HasPoint(start)) return;
  if (button == TMouseButton::mbLeft && m_allowDragDrop && m_container) {
    TRect cell;
    OxbItem* item = GetItemAt(start.X, start.Y, &cell);
    // Looks up the item at the press point, since the mouse may already be over a neighbour. An
    // item that is not selected, for example one just deselected with Ctrl, falls through to area
    // selection.
    if (item && GetSelectedItems()->IsSelected(item->GetIndex())) {
      m_pressHandled = true;
      // Kept apart from m_leftPress, which is cleared next, because ShowDragInfo needs the point
      // to find the grabbed item. With m_leftPress gone, the release does not count as a click
      // either.
      m_dragOrigin = start;
      // The drag starts now; the press point goes so that further moves do not start it again.
      m_leftPress = {-1, -1};
      m_container->BeginDrag();
      return;
    }
  }
  if (GetSelectedItems()->GetMultiSelect()) {
    m_areaButton = button;
    StartAreaSelection(start.X, start.Y);
    // StartAreaSelection may refuse. If it succeeded, the band is stretched at once to the current
    // point, since the mouse has already left the anchor.
    if (m_areaSelection) UpdateAreaSelection(X, Y);
  }
}

void OxbView::MouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
  // The band must finish before MouseClick. The click then leaves the new selection alone, because
  // StartAreaSelection set m_pressHandled.
  if (m_areaSelection && m_areaButton == button) EndAreaSelection();
  if (button == TMouseButton::mbLeft && HasPoint(m_leftPress)) {
    MouseClick(button, shift, X, Y);
  } else if (button == TMouseButton::mbRight && HasPoint(m_rightPress)) {
    MouseClick(button, shift, X, Y);
    if (m_container) m_container->ShowContextMenu(X, Y);
  }
  // Cleared after MouseClick, which reads the press point to compare the pressed item with the
  // released one.
  if (button == TMouseButton::mbLeft) m_leftPress = {-1, -1};
  else if (button == TMouseButton::mbRight) m_rightPress = {-1, -1};
  const int buttonCode = button == TMouseButton::mbLeft ? 0 : button == TMouseButton::mbRight ? 1 : 2;
  if (m_dragButton == buttonCode) m_dragButton = -1;
  // Gives back the count taken in MouseDown. For a band the count goes 1 at the press, 2 in
  // StartAreaSelection, 1 after EndAreaSelection, and the capture is dropped here.
  if (m_captureOwner == this) ReleaseCapture();
  Invalidate();
}

void OxbView::MouseClick(TMouseButton button, TShiftState shift, int X, int Y) {
  OxbItemView* painter = ItemView();
  OxbSelectedItems* selection = GetSelectedItems();
  TRect cell;
  OxbItem* item = GetItemAt(X, Y, &cell);
  // Does the selection work that the press put off. A click on empty space clears the selection,
  // and one on an item leaves that item alone selected.
  if ((m_allowSelectionClear || selection->GetMultiSelect()) && !m_pressHandled && painter) {
    selection->Clear();
    if (item && painter->ItemHitTest(X, Y, item, cell)) selection->Select(item->GetIndex());
  }
  const TPoint press = button == TMouseButton::mbLeft ? m_leftPress : m_rightPress;
  // The item gets a click when press and release fall on the same item. OnClick below is raised
  // for clicks on empty space too.
  if (item && painter && HasPoint(press)) {
    TRect pressCell;
    if (GetItemAt(press.X, press.Y, &pressCell) == item && painter->ItemHitTest(press.X, press.Y, item, cell))
      DoItemMouseClick(button, shift, X, Y);
  }
  if (OnClick) OnClick(this, button, shift, X, Y);
}

void OxbView::DoItemMouseClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (OxbItemView* painter = ItemView()) painter->MouseClick(button, shift, X, Y);
}

void OxbView::DoItemMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (OxbItemView* painter = ItemView()) painter->DoMouseDblClick(button, shift, X, Y);
}

// --- area selection

void OxbView::StartAreaSelection(int X, int Y) {
  // SetCapture stands last in the test so that a start refused for another reason leaves the
  // capture count unchanged.
  if (m_areaSelection || !m_allowAreaSelection || !SetCapture(this)) return;
  m_areaSelection = true;
  m_pressHandled = true;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With Left 10 and Right 0, X becomes 10.
  const TPoint p(std::clamp(X, m_visibleArea.Left, std::max(m_visibleArea.Left, m_visibleArea.Right)),
                 std::clamp(Y, m_visibleArea.Top, std::max(m_visibleArea.Top, m_visibleArea.Bottom)));
  m_areaAnchor = p;
  m_areaCorner = p;
  Invalidate();
}

void OxbView::UpdateAreaSelection(int X, int Y) {
  if (!m_areaSelection) return;
  // Gets the raw point, before clamping: in an area from 0 to 200 with the mouse at 230, auto
  // scrolling sees 230 while the corner stays at 200.
  UpdateAutoScrollState(X, Y);
  m_areaCorner = {std::clamp(X, m_visibleArea.Left, std::max(m_visibleArea.Left, m_visibleArea.Right)),
                  std::clamp(Y, m_visibleArea.Top, std::max(m_visibleArea.Top, m_visibleArea.Bottom))};
  Invalidate();
}

void OxbView::EndAreaSelection() {
  if (!m_areaSelection) return;
  // Cleared first, so that ShownSelected reports the real selection again and a nested call
  // returns at once. The anchor and corner are reset after AreaSelectionSelectItems, so the band's
  // bound is still available to it.
  m_areaSelection = false;
  AreaSelectionSelectItems();
  m_areaAnchor = {-1, -1};
  m_areaCorner = {-1, -1};
  StopAutoScroll();
  ReleaseCapture();
  Invalidate();
}

// Orders the corners whichever way the band was drawn: anchor (80,50) and corner (20,90) give left
// 20, top 50, right 80, bottom 90.
TRect OxbView::ComputeAreaSelectionBound() const {
  return {std::min(m_areaAnchor.X, m_areaCorner.X), std::min(m_areaAnchor.Y, m_areaCorner.Y),
          std::max(m_areaAnchor.X, m_areaCorner.X), std::max(m_areaAnchor.Y, m_areaCorner.Y)};
}

void OxbView::DrawAreaSelection(OxbDrawDescriptor* descriptor) {
  QPainter& painter = *descriptor->Painter();
  const TRect bound = ComputeAreaSelectionBound();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(bound.ToQRect(), QColor(143, 143, 143, 127));
  painter.setPen(QPen(QColor(207, 207, 207, 127), 1.0));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel shift puts the centre line of the one-unit pen on pixel centres.
  painter.drawRect(QRectF(bound.Left + 0.5, bound.Top + 0.5, bound.Width(), bound.Height()));
  painter.restore();
}

// --- item states

OxbItemView::OxbItemStateFlags OxbView::GetItemState(int index, const TRect& cell) {
  // Disabled excludes the other states; the rest are flags that may be combined.
  if (m_container && !m_container->isEnabled()) return osDisabled;
  OxbSelectedItems* selection = GetSelectedItems();
  OxbItemView::OxbItemStateFlags states = 0;
  if (index == selection->FocusedItemIndex()) states |= osFocused;
  if (ShownSelected(selection->IsSelected(index), cell)) states |= osSelected;
  if (m_allowActivatedItemState && IsItemActive(index, cell)) states |= osActivated;
  return states;
}

// Previews the result of a band without touching the selection, by the modifiers held at the press
// and not those held now. A touched cell shows selected, or inverted with Ctrl; an untouched one
// keeps its state with Ctrl or Shift and otherwise shows unselected. So Ctrl over a selected item
// shows it unselected.
bool OxbView::ShownSelected(bool selected, const TRect& cell) const {
  if (!m_areaSelection) return selected;
  const bool ctrl = (m_pressShift & ssCtrl) != 0;
  const bool shift = (m_pressShift & ssShift) != 0;
  if (OxbIsRectsIntersect(ComputeAreaSelectionBound(), cell)) return !ctrl || !selected;
  return selected && (ctrl || shift);
}

bool OxbView::IsItemActive(int index, const TRect& cell) {
  OxbItemView* painter = ItemView();
  OxbCollection* collection = Collection();
  if (!painter || !collection || m_areaSelection || !HasPoint(m_hover)) return false;
  if (!OxbPointInRectStrict(cell, m_hover)) return false;
  // While a button is held, the hovered item counts as active just if the press was inside it too,
  // so dragging across other items does not light them up.
  if (HasPoint(m_leftPress) && !OxbPointInRectStrict(cell, m_leftPress)) return false;
  if (HasPoint(m_rightPress) && !OxbPointInRectStrict(cell, m_rightPress)) return false;
  OxbItem* item = collection->GetItem(index);
  return item && painter->ItemHitTest(m_hover.X, m_hover.Y, item, cell);
}

// Stricter than IsItemActive: returns -1 while a press point is set. The caller's cell is written
// on success alone.
int OxbView::GetActiveItemIndex(TRect* cell) {
  OxbItemView* painter = ItemView();
  if (!painter || !Collection() || !HasPoint(m_hover) || HasPoint(m_leftPress) || HasPoint(m_rightPress)) return -1;
  TRect r;
  OxbItem* item = GetItemAt(m_hover.X, m_hover.Y, &r);
  if (!item || !painter->ItemHitTest(m_hover.X, m_hover.Y, item, r)) return -1;
  if (cell) *cell = r;
  return item->GetIndex();
}

bool OxbView::IsActiveItemChanged(int X, int Y) {
  OxbItemView* painter = ItemView();
  if (!painter) return false;
  auto acceptedAt = [&](TPoint p) -> OxbItem* {
    if (p.X < 0) return nullptr;
    TRect cell;
    OxbItem* item = GetItemAt(p.X, p.Y, &cell);
    return item && painter->ItemHitTest(p.X, p.Y, item, cell) ? item : nullptr;
  };
  // Compares the items and not the points, so moves within one item, or from one empty spot to
  // another, count as no change. MouseLeave passes (-1,-1), which stands for no item.
  return acceptedAt(m_hover) != acceptedAt({X, Y});
}

void OxbView::MouseLeave() {
  if (m_allowActivatedItemState && !HasPoint(m_leftPress) && !HasPoint(m_rightPress) && IsActiveItemChanged(-1, -1))
    Invalidate();
  m_hover = {-1, -1};
}

// --- cursor

int OxbView::GetCursorAt(int X, int Y, bool& handled) {
  // The painter is asked first, then the sub-controls, then the view's own cursor inside the
  // background. A result of 0 with handled false means that nobody chose a cursor, and
  // CheckCursorPointer then keeps the current one.
  handled = false;
  OxbItemView* painter = ItemView();
  if (!m_container || !painter) return 0;
  int cursor = painter->GetCursorAt(X, Y, handled);
  if (handled) return cursor;
  if (m_layouts->GetCount() > 0) {
    cursor = m_layouts->GetCursorAt(X, Y, handled);
    if (handled) return cursor;
  }
  if (OxbPointInRect(m_backgroundRect, {X, Y})) {
    handled = true;
    return m_cursor;
  }
  return 0;
}

void OxbView::CheckCursorPointer(int X, int Y) {
  if (!m_container || !ItemView()) return;
  bool handled = false;
  const int cursor = GetCursorAt(X, Y, handled);
  if (!handled) return;
  // The last applied cursor is remembered in a dynamic property of the container, so moves over
  // the same region do not set it again. The property is invalid until the first use, which forces
  // that first set.
  const QVariant current = m_container->property("OxbCursor");
  if (current.isValid() && current.toInt() == cursor) return;
  m_container->setProperty("OxbCursor", cursor);
  SetWidgetCursor(m_container, cursor);
}

TPoint OxbView::CursorInContainer() const {
  if (!m_container) return {-1, -1};
  return TPoint::FromQPoint(m_container->mapFromGlobal(QCursor::pos()));
}

void OxbView::SetCursor(int value) {
  if (value == m_cursor) return;
  m_cursor = value;
  // The new value is already stored; under capture it is applied later, when the capture is free
  // and the mouse moves or a button is released.
  if (m_captureOwner || !m_container) return;
  const TPoint p = CursorInContainer();
  CheckCursorPointer(p.X, p.Y);
}

void OxbView::SubControlsSetCursor() {
  if (m_captureOwner || !m_container) return;
  const TPoint p = CursorInContainer();
  CheckCursorPointer(p.X, p.Y);
}

// --- selection changes

void OxbView::OnSelectionChanged(OxbEventDescription* description) {
  // Scrolling comes first, so the OnSelectionChange handler runs after the request to show the
  // focused item.
  if (m_allowMakeFocusedVisible) MakeFocusedVisible(description);
  if (OnSelectionChange) OnSelectionChange(this, description);
  if (m_container) m_container->OnSelectionChanged();
  if (OxbItemView* painter = ItemView()) painter->OnSelectionChanged();
  if (!IsUpdatingLocked()) Invalidate();
}

void OxbView::MakeFocusedVisible(OxbEventDescription* description) {
  auto* d = dynamic_cast<OxbSelectionChangeEventDesc*>(description);
  // The cast yields null for other kinds of event, and a negative index means that no item has the
  // focus; neither scrolls the view.
  if (d && d->Kind == sckFocusedChanged && d->ItemIndex >= 0) MakeVisible(d->ItemIndex, true);
}

// --- dragging

void OxbView::OnStartDrag(OxbDragControlObject*) {
  if (m_allowShowDragInfo) ShowDragInfo();
}

void OxbView::OnEndDrag(QObject*, int, int) { HideDragInfo(); }

QWidget* OxbView::DragInfoWindow() const { return m_dragInfoWindow.get(); }

namespace {
// A translucent window that never takes the focus or the mouse, painted from an image.
class OxbDragInfoWindow : public QWidget {
 public:
  OxbDragInfoWindow()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("OxbDragInfoWindow"));
  }
  void SetImage(const QImage& image) {
    m_image = image;
    update();
  }
  const QImage& Image() const { return m_image; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Source mode replaces the window's pixels, alpha included, instead of blending the image over
    // what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_image);
  }

 private:
  QImage m_image;
};
}  // namespace

void OxbView::ShowDragInfo() {
  OxbItemView* painter = ItemView();
  if (m_dragInfoWindow || !m_container || !painter) return;
  TRect cell;
  OxbItem* item = HasPoint(m_dragOrigin) ? GetItemAt(m_dragOrigin.X, m_dragOrigin.Y, &cell) : nullptr;
  m_draggedIndex = item ? item->GetIndex() : -1;
  const TSize size = item ? painter->GetDraggedItemsWindowSize(m_draggedIndex) : TSize();
  // With no item under the drag origin, or a painter that gives an empty size, no window is made.
  if (size.cx < 1 || size.cy < 1) return;
  const int w = size.cx;
  const int h = size.cy;
  // Places the item so that the grabbed point falls at the window's centre. With a window 200
  // wide, a press at X 130 and a cell starting at 100, Left is 100 - 30 = 70, and the grabbed
  // point lies at 70 + 30 = 100.
  m_draggedRect.Left = w / 2 - (m_dragOrigin.X - cell.Left);
  m_draggedRect.Top = h / 2 - (m_dragOrigin.Y - cell.Top);
  m_draggedRect.Right = m_draggedRect.Left + cell.Width();
  m_draggedRect.Bottom = m_draggedRect.Top + cell.Height();
  const QPoint cursor = QCursor::pos();
  // The window is centred on the cursor, so together with m_draggedRect the item stays under the
  // mouse at the point where it was grabbed.
  const TRect screen = Bounds(cursor.x() - w / 2, cursor.y() - h / 2, w, h);
  m_dragInfoWindow = std::make_unique<OxbDragInfoWindow>();
  m_dragInfoWindow->setEnabled(false);
  // Paints the image and sets the geometry before show(), so the window first appears complete and
  // in place.
  UpdateDraggedItemsWindow(m_dropAccepted, &screen);
  m_dragInfoWindow->show();
  m_dragWindowAnimation.Restart();
}

void OxbView::UpdateDraggedItemsWindow(bool accepted, const TRect* screenRect) {
  OxbItemView* painter = ItemView();
  if (!m_dragInfoWindow || !m_container || !painter) return;
  // A null screenRect means repaint at the current size and leave the window where it is.
  const TSize size = screenRect ? screenRect->Size() : TSize::FromQSize(m_dragInfoWindow->size());
  QImage image(std::max(1, size.cx), std::max(1, size.cy), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  int alpha = 255;
  {
    // The inner block ends this painter before the image is handed to the window; an image should
    // not be shared while a painter is still active on it.
    QPainter imagePainter(&image);
    OxbDrawDescriptor descriptor(&image, &imagePainter, nullptr, TRect(0, 0, size.cx, size.cy));
    descriptor.PushState();
    painter->DrawDragInfo(&descriptor, accepted, alpha, m_draggedRect, m_draggedIndex);
    descriptor.PopState();
  }
  // ShowDragInfo creates the window as an OxbDragInfoWindow, which makes this downcast valid.
  auto* window = static_cast<OxbDragInfoWindow*>(m_dragInfoWindow.get());
  window->SetImage(image);
  window->setWindowOpacity(alpha / 255.0);
  if (screenRect) window->setGeometry(screenRect->ToQRect());
}

void OxbView::OnDragWindowTimerTick(OxbAnimation*) {
  if (!m_dragInfoWindow) return;
  const QPoint cursor = QCursor::pos();
  const QPoint topLeft(cursor.x() - m_dragInfoWindow->width() / 2, cursor.y() - m_dragInfoWindow->height() / 2);
  if (topLeft != m_dragInfoWindow->pos()) m_dragInfoWindow->move(topLeft);
  OxbDragControlObject* object = m_container ? m_container->DragObject() : nullptr;
  // Moving the window needs no new picture; it is redrawn just when the drop target's acceptance
  // flips.
  if (object && object->Accepted != m_dropAccepted) {
    m_dropAccepted = object->Accepted;
    const TRect screen = TRect::FromQRect(m_dragInfoWindow->geometry());
    UpdateDraggedItemsWindow(m_dropAccepted, &screen);
  }
}

// Returns the drag state to its defaults for the next drag. ShowDragInfo does nothing while a
// window exists, so the window has to go here. Calling this with no window shown is harmless,
// which lets OnEndDrag call it without a test.
void OxbView::HideDragInfo() {
  m_dragWindowAnimation.Stop();
  m_dragWindowAnimation.SetTickCount(0);
  m_dragInfoWindow.reset();
  m_dropAccepted = true;
  m_draggedIndex = -1;
  m_draggedRect = {};
  m_dragOrigin = {-1, -1};
}
