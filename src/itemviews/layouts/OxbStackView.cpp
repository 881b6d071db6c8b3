/*
 * Turns item indexes into row rectangles and screen points back into items for a vertical list,
 * then paints, scrolls and selects with that same geometry. In plain mode a row's place is its
 * index times RowPitch(); in grouped mode it comes from the OxbGroupedLayout that GroupedLayout()
 * builds, so many methods branch on m_showInGroups. Setters go through Change, which marks the
 * viewport values stale, and UpdateViewportParams refreshes the rectangles that hit tests and
 * drawing read. With columns in use and their header shown, mouse handling asks the OxbColumns
 * object before the base class.
 */
#include "itemviews/layouts/OxbStackView.h"

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbInvalidateInfoItemGrouped.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbLayoutSkinPainter.h"
#include "itemviews/layouts/OxbColumn.h"
#include "itemviews/layouts/OxbColumns.h"
#include "itemviews/layouts/OxbGroupedLayout.h"
#include "itemviews/layouts/OxbLayoutRules.h"
#include "platform/skin/TspSkinScrollBar.h"

OxbStackView::OxbStackView(QObject* parent) : OxbGroupedView(parent) {}

// reset() clears the pointer before it deletes the columns, so a callback such as OnColumnChanged
// that comes in during their destruction finds m_columns null and returns.
OxbStackView::~OxbStackView() { m_columns.reset(); }

// Stores a new setting inside a BeginUpdate/EndUpdate pair, so the viewport is marked stale before
// the update closes. An equal value returns early and costs no relayout.
template <class T>
void OxbStackView::Change(T& field, T value) {
  if (field == value) return;
  BeginUpdate();
  field = value;
  InvalidateViewportParams();
  EndUpdate();
}

void OxbStackView::SetUseColumns(bool value) { Change(m_useColumns, value); }
void OxbStackView::SetShowColumnHeader(bool value) { Change(m_showColumnHeader, value); }
// A height of 0 or less is dropped and the old one kept, as with the item sizes; the spacings and
// the group header height accept 0.
void OxbStackView::SetColumnHeaderHeight(int value) {
  if (value > 0) Change(m_columnHeaderHeight, value);
}
void OxbStackView::SetShowInGroups(bool value) { Change(m_showInGroups, value); }
void OxbStackView::SetGroupHeaderHeight(int value) {
  if (value >= 0) Change(m_groupHeaderHeight, value);
}
void OxbStackView::SetGroupBeforeSpacing(int value) {
  if (value >= 0) Change(m_groupBeforeSpacing, value);
}
void OxbStackView::SetGroupAfterSpacing(int value) {
  if (value >= 0) Change(m_groupAfterSpacing, value);
}
void OxbStackView::SetLineSpacing(int value) {
  if (value >= 0) Change(m_lineSpacing, value);
}
// Item height stays above 0 and line spacing at 0 or more, which keeps RowPitch() at 1 or higher
// for the divisions by it in hit tests, drawing and paging.
void OxbStackView::SetItemHeight(int value) {
  if (value > 0) Change(m_itemHeight, value);
}
void OxbStackView::SetItemWidth(int value) {
  if (value > 0) Change(m_itemWidth, value);
}
void OxbStackView::SetAutoItemWidth(bool value) { Change(m_autoItemWidth, value); }
void OxbStackView::SetAutoItemWidthByColumns(bool value) { Change(m_autoItemWidthByColumns, value); }

// --- geometry

int OxbStackView::GetItemWidth() {
  // Computed here and not read from the stored VisibleItemsRect(), so the width doesn't wait on
  // that rectangle being refreshed.
  const int Wv = ComputeVisibleItemsRect().Width();
  // Columns narrower than the view are widened to it unless m_autoItemWidthByColumns is set. With
  // a view of 300 and columns of 200 the row is 300 with the flag off and 200 with it on; columns
  // of 400 give 400 either way.
  if (m_useColumns) {
    const int Wc = GetColumnsWidth();
    return Wc <= Wv && !m_autoItemWidthByColumns ? Wv : Wc;
  }
  return m_autoItemWidth ? Wv : m_itemWidth;
}

// --- columns

OxbColumns* OxbStackView::CreateColumns() { return new OxbColumns(this); }

