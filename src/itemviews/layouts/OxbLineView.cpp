/*
 * Lays out equal cells in one row or column, finds and draws them between two scroll buttons, and
 * turns keys, presses and selection frames into selection and scrolling. The geometry rests on one
 * conversion: item i starts at i * Step() in scroll coordinates, and on screen at the start of
 * VisibleItemsRect() plus that, minus Offset(). Layout setters go through Change(), which
 * invalidates the viewport parameters. Holding a button runs two animations in turn, a delay and
 * then a repeat that moves the container's bar. The bars are placed again when the container, skin
 * or size changes.
 */
#include "itemviews/layouts/OxbLineView.h"

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbInvalidateInfo.h"
#include "itemviews/OxbScButton.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbLayoutRules.h"
#include "platform/skin/TspSkinScrollBar.h"

const QString OxbLineView::ScrollButtonLeftIconPrefix = QStringLiteral("ScrollButtonLeft");
const QString OxbLineView::ScrollButtonRightIconPrefix = QStringLiteral("ScrollButtonRight");
const QString OxbLineView::ScrollButtonTopIconPrefix = QStringLiteral("ScrollButtonTop");
const QString OxbLineView::ScrollButtonBottomIconPrefix = QStringLiteral("ScrollButtonBottom");

namespace {
OxbScButton* MakeButton(const QString& icon, int width, int height, unsigned anchors) {
  auto* button = new OxbScButton;
  button->IconName = icon;
  button->Width = width;
  button->Height = height;
  button->Anchors = anchors;
  return button;
}
}  // namespace

OxbLineView::OxbLineView(QObject* parent) : OxbView(parent) {
  // The call names the base class because this class overrides SetUpdateScrollMode with an empty
  // body; an unqualified call would set nothing.
  OxbView::SetUpdateScrollMode(usmEnabled);
  m_startArrowScroll.SetIntervalMultiplier(8);
  m_startArrowScroll.OnTick = [this](OxbAnimation* a) { OnStartArrowScrollTick(a); };
  m_startArrowScroll.Connect(&AnimationConnector());
  m_arrowScroll.SetIntervalMultiplier(4);
  m_arrowScroll.OnTick = [this](OxbAnimation* a) { OnArrowScrollTick(a); };
  m_arrowScroll.Connect(&AnimationConnector());
  // The order of the two Add calls below matters: DrawButtons and SubControlsGetActiveLayoutAt
  // pick layout 0 for a horizontal line and 1 for a vertical one. Within a layout the first
  // control is the button at the start of the line.
  auto* horizontal = new OxbScLayout;
  m_left = MakeButton(ScrollButtonLeftIconPrefix, m_buttonSize, 0, akLeft | akTop | akBottom);
  m_right = MakeButton(ScrollButtonRightIconPrefix, m_buttonSize, 0, akTop | akRight | akBottom);
  horizontal->Add(m_left);
  horizontal->Add(m_right);
  auto* vertical = new OxbScLayout;
  m_top = MakeButton(ScrollButtonTopIconPrefix, 0, m_buttonSize, akLeft | akTop | akRight);
  m_bottom = MakeButton(ScrollButtonBottomIconPrefix, 0, m_buttonSize, akLeft | akRight | akBottom);
  vertical->Add(m_top);
  vertical->Add(m_bottom);
  SubControlLayouts()->Add(horizontal);
  SubControlLayouts()->Add(vertical);
}

OxbLineView::~OxbLineView() {
  m_startArrowScroll.Disconnect();
  m_arrowScroll.Disconnect();
  // Gives the bars back to the container through this class's SetContainer, which docks them
  // again. Inside a destructor virtual calls stop at this class, so an override in a subclass
  // doesn't run.
  SetContainer(nullptr);
}

// Setting an equal value costs nothing. Otherwise the field changes inside an update pair, so the
// invalidation belongs to the same update as the new value.
template <class T>
void OxbLineView::Change(T& field, T value) {
  if (field == value) return;
  BeginUpdate();
  field = value;
  InvalidateViewportParams();
  EndUpdate();
}

