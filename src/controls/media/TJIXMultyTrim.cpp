/*
 * Handles layout, hit testing and mouse editing for a bar with a value thumb, selections with
 * fades, markers and an optional lower bar that shows only the view range. UpdateRects derives the
 * rectangles from size and skin, and TrimBarMapping converts between pixels and values. A press
 * stores the kind HitTest found; moves go to DragTo while something is dragged and to UpdateHover
 * otherwise; release turns an unmoved press into a jump and fires the closing events. A negative
 * kind is the same item on the lower bar.
 */
#include "controls/media/TJIXMultyTrim.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "controls/media/TrimBarMapping.h"
#include "controls/skindata/SliderSkinData.h"
#include "controls/timeline/TrackCursors.h"
#include "platform/CursorTable.h"

namespace {

// Pixels on either side of a marker that still grab it. HitTest also converts this distance to
// values to find a view edge near the pointer.
constexpr int kGrabTolerance = 10;
// Reach in pixels inside and outside a selection edge when no skin geometry supplies it.
constexpr int kPlainInnerGrab = 10;
constexpr int kPlainOuterGrab = 1;

// The program's own cursors of the bar, shared by number with the timeline's track canvas.
constexpr int crTrimHand = 15, crMoveV = 22, crMoveR = 23, crMoveL = 24, crCloseHand = 26, crMoveLB = 27,
              crMoveRB = 28;

}  // namespace

TJIXMultyTrim::TJIXMultyTrim(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXMultyTrim")),
      m_selections(std::make_unique<TJIXMTSelections>()),
      m_markers(std::make_unique<TJIXMTMarkers>()) {
  m_selections->OnChange = [this] { Invalidate(); };
  m_markers->OnChange = [this] { Invalidate(); };
  // One below the minimum stands for no hover value, since no position on the bar can have it. It
  // has to be set again whenever the minimum changes.
  m_hoverValue = m_minValue - 1;
  m_startView = m_minValue;
  m_endView = m_maxValue;
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  RegisterTrackCursors();
  UpdateRects();
}

TJIXMultyTrim::~TJIXMultyTrim() {
  m_selections->OnChange = nullptr;
  m_markers->OnChange = nullptr;
}

void TJIXMultyTrim::Invalidate() { RePaint(); }

// ---- properties ------------------------------------------------------------------------------------------------

void TJIXMultyTrim::SetMinValue(int value) {
  if (value == m_minValue) return;
  m_minValue = value;
  // Goes through SetValue so that a value pushed along by the new bound is also reported by
  // OnChange.
  if (m_value < m_minValue) SetValue(m_minValue);
  m_hoverValue = m_minValue - 1;
  Invalidate();
}

void TJIXMultyTrim::SetMaxValue(int value) {
  if (value == m_maxValue) return;
  m_maxValue = value;
  if (m_value > m_maxValue) SetValue(m_maxValue);
  Invalidate();
}

void TJIXMultyTrim::SetValue(int value) {
  // std::clamp needs its upper bound not below the lower one. If the minimum is raised to 500
  // while the maximum is still 100, the inner max makes both bounds 500.
  value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
  if (value == m_value) return;
  m_value = value;
  Invalidate();
  FireEvent(OnChange, this);
}

void TJIXMultyTrim::SetStartView(int value) {
  if (value == m_startView) return;
  SetViewRange(value, m_endView);
}

void TJIXMultyTrim::SetEndView(int value) {
  if (value == m_endView) return;
  SetViewRange(m_startView, value);
}

void TJIXMultyTrim::SetViewRange(int start, int end) {
  auto limit = [this](int v) { return std::min(std::max(v, m_minValue), m_maxValue); };
  m_startView = limit(start);
  m_endView = limit(end);
  // The ends may come in either order: 80 and 20 are stored as 20..80.
  if (m_endView < m_startView) std::swap(m_startView, m_endView);
  UpdateRects();
}

void TJIXMultyTrim::SetShowZoom(bool flag) {
  if (flag == m_showZoom) return;
  m_showZoom = flag;
  // The skinned height depends on the number of bars.
  int w = width(), h = height();
  CalcSize(w, h);
  if (h != height()) resize(w, h);
  // Needed even when the height stays the same, because the flag alone changes how the area is
  // divided.
  UpdateRects();
  FireEvent(OnChangeLinesCount, this);
}

void TJIXMultyTrim::SetLogariphmic(bool flag) {
  if (flag == m_logariphmic) return;
  m_logariphmic = flag;
  m_skinBarImage = {};
  UpdateRects();
}

bool TJIXMultyTrim::SetPower(int value) {
  if (value < 1) return false;
  m_power = value;
  Invalidate();
  return true;
}

void TJIXMultyTrim::SetThumbType(TJIXMTThumbType value) {
  if (value == m_thumbType) return;
  m_thumbType = value;
  UpdateRects();
}

void TJIXMultyTrim::SetShowThumb(bool flag) {
  if (flag == m_showThumb) return;
  m_showThumb = flag;
  Invalidate();
}

void TJIXMultyTrim::SetShowBoundaryThumb(bool flag) {
  if (flag == m_showBoundaryThumb) return;
  m_showBoundaryThumb = flag;
  Invalidate();
}

void TJIXMultyTrim::SetSizeSelectBar(unsigned value) {
  if (value == m_sizeSelectBar) return;
  m_sizeSelectBar = value;
  Invalidate();
}

void TJIXMultyTrim::SetUseFade(bool flag) {
  if (flag == m_useFade) return;
  m_useFade = flag;
  // The list passes the flag to its present records and gives it to those inserted later.
  m_selections->SetUseFade(flag);
  Invalidate();
}

void TJIXMultyTrim::SetCanFocused(bool flag) {
  if (flag == m_canFocused) return;
  m_canFocused = flag;
  setFocusPolicy(flag ? Qt::StrongFocus : Qt::NoFocus);
}

void TJIXMultyTrim::SelectMarker(int index) {
  // Pressing the marker that is already selected fires no event.
  if (index == m_selectedMarker) return;
  m_selectedMarker = index;
  FireEvent(OnSelectMarker, this, index);
  Invalidate();
}

// ---- skin and layout -------------------------------------------------------------------------------------------

TJIXMultyTrimSkinData* TJIXMultyTrim::TrimSkin() const { return UsableEntry<TJIXMultyTrimSkinData>(); }

// The skinned geometry needs the entry's track area; an entry that only gives a frame lends the bars its picture
// and colours but keeps the built-in geometry.
bool TJIXMultyTrim::Skinned() const {
  const TJIXMultyTrimSkinData* skin = TrimSkin();
  return skin && !skin->SkinRect.IsEmpty() && !skin->TrackArea.IsEmpty();
}

void TJIXMultyTrim::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  m_skinBarImage = {};
  int w = width(), h = height();
  CalcSize(w, h);
  if (h != height()) resize(w, h);
  UpdateRects();
}