// A column set made late has missed earlier SetSkinData and SetSkinDataName calls, so it takes the
// view's current skin here. Paths that must not create columns test m_columns instead of calling
// this.
OxbColumns* OxbStackView::GetColumns() {
  if (!m_columns) {
    m_columns.reset(CreateColumns());
    m_columns->LayoutPainter()->SetSkinData(SkinData());
    m_columns->LayoutPainter()->SetSkinDataName(SkinDataName());
  }
  return m_columns.get();
}

// Hidden columns are skipped by the two find calls and a negative index ends the walk, so a set
// with no visible column gives 0.
int OxbStackView::GetColumnsWidth() {
  OxbColumns* columns = GetColumns();
  int sum = 0;
  for (int i = columns->FindFirstVisibleColumnIndex(); i >= 0; i = columns->FindNextVisibleColumnIndex(i))
    sum += columns->GetItem(i)->Width();
  return sum;
}

int OxbStackView::GetColumnOffset(int index) {
  OxbColumns* columns = GetColumns();
  if (index < 0 || index >= columns->GetCount()) return 0;
  // Column positions count from the start of the content, so the scroll offset is taken off: with
  // the items starting at 0, a position of 120 and a scroll of 50 give 70.
  return VisibleItemsRect().Left - ScrollOffsetX() + columns->GetColumnPosition(index);
}

// A column cut by either edge counts as visible. With no left offset, position 100, width 50 and
// scroll 120 give a start of -20 and an end of 30, which is above 0.
bool OxbStackView::ColumnVisibleInView(int position, int width) {
  const int start = position - ScrollOffsetX() - ItemsOffsets().Left;
  return start < VisibleItemsRect().Width() && start + width > 0;
}

// Does as little as the change allows, from nothing through a repaint to new viewport values.
// Events of another type and indexes without a column are ignored.
void OxbStackView::OnColumnChanged(OxbEventDescription* description) {
  auto* d = dynamic_cast<OxbColumnChangeEventDesc*>(description);
  if (!d || d->Index < 0 || !m_columns) return;
  OxbColumn* column = m_columns->GetItem(d->Index);
  if (!column) return;
  const int P = m_columns->GetColumnPosition(d->Index);
  const int Wv = VisibleItemsRect().Width();
  switch (d->Kind) {
    case OxbColumnChangeEventDesc::ckCaption:
    case OxbColumnChangeEventDesc::ckAlignment:
    case OxbColumnChangeEventDesc::ckMargin:
      if (ColumnVisibleInView(P, column->Width())) Invalidate();
      break;
    // Showing or hiding a column moves those after it, so a repaint is needed whenever it starts
    // left of the view's right edge, even if it lies wholly off to the left.
    case OxbColumnChangeEventDesc::ckVisible:
      if (P - ScrollOffsetX() - ItemsOffsets().Left < Wv) Invalidate();
      break;
    case OxbColumnChangeEventDesc::ckWidth:
      // UpdateViewportParams reads this flag, so it is set just for that call. During a drag with
      // scroll 200, a view of 400 and no left offset, columns of 550 end at 350 and take the light
      // path, while columns of 700 end at 500 and take the full one.
      m_lightRecompute = m_columns->GetIsColumnTracking() && ScrollOffsetX() > 0 &&
                         GetColumnsWidth() - ScrollOffsetX() - ItemsOffsets().Left < Wv;
      UpdateViewportParams();
      m_lightRecompute = false;
      Invalidate();
      break;
  }
}

void OxbStackView::OnColumnsChanged(OxbEventDescription*) { Invalidate(); }

// --- skin

void OxbStackView::SetSkinData(TspSkinData* value) {
  // Columns not made yet need nothing here, because GetColumns gives them the skin that is current
  // when it creates them.
  if (m_columns) m_columns->LayoutPainter()->SetSkinData(value);
  OxbGroupedView::SetSkinData(value);
}

void OxbStackView::SetSkinDataName(const QString& value) {
  if (m_columns) m_columns->LayoutPainter()->SetSkinDataName(value);
  OxbGroupedView::SetSkinDataName(value);
}

void OxbStackView::ChangeSkinData() {
  OxbGroupedView::ChangeSkinData();
  if (m_columns) m_columns->LayoutPainter()->ChangeSkinData();
}

void OxbStackView::UpdateViewportParams() {
  if (m_columns) m_columns->SetHeaderArea(ComputeHeaderArea());
  // The light path refreshes the stored rectangles without the base class's full update. Keep the
  // order: ComputeVisibleItemsRect works from VisibleArea(), and the item bounds use the row width
  // derived from it.
  if (m_lightRecompute) {
    UpdateBackgroundRect();
    UpdateVisibleArea();
    UpdateVisibleItemsRect();
    UpdateItemsBound();
    ResetIdle();
  } else {
    OxbGroupedView::UpdateViewportParams();
  }
  // The header's right edge depends on whether the vertical bar is shown, which may differ after
  // the update, so the area is computed a second time.
  if (m_columns) m_columns->SetHeaderArea(ComputeHeaderArea());
}

