/*
 * Keeps the scrolling geometry of an item view, draws its frame in layers and ties it to a
 * container, a collection and a skin. Changes that affect geometry go through RecomputeOrMark or a
 * BeginUpdate/EndUpdate bracket: with no lock held the geometry is rebuilt at once, otherwise it
 * is marked stale and the outermost EndUpdate rebuilds it. A rebuild sets the ranges of the
 * container's scroll bars, and OnScrollChange turns bar positions back into offsets or starts the
 * soft scroll. Draw does nothing while a lock is held, so each BeginUpdate needs its EndUpdate.
 */
#include "itemviews/OxbView.h"

#include <QPainter>

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbSkinPainter.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "platform/skin/TspSkinScrollBar.h"

const QString OxbView::GlobalSkinPrefix = QStringLiteral("Views");
const QString OxbView::DefaultSkinPrefix = QStringLiteral("Default");
const QString OxbView::BackgroundSkinPrefix = QStringLiteral("Background");
const QString OxbView::BordersSkinPrefix = QStringLiteral("Borders");
int OxbView::HintPause = 500;
int OxbView::HintHidePause = 2500;
bool OxbView::IsDesigning = false;

OxbView::OxbView(QObject* parent)
    : QObject(parent),
      m_backgroundPainter(std::make_unique<OxbSkinPainter>()),
      m_bordersPainter(std::make_unique<OxbSkinPainter>()) {
  struct Timed {
    OxbAnimation& animation;
    int multiplier;
    void (OxbView::*handler)(OxbAnimation*);
  };
  const Timed timed[] = {
      {m_autoScrollAnimation, 4, &OxbView::OnAutoScroll},
      {m_softScrollAnimation, 4, &OxbView::OnSoftScroll},
      {m_idleAnimation, 8, &OxbView::OnIdleTick},
      {m_startHintAnimation, 8, &OxbView::OnStartHintTimerTick},
      {m_showHintAnimation, 8, &OxbView::OnShowHintTimerTick},
      {m_dragWindowAnimation, 2, &OxbView::OnDragWindowTimerTick},
  };
  for (const Timed& t : timed) {
    t.animation.SetIntervalMultiplier(t.multiplier);
    // The handler pointer is copied into the closure because the table it comes from ends with the
    // constructor.
    t.animation.OnTick = [this, handler = t.handler](OxbAnimation* sender) { (this->*handler)(sender); };
    t.animation.Connect(&m_connector);
  }
  m_bordersPainter->SetDrawClientEnabled(false);
  m_bordersPainter->SetRgbaModeEnabled(true);
  m_layouts = std::make_unique<OxbScLayouts>(this);
  // Stored directly: the bracket of the setter would lay out a view whose layout is not constructed yet.
  ApplySkinPrefix(DefaultSkinPrefix);
}

// Builds dotted rectangle names: the prefix "Default" gives "Views.Default.Background" and
// "Views.Default.Borders".
void OxbView::ApplySkinPrefix(const QString& value) {
  m_skinPrefix = value;
  m_backgroundPainter->SetRectName(GlobalSkinPrefix + '.' + value + '.' + BackgroundSkinPrefix);
  m_bordersPainter->SetRectName(GlobalSkinPrefix + '.' + value + '.' + BordersSkinPrefix);
}

OxbView::~OxbView() {
  // The layout part is gone already: leaving the container only marks the geometry stale.
  ++m_updateLock;
  // If the collection's lock is held as well, the count is 2 here, and the EndUpdate inside
  // SetContainer only lowers it to 1, so no layout runs.
  SetContainer(nullptr);
  m_connector.DisconnectAllAnimations();
  m_connector.DetachManager();
  HideDragInfo();
  m_hintWindow.reset();
  delete m_selection;
  m_selection = nullptr;
  m_layouts.reset();
}

OxbCollection* OxbView::Collection() const { return m_container ? m_container->Collection() : nullptr; }
OxbItemView* OxbView::ItemView() const { return m_container ? m_container->ItemView() : nullptr; }
TspSkinData* OxbView::SkinData() const { return m_skinData; }
QWidget* OxbView::ContainerWidget() const { return m_container; }