void OxbLineView::SetOrientation(OxbLineKind value) { Change(m_orientation, value); }
// Zero and negative sizes are ignored, and so are negative spacings. Together these checks keep
// Step() at 1 or more, which matters because it is a divisor throughout the hit testing, scrolling
// and drawing below.
void OxbLineView::SetItemWidth(int value) {
  if (value > 0) Change(m_itemWidth, value);
}
void OxbLineView::SetItemHeight(int value) {
  if (value > 0) Change(m_itemHeight, value);
}
void OxbLineView::SetItemSpacing(int value) {
  if (value >= 0) Change(m_itemSpacing, value);
}
void OxbLineView::SetAutoItemSize(bool value) { Change(m_autoItemSize, value); }
void OxbLineView::SetButtonSize(int value) {
  if (value > 0) Change(m_buttonSize, value);
}
// Delay and speed are read afresh on each animation tick, so they need no layout update and take
// effect even while a button is held.
void OxbLineView::SetArrowScrollDelay(int value) {
  if (value >= 0) m_arrowScrollDelay = value;
}
void OxbLineView::SetArrowScrollSpeed(int value) {
  if (value > 0) m_arrowScrollSpeed = value;
}

TspSkinScrollBar* OxbLineView::Bar() const {
  if (!Container()) return nullptr;
  return Horizontal() ? Container()->HorizontalScrollBar() : Container()->VerticalScrollBar();
}

// The bar's own state: a disabled container disables its bar too, but the line can still be scrolled by the program.
bool OxbLineView::CanScrolling() const { return Bar() && !Bar()->testAttribute(Qt::WA_ForceDisabled); }

// --- the container's bars

void OxbLineView::UpdateScrollBarsPosition() {
  OxbContainer* c = Container();
  if (!c || IsDesigning) return;
  c->ScrollBarsDocked = false;
  TspSkinScrollBar* v = c->VerticalScrollBar();
  TspSkinScrollBar* h = c->HorizontalScrollBar();
  for (TspSkinScrollBar* bar : {v, h}) {
    bar->hide();
    // Disabling a widget explicitly sets WA_ForceDisabled, the attribute CanScrolling() tests, so
    // the line counts as not scrollable until its bar is enabled again.
    bar->setEnabled(false);
  }
  const int W = c->width();
  const int H = c->height();
  // The tracks run along the container's sides; the bars' own arrows lie outside it.
  const int vw = v->sizeHint().width();
  const QRect vDown = v->PartRect(TspSkinScrollBar::Part::DownButton);
  const QRect vUp = v->PartRect(TspSkinScrollBar::Part::UpButton);
  // With a height of 400 and arrows of 17 each, the bar starts at -17 and is 434 long, so its
  // track covers 0 to 400 and both arrows fall outside the container, where they are clipped.
  v->setGeometry(W - vw, -vDown.height(), vw, H + vDown.height() + vUp.height());
  const int hh = h->sizeHint().height();
  const QRect hDown = h->PartRect(TspSkinScrollBar::Part::DownButton);
  const QRect hUp = h->PartRect(TspSkinScrollBar::Part::UpButton);
  h->setGeometry(-hDown.width(), H - hh, W + hDown.width() + hUp.width(), hh);
  (Horizontal() ? h : v)->show();
}

void OxbLineView::SetContainer(OxbContainer* value) {
  if (value == Container()) return;
  // The old container must get its bars back before the base call, since Container() names the new
  // one afterwards.
  if (OxbContainer* old = Container()) {
    old->ScrollBarsDocked = true;
    old->PlaceScrollBars();
  }
  OxbView::SetContainer(value);
  UpdateScrollBarsPosition();
  RecomputeOrMark();
}

// The base class goes first because the bar thickness and arrow sizes used for placing are read
// from the skinned bars.
void OxbLineView::ChangeSkinData() {
  OxbView::ChangeSkinData();
  UpdateScrollBarsPosition();
}

void OxbLineView::OnResize() {
  UpdateScrollBarsPosition();
  OxbView::OnResize();
}

// --- geometry

TRect OxbLineView::ComputeBackgroundRect() {
  if (!Container()) return {};
  TRect r = Container()->ClientRectWithoutBars();
  if (Horizontal()) r.Left += m_buttonSize, r.Right -= m_buttonSize;
  else r.Top += m_buttonSize, r.Bottom -= m_buttonSize;
  return r;
}

TRect OxbLineView::ComputeVisibleItemsRect() {
  return Container() ? OxbShrinkByOffsets(VisibleArea(), ItemsOffsets()) : TRect();
}