TRect OxbStackView::ComputeHeaderArea() {
  // An empty rectangle stands for no header, and ComputeBackgroundRect then leaves the client area
  // whole.
  if (!Container() || !m_showColumnHeader || !m_useColumns) return {};
  TRect area(0, 0, Container()->width(), m_columnHeaderHeight);
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  // isVisibleTo asks whether the bar would show along with the container, so the answer holds
  // while the container itself is hidden. A container 400 wide with a bar of 16 gives a header
  // ending at 384.
  if (bar->isVisibleTo(Container())) area.Right -= bar->width();
  return area;
}

TRect OxbStackView::ComputeBackgroundRect() {
  if (!Container()) return {};
  TRect r = Container()->ClientRectWithoutBars();
  const TRect header = ComputeHeaderArea();
  // The limit matters when the container is shorter than the header: a client bottom of 12 with a
  // header of 20 gives Top 12, an empty area and not an inverted one.
  if (!header.IsEmpty()) r.Top = std::min(r.Bottom, header.Bottom);
  return r;
}

TRect OxbStackView::ComputeVisibleItemsRect() {
  return Container() ? OxbShrinkByOffsets(VisibleArea(), ItemsOffsets()) : TRect();
}

TSize OxbStackView::ComputeItemsBound() {
  if (!Container() || !Collection()) return {};
  return m_showInGroups ? ComputeItemsBoundGrouped() : ComputeItemsBoundSimple();
}

// No content gives an empty size, without the offsets. Otherwise one after-spacing is taken off
// the total height, so the content ends without that gap at its foot.
TSize OxbStackView::ComputeItemsBoundGrouped() {
  const int sum = GroupedLayout().ContentHeight();
  if (sum <= 0) return {};
  return {GetItemWidth() + ItemsOffsets().Left, sum + ItemsOffsets().Top + ItemsOffsets().Bottom - m_groupAfterSpacing};
}

// Built anew on each call from the settings and collection of that moment, so don't keep one
// across a setter call. Without a grouped collection the groups pointer is null.
OxbGroupedLayout OxbStackView::GroupedLayout() const {
  OxbGroupedCollection* collection = GroupedCollection();
  return {const_cast<OxbStackView*>(this), collection ? collection->GetGroups() : nullptr, 1, m_itemHeight,
          m_lineSpacing, m_groupHeaderHeight, m_groupBeforeSpacing, m_groupAfterSpacing};
}

int OxbStackView::ComputeGroupHeight(OxbGroup* group) { return GroupedLayout().GroupHeight(group); }
int OxbStackView::GetGroupOffset(int index) const { return GroupedLayout().GroupOffset(index); }
int OxbStackView::GetItemPositionGrouped(OxbGroupedItemInfo pair) const { return GroupedLayout().ItemPosition(pair); }

// Spacing lies between rows and not after the last: 3 items of height 20 with spacing 5 take 3 *
// 20 + 2 * 5 = 70, plus the top and bottom offsets.
TSize OxbStackView::ComputeItemsBoundSimple() {
  const int count = Collection()->GetCount();
  if (count == 0) return {};
  return {GetItemWidth() + ItemsOffsets().Left,
          count * m_itemHeight + (count - 1) * m_lineSpacing + ItemsOffsets().Top + ItemsOffsets().Bottom};
}

// Empty in grouped mode, where an index alone doesn't place a row and GetItemRectGrouped applies.
// With pitch 25 and scroll 40, item 3 starts 75 - 40 = 35 below the top of the items.
TRect OxbStackView::GetItemRect(int index) {
  if (!Collection() || m_showInGroups || index < 0 || index >= Collection()->GetCount()) return {};
  const TRect& v = VisibleItemsRect();
  return Bounds(v.Left - ScrollOffsetX(), v.Top + index * RowPitch() - ScrollOffsetY(), GetItemWidth(), m_itemHeight);
}