// --- update lock

void OxbView::BeginUpdate() { ++m_updateLock; }

// Only the outermost call does the work: with a count of 3, two calls step down to 1 and the third
// rebuilds stale geometry and repaints. A call without a lock returns early and does not repaint.
void OxbView::EndUpdate() {
  if (m_updateLock <= 0) return;
  if (m_updateLock > 1) {
    --m_updateLock;
    return;
  }
  m_updateLock = 0;
  if (!m_geometryValid) {
    UpdateViewportParams();
    m_geometryValid = true;
  }
  Invalidate();
}

// Has no effect outside a lock, so callers place it between BeginUpdate and EndUpdate.
void OxbView::InvalidateViewportParams() {
  if (m_updateLock > 0) m_geometryValid = false;
}

void OxbView::RecomputeOrMark() {
  if (IsUpdatingLocked()) {
    m_geometryValid = false;
    return;
  }
  UpdateViewportParams();
  Invalidate();
}

// --- geometry

void OxbView::UpdateViewportParams() {
  // Runs before the scroll bars are updated, because their ranges are read from m_visibleArea and
  // m_itemsBound.
  auto pass = [this] {
    UpdateBackgroundRect();
    UpdateVisibleArea();
    UpdateVisibleItemsRect();
    UpdateItemsBound();
  };
  pass();
  // Showing or hiding one bar changes the room for the other: at most three rounds.
  for (int round = 0; round < 3; ++round) {
    // True means that a bar appeared or vanished, so the areas are measured again; a round without
    // such a change ends the loop.
    if (!UpdateScrolls()) return;
    pass();
  }
}

// The total is never smaller than the page: items 200 wide in an area of 300 give 300 for both,
// which UpdateScrolls reads as no need for a bar.
void OxbView::ComputeScrollRangesX(int& page, int& total) {
  page = m_visibleArea.Width();
  total = std::max(m_itemsBound.cx, page);
}

void OxbView::ComputeScrollRangesY(int& page, int& total) {
  page = m_visibleArea.Height();
  total = std::max(m_itemsBound.cy, page);
}

void OxbView::UpdateBar(bool horizontal) {
  TspSkinScrollBar* bar = horizontal ? m_container->HorizontalScrollBar() : m_container->VerticalScrollBar();
  int page = 0;
  int total = 0;
  if (horizontal) ComputeScrollRangesX(page, total);
  else ComputeScrollRangesY(page, total);
  // The last position that still shows a full page: a total of 1000 and a page of 300 give 701, so
  // a bar at 750 is pulled back to 701. When everything fits, the position is 0.
  const int last = total - page + 1;
  const int position = total > page ? std::min(last, bar->Position()) : 0;
  if (last < bar->Position()) bar->SetPosition(last);
  // The bar's own clamping must not move the position while the range changes.
  const QSignalBlocker blocker(bar);
  // The blocker stops Qt signals only. OnChange is a plain callable, so it is taken off and put
  // back by hand.
  auto onChange = std::exchange(bar->OnChange, nullptr);
  bar->SetPageSize(page);
  bar->SetMax(total);
  bar->SetLargeChange(total / 10);
  bar->OnChange = std::move(onChange);
  // The -1 leaves the other axis as it is.
  if (horizontal) SetScrollsPosHard(-1, position);
  else SetScrollsPosHard(position, -1);
}

// Returns true only when a bar was shown or hidden, which tells UpdateViewportParams to measure
// again. Ranges are updated in every mode; usmNone then leaves the enabled and visible states
// alone, and only usmVisible changes visibility.
bool OxbView::UpdateScrolls() {
  if (!m_container) return false;
  UpdateBar(true);
  UpdateBar(false);
  if (m_updateScrollMode == usmNone) return false;
  bool changed = false;
  auto apply = [&](TspSkinScrollBar* bar, bool horizontal) {
    int page = 0;
    int total = 0;
    if (horizontal) ComputeScrollRangesX(page, total);
    else ComputeScrollRangesY(page, total);
    const bool needed = total > page;
    bar->setEnabled(needed);
    // isVisibleTo ignores whether the container itself is on screen; with isVisible a bar in a
    // hidden container would look changed in every round.
    if (m_updateScrollMode == usmVisible && bar->isVisibleTo(m_container) != needed) {
      bar->setVisible(needed);
      changed = true;
    }
  };
  apply(m_container->HorizontalScrollBar(), true);
  apply(m_container->VerticalScrollBar(), false);
  if (changed) m_container->PlaceScrollBars();
  return changed;
}