// The spacing lies between cells, not after the last one: 10 cells of 50 with spacing 5 take 500 +
// 45 = 545, plus the offsets at both ends. Across the line, cells fill the visible extent when
// auto-sized and otherwise keep their own size, cut to what fits. An empty collection gives a zero
// size.
TSize OxbLineView::ComputeItemsBound() {
  const int n = Container() && Collection() ? Collection()->GetCount() : 0;
  if (n == 0) return {};
  const TRect& v = VisibleItemsRect();
  const OxbItemsOffsets& o = ItemsOffsets();
  if (Horizontal())
    return {n * m_itemWidth + (n - 1) * m_itemSpacing + o.Left + o.Right,
            m_autoItemSize ? v.Height() : std::min(m_itemHeight, v.Height())};
  return {m_autoItemSize ? v.Width() : std::min(m_itemWidth, v.Width()),
          n * m_itemHeight + (n - 1) * m_itemSpacing + o.Top + o.Bottom};
}

// Centres the cells across the line: an extent of 50 in a visible height of 90 starts 20 below the
// top. GetItemRect, GetItemAt and the frame selection share this result, so drawing and hit
// testing agree.
void OxbLineView::AcrossSpan(int& start, int& extent) {
  const TRect& v = VisibleItemsRect();
  extent = Horizontal() ? ItemsBound().cy : ItemsBound().cx;
  start = Horizontal() ? v.Top + (v.Height() - extent) / 2 : v.Left + (v.Width() - extent) / 2;
}

// An index out of range gives an empty rectangle. For example, with a step of 55, a scroll offset
// of 100 and items starting at 20, item 3 starts at 20 + 165 - 100 = 85. Cells scrolled out of
// view still get their true place, possibly a negative one.
TRect OxbLineView::GetItemRect(int index) {
  if (!Collection() || index < 0 || index >= Collection()->GetCount()) return {};
  int start = 0;
  int extent = 0;
  AcrossSpan(start, extent);
  const TRect& v = VisibleItemsRect();
  if (Horizontal()) return Bounds(v.Left + index * Step() - Offset(), start, m_itemWidth, extent);
  return Bounds(start, v.Top + index * Step() - Offset(), extent, m_itemHeight);
}

// Reverses GetItemRect: the point is moved into scroll coordinates and divided by the step. The
// cell is written only on a hit, so callers must not read it after a null result.
OxbItem* OxbLineView::GetItemAt(int X, int Y, TRect* cell) {
  if (!Collection() || !OxbPointInRect(VisibleArea(), {X, Y})) return nullptr;
  int start = 0;
  int extent = 0;
  AcrossSpan(start, extent);
  const int across = Horizontal() ? Y : X;
  const int along = Horizontal() ? X : Y;
  const int itemsStart = Horizontal() ? VisibleItemsRect().Left : VisibleItemsRect().Top;
  // Points before the first item must be refused here, since integer division rounds towards zero
  // and would turn a small negative coordinate into index 0.
  if (across < start || across > start + extent || along < itemsStart - Offset()) return nullptr;
  const int c = along + Offset() - itemsStart;
  const int i = c / Step();
  // The remainder tells cell from gap: with cells of 50 and a step of 55, coordinate 52 gives
  // index 0 and remainder 52, which lies in the spacing and hits nothing.
  if (i >= Collection()->GetCount() || c % Step() > ItemLength()) return nullptr;
  if (cell) *cell = GetItemRect(i);
  return Collection()->GetItem(i);
}

// Returns the signed distance to the next or previous item start. With a step of 55 and spacing 5,
// going forward from 30 gives 25, and from 52 gives 58, because a position within the gap counts
// as being at the next item already. Going back from 60 gives -5, from 55 gives -55 and from 0
// gives 0. The direction across the line is left to the base class.
int OxbLineView::GetScrollIncrementSizeX(bool forward, int position) {
  if (!Horizontal()) return OxbView::GetScrollIncrementSizeX(forward, position);
  if (!Container() || !Collection()) return 0;
  return forward ? ((position + m_itemSpacing) / Step() + 1) * Step() - position
                 : ((position - 1) / Step()) * Step() - position;
}

int OxbLineView::GetScrollIncrementSizeY(bool forward, int position) {
  if (Horizontal()) return OxbView::GetScrollIncrementSizeY(forward, position);
  if (!Container() || !Collection()) return 0;
  return forward ? ((position + m_itemSpacing) / Step() + 1) * Step() - position
                 : ((position - 1) / Step()) * Step() - position;
}