// The cell rectangle is filled only when an item is hit, and a null pointer is accepted for it.
OxbItem* OxbStackView::GetItemAt(int X, int Y, TRect* cell) {
  if (!Collection() || !OxbPointInRect(VisibleArea(), {X, Y})) return nullptr;
  if (m_showInGroups) {
    const OxbGroupedItemInfo pair = GetItemAtGrouped(X, Y, cell);
    return pair.ItemIndex < 0 ? nullptr : ItemOfPair(pair);
  }
  const int dx = X + ScrollOffsetX() - VisibleItemsRect().Left;
  const int dy = Y + ScrollOffsetY() - VisibleItemsRect().Top;
  // Negative offsets must be turned away before the division, which rounds towards zero and would
  // take -3 for row 0.
  if (dx < 0 || dy < 0 || dx > GetItemWidth()) return nullptr;
  const int r = dy / RowPitch();
  // The remainder tells a row from the gap below it. With height 20 and spacing 5, dy 47 gives row
  // 1 and remainder 22, which lies in the gap, so no item is hit.
  if (r >= Collection()->GetCount() || dy - r * RowPitch() > m_itemHeight) return nullptr;
  if (cell) *cell = GetItemRect(r);
  return Collection()->GetItem(r);
}

int OxbStackView::GetScrollIncrementSizeY(bool forward, int position) {
  if (!Container() || !Collection()) return 0;
  return m_showInGroups ? GetScrollIncrementSizeYGrouped(forward, position)
                        : GetScrollIncrementSizeYSimple(forward, position);
}

int OxbStackView::GetScrollIncrementSizeYGrouped(bool forward, int position) {
  if (!GroupedCollection()) return 0;
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  return GroupedLayout().ScrollStep(forward, position, bar->Max() - bar->PageSize());
}

int OxbStackView::GetScrollIncrementSizeYSimple(bool forward, int position) {
  return OxbRowScrollStep(forward, position, RowPitch(), m_lineSpacing);
}

void OxbStackView::MakeVisible(int index, bool smooth) {
  // While updates are locked the stored rectangles may be stale, so they are brought up to date
  // before a scroll target is worked out from them.
  if (IsUpdatingLocked()) UpdateViewportParams();
  if (!Container() || !Collection() || index < 0 || index >= Collection()->GetCount()) return;
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  if (!bar->isVisibleTo(Container())) return;
  if (m_showInGroups) {
    OxbGroupedCollection* collection = GroupedCollection();
    // The flat index is first mapped to a group and an item. If that gives no item, the scroll
    // position is left alone.
    const OxbGroupedItemInfo pair = collection ? collection->TranslateIndexToGroup(index, {}) : OxbGroupedItemInfo();
    if (pair.ItemIndex >= 0) MakeVisibleGrouped(pair, smooth);
    return;
  }
  const int p = AllowScrollAlignment() ? ScrollOffsetY() : bar->Position();
  int target = 0;
  // The target counts only when the helper returns true; otherwise its initial 0 would send the
  // list back to the top.
  if (OxbRowIntoViewTarget(p, GetItemPosition(index), m_itemHeight, VisibleItemsRect().Height(), RowPitch(),
                           AllowScrollAlignment(), target))
    OxbScrollVerticallyTo(this, target, smooth);
}

// --- groups

OxbGroup* OxbStackView::GetGroupAt(int X, int Y, bool headerOnly, TRect& rect) {
  if (!Grouped()) return nullptr;
  const OxbGroupedLayout layout = GroupedLayout();
  int top = 0;
  int height = 0;
  // The layout works in content positions, so the point is shifted by the scroll offset on the way
  // in and the group's top is shifted back for the screen. The caller's rectangle stays untouched
  // when no group is hit.
  const int index = layout.GroupAt(Y - VisibleItemsRect().Top + ScrollOffsetY(), headerOnly, top, height);
  if (index < 0) return nullptr;
  const int left = VisibleItemsRect().Left - ScrollOffsetX();
  const int screenTop = VisibleItemsRect().Top + top - ScrollOffsetY();
  rect = TRect(left, screenTop, left + GetItemWidth(), screenTop + height);
  return layout.Group(index);
}

void OxbStackView::MakeVisibleGrouped(OxbGroupedItemInfo pair, bool smooth) {
  OxbMakeVisibleGrouped(this, GroupedLayout(), pair, smooth, m_showInGroups);
}