void TJIXMultyTrim::CalcSize(int& width, int& height) {
  TspSkinCustomControl::CalcSize(width, height);
  if (!Skinned()) return;
  const TJIXMultyTrimSkinData* skin = TrimSkin();
  // With the zoom shown, a second track and the gap between the scales are added: a skin 40 high
  // with a track of 12 and a gap of 6 gives 58. The width is left to the base class.
  height = m_showZoom ? skin->SkinRect.Height() + skin->TrackArea.Height() + skin->YBetweenScale
                      : skin->SkinRect.Height();
}

void TJIXMultyTrim::resizeEvent(QResizeEvent* event) {
  m_skinBarImage = {};
  UpdateRects();
  TspSkinCustomControl::resizeEvent(event);
}

int TJIXMultyTrim::ThumbWidth() const {
  if (Skinned()) {
    const TJIXMultyTrimSkinData* skin = TrimSkin();
    return m_thumbType == ttTop ? skin->SmallButtonRect.Width() : skin->ButtonRect.Width();
  }
  // Half the height of one bar. With the zoom shown a bar is a third of the control, so at height
  // 60 the thumb is 10 wide, and 30 without the zoom.
  return m_showZoom ? height() / 6 : height() / 2;
}

void TJIXMultyTrim::UpdateRects() {
  // The order of the steps counts: the bar rectangle needs the top one, and the zoom rectangle is
  // computed through ValueToPixel, which reads the bar rectangle.
  const TJIXMultyTrimSkinData* skin = Skinned() ? TrimSkin() : nullptr;
  const int w = width(), h = height();
  if (m_showZoom && skin) {
    m_topRect = TRect(0, 0, w, skin->TrackArea.Bottom);
    m_bottomRect = TRect(0, h - skin->SkinRect.Height() + skin->TrackArea.Top, w, h);
  } else if (m_showZoom) {
    // Upper bar, zoom strip and lower bar share the height in thirds: at 90 the bars take 0..30
    // and 60..90.
    m_topRect = TRect(0, 0, w, h / 3);
    m_bottomRect = TRect(0, 2 * h / 3, w, h);
  } else {
    m_topRect = TRect(0, 0, w, h);
  }
  if (skin) {
    // The right margin is half of what the skin is wider than its track: with 200 and 180 it is
    // 10, so a control 300 wide ends its bar at 290.
    m_barRect = TRect(skin->TrackArea.Left, skin->TrackArea.Top,
                      w - (skin->SkinRect.Width() - skin->TrackArea.Width()) / 2, skin->TrackArea.Bottom);
  } else {
    // Half a thumb and two pixels stay free at each end, so the thumb fits in the control at both
    // extremes. The bar is centred by height: 10 in an area of 30 gives 10..20.
    const int t = ThumbWidth() / 2;
    const int barH = m_topRect.Height();
    const int s = static_cast<int>(m_sizeSelectBar);
    m_barRect = TRect(t + 2, (barH - s) / 2, w - t - 2, (barH + s) / 2);
  }
  if (m_showZoom) {
    const int zoomBottom = skin ? m_topRect.Bottom + skin->ZoomMoveRect.Height() : 4 * m_topRect.Height() / 3;
    m_zoomRect = TRect(ValueToPixel(m_startView, true, true, false), m_topRect.Bottom,
                       ValueToPixel(m_endView, true, true, false), zoomBottom);
  }
  const bool skinnedThumb = skin && !skin->SmallButtonRect.IsEmpty();
  // Thumb and marker limits are kept for the upper bar only; HitTest moves a pointer on the lower
  // bar up to them.
  if (m_thumbType == ttTop) {
    m_thumbTop = skinnedThumb ? skin->YForThumb - skin->SmallButtonRect.Height() / 2 : 2;
    m_thumbBottom = skinnedThumb ? m_thumbTop + skin->SmallButtonRect.Height() : m_topRect.Height() / 2;
  } else if (skinnedThumb) {
    // Centres the button on the bar: a bar at 10..20 and a button 8 high give a bottom of 19 and a
    // top of 11.
    m_thumbBottom = m_barRect.Top + m_barRect.Height() / 2 + skin->ButtonRect.Height() / 2;
    m_thumbTop = m_thumbBottom - skin->ButtonRect.Height();
  } else {
    m_thumbTop = 2;
    m_thumbBottom = m_topRect.Height() - 2;
  }
  if (skin && !skin->MarkerRect.IsEmpty()) {
    m_markerTop = skin->YForMarker - skin->MarkerRect.Height() / 2;
    m_markerBottom = m_markerTop + skin->MarkerRect.Height();
  } else {
    m_markerTop = m_barRect.Top;
    m_markerBottom = m_barRect.Bottom;
  }
  Invalidate();
}