void OxbView::SetUpdateScrollMode(OxbUpdateScrollMode mode) {
  if (mode == m_updateScrollMode) return;
  BeginUpdate();
  m_updateScrollMode = mode;
  InvalidateViewportParams();
  EndUpdate();
}

// --- offsets

void OxbView::SetScrollOffsetX(int value) {
  if (value == m_scrollOffsetX) return;
  // The anchor moves against the scrolling so that it stays on the same content: going from offset
  // 100 to 130 shifts it by -30.
  if (m_areaSelection) m_areaAnchor.X += m_scrollOffsetX - value;
  m_scrollOffsetX = value;
  ResetIdle();
  OnScrollOffsetChange();
}

void OxbView::SetScrollOffsetY(int value) {
  if (value == m_scrollOffsetY) return;
  if (m_areaSelection) m_areaAnchor.Y += m_scrollOffsetY - value;
  m_scrollOffsetY = value;
  ResetIdle();
  OnScrollOffsetChange();
}

void OxbView::OnScrollOffsetChange() {
  if (m_container && OnScrollOffsetsChanged) OnScrollOffsetsChanged(m_container, m_scrollOffsetX, m_scrollOffsetY);
}

// Sets offsets and bars together without calling OnChange, so the move does not come back as a
// scroll event. A negative argument skips its axis. The offset takes the aligned value while the
// bar is given the requested one, so the two can differ.
void OxbView::SetScrollsPosHard(int vertical, int horizontal) {
  if (!m_container) return;
  auto setBar = [](TspSkinScrollBar* bar, int value) {
    auto onChange = std::exchange(bar->OnChange, nullptr);
    bar->SetPosition(value);
    bar->OnChange = std::move(onChange);
  };
  if (vertical >= 0) {
    SetScrollOffsetY(ComputeAlignedScrollOffsetY(vertical));
    setBar(m_container->VerticalScrollBar(), vertical);
  }
  if (horizontal >= 0) {
    SetScrollOffsetX(ComputeAlignedScrollOffsetX(horizontal));
    setBar(m_container->HorizontalScrollBar(), horizontal);
  }
}

// Backward steps are negative; AlignedOffset adds them as they are and relies on the sign to end
// its loops.
int OxbView::GetScrollIncrementSizeX(bool forward, int) {
  const int step = m_container ? m_container->HorizontalScrollBar()->SmallChange() : 1;
  return forward ? step : -step;
}

int OxbView::GetScrollIncrementSizeY(bool forward, int) {
  const int step = m_container ? m_container->VerticalScrollBar()->SmallChange() : 1;
  return forward ? step : -step;
}

// Walks from the current offset in whole steps, since a step may depend on the position, and ends
// at or below the request. With steps of 20, going from 40 towards 95 stops at 80, and going from
// 100 back towards 50 stops at 40. Without alignment the request is returned, raised to 0 if
// negative.
int OxbView::AlignedOffset(int requested, int current, bool horizontal) {
  if (!m_container) return current;
  requested = std::max(0, requested);
  if (!m_allowScrollAlignment) return requested;
  TspSkinScrollBar* bar = horizontal ? m_container->HorizontalScrollBar() : m_container->VerticalScrollBar();
  auto step = [&](bool forward, int position) {
    return horizontal ? GetScrollIncrementSizeX(forward, position) : GetScrollIncrementSizeY(forward, position);
  };
  const int last = bar->Max() - bar->PageSize() + 1;
  // At the end of the range the request gets one more step instead of being rounded down: Max
  // 1000, PageSize 300 and a step of 20 turn 701 into 721. When all content fits, last is 1, so a
  // request for 0 does not come here.
  if (requested >= last) return requested + step(true, requested);
  int sum = 0;
  if (requested >= current) {
    // A step of 0 ends the loop, which would otherwise never finish.
    for (int s = step(true, current); s > 0 && current + sum + s <= requested; s = step(true, current + sum))
      sum += s;
  } else {
    for (int s = step(false, current); s < 0 && current + sum > requested; s = step(false, current + sum))
      sum += s;
  }
  return current + sum;
}