OxbGroupedItemInfo OxbStackView::GetItemAtGrouped(int X, int Y, TRect* cell) {
  if (!Grouped() || !OxbPointInRect(VisibleArea(), {X, Y})) return {};
  const int dx = X + ScrollOffsetX() - VisibleItemsRect().Left;
  const int dy = Y + ScrollOffsetY() - VisibleItemsRect().Top;
  // The vertical position alone picks the item; the horizontal one just has to fall within the row
  // width.
  if (dx < 0 || dy < 0 || dx > GetItemWidth()) return {};
  const OxbGroupedItemInfo pair = GroupedLayout().ItemAt(dy, 0);
  if (cell && pair.ItemIndex >= 0) *cell = GetItemRectGrouped(pair);
  return pair;
}

// The pair isn't checked here, so callers first make sure that it names an item, as DrawItems does
// with Contains.
TRect OxbStackView::GetItemRectGrouped(OxbGroupedItemInfo pair) {
  if (!m_showInGroups) return {};
  const TRect& v = VisibleItemsRect();
  return Bounds(v.Left - ScrollOffsetX(), v.Top + GetItemPositionGrouped(pair) - ScrollOffsetY(), GetItemWidth(),
                m_itemHeight);
}

// --- drawing

void OxbStackView::DrawOne(OxbDrawDescriptor* descriptor, int index) {
  const TRect cell = GetItemRect(index);
  // The draw rectangle is a writable reference into the descriptor, so it is changed between
  // PushState and PopState to give the caller its own state back.
  descriptor->PushState();
  descriptor->GetDrawRect() = cell;
  ItemView()->DrawItem(Collection()->GetItem(index), descriptor, GetItemState(index, cell));
  descriptor->PopState();
}

void OxbStackView::DrawOneGrouped(OxbDrawDescriptor* descriptor, OxbGroupedItemInfo pair) {
  OxbDrawGroupedItem(this, descriptor, pair, GetItemRectGrouped(pair));
}

// DrawItems passes gdmItems for the rows and DrawAfterItems passes gdmAfterItems for the group
// headers, so the headers are painted after the rows.
void OxbStackView::DrawItemsGrouped(OxbDrawDescriptor* descriptor, OxbGroupDrawingMode mode) {
  if (!GroupedCollection()) return;
  const OxbGroupedLayout layout = GroupedLayout();
  // Adding Y0 - S turns a content position into a screen one. The walk starts at S less the top
  // offset, because rows scrolled up still show in the offset strip above Y0: scroll 100 with
  // offset 8 starts at 92.
  const int S = ScrollOffsetY();
  const int Y0 = VisibleItemsRect().Top;
  const int left = VisibleItemsRect().Left - ScrollOffsetX();
  const int width = GetItemWidth();
  auto header = [&](int group, int top) {
    OxbDrawGroupHeader(this, descriptor, layout.Group(group),
                       TRect(left, Y0 + top - S, left + width, Y0 + top - S + m_groupHeaderHeight));
  };
  // Each pass draws its own part only, so a repaint paints every visible item once.
  layout.Walk(S - ItemsOffsets().Top, VisibleArea().Bottom - Y0 + S, VisibleArea().Top, mode != gdmItems,
              mode != gdmAfterItems, header, [&](OxbGroupedItemInfo pair, int top) {
                OxbDrawGroupedItem(this, descriptor, pair, Bounds(left, Y0 + top - S, width, m_itemHeight));
              });
}

void OxbStackView::DrawItems(OxbDrawDescriptor* descriptor) {
  if (!Container() || !Collection() || !ItemView()) return;
  if (m_showInGroups) {
    // A repaint asked for one item draws just that item, and nothing when the layout doesn't
    // contain it.
    if (auto* only = dynamic_cast<OxbInvalidateInfoItemGrouped*>(descriptor->InvalidateInfo())) {
      if (GroupedLayout().Contains(only->Item)) DrawOneGrouped(descriptor, only->Item);
      return;
    }
    DrawItemsGrouped(descriptor, gdmItems);
    return;
  }
  if (auto* only = dynamic_cast<OxbInvalidateInfoItem*>(descriptor->InvalidateInfo())) {
    // The index comes from an earlier request and the collection may have shrunk since, so it is
    // checked against the present count.
    if (only->ItemIndex >= 0 && only->ItemIndex < Collection()->GetCount()) DrawOne(descriptor, only->ItemIndex);
    return;
  }
  DrawItemsSimple(descriptor);
}