// Scrolls by the least amount that shows the whole item, and not at all if it is already in view.
// An item before the view is brought to its start, one beyond it to its end.
void OxbLineView::MakeVisible(int index, bool smooth) {
  // While updates are locked, the layout may still be out of date, so the parameters are brought
  // up to date before positions are compared.
  if (IsUpdatingLocked()) UpdateViewportParams();
  if (!Container() || !Collection() || index < 0 || index >= Collection()->GetCount() || !CanScrolling()) return;
  const int p = GetItemPosition(index);
  const int current = AllowScrollAlignment() ? Offset() : Bar()->Position();
  const int length = Horizontal() ? VisibleItemsRect().Width() : VisibleItemsRect().Height();
  int target = 0;
  // Take a step of 55, cells of 50, a visible length of 360 and item 10 at p = 550, seen from
  // position 0. Without alignment the target is 550 + 50 - 360 = 240, which puts the item's end at
  // the end of the view. With alignment, 360 / 55 = 6 whole steps fit, and the target is 550 - 5 *
  // 55 + 1 = 276, just past the start of item 5.
  if (current > p) target = p;
  else if (current >= p - (length - ItemLength())) return;
  else target = AllowScrollAlignment() ? p - (length / Step() - 1) * Step() + 1 : p + ItemLength() - length;
  if (smooth) Bar()->SetPosition(target);
  else if (Horizontal()) SetScrollsPosHard(-1, target);
  else SetScrollsPosHard(target, -1);
}

// --- drawing

void OxbLineView::DrawItems(OxbDrawDescriptor* descriptor) {
  if (!Container() || !Collection() || !ItemView()) return;
  const int n = Collection()->GetCount();
  // The state is saved around each item because the draw rectangle is overwritten with the cell.
  auto drawOne = [&](int i) {
    const TRect cell = GetItemRect(i);
    descriptor->PushState();
    descriptor->GetDrawRect() = cell;
    ItemView()->DrawItem(Collection()->GetItem(i), descriptor, GetItemState(i, cell));
    descriptor->PopState();
  };
  // A repaint meant for one item draws just that item; if its index is no longer in range, nothing
  // is drawn.
  if (auto* only = dynamic_cast<OxbInvalidateInfoItem*>(descriptor->InvalidateInfo())) {
    if (only->ItemIndex >= 0 && only->ItemIndex < n) drawOne(only->ItemIndex);
    return;
  }
  // The leading offset scrolls away before the first item does, so it is subtracted. With an
  // offset of 110, a leading offset of 10 and a step of 55, the first index is 100 / 55 = 1;
  // dividing 110 directly would give 2 and lose item 1, whose last 5 pixels still show.
  const int first = std::max(0, (Offset() - (Horizontal() ? ItemsOffsets().Left : ItemsOffsets().Top)) / Step());
  const int end = Horizontal() ? VisibleArea().Right : VisibleArea().Bottom;
  for (int i = first; i < n; ++i) {
    const TRect cell = GetItemRect(i);
    // Item starts grow with the index, so the first cell starting at or past the end of the
    // visible area ends the loop. The cost depends on the cells in view, not on the size of the
    // collection.
    if ((Horizontal() ? cell.Left : cell.Top) >= end) break;
    drawOne(i);
  }
}

// Buttons are drawn over the items, and inside a saved state because DrawButtons replaces the draw
// rectangle.
void OxbLineView::DrawAfterItems(OxbDrawDescriptor* descriptor) {
  descriptor->PushState();
  DrawButtons(descriptor);
  descriptor->PopState();
  OxbView::DrawAfterItems(descriptor);
}

TRect OxbLineView::GetFirstButtonRect() const {
  if (!Container()) return {};
  const TRect client = Container()->ClientRectWithoutBars();
  if (Horizontal()) return {0, 0, m_buttonSize, client.Bottom};
  return {0, 0, client.Right, m_buttonSize};
}

TRect OxbLineView::GetSecondButtonRect() const {
  if (!Container()) return {};
  const TRect client = Container()->ClientRectWithoutBars();
  const int W = Container()->width();
  const int H = Container()->height();
  if (Horizontal()) return {W - m_buttonSize, 0, W, client.Bottom};
  return {0, H - m_buttonSize, client.Right, H};
}