// ---- mapping ---------------------------------------------------------------------------------------------------

int TJIXMultyTrim::ViewLo() const { return ViewEmpty() ? m_minValue : std::min(m_startView, m_endView); }
// An empty view stands for the full range, and taking the larger end here and the smaller in
// ViewLo keeps the order whichever way the two are stored.
int TJIXMultyTrim::ViewHi() const { return ViewEmpty() ? m_maxValue : std::max(m_startView, m_endView); }

// Built anew for each conversion from the current fields, so a change of range, view, size or
// scale needs no update of a stored mapping.
TrimBarMapping TJIXMultyTrim::Mapping(bool fullRange) const {
  TrimBarMapping mapping;
  mapping.Lo = fullRange ? m_minValue : ViewLo();
  mapping.Hi = fullRange ? m_maxValue : ViewHi();
  mapping.BarLeft = m_barRect.Left;
  mapping.BarWidth = m_barRect.Width();
  mapping.Logariphmic = m_logariphmic;
  mapping.SetPower(m_power);
  return mapping;
}

int TJIXMultyTrim::ValueToPixel(int value, bool fullRange, bool asPosition, bool clamp) const {
  return Mapping(fullRange || ViewEmpty()).ValueToPixel(value, asPosition, clamp);
}

int TJIXMultyTrim::PixelToValue(int x, int y, bool relative) const {
  // Only y chooses the bar. Callers that want a certain one pass a y inside it, as DragTo does
  // with 0, 1 or height() - 1.
  const bool lower = m_showZoom && y >= height() / 2;
  const TrimBarMapping mapping = Mapping(!lower);
  if (width() == 0) return relative ? x - m_barRect.Left : x;
  // A range of one value has no length to divide by, and each pixel means that value.
  if (m_maxValue == m_minValue) return m_minValue;
  // A bar squeezed to nothing by the thumb holds no positions; its start stands for all of them.
  if (mapping.BarWidth <= 0) return relative ? mapping.Lo : 0;
  return mapping.PixelToValue(x, relative);
}