int OxbView::ComputeAlignedScrollOffsetX(int requested) {
  return AlignedOffset(requested, m_scrollOffsetX, true);
}

int OxbView::ComputeAlignedScrollOffsetY(int requested) {
  return AlignedOffset(requested, m_scrollOffsetY, false);
}

// An axis counts only while its bar is shown. With offsets 30 and 200 and just the vertical bar
// visible, (10, 15) becomes (10, 215). GlobalToScroll undoes this as long as the same bars are
// visible.
TPoint OxbView::ScrollToGlobal(TPoint p) const {
  if (!m_container) return p;
  if (m_container->HorizontalScrollBar()->isVisibleTo(m_container)) p.X += m_scrollOffsetX;
  if (m_container->VerticalScrollBar()->isVisibleTo(m_container)) p.Y += m_scrollOffsetY;
  return p;
}

TPoint OxbView::GlobalToScroll(TPoint p) const {
  if (!m_container) return p;
  if (m_container->HorizontalScrollBar()->isVisibleTo(m_container)) p.X -= m_scrollOffsetX;
  if (m_container->VerticalScrollBar()->isVisibleTo(m_container)) p.Y -= m_scrollOffsetY;
  return p;
}

void OxbView::OnScrollChange(QObject*) {
  if (!m_container) return;
  // Any one of these conditions makes the view jump straight to the bar positions. Otherwise the
  // offsets stay untouched here and the animation is started.
  if (!m_allowSoftScroll || m_allowScrollAlignment || m_softScrollInertion < 2) {
    SetScrollOffsetX(ComputeAlignedScrollOffsetX(m_container->HorizontalScrollBar()->Position()));
    SetScrollOffsetY(ComputeAlignedScrollOffsetY(m_container->VerticalScrollBar()->Position()));
    Invalidate();
    return;
  }
  m_softScrollAnimation.Play();
}

// --- repaint

void OxbView::Invalidate() {
  if (m_container) m_container->Invalidate();
}

bool OxbView::PartialInvalidate(OxbInvalidateInfo* info) {
  if (!m_allowPartialRepaint || !m_container) return false;
  return m_container->PartialInvalidate(info);
}

void OxbView::Draw(OxbDrawDescriptor* descriptor) {
  if (IsUpdatingLocked()) return;
  using Step = void (OxbView::*)(OxbDrawDescriptor*);
  for (Step step : {&OxbView::DrawBackground, &OxbView::DrawBeforeItems, &OxbView::DrawItems,
                    &OxbView::DrawAfterItems, &OxbView::DrawBorders}) {
    descriptor->PushState();
    // Fills what the rows left uncovered before anything is drawn on top of the items. If no
    // background was deferred, the rectangle is empty and the call returns at once.
    if (step == &OxbView::DrawAfterItems) FillBackgroundTo(descriptor, m_deferredBackground.Bottom);
    (this->*step)(descriptor);
    descriptor->PopState();
  }
}

// A skin's background may be translucent, so only the built-in grey one counts.
bool OxbView::CoversFrame() const { return !IsUpdatingLocked() && !m_backgroundPainter->Entry(); }