void OxbLineView::DrawButtons(OxbDrawDescriptor* descriptor) {
  if (!Container() || !ItemView()) return;
  const bool enabled = CanScrolling() && Container()->isEnabled();
  OxbScLayout* layout = SubControlLayouts()->GetLayout(Horizontal() ? 0 : 1);
  const int W = Container()->width();
  const int H = Container()->height();
  // Turns a rectangle into distances from the four container edges. In a container 400 wide, a
  // right button from 380 to 400 gets a left offset of 380 and a right offset of 0. Since this
  // happens on every draw, a new button size or container size needs no other update of the
  // controls.
  auto place = [&](OxbSubControl* control, const TRect& r) {
    control->LeftOffset = r.Left;
    control->TopOffset = r.Top;
    control->RightOffset = W - r.Right;
    control->BottomOffset = H - r.Bottom;
    static_cast<OxbScButton*>(control)->Enabled = enabled;
  };
  place(layout->GetSubControl(0), GetFirstButtonRect());
  place(layout->GetSubControl(1), GetSecondButtonRect());
  descriptor->GetDrawRect() = Container()->ClientRect();
  layout->Draw(descriptor);
}

// Answers with the same layout index and rectangle that DrawButtons draws with, so that a point is
// matched against the buttons actually shown.
int OxbLineView::SubControlsGetActiveLayoutAt(const TPoint&, TRect& rect) {
  rect = Container() ? Container()->ClientRect() : TRect();
  return Horizontal() ? 0 : 1;
}

// --- scroll buttons

void OxbLineView::SubControlsOnEvent(OxbScEventDescription* description) {
  auto* d = dynamic_cast<OxbScMouseEventDescription*>(description);
  if (!d || !CanScrolling()) return;
  const bool forward = d->SubControl == m_right || d->SubControl == m_bottom;
  switch (d->Kind) {
    case OxbScMouseEventDescription::ekMouseDown:
      m_arrowForward = forward;
      if (!AllowScrollAlignment()) m_startArrowScroll.Restart();
      break;
    case OxbScMouseEventDescription::ekClick: {
      TspSkinScrollBar* bar = Bar();
      const int step = Horizontal() ? GetScrollIncrementSizeX(forward, bar->Position())
                                    : GetScrollIncrementSizeY(forward, bar->Position());
      bar->SetPosition(bar->Position() + step);
      break;
    }
    case OxbScMouseEventDescription::ekMouseUp:
    case OxbScMouseEventDescription::ekMouseLeave:
      m_startArrowScroll.Stop();
      m_arrowScroll.Stop();
      break;
    // Coming back to a captured button that is still held resumes scrolling, after the full delay
    // again. The direction is the one stored by the press.
    case OxbScMouseEventDescription::ekMouseEnter: {
      OxbScLayouts* layouts = SubControlLayouts();
      const TRect r = d->SubControl->GetControlRect(Container()->ClientRect());
      const bool held = d->SubControl->IsLeftDown(r) || d->SubControl->IsRightDown(r);
      if (layouts->Captured() && held && !AllowScrollAlignment()) m_startArrowScroll.Restart();
      break;
    }
    default:
      break;
  }
}

// Ticks are ignored until the delay has passed; then this animation stops itself and hands over to
// the repeating one.
void OxbLineView::OnStartArrowScrollTick(OxbAnimation* sender) {
  if (sender->GetTime() < m_arrowScrollDelay) return;
  m_startArrowScroll.Stop();
  m_arrowScroll.Restart();
}

void OxbLineView::OnArrowScrollTick(OxbAnimation*) {
  TspSkinScrollBar* bar = Bar();
  if (!bar) return;
  // With speed 100 and multiplier 4, 1000 / 40 = 25 and 100 / 25 = 4 positions per tick. A speed
  // below 25 would divide to 0, so at least 1 is used to keep the line moving.
  const int step = std::max(1, m_arrowScrollSpeed / (1000 / (m_arrowScroll.IntervalMultiplier() * 10)));
  // Max is inclusive: with a maximum of 544 and a page of 360, the last position is 185, where the
  // page covers 185 to 544. Reaching either end stops the animation.
  const int last = bar->Max() - bar->PageSize() + 1;
  int position = bar->Position() + (m_arrowForward ? step : -step);
  if (position >= last) {
    position = last;
    m_arrowScroll.Stop();
  } else if (position <= 0) {
    position = 0;
    m_arrowScroll.Stop();
  }
  bar->SetPosition(position);
  Invalidate();
}

// --- selection and keys

void OxbLineView::ItemShiftSelection(int index) { OxbShiftSelect(GetSelectedItems(), index); }