int TJIXMultyTrim::ThumbPos(bool upper) const { return ValueToPixel(m_value, upper, true, false); }

// ---- hit test --------------------------------------------------------------------------------------------------

TJIXMTHit TJIXMultyTrim::HitTest(int x, int y) const {
  // The order of the tests is the priority where items overlap: thumb, selections, markers, zoom
  // handles, then the zoom area. Among selections or markers the lowest index wins.
  const TJIXMultyTrimSkinData* skin = Skinned() ? TrimSkin() : nullptr;
  const bool lower = m_showZoom && y > m_topRect.Bottom && y > m_markerBottom;
  // Shifts a pointer on the lower bar to the upper bar's coordinates, so one set of limits serves
  // both. With the lower area at 60 and the bar at 10, y 75 becomes 25.
  const int yy = lower ? y - m_bottomRect.Top + m_barRect.Top : y;
  const int sign = lower ? -1 : 1;
  const bool upper = !lower;

  int v = PixelToValue(x, y, true);
  if (v > m_maxValue) v = m_maxValue - 1;
  if (v < m_minValue) v = m_minValue + 1;
  // The bracket reaches at least one value to each side, so a view edge exactly at v is found even
  // when the grab distance covers less than one value.
  const int vL = std::min(PixelToValue(x - kGrabTolerance, y, true), v - 1);
  const int vR = std::max(PixelToValue(x + kGrabTolerance, y, true), v + 1);

  if (m_showThumb && yy >= m_thumbTop && yy <= m_thumbBottom && std::abs(ThumbPos(upper) - x) <= ThumbWidth() / 2)
    return {sign * hkThumb, 0};

  if (yy >= m_barRect.Top && yy <= m_barRect.Bottom) {
    const int inner = skin ? skin->InternalSelectionMouseInterval : kPlainInnerGrab;
    const int outer = skin ? skin->ExternalSelectionMouseInterval : kPlainOuterGrab;
    // Keeps the two grab zones of a narrow selection apart. With a reach of 10 and a width of 12
    // the result is 5, so the zones are 0..5 and 7..12. At width 0 it is -1, which leaves only the
    // outer pixels.
    auto innerFor = [inner](int a, int b) { return b - a < 2 * inner ? (b - a) / 2 - 1 : inner; };
    for (int i = 0; i < m_selections->GetCount(); ++i) {
      const TJIXMTSelection* sel = m_selections->GetSelection(i);
      const int a = Px(sel->FadeIn, upper), b = Px(sel->FadeOut, upper);
      const int fadeInner = innerFor(a, b);
      // Fades are tested before the edges, so a fade thumb standing on the edge of its selection
      // can still be taken.
      if (m_useFade && !sel->HideFadeInThumb && x >= a - outer && x <= a + fadeInner) return {sign * hkFadeIn, i};
      if (m_useFade && !sel->HideFadeOutThumb && x >= b - fadeInner && x <= b + outer) return {sign * hkFadeOut, i};
      const int s = Px(sel->StartPos, upper), e = Px(sel->EndPos, upper);
      const int edgeInner = innerFor(s, e);
      if (!sel->HideStartThumb && x >= s - outer && x <= s + edgeInner) return {sign * hkStart, i};
      if (!sel->HideEndThumb && x >= e - edgeInner && x <= e + outer) return {sign * hkEnd, i};
    }
  }

  if (yy >= m_markerTop && yy <= m_markerBottom) {
    for (int i = 0; i < m_markers->GetCount(); ++i) {
      const TJIXMTMarker* marker = m_markers->GetMarker(i);
      const int m = Px(marker->Value, upper);
      if (x >= m - kGrabTolerance && x <= m + kGrabTolerance) return {sign * (marker->Fixed ? hkFixedMarker : hkMarker), i};
    }
  }

  if (upper && m_showZoom) {
    // A start handle counts only while the pointer's value is below the view's end.
    const bool nearStart = vL < m_startView && m_startView <= vR && v < m_endView;
    const bool nearEnd = vL < m_endView && m_endView <= vR;
    if (skin) {
      auto within = [&](const TRect& handle) {
        return std::abs(yy - skin->YForChangeZoomArea) <= handle.Height() / 2;
      };
      if (nearStart && within(skin->ZoomRectLeft)) return {hkZoomStart, -1};
      if (nearEnd && within(skin->ZoomRectRight)) return {hkZoomEnd, -1};
    } else if (y < m_topRect.Bottom && (nearStart || nearEnd)) {
      // Both handles stand on the upper bar, the start's left of its edge and the end's right of it: when the
      // two edges are close the side of the pointer decides.
      const int xs = ValueToPixel(m_startView, true, true, false), xe = ValueToPixel(m_endView, true, true, false);
      if (nearStart && (!nearEnd || std::abs(x - xs) < std::abs(x - xe) || x < xs)) return {hkZoomStart, -1};
      return {hkZoomEnd, -1};
    }
  }

  if (m_showZoom && MouseSupport && MoveZoomAreaByMouse && m_zoomRect.Contains(TPoint(x, y))) return {hkZoomArea, -1};
  return {};
}