void OxbStackView::DrawItemsSimple(OxbDrawDescriptor* descriptor) {
  const int count = Collection()->GetCount();
  // Starts at the first row that can reach the visible area: scroll 130, no offset and pitch 25
  // give row 5, which covers 125 to 145. The max is for a top offset larger than the scroll, where
  // the quotient can be negative.
  const int first = std::max(0, (ScrollOffsetY() - ItemsOffsets().Top) / RowPitch());
  for (int i = first; i < count; ++i) {
    // Rows run downwards in order, so the first one at or below the visible bottom ends the loop
    // and a long list costs no more than the rows in view.
    if (VisibleItemsRect().Top + i * RowPitch() - ScrollOffsetY() >= VisibleArea().Bottom) break;
    DrawOne(descriptor, i);
  }
}

void OxbStackView::DrawAfterItems(OxbDrawDescriptor* descriptor) {
  if (!Container() || !Collection() || !ItemView()) return;
  if (m_showInGroups) DrawItemsGrouped(descriptor, gdmAfterItems);
  OxbGroupedView::DrawAfterItems(descriptor);
  // The column header comes last so that it lies over the rows and over what the base class
  // paints.
  if (!HeaderActive()) return;
  OxbColumns* columns = GetColumns();
  const TRect header = ComputeHeaderArea();
  descriptor->PushState();
  // The left edge follows the horizontal scroll to keep captions over their columns, and the right
  // edge reaches at least the header area's. With an area 400 wide and no offset, scroll 50 and
  // columns of 600 give -50 to 550, while unscrolled columns of 300 still fill to 400.
  descriptor->GetDrawRect() =
      TRect(header.Left - ScrollOffsetX(), header.Top,
            std::max(header.Right, GetColumnsWidth() + ItemsOffsets().Left - ScrollOffsetX()), header.Bottom);
  columns->DrawHeader(descriptor);
  descriptor->PopState();
}

// --- mouse routing with a column header

void OxbStackView::DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (HeaderActive() && GetColumns()->PointInHeaderArea(X, Y)) GetColumns()->MouseDown(button, shift, X, Y);
  else OxbGroupedView::DispatchMouseDown(button, shift, X, Y);
}

void OxbStackView::DispatchMouseMove(TShiftState shift, int X, int Y) {
  OxbColumns* columns = HeaderActive() ? GetColumns() : nullptr;
  // While something other than the columns holds the capture, its moves must not light up or drag
  // the header, so they go straight to the base class.
  if (!columns || (CaptureOwner() && CaptureOwner() != columns)) {
    OxbGroupedView::DispatchMouseMove(shift, X, Y);
    return;
  }
  const bool inHeader = columns->PointInHeaderArea(X, Y);
  const bool captured = CaptureOwner() == columns;
  // With the capture the columns get the moves wherever the pointer is, so a divider drag goes on
  // outside the header. Without it, the move that enters the header is sent further down, after
  // MouseEnter, which keeps enter ahead of move.
  if ((m_mouseInHeader && inHeader && !captured) || captured) columns->MouseMove(shift, X, Y);
  if (!m_mouseInHeader && inHeader) {
    columns->MouseEnter(X, Y);
    if (!captured) columns->MouseMove(shift, X, Y);
  } else if (m_mouseInHeader && !inHeader) {
    columns->MouseLeave();
  }
  // Remembered between moves to tell entering from leaving; DispatchShowHint and
  // DispatchMouseLeave rely on it too.
  m_mouseInHeader = inHeader;
  if (inHeader) {
    RestartHintAt(X, Y);
    return;
  }
  OxbGroupedView::DispatchMouseMove(shift, X, Y);
}

void OxbStackView::DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y) {
  OxbColumns* columns = HeaderActive() ? GetColumns() : nullptr;
  if (columns && (!CaptureOwner() || CaptureOwner() == columns)) columns->MouseUp(button, shift, X, Y);
  else OxbGroupedView::DispatchMouseUp(button, shift, X, Y);
}

void OxbStackView::DispatchMouseEnter(int X, int Y) {
  if (HeaderActive() && GetColumns()->PointInHeaderArea(X, Y)) GetColumns()->MouseEnter(X, Y);
  OxbGroupedView::DispatchMouseEnter(X, Y);
}

void OxbStackView::DispatchMouseLeave() {
  // The stored flag decides here because no position comes with the event. It is cleared before
  // the base call, so later hints no longer go to the columns.
  if (m_mouseInHeader && m_columns) m_columns->MouseLeave();
  m_mouseInHeader = false;
  OxbGroupedView::DispatchMouseLeave();
}