void OxbLineView::AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y) {
  if (!OxbShiftPress(this, shift, X, Y, [this](int index) { ItemShiftSelection(index); }))
    OxbView::AfterMouseDown(button, shift, X, Y);
}

void OxbLineView::KeyDown(int key, bool& handled) {
  OxbRouteLayoutKey(
      key, handled, [this](int k, bool& h) { ProcessNavigateKey(k, h); },
      [this](int k, bool& h) { ProcessArrowKey(k, h); }, [this](int k, bool& h) { ProcessHotKey(k, h); });
}

// Left and Up both go back and the other arrows go forward, whatever the orientation. Without a
// focused item the target stays 0. At either end the clamp leaves the focus where it is, but the
// item is still scrolled into view.
void OxbLineView::ProcessArrowKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  const int n = Collection()->GetCount();
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  int target = 0;
  if (f >= 0) {
    handled = true;
    // The upper bound is kept at 0 or more because std::clamp requires that it not lie below the
    // lower one.
    target = std::clamp(key == VK_LEFT || key == VK_UP ? f - 1 : f + 1, 0, std::max(0, n - 1));
  } else if (n == 0) {
    return;
  }
  if (target != f) OxbFocusMovedByKey(selection, target, KeyShiftState());
  MakeVisible(target, true);
}

void OxbLineView::ProcessNavigateKey(int key, bool& handled) {
  if (!Container() || !Collection()) return;
  const int n = Collection()->GetCount();
  if (n == 0) return;
  OxbSelectedItems* selection = GetSelectedItems();
  const int f = selection->FocusedItemIndex();
  // A page is the number of whole steps in the visible area: 360 / 55 = 6. From item 10, Page Down
  // aims at 16 and Page Up at 4, both limited to existing items.
  const int k = (Horizontal() ? VisibleArea().Width() : VisibleArea().Height()) / Step();
  int target = key == VK_PRIOR ? f - k : key == VK_NEXT ? f + k : key == VK_END ? n - 1 : 0;
  target = std::clamp(target, 0, n - 1);
  handled = true;
  OxbFocusJumpedByKey(selection, target);
  if (key == VK_HOME || key == VK_END) {
    MakeVisible(target, true);
    return;
  }
  TspSkinScrollBar* bar = Bar();
  // f was read before the focus moved, so the helper gets the position of the old focused item as
  // well as the target's. The page distance is a whole number of steps, here 6 * 55 = 330,
  // negative for Page Up.
  bar->SetPosition(OxbPagedScrollPosition(bar->Position(), bar->PageSize(), GetItemPosition(std::max(0, f)),
                                          ItemLength(), f >= 0, key == VK_PRIOR ? -k * Step() : k * Step(),
                                          GetItemPosition(target)));
}

void OxbLineView::ProcessHotKey(int key, bool& handled) { OxbSelectAllHotKey(this, key, KeyShiftState(), handled); }

void OxbLineView::AreaSelectionSelectItems() {
  if (!Collection()) return;
  OxbSelectedItems* selection = GetSelectedItems();
  const TShiftState shift = PressShift();
  // Clearing comes before the frame is tested, so without Ctrl or Shift a frame that touches no
  // cell leaves nothing selected.
  if (!(shift & (ssCtrl | ssShift))) selection->Clear();
  const TRect frame = ComputeAreaSelectionBound();
  const TRect& v = VisibleItemsRect();
  int start = 0;
  int extent = 0;
  AcrossSpan(start, extent);
  // The frame is moved into scroll coordinates along the line, while across it screen coordinates
  // are compared with the span directly.
  const int alongStart = (Horizontal() ? frame.Left - v.Left : frame.Top - v.Top) + Offset();
  const int alongEnd = (Horizontal() ? frame.Right - v.Left : frame.Bottom - v.Top) + Offset();
  const int acrossStart = Horizontal() ? frame.Top : frame.Left;
  const int acrossEnd = Horizontal() ? frame.Bottom : frame.Right;
  if (acrossEnd < start || acrossStart > start + extent || alongEnd < 0) return;
  // Adding the spacing skips a cell when the frame starts in the gap after it: with a step of 55
  // and spacing 5, a start of 52 gives 57 / 55 = 1, while 40 gives 45 / 55 = 0 and keeps item 0.
  const int first = (alongStart + m_itemSpacing) / Step();
  const int last = std::min(Collection()->GetCount() - 1, alongEnd / Step());
  for (int i = std::max(0, first); i <= last; ++i) OxbSelectByFrame(selection, i, shift);
}