// ---- mouse -----------------------------------------------------------------------------------------------------

void TJIXMultyTrim::ApplyCursor(int number) { SetWidgetCursor(this, number); }

void TJIXMultyTrim::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  if (MouseSupport && event->button() == Qt::LeftButton) {
    const TJIXMTHit hit = HitTest(x, y);
    const int kind = std::abs(hit.Kind);
    // The range test counts on the four selection kinds standing together from hkStart to
    // hkFadeOut; mouseReleaseEvent relies on the same.
    if (kind >= hkStart && kind <= hkFadeOut) {
      m_dragIndex = hit.Index;
      m_dragKind = hit.Kind;
    } else if (kind == hkMarker) {
      // The marker being dragged is remembered as the selected one, not in m_dragIndex.
      SelectMarker(hit.Index);
      if (MoveMarkerByMouse) {
        m_dragKind = hit.Kind;
        ApplyCursor(crCloseHand);
      } else {
        ApplyCursor(crHandPoint);
      }
    } else if (kind == hkThumb) {
      m_dragKind = hit.Kind;
      // Keeps the distance between pointer and thumb, so the thumb does not jump on the first
      // move: pressed at 104 with the thumb at 100, a move to 150 puts it at 146.
      m_dragOffset = x - ThumbPos(hit.Kind > 0);
      m_thumbPressed = true;
      ApplyCursor(crCloseHand);
      FireEvent(OnStartDragButton, this);
    } else if (kind == hkZoomArea && MoveZoomAreaByMouse) {
      m_dragKind = hkZoomArea;
      m_dragOffset = x - m_zoomRect.Left;
      ApplyCursor(crCloseHand);
    } else if (((kind == hkZoomStart || kind == hkZoomEnd) && MoveZoomAreaByMouse) || hit.Kind == hkFixedMarker) {
      m_dragKind = hit.Kind;
    }
    if (m_canFocused) setFocus(Qt::MouseFocusReason);
  }
  TspSkinCustomControl::mousePressEvent(event);
  Invalidate();
  // Compared on release, so that OnEndChangingValue fires once per gesture, and only if the value
  // ended up different.
  m_valueAtMouseDown = m_value;
}

void TJIXMultyTrim::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  m_hoverValue = m_minValue - 1;
  // A fixed marker is kept as a drag kind but cannot be dragged, so moves over it are treated as
  // hovering.
  if (m_dragKind != hkNone && m_dragKind != hkFixedMarker) {
    DragTo(x, y);
  } else if (MouseSupport) {
    UpdateHover(x, y);
  }
  Invalidate();
  TspSkinCustomControl::mouseMoveEvent(event);
}