void OxbStackView::DispatchShowHint(int X, int Y) {
  if (m_mouseInHeader && m_columns) m_columns->DoShowHint(X, Y);
  else OxbGroupedView::DispatchShowHint(X, Y);
}

// --- mouse rules by layout

void OxbStackView::MakeFocusedVisible(OxbEventDescription* description) {
  // In plain mode the qualified OxbView call steps over OxbGroupedView's version.
  // IsActiveItemChanged, MouseClick, DispatchMouseDblClick and AfterMouseDown choose in the same
  // way, so keep them in step.
  if (m_showInGroups) OxbGroupedView::MakeFocusedVisible(description);
  else OxbView::MakeFocusedVisible(description);
}

bool OxbStackView::IsActiveItemChanged(int X, int Y) {
  return m_showInGroups ? OxbGroupedView::IsActiveItemChanged(X, Y) : OxbView::IsActiveItemChanged(X, Y);
}

void OxbStackView::MouseClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_showInGroups) OxbGroupedView::MouseClick(button, shift, X, Y);
  else OxbView::MouseClick(button, shift, X, Y);
}

void OxbStackView::DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y) {
  if (HeaderActive() && GetColumns()->PointInHeaderArea(X, Y)) {
    OxbColumns* columns = GetColumns();
    OxbColumn* column = columns->GetItem(columns->DividerColumn());
    if (column && OnColumnFitSizeRequest) {
      int width = column->Width();
      // The handler receives the current width and may overwrite it. An unchanged value, or one of
      // 0 or less, leaves the column alone.
      OnColumnFitSizeRequest(this, columns->DividerColumn(), width);
      if (width > 0 && width != column->Width()) {
        column->SetWidth(width);
        // The new width has moved the divider away from a pointer that stands still, so a move at
        // the same point lets the columns look again at what lies there.
        columns->MouseMove(shift, X, Y);
      }
    }
    columns->MouseDblClick(button, shift, X, Y);
    return;
  }
  if (m_showInGroups) OxbGroupedView::DispatchMouseDblClick(button, shift, X, Y);
  else OxbView::DispatchMouseDblClick(button, shift, X, Y);
}

void OxbStackView::ItemShiftSelectionSimple(int index) { OxbShiftSelect(GetSelectedItems(), index); }

void OxbStackView::ItemShiftSelectionGrouped(OxbGroupedItemInfo pair) {
  // A selection of another type has no grouped range to extend, so nothing happens.
  if (auto* selection = dynamic_cast<OxbSelectedItemsGrouped*>(GetSelectedItems()))
    OxbShiftSelectGrouped(selection, GroupedLayout(), pair);
}

void OxbStackView::AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (m_showInGroups) {
    // The shift press gets the first try, and the base class sees the press only if that returns
    // false, so one press isn't applied twice.
    if (!OxbShiftPressGrouped(this, GroupedLayout(), shift, X, Y)) OxbGroupedView::AfterMouseDown(button, shift, X, Y);
    return;
  }
  if (!OxbShiftPress(this, shift, X, Y, [this](int index) { ItemShiftSelectionSimple(index); }))
    OxbView::AfterMouseDown(button, shift, X, Y);
}

// --- keys

void OxbStackView::KeyDown(int key, bool& handled) {
  // The router is a free function without access to the protected handlers, so they are passed as
  // lambdas, which also keep their virtual dispatch.
  OxbRouteLayoutKey(
      key, handled, [this](int k, bool& h) { ProcessNavigateKey(k, h); },
      [this](int k, bool& h) { ProcessArrowKey(k, h); }, [this](int k, bool& h) { ProcessHotKey(k, h); });
}

void OxbStackView::ProcessArrowKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  if (m_showInGroups) ProcessArrowKeyGrouped(key, handled);
  else ProcessArrowKeySimple(key, handled);
}

void OxbStackView::ProcessArrowKeyGrouped(int key, bool& handled) {
  OxbArrowKeyGrouped(this, GroupedLayout(), key, handled, true);
}

void OxbStackView::ProcessArrowKeySimple(int key, bool& handled) {
  const int count = Collection()->GetCount();
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  int target = 0;
  // With no item focused the target stays 0, so the first arrow key goes to the first row.
  if (f < 0) {
    if (count == 0) return;
  } else {
    // A list moves only up and down.
    if (key == VK_LEFT || key == VK_RIGHT) return;
    handled = true;
    // At the ends the clamp gives the focused row back: focus 9 of 10 items and the down key make
    // 10, cut to 9, so the focus stays but the row is still scrolled into view. The inner max
    // keeps the upper limit from falling below 0, which std::clamp doesn't allow.
    target = std::clamp(key == VK_UP ? f - 1 : f + 1, 0, std::max(0, count - 1));
  }
  if (target != f) OxbFocusMovedByKey(selection, target, KeyShiftState());
  MakeVisible(target, true);
}