void OxbView::DrawBackground(OxbDrawDescriptor* descriptor) {
  // A deferral left from an earlier frame must not leak into this one.
  m_deferredBackground = {};
  const bool placeholder = !m_container || (!Collection() && IsDesigning);
  if (!m_backgroundPainter->DrawSkinRect(descriptor)) {
    const TRect& r = descriptor->DrawRect();
    // A repaint of some items only draws nothing that would show where the rows fill.
    if (!placeholder && !descriptor->InvalidateInfo() && FillsBackgroundByRows() && !r.IsEmpty()) {
      // Nothing is painted yet: FillBackgroundTo fills downwards from r.Top in bands, and Draw
      // asks for the rest after the items.
      m_deferredBackground = r;
      m_backgroundFilledTo = r.Top;
    } else {
      QPainter& painter = *descriptor->Painter();
      painter.save();
      painter.fillRect(r.ToQRect(), QColor(127, 127, 127));
      painter.setPen(QPen(Qt::black, 1.0));
      // The half pixel centres the one-pixel pen on whole pixels: a left edge of 0 puts the line
      // exactly on column 0 instead of across two columns.
      painter.drawRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width(), r.Height()));
      painter.restore();
    }
  }
  if (placeholder) {
    QPainter& painter = *descriptor->Painter();
    painter.save();
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Tahoma"), 11));
    painter.drawText(QRect(0, 0, m_visibleArea.Width(), m_visibleArea.Height()), Qt::AlignCenter,
                     QStringLiteral("Connect \"Collection\" component to container."));
    painter.restore();
  }
}

// Fills from where the last call stopped down to the given bottom. For a rectangle from 0 to 100,
// calls with 30, 20 and 100 fill 0 to 30, nothing, and 30 to 100.
void OxbView::FillBackgroundTo(OxbDrawDescriptor* descriptor, int bottom) {
  const TRect r = m_deferredBackground;
  if (r.IsEmpty()) return;
  bottom = std::min(bottom, r.Bottom);
  if (bottom <= m_backgroundFilledTo) return;
  const int top = m_backgroundFilledTo;
  QPainter& painter = *descriptor->Painter();
  painter.fillRect(QRect(r.Left, top, r.Width(), bottom - top), QColor(127, 127, 127));
  // The border's part in this band, drawn before the band's items as it was before all of them: the pixels of the
  // one-pixel outline DrawBackground draws, piece by piece (a clipped outline for each band cost more). Its right
  // column and bottom row lie just outside the filled rectangle.
  const bool last = bottom == r.Bottom;
  if (top <= r.Top) painter.fillRect(QRect(r.Left, r.Top, r.Width() + 1, 1), Qt::black);
  if (last) painter.fillRect(QRect(r.Left, r.Bottom, r.Width() + 1, 1), Qt::black);
  // The last band's sides go one pixel further to meet the bottom row, which lies at r.Bottom.
  const int sideTop = std::max(top, r.Top), sideBottom = last ? bottom + 1 : bottom;
  painter.fillRect(QRect(r.Left, sideTop, 1, sideBottom - sideTop), Qt::black);
  painter.fillRect(QRect(r.Right, sideTop, 1, sideBottom - sideTop), Qt::black);
  m_backgroundFilledTo = bottom;
  // Emptying the rectangle marks the background as complete, so later calls in this frame return
  // at once.
  if (last) m_deferredBackground = {};
}

void OxbView::DrawAfterItems(OxbDrawDescriptor* descriptor) {
  if (m_areaSelection) DrawAreaSelection(descriptor);
}

void OxbView::DrawBorders(OxbDrawDescriptor* descriptor) {
  // The borders frame the whole background rectangle, whatever draw rectangle the descriptor held
  // before.
  descriptor->GetDrawRect() = m_backgroundRect;
  m_bordersPainter->DrawSkinRect(descriptor);
}

// --- properties

void OxbView::SetSoftScrollInertion(int value) {
  // Values below 1 are ignored. 1 is accepted, but OnScrollChange treats anything below 2 as no
  // soft scrolling.
  if (value < 1 || value == m_softScrollInertion) return;
  m_softScrollInertion = value;
}

void OxbView::SetIdleInterval(int value) {
  if (value < 0 || value == m_idleInterval) return;
  m_idleInterval = value;
}

// A blank prefix is ignored, since it would leave an empty part in the rectangle names.
void OxbView::SetSkinPrefix(const QString& value) {
  if (value.trimmed().isEmpty() || value == m_skinPrefix) return;
  BeginUpdate();
  ApplySkinPrefix(value);
  InvalidateViewportParams();
  EndUpdate();
}

void OxbView::SetItemsOffsets(const OxbItemsOffsets& value) {
  BeginUpdate();
  m_itemsOffsets = value;
  InvalidateViewportParams();
  EndUpdate();
}