void TJIXMultyTrim::DragTo(int x, int y) {
  const bool lower = m_dragKind < 0;
  // The y is made up from the bar where the drag began, so the pointer may wander over the other
  // bar without switching the scale. A drag on the lower bar is also limited to the view.
  const int barY = lower ? height() - 1 : 1;
  const int lo = lower ? m_startView : m_minValue, hi = lower ? m_endView : m_maxValue;
  const int c = std::clamp(PixelToValue(x, barY, true), lo, std::max(lo, hi));
  switch (std::abs(m_dragKind)) {
    case hkThumb:
      SetValue(std::clamp(PixelToValue(x - m_dragOffset, barY, true), lo, std::max(lo, hi)));
      break;
    case hkStart:
    case hkEnd:
    case hkFadeIn:
    case hkFadeOut:
      DragSelection(std::abs(m_dragKind), c);
      break;
    case hkMarker: {
      if (!MoveMarkerByMouse) break;
      int newValue = c;
      FireEvent(OnChangingMarker, this, m_selectedMarker, newValue);
      // For a marker this is only a sign that it moved; mouseReleaseEvent needs it above 0 to fire
      // OnChangeMarker.
      m_dragIndex = 1;
      if (TJIXMTMarker* marker = m_markers->GetMarker(m_selectedMarker)) marker->SetValue(newValue);
      if (MoveThumbIfMoveMarker) SetValue(newValue);
      m_moved = true;
      break;
    }
    case hkZoomStart:
      if (MoveZoomAreaByMouse) {
        // y 0 selects the upper bar with the full range. The view's own scale would change under
        // the pointer with each move of its edge.
        SetStartView(PixelToValue(x, 0, true));
        m_moved = true;
      }
      break;
    case hkZoomEnd:
      if (MoveZoomAreaByMouse) {
        SetEndView(PixelToValue(x, 0, true));
        m_moved = true;
      }
      break;
    case hkZoomArea: {
      if (!MoveZoomAreaByMouse) break;
      const int left = x - m_dragOffset;
      const int areaWidth = m_zoomRect.Width();
      if (left < m_barRect.Left || left + areaWidth > m_barRect.Right) {
        // At the end of the bar the area stays put and the grip is taken anew, so it follows at
        // once when the pointer turns back.
        m_dragOffset = x - m_zoomRect.Left;
        break;
      }
      m_zoomRect.Left = left;
      m_zoomRect.Right = left + areaWidth;
      // Written directly rather than through SetViewRange, which would rebuild the rectangle from
      // rounded values and could let its width drift during the drag.
      m_startView = PixelToValue(m_zoomRect.Left, 0, true);
      m_endView = PixelToValue(m_zoomRect.Right, 0, true);
      m_moved = true;
      break;
    }
    default:
      break;
  }
}