void OxbStackView::ProcessNavigateKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  if (m_showInGroups) ProcessNavigateKeyGrouped(key, handled);
  else ProcessNavigateKeySimple(key, handled);
}

void OxbStackView::ProcessNavigateKeyGrouped(int key, bool& handled) {
  OxbNavigateKeyGrouped(this, GroupedLayout(), key, handled);
}

void OxbStackView::ProcessNavigateKeySimple(int key, bool& handled) {
  const int count = Collection()->GetCount();
  // An empty list has no row to go to, and returning here keeps count - 1 valid as the upper limit
  // of the clamp below.
  if (count == 0) return;
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  const int R = RowPitch();
  // A page is the number of whole rows in the visible height: 260 at pitch 25 gives 10. Page down
  // from row 4 then goes to 14, and page up goes to -6, which the clamp turns into 0.
  const int d = VisibleArea().Height() / R;
  int target = key == VK_PRIOR ? f - d : key == VK_NEXT ? f + d : key == VK_END ? count - 1 : 0;
  target = std::clamp(target, 0, count - 1);
  handled = true;
  OxbFocusJumpedByKey(selection, target);
  if (key == VK_HOME || key == VK_END) {
    MakeVisible(target, true);
    return;
  }
  TspSkinScrollBar* bar = Container()->VerticalScrollBar();
  if (!bar->isVisibleTo(Container())) return;
  // The flag f >= 0 tells the helper whether a row was focused, since max(0, f) merely puts row 0
  // in its place. The shift is d whole rows, negative for page up.
  bar->SetPosition(OxbPagedScrollPosition(bar->Position(), bar->PageSize(), GetItemPosition(std::max(0, f)),
                                          m_itemHeight, f >= 0, key == VK_PRIOR ? -d * R : d * R,
                                          GetItemPosition(target)));
}

void OxbStackView::ProcessHotKey(int key, bool& handled) { OxbSelectAllHotKey(this, key, KeyShiftState(), handled); }

// --- area selection

void OxbStackView::AreaSelectionSelectItems() {
  if (!Collection()) return;
  // Ctrl or Shift in the press state keeps the earlier selection for the framed items to be
  // combined with; a plain drag starts from an empty one.
  if (!(PressShift() & (ssCtrl | ssShift))) GetSelectedItems()->Clear();
  if (m_showInGroups) AreaSelectionSelectItemsGrouped();
  else AreaSelectionSelectItemsSimple();
}

bool OxbStackView::ContentFrame(int& top, int& bottom) {
  const TRect frame = ComputeAreaSelectionBound();
  const TRect& v = VisibleItemsRect();
  // Moves the frame from screen to content coordinates, the reverse of GetItemRect. The top may
  // come out negative and the bottom past the last row, so callers have to limit them.
  const int left = frame.Left - v.Left + ScrollOffsetX();
  const int right = frame.Right - v.Left + ScrollOffsetX();
  top = frame.Top - v.Top + ScrollOffsetY();
  bottom = frame.Bottom - v.Top + ScrollOffsetY();
  return right >= 0 && bottom >= 0 && left <= GetItemWidth();
}

void OxbStackView::AreaSelectionSelectItemsGrouped() {
  int top = 0;
  int bottom = 0;
  if (ContentFrame(top, bottom)) OxbSelectFramedGrouped(this, GroupedLayout(), top, bottom, 0, 0);
}

void OxbStackView::AreaSelectionSelectItemsSimple() {
  int top = 0;
  int bottom = 0;
  if (!ContentFrame(top, bottom)) return;
  // Adding the spacing skips a row when the frame begins in the gap under it. With height 20 and
  // spacing 5, top 22 gives 27 / 25 = 1 and leaves row 0 out, while top 19 gives 24 / 25 = 0 and
  // keeps it.
  const int first = std::max(0, (top + m_lineSpacing) / RowPitch());
  // An empty collection makes this -1, so the loop doesn't run.
  const int last = std::min(Collection()->GetCount() - 1, bottom / RowPitch());
  for (int i = first; i <= last; ++i) OxbSelectByFrame(GetSelectedItems(), i, PressShift());
}