// The painters and layouts get the new skin before ChangeSkinData runs, so what it refreshes is
// based on that skin and not on the previous one.
void OxbView::SetSkinData(TspSkinData* value) {
  m_skinData = value;
  m_backgroundPainter->SetSkinData(value);
  m_bordersPainter->SetSkinData(value);
  m_layouts->SetSkinData(value);
  ChangeSkinData();
}

void OxbView::SetSkinDataName(const QString& value) {
  m_skinDataName = value;
  m_backgroundPainter->SetSkinDataName(value);
  m_bordersPainter->SetSkinDataName(value);
  m_layouts->SetSkinDataName(value);
  ChangeSkinData();
}

// The bracket merges the refresh into one rebuild and one repaint. Without skin data the control
// index is -1.
void OxbView::ChangeSkinData() {
  BeginUpdate();
  m_skinControlIndex = m_skinData ? m_skinData->GetControlIndex(m_skinDataName) : -1;
  m_backgroundPainter->ChangeSkinData();
  m_bordersPainter->ChangeSkinData();
  m_layouts->ChangeSkinData();
  InvalidateViewportParams();
  EndUpdate();
}

// Created on first use and owned by the view, whose destructor deletes it.
OxbSelectedItems* OxbView::GetSelectedItems() {
  if (!m_selection) m_selection = CreateSelectedItems();
  return m_selection;
}

OxbSelectedItems* OxbView::CreateSelectedItems() { return new OxbSelectedItems(this); }

// --- connection

void OxbView::DropCapture() {
  m_captureCount = 0;
  m_captureOwner = nullptr;
}

void OxbView::SetContainer(OxbContainer* value) {
  if (value == m_container) return;
  if (m_container && m_captureCount > 0) DropCapture();
  OxbContainer* old = m_container;
  // The member changes before each SetView call, so if the container calls back into SetContainer
  // with the same value, the equality test ends the recursion.
  m_container = nullptr;
  // The end notice for a lock taken for the old collection may not arrive after the switch, so the
  // lock is given back here. Clearing the flag keeps a late notice from releasing it twice.
  if (m_collectionLock) {
    m_collectionLock = false;
    EndUpdate();
  }
  if (old) old->SetView(nullptr);
  m_container = value;
  if (m_container) m_container->SetView(this);
  OnContainerConnected();
}

// Joining a container takes over its animation manager and skin data; leaving detaches the manager
// but keeps the skin. Geometry is rebuilt or marked stale either way.
void OxbView::OnContainerConnected() {
  if (m_container) {
    m_connector.AttachToManager(m_container->AnimationManager());
    SetSkinData(m_container->SkinData());
    ResetIdle();
  } else {
    m_connector.DetachManager();
  }
  RecomputeOrMark();
}

void OxbView::OnItemViewConnected() {
  // A capture held by the view itself survives the change of item view; one held by anything else
  // is dropped.
  if (m_captureOwner && m_captureOwner != this) DropCapture();
  RecomputeOrMark();
}

void OxbView::OnCollectionConnected() {
  GetSelectedItems()->OnCollectionConnected();
  RecomputeOrMark();
}

void OxbView::OnCollectionBeginUpdate() {
  GetSelectedItems()->OnCollectionBeginUpdate();
  // Repeated begin notices take a single lock, which the first end notice gives back. The
  // selection is told of each notice, before this test.
  if (m_collectionLock) return;
  m_collectionLock = true;
  BeginUpdate();
}

void OxbView::OnCollectionEndUpdate() {
  GetSelectedItems()->OnCollectionEndUpdate();
  if (!m_collectionLock) return;
  m_collectionLock = false;
  EndUpdate();
}

void OxbView::OnCollectionChange(OxbEventDescription* d) {
  // The selection takes in the change first, so the repaint that follows works with the updated
  // selection.
  GetSelectedItems()->OnCollectionChange(d);
  RecomputeOrMark();
}

void OxbView::OnResize() {
  // Under a lock the idle wait is not restarted and the geometry is only marked stale.
  if (!IsUpdatingLocked()) ResetIdle();
  RecomputeOrMark();
}