void TJIXMultyTrim::DragSelection(int kind, int c) {
  TJIXMTSelection* sel = m_selections->GetSelection(m_dragIndex);
  if (!sel) return;
  // For the first and last selection the neighbour is null, and the bar's own bounds take its
  // place. With a neighbour ending at 40, a start dragged to 30 stops at 40, so selections do not
  // overlap.
  const TJIXMTSelection* previous = m_selections->GetSelection(m_dragIndex - 1);
  const TJIXMTSelection* next = m_selections->GetSelection(m_dragIndex + 1);
  const int floor = previous ? previous->EndPos : m_minValue;
  const int ceiling = next ? next->StartPos : m_maxValue;
  if (kind == hkStart || kind == hkFadeIn) c = std::max(c, floor);
  if (kind == hkEnd || kind == hkFadeOut) c = std::min(c, ceiling);
  // Keeps start, fade-in, fade-out and end in that order. Without fades a selection stays at least
  // one unit long; with fades an edge may go as far as the opposite fade point.
  if (CheckSelectionLength) {
    if (kind == hkFadeIn) c = std::clamp(c, sel->StartPos, std::max(sel->StartPos, sel->FadeOut));
    if (kind == hkFadeOut) c = std::clamp(c, sel->FadeIn, std::max(sel->FadeIn, sel->EndPos));
    if (kind == hkStart) c = std::min(c, m_useFade ? sel->FadeOut : sel->EndPos - 1);
    if (kind == hkEnd) c = std::max(c, m_useFade ? sel->FadeIn : sel->StartPos + 1);
  }
  // Stays true unless the handler refuses the change; then neither the selection nor the thumb
  // moves.
  bool acept = true;
  bool changed = false;
  auto changing = [&](TVEKTLSelChanging type, int s, int e, int fin, int fout) {
    FireEvent(OnChangingSelection, this, m_dragIndex, type, s, e, fin, fout, acept);
  };
  switch (kind) {
    case hkFadeIn:
      if (c == sel->FadeIn) return;
      m_moved = changed = true;
      if (c >= m_minValue) {
        changing(scFadeIn, sel->StartPos, sel->EndPos, c, sel->FadeOut);
        if (acept) sel->SetFadeIn(c);
      }
      break;
    case hkFadeOut:
      if (c == sel->FadeOut) return;
      changed = true;
      if (c >= m_minValue) {
        m_moved = true;
        changing(scFadeOut, sel->StartPos, sel->EndPos, sel->FadeIn, c);
        if (acept) sel->SetFadeOut(c);
      }
      break;
    case hkStart: {
      if (c == sel->StartPos) return;
      m_moved = changed = true;
      if (c >= m_minValue) {
        // The fade-in travels with the start at a fixed distance and may not pass the fade-out.
        // With start 10, fade-in 15 and fade-out 60, dragging to 58 would put the fade-in at 63,
        // so the start stops at 55.
        const int d = sel->FadeIn - sel->StartPos;
        if (m_useFade && c + d > sel->FadeOut) c = sel->FadeOut - d;
        changing(scStartPos, c, sel->EndPos, c + d, sel->FadeOut);
        if (acept) {
          // The order keeps the fade-in zone's length whichever way the edge moves.
          if (c < sel->StartPos) {
            sel->SetStartPos(c);
            sel->SetFadeIn(c + d);
          } else {
            sel->SetFadeIn(c + d);
            sel->SetStartPos(c);
          }
        }
      }
      break;
    }
    case hkEnd: {
      if (c == sel->EndPos) return;
      m_moved = changed = true;
      if (c >= m_minValue) {
        // Zero or negative for a fade-out inside the selection. With end 90, fade-out 80 and
        // fade-in 40, dragging to 45 would put the fade-out at 35, so the end stops at 50.
        const int d = sel->FadeOut - sel->EndPos;
        if (m_useFade && c + d < sel->FadeIn) c = sel->FadeIn - d;
        changing(scEndPos, sel->StartPos, c, sel->FadeIn, c + d);
        if (acept) {
          // Mirrors the start: moving outwards the edge goes first, moving inwards the fade does,
          // so the fade-out is not left outside the selection between the two calls.
          if (c > sel->EndPos) {
            sel->SetEndPos(c);
            sel->SetFadeOut(c + d);
          } else {
            sel->SetFadeOut(c + d);
            sel->SetEndPos(c);
          }
        }
      }
      break;
    }
    default:
      return;
  }
  // c is the position after all limits, so the thumb lands on the edge or fade point itself and
  // not under the pointer.
  if (changed && MoveThumbIfMoveSelection && acept) SetValue(c);
}

void TJIXMultyTrim::UpdateHover(int x, int y) {
  const TJIXMTHit hit = HitTest(x, y);
  const int kind = std::abs(hit.Kind);
  // The index of a marker hit may also name some selection, so the branches below test the kind as
  // well as the pointer.
  const TJIXMTSelection* sel = m_selections->GetSelection(hit.Index);
  auto hover = [this](int value) { m_hoverValue = value; };
  if (kind == hkThumb || (kind == hkZoomArea && MoveZoomAreaByMouse) || (kind == hkMarker && MoveMarkerByMouse)) {
    ApplyCursor(crTrimHand);
  } else if (kind == hkStart && sel) {
    ApplyCursor(crMoveLB);
    hover(sel->StartPos);
  } else if (kind == hkEnd && sel) {
    ApplyCursor(crMoveRB);
    hover(sel->EndPos);
  } else if (kind == hkFadeIn && sel) {
    ApplyCursor(crMoveR);
    hover(sel->FadeIn);
  } else if (kind == hkFadeOut && sel) {
    ApplyCursor(crMoveL);
    hover(sel->FadeOut);
  } else if (kind == hkZoomStart && MoveZoomAreaByMouse) {
    ApplyCursor(crMoveLB);
  } else if (kind == hkZoomEnd && MoveZoomAreaByMouse) {
    ApplyCursor(crMoveRB);
  } else if (kind == hkFixedMarker) {
    ApplyCursor(crHandPoint);
    // Set while merely hovering, so that a click can jump to the marker's value on release; it is
    // cleared again once the pointer leaves the marker.
    m_dragKind = hkFixedMarker;
  } else if (kind == hkMarker) {
    ApplyCursor(crHandPoint);
  } else {
    ApplyCursor(crDefault);
    if (m_dragKind == hkFixedMarker) m_dragKind = hkNone;
  }
}

void TJIXMultyTrim::mouseReleaseEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  // The kind is saved and the drag state reset before any event fires, so a handler already finds
  // the drag finished.
  const int k = std::abs(m_dragKind);
  m_dragKind = hkNone;
  m_thumbPressed = false;
  m_dragOffset = 0;
  if (k == hkThumb && MouseSupport) {
    FireEvent(OnLastChange, this);
  } else {
    // A click is a press that moved nothing. One on a grabbed edge or marker jumps to its exact
    // value, because the pointer itself may be some pixels off; elsewhere the value under the
    // pointer is taken.
    if (MouseSupport && JumpWhenClick && k != hkZoomArea && !m_moved) {
      const TJIXMTSelection* sel = m_selections->GetSelection(m_dragIndex);
      const TJIXMTMarker* selectedMarker = m_markers->GetMarker(m_selectedMarker);
      if (k == hkStart && sel) SetValue(sel->StartPos);
      else if (k == hkEnd && sel) SetValue(sel->EndPos);
      else if (k == hkFadeIn && sel) SetValue(sel->FadeIn);
      else if (k == hkFadeOut && sel) SetValue(sel->FadeOut);
      else if (k == hkMarker && MoveMarkerByMouse && selectedMarker) SetValue(selectedMarker->Value);
      else if (k == hkMarker || k == hkFixedMarker) {
        // Only the kind was stored, not the index, so the marker is looked up again; if the
        // pointer has left it, the pixel's value is used.
        const TJIXMTHit hit = HitTest(x, y);
        const TJIXMTMarker* marker = m_markers->GetMarker(hit.Index);
        const int hitKind = std::abs(hit.Kind);
        SetValue(marker && (hitKind == hkMarker || hitKind == hkFixedMarker) ? marker->Value : PixelToValue(x, y, true));
      } else {
        SetValue(PixelToValue(x, y, true));
      }
    }
    if (k >= hkStart && k <= hkFadeOut) {
      // Fires after a mere click on an edge or fade as well, not just after a drag.
      FireEvent(OnChangeSelection, this, m_dragIndex);
      m_dragIndex = 0;
    } else if (k == hkMarker && m_dragIndex > 0) {
      FireEvent(OnChangeMarker, this, m_selectedMarker);
      m_dragIndex = 0;
    }
  }
  m_moved = false;
  TspSkinCustomControl::mouseReleaseEvent(event);
  Invalidate();
  if (m_value != m_valueAtMouseDown) FireEvent(OnEndChangingValue, this);
}

void TJIXMultyTrim::wheelEvent(QWheelEvent* event) {
  // Without focus the wheel goes to the base class, so rolling over the bar does not change its
  // value by accident.
  if (!hasFocus() || !m_canFocused) {
    TspSkinCustomControl::wheelEvent(event);
    return;
  }
  // A positive delta lowers the value by one, whatever its size. SetValue stops at the bounds, but
  // OnLastChange follows even when the value stayed the same.
  SetValue(event->angleDelta().y() > 0 ? m_value - 1 : m_value + 1);
  FireEvent(OnLastChange, this);
  event->accept();
}

void TJIXMultyTrim::leaveEvent(QEvent* event) {
  m_hoverValue = m_minValue - 1;
  ApplyCursor(crDefault);
  Invalidate();
  TspSkinCustomControl::leaveEvent(event);
}

void TJIXMultyTrim::focusInEvent(QFocusEvent* event) {
  Invalidate();
  TspSkinCustomControl::focusInEvent(event);
}

void TJIXMultyTrim::focusOutEvent(QFocusEvent* event) {
  Invalidate();
  TspSkinCustomControl::focusOutEvent(event);
}
