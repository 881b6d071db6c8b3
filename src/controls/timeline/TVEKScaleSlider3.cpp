/*
 * Runs the time ruler: it keeps the axis, the visible range, the cursor position and the markers,
 * and turns mouse input into changes of them. A press stores the result of HitTest in MouseState,
 * moves act according to that state, and the release ends it and reports the outcome. Zooming,
 * scrolling and paging all go through SetViewRange, which keeps the view on the axis and notifies
 * the host. One timer serves both auto-scrolling and delayed marker hints, told apart by
 * m_timerTag.
 */
#include "controls/timeline/TVEKScaleSlider3.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QToolTip>
#include <cmath>
#include <cstdlib>

#include "controls/skindata/TimelineSkinData.h"
#include "controls/timeline/TimelineMath.h"
#include "platform/CursorTable.h"

using TimelineMath::Match;
using TimelineMath::Trunc;

namespace {

bool SameCeiling(double a, double b) { return std::ceil(a) == std::ceil(b); }

}  // namespace

TVEKScaleSlider3::TVEKScaleSlider3(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("VEKScaleSlider3")), m_markers(std::make_unique<TVEKMarkers3>()) {
  EventSender = this;
  // The list copies this callback into its markers and it captures this, so the destructor has to
  // clear it again.
  m_markers->SetOnChange([this](TVEKMarker3* marker) { ChangeMarkerEvent(marker); });
  m_timer.setInterval(kTimerMs);
  connect(&m_timer, &QTimer::timeout, this, &TVEKScaleSlider3::TimerTick);
  // Without tracking Qt sends moves only while a button is down, and hovering over markers would
  // go unnoticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  CursorTable::Instance().LoadOnce(crHand, QStringLiteral("IDC_HAND"), Qt::PointingHandCursor);
  CursorTable::Instance().LoadOnce(crCloseHand, QStringLiteral("IDC_CLOSEHAND"), Qt::ClosedHandCursor);
  CursorTable::Instance().LoadOnce(crZoom, QStringLiteral("IDC_ZOOM"), Qt::SizeHorCursor);
  SavedHint = toolTip();
}

TVEKScaleSlider3::~TVEKScaleSlider3() {
  // The host callbacks are dropped first so that nothing done during destruction calls back into
  // the host.
  OnGetParentParametr = nullptr;
  OnGetParentColor = nullptr;
  OnChangeArea = nullptr;
  OnChangeFullLine = nullptr;
  m_timer.stop();
  m_markers->SetOnChange(nullptr);
}

TVEKScaleMapping TVEKScaleSlider3::Mapping() const {
  TVEKScaleMapping mapping = m_map;
  // The width is taken from the widget at each call, so a mapping is right after a resize without
  // any bookkeeping in m_map.
  mapping.Width = width();
  return mapping;
}

QObject* TVEKScaleSlider3::Sender() const {
  return EventSender ? EventSender.data() : const_cast<TVEKScaleSlider3*>(this);
}

double TVEKScaleSlider3::Hub(int code, double value) const {
  // Without a host the value comes back unchanged, so callers need no test of their own.
  return OnGetParentParametr ? OnGetParentParametr(code, value) : value;
}

void TVEKScaleSlider3::ChangeArea(bool full) { FireEvent(OnChangeArea, full); }

void TVEKScaleSlider3::ChangeFullLine() { FireEvent(OnChangeFullLine, true); }

void TVEKScaleSlider3::Repaint() { RePaint(); }

// ---- properties ------------------------------------------------------------------------------------------------

void TVEKScaleSlider3::SetMinPos(double value) {
  if (value < 0) value = 0;
  if (SameCeiling(value, m_map.MinPos)) return;
  m_map.MinPos = value;
  // A view that starts too early is pulled along. If its end then lies before the new minimum, it
  // opens up to MaxPos: view 0 to 100 with a new minimum of 200 and MaxPos 9000 becomes 200 to
  // 9000.
  if (value > m_map.StartView) m_map.StartView = value;
  if (m_map.EndView < m_map.MinPos) m_map.EndView = m_map.MaxPos;
  ChangeArea(true);
  FireEvent(OnViewRangeChange, Sender());
  Repaint();
}

void TVEKScaleSlider3::SetMaxPos(double value) {
  if (value < 0) value = 0;
  if (SameCeiling(value, m_map.MaxPos)) return;
  m_map.MaxPos = value;
  // The mirror case: view 500 to 900 with a new maximum of 400 gets the end 400, and its start,
  // now past the maximum, falls back to MinPos.
  if (value < m_map.EndView) m_map.EndView = value;
  if (m_map.StartView > m_map.MaxPos) m_map.StartView = m_map.MinPos;
  ChangeArea(true);
  FireEvent(OnViewRangeChange, Sender());
  Repaint();
}

void TVEKScaleSlider3::SetStartView(double value) {
  // An edge set past the other one is swapped by SetViewRange: on a long enough axis, view 100 to
  // 200 with a start of 300 becomes 200 to 300.
  if (!SameCeiling(value, m_map.StartView)) SetViewRange(value, m_map.EndView);
}

void TVEKScaleSlider3::SetEndView(double value) {
  if (!SameCeiling(value, m_map.EndView)) SetViewRange(m_map.StartView, value);
}

void TVEKScaleSlider3::SetSelectPos(double pos) {
  // A position off the axis is ignored, not clamped. The cursor limits below do clamp, and a
  // negative limit means there is none.
  if (SameCeiling(pos, m_selectPos) || pos < m_map.MinPos || pos > m_map.MaxPos) return;
  if (m_maxCursorPos >= 0 && pos > m_maxCursorPos) pos = m_maxCursorPos;
  if (m_minCursorPos >= 0 && pos < m_minCursorPos) pos = m_minCursorPos;
  // While the user drags or lets go of the cursor, the timeline may snap it to a clip edge or a marker.
  if ((MouseState == msCursor || MouseState == msRelease) && OnGetParentParametr) pos = OnGetParentParametr(15, pos);
  // Tested again because a limit or the snapping may have led back to the current position, which
  // must not count as a change.
  if (SameCeiling(pos, m_selectPos)) return;
  // Only a running cursor drag asks for permission; a click or a call from code does not.
  if (MouseState == msCursor) {
    bool accept = true;
    FireEvent(OnPosChanging, this, pos, accept);
    if (!accept) return;
  }
  PosChanged = true;
  m_selectPos = pos;
  if (OnChangeFullLine && OnGetParentParametr) OnChangeFullLine(true);
  Repaint();
}

void TVEKScaleSlider3::SetMinCursorPos(double value) {
  if (SameCeiling(value, m_minCursorPos)) return;
  // Stored before the cursor is moved, because SetSelectPos clamps against this limit.
  m_minCursorPos = value;
  if (value > 0 && value > m_selectPos) SetSelectPos(value);
  ChangeArea(true);
  Repaint();
}

void TVEKScaleSlider3::SetMaxCursorPos(double value) {
  if (SameCeiling(value, m_maxCursorPos)) return;
  m_maxCursorPos = value;
  if (value > 0 && value < m_selectPos) SetSelectPos(value);
  ChangeArea(true);
  Repaint();
}

void TVEKScaleSlider3::SetCriticalPos(double value) {
  if (SameCeiling(value, m_criticalPos)) return;
  m_criticalPos = value;
  Repaint();
}

void TVEKScaleSlider3::SetSmallAreaSize(double value) {
  // A size beyond the critical position is refused. The value -1 on either side switches this
  // check off.
  if (value != -1 && m_criticalPos != -1 && value > m_criticalPos) return;
  if (SameCeiling(value, m_smallAreaSize)) return;
  m_smallAreaSize = value;
  Repaint();
}

void TVEKScaleSlider3::SetBigAreaSize(double value) {
  if (SameCeiling(value, m_bigAreaSize)) return;
  m_bigAreaSize = value;
  Repaint();
}

void TVEKScaleSlider3::SetShowThumb(bool value) {
  m_showThumb = value;
  Repaint();
}

void TVEKScaleSlider3::SetThumbType(TJIXMTThumbType value) {
  m_thumbType = value;
  Repaint();
}

void TVEKScaleSlider3::SetMainScaleTicks(bool value) {
  m_mainScaleTicks = value;
  Repaint();
}

void TVEKScaleSlider3::SetScaleType(long value) {
  m_scaleType = std::max(value, 0L);
  Repaint();
}

void TVEKScaleSlider3::SetStringAddition(const QString& value) {
  if (value == m_stringAddition) return;
  m_stringAddition = value;
  Repaint();
}

void TVEKScaleSlider3::SetCursorStyle(int value) {
  m_cursorStyle = value;
  Hub(11, 5);
  Repaint();
}

void TVEKScaleSlider3::SetStyle(TJIXBorderStyle value) {
  m_style = value;
  if (m_style == sFlatRoundRect) {
    // The window region: the rectangle one pixel larger than the control, its corners rounded over 5 x 5.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 2.5, 2.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  } else {
    clearMask();
  }
  Repaint();
}

void TVEKScaleSlider3::SetEnabled(bool value) {
  if (value == isEnabled()) return;
  setEnabled(value);
  Repaint();
  Hub(11, 5);
}

void TVEKScaleSlider3::SetRulerFont(const QFont& value) {
  setFont(value);
  Hub(8, 0);
}

// ---- view ------------------------------------------------------------------------------------------------------

void TVEKScaleSlider3::SetViewRange(double start, double end) {
  // Read before the references below overwrite the view; the old width decides how much has to be
  // laid out again.
  const double oldWidth = m_map.EndView - m_map.StartView;
  double& s = m_map.StartView;
  double& e = m_map.EndView;
  s = start;
  e = end;
  if (s < m_map.MinPos) s = m_map.MinPos;
  if (e < m_map.MinPos) e = m_map.MinPos;
  if (s > m_map.MaxPos) s = m_map.MaxPos;
  if (e > m_map.MaxPos) e = m_map.MaxPos;
  // Each edge has been clamped by itself, so a reversed range only needs swapping: 9500 to 8000 on
  // an axis ending at 9000 becomes 8000 to 9000.
  if (s > e) std::swap(s, e);
  // At least one unit wide, even when that reaches below MinPos.
  if (e - 1 < s) s = e - 1;
  Repaint();
  // A plain scroll keeps the width and passes false: 100 to 200 moved to 150 to 250. A zoom
  // changes the width and passes true.
  ChangeArea(std::fabs((e - s) - oldWidth) > TimelineMath::kMatchTolerance);
  FireEvent(OnViewRangeChange, Sender());
}

void TVEKScaleSlider3::Zoomed(int kind) {
  const double s = m_map.StartView, e = m_map.EndView;
  const int half = std::max(Trunc((e - s) * 0.5), 1);
  switch (kind) {
    case 0: {
      // Kind 0 halves the view around the cursor: 0 to 1000 with the cursor at 400 becomes 150 to
      // 650. Below four units the quarter is 0, and the view becomes the single unit after the
      // cursor.
      const int quarter = std::abs(Trunc((e - s) * 0.25));
      if (quarter != 0)
        SetViewRange(m_selectPos - quarter, m_selectPos + quarter);
      else
        SetViewRange(m_selectPos, m_selectPos + 1);
      break;
    }
    case 1:
      // Half a width on each side doubles the view, 400 to 600 becoming 300 to 700, as far as the
      // axis allows.
      SetViewRange(s - half, e + half);
      break;
    case 2:
      SetViewRange(m_map.MinPos, m_map.MaxPos);
      break;
    default:
      break;
  }
}

void TVEKScaleSlider3::Scrolling(double delta) {
  const double s = m_map.StartView, e = m_map.EndView;
  int amount = Trunc(delta);
  // The distance is cut rather than the edges, since SetViewRange would clamp just one edge and
  // shrink the view. With view 8900 to 8980 and MaxPos 9000, a scroll by 50 becomes 20.
  if (e + amount > m_map.MaxPos) amount = Trunc(m_map.MaxPos - e);
  if (s + amount < m_map.MinPos) amount = Trunc(m_map.MinPos - s);
  SetViewRange(s + amount, e + amount);
}

// ---- updates, move cursor, hits -----------------------------------------------------------------------------------

void TVEKScaleSlider3::BeginUpdate() {
  // Only the outermost call takes the picture; nested calls just count. Each BeginUpdate needs its
  // EndUpdate, or the picture is kept.
  if (UpdateCount == 0 && FrozenImage.isNull()) FrozenImage = ControlImage().copy();
  ++UpdateCount;
  Hub(11, 0);
}

void TVEKScaleSlider3::EndUpdate() {
  if (UpdateCount <= 0) return;
  if (--UpdateCount == 0) {
    FrozenImage = {};
    Repaint();
  }
  Hub(11, 1);
}

void TVEKScaleSlider3::BeginMoveCursor() {
  MoveCursorMode = true;
  if (m_cursorNumber != crDefault) ShowCursorNumber(crDefault);
  Hub(11, 2);
}

void TVEKScaleSlider3::EndMoveCursor() {
  MoveCursorMode = false;
  Repaint();
  // Qt's own repaint paints before it returns, so a visible ruler is up to date before the host
  // hears of the end.
  repaint();
  Hub(11, 3);
}

void TVEKScaleSlider3::DrawMoveCursor(double pos) {
  const double s = m_map.StartView, e = m_map.EndView;
  if (pos > e) {
    // Past the right edge the view pages on by its own width: 0 to 1000 becomes 1000 to 2000 on a
    // long axis. A position left of the view does not scroll.
    const int w = Trunc(e - s);
    if (s + w >= m_map.MaxPos)
      SetViewRange(s - (s + w - m_map.MaxPos), m_map.MaxPos);
    else
      SetViewRange(e, e + w);
  }
  m_moveCursorPos = pos;
  Hub(11, 6);
  Repaint();
}

void TVEKScaleSlider3::CalcMinHeight() { MinHeight = std::max(std::abs(QFontMetrics(font()).height()), 24); }

int TVEKScaleSlider3::GetThumbWidth() const {
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  return skin ? skin->CursorRect.Width() : 8;
}

int TVEKScaleSlider3::HitTest(int x, int y) {
  const TPoint point(x, y);
  const int c = PosToPixel(false, m_selectPos);
  const int t = GetThumbWidth() / 2;
  // Searching also sets HoverMarker, which the mouse handlers read afterwards. The cursor wins
  // over markers and leaves it at -1; among overlapping markers the first visible one in the list
  // wins.
  HoverMarker = -1;
  int hit = 0;
  const TVEKScaleSliderSkinData3* skin = RulerSkin();
  if (skin) {
    TRect cursor(c - t, 0, c + t, height());
    if (m_thumbType == ttTop) {
      const int top = skin->YForSmallCursor - skin->SmallCursorRect.Height() / 2;
      cursor = TRect(c - t, top, c + t, top + skin->SmallCursorRect.Height());
    }
    if (m_showThumb && cursor.Contains(point)) return 1;
    const int w = skin->MarkerRect.Width(), h = skin->MarkerRect.Height();
    for (int i = 0; i < m_markers->Count(); ++i) {
      const TVEKMarker3* marker = m_markers->GetMarker(i);
      if (!marker->Visible) continue;
      const int m = PosToPixel(false, marker->Value);
      const int top = skin->YForMarker - h / 2;
      if (TRect(m - w / 2, top, m + w / 2, top + h).Contains(point)) {
        HoverMarker = i;
        break;
      }
    }
  } else {
    if (m_showThumb && TRect(c - t, 0, c + t, height()).Contains(point)) return 1;
    for (int i = 0; i < m_markers->Count(); ++i) {
      const TVEKMarker3* marker = m_markers->GetMarker(i);
      if (!marker->Visible) continue;
      const int m = PosToPixel(false, marker->Value);
      // Without a skin the height does not matter, and the hit zone is eight pixels wide: a marker
      // at pixel 100 is hit from 97 to 104.
      if (m - 4 < x && x <= m + 4) {
        HoverMarker = i;
        break;
      }
    }
  }
  // mousePressEvent uses the result as MouseState, so these numbers must agree with the ms
  // constants.
  if (HoverMarker >= 0) hit = m_markers->GetMarker(HoverMarker)->Fixed ? 4 : 2;
  return hit;
}

void TVEKScaleSlider3::MarkerChange() {
  ChangeFullLine();
  Repaint();
}

void TVEKScaleSlider3::ChangeMarkerEvent(TVEKMarker3* marker) {
  // A null marker stands for a change of the list itself. Like a marker with FullDraw it concerns
  // more than the ruler; otherwise repainting the ruler is enough.
  if (!marker || marker->FullDraw) ChangeFullLine();
  Repaint();
}

void TVEKScaleSlider3::CorrectSelect(double& a, double& b) {
  if (a > b) std::swap(a, b);
}

// ---- skin --------------------------------------------------------------------------------------------------------

TVEKScaleSliderSkinData3* TVEKScaleSlider3::RulerSkin() const { return UsableEntry<TVEKScaleSliderSkinData3>(); }

bool TVEKScaleSlider3::UseSkinImage() const { return RulerSkin() != nullptr; }

void TVEKScaleSlider3::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  m_background = {};
}

void TVEKScaleSlider3::SetSkinData(TspSkinData* value) {
  TspSkinCustomControl::SetSkinData(value);
  m_background = {};
}

void TVEKScaleSlider3::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  m_background = {};
  CalcMinHeight();
  // The rounded mask is cut for a fixed size, so it has to be built again for the new one.
  if (m_style == sFlatRoundRect) SetStyle(m_style);
  ChangeArea(true);
}

// ---- mouse -------------------------------------------------------------------------------------------------------

void TVEKScaleSlider3::ShowCursorNumber(int number) {
  m_cursorNumber = number;
  SetWidgetCursor(this, number);
}

void TVEKScaleSlider3::StartTimer(int tag, int interval) {
  // Tag -1 or +1 scrolls in that direction and 0 shows a hint. A new start takes the timer over
  // from whatever it was waiting for.
  m_timerTag = tag;
  m_timer.setInterval(interval);
  if (!m_timer.isActive()) m_timer.start();
}

void TVEKScaleSlider3::StopTimer() { m_timer.stop(); }

bool TVEKScaleSlider3::event(QEvent* event) {
  // The second press of a double click is no press of its own: it only raises the double click.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (isEnabled()) FireEvent(OnDblClick, Sender());
    // QWidget would by default treat the double click as another press. The release that follows
    // raises no click, because m_leftPressed is still false.
    return true;
  }
  return TspSkinCustomControl::event(event);
}

void TVEKScaleSlider3::mousePressEvent(QMouseEvent* event) {
  const int x = int(event->position().x()), y = int(event->position().y());
  m_pointerX = x;
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  PosChanged = false;
  m_leftPressed = true;
  MouseState = HitTest(x, y);
  GrabOffset = 0;
  switch (MouseState) {
    case msCursor:
      ShowCursorNumber(crCloseHand);
      // A cursor grabbed within a thumb width of an edge starts scrolling without waiting for a
      // move.
      if (x <= GetThumbWidth())
        StartTimer(-1, kTimerMs);
      else if (x >= width() - GetThumbWidth())
        StartTimer(+1, kTimerMs);
      // Keeps the cursor from jumping to the pointer: grabbed at 203 while standing at 200, the
      // offset is 3, and a move to 250 puts it at 247.
      GrabOffset = x - PosToPixel(false, m_selectPos);
      break;
    case msMarker:
      ShowCursorNumber(crCloseHand);
      GrabOffset = x - PosToPixel(false, m_markers->GetMarker(HoverMarker)->Value);
      break;
    default:
      if (m_zoomByMouse) {
        // Units per pixel at the start of the drag. A zero width gives 0, which makes ZoomDrag do
        // nothing.
        ZoomScale = width() > 0 ? (m_map.EndView - m_map.StartView) / width() : 0;
        ZoomAnchorX = x;
      } else {
        MouseState = msIdle;
      }
      break;
  }
  Repaint();
}

void TVEKScaleSlider3::UpdateHover(int x, int y) {
  // Must be read before HitTest, which overwrites HoverMarker.
  const int oldHover = HoverMarker;
  const int hit = HitTest(x, y);
  if (hit == 1 || hit == 2)
    ShowCursorNumber(crHand);
  else if (hit == 4)
    ShowCursorNumber(crHandPoint);
  else
    ShowCursorNumber(crDefault);
  // Leaving a pressed fixed marker gives up the jump to it; the release then places the cursor
  // under the pointer.
  if (MouseState == msFixedMarker && HoverMarker != oldHover) MouseState = msIdle;
  if (HoverMarker == oldHover) return;
  QToolTip::hideText();
  m_shownHint.clear();
  const TVEKMarker3* marker = m_markers->GetMarker(HoverMarker);
  if ((hit == 2 || hit == 4) && m_markers->ShowHint && marker && !marker->Hint.isEmpty()) {
    // Only the control's own hint is kept: passing from one marker to the next must not save a marker's hint.
    if (oldHover < 0) SavedHint = toolTip();
    setToolTip(marker->Hint);
    StartTimer(0, kHintPauseMs);
  } else {
    setToolTip(SavedHint);
    // Only a pending hint is cancelled; a scroll timer carries another tag.
    if (m_timerTag == 0) StopTimer();
  }
}

void TVEKScaleSlider3::ZoomDrag(int x) {
  // Moves of up to five pixels are ignored so that a click does not zoom, and x must be positive
  // because it divides below.
  if (std::abs(x - ZoomAnchorX) <= 5 || x <= 0 || ZoomScale <= 0) return;
  MouseState = msZoom;
  if (m_cursorNumber != crZoom) ShowCursorNumber(crZoom);
  const double s = m_map.StartView, e = m_map.EndView;
  const double f = ZoomAnchorX * ZoomScale / x;
  // f / ZoomScale equals the anchor divided by x, and both distances from the cursor shrink or
  // grow by it. Dragging from 100 to 200 halves them: view 0 to 1000 with the cursor at 400
  // becomes 200 to 700.
  double start = m_selectPos - (m_selectPos - s) * f / ZoomScale;
  double excess = 0;
  if (start < m_map.MinPos) {
    // What is cut off at the start is added to the end to keep the width. Doubling view 100 to 500
    // around 300 gives -100 to 700, which becomes 0 to 800 on an axis from 0.
    excess = m_map.MinPos - start;
    start = m_map.MinPos;
  }
  double end = m_selectPos + (e - m_selectPos) * f / ZoomScale + excess;
  if (end > m_map.MaxPos) {
    if (excess == 0) start -= end - m_map.MaxPos;
    end = m_map.MaxPos;
  }
  SetViewRange(start, end);
  // Scale and anchor move on together, so the next step zooms relative to this one.
  ZoomScale = f;
  ZoomAnchorX = x;
}

void TVEKScaleSlider3::mouseMoveEvent(QMouseEvent* event) {
  const int x = int(event->position().x()), y = int(event->position().y());
  m_pointerX = x;
  if (MoveCursorMode) return;
  switch (MouseState) {
    case msIdle:
    case msFixedMarker:
      UpdateHover(x, y);
      return;
    case msCursor:
      // The cursor follows the pointer inside the control, and also beyond an edge where the view
      // has reached the end of the axis. Elsewhere beyond an edge the timer takes over and
      // scrolls.
      if ((x >= 0 && x <= width()) || (x <= 0 && Match(m_map.StartView, m_map.MinPos)) ||
          (x >= width() && Match(m_map.EndView, m_map.MaxPos))) {
        SetSelectPos(PixelToPos(x - GrabOffset, false));
        if (m_timer.isActive() && m_timerTag != 0) StopTimer();
      } else {
        StartTimer(x <= 0 ? -1 : +1, kTimerMs);
      }
      break;
    case msMarker: {
      TVEKMarker3* marker = m_markers->GetMarker(HoverMarker);
      if (!marker) break;
      // Held on the axis: past either end no view would ever show the marker again.
      double value = PixelToPos(x - GrabOffset, true);
      FireEvent(OnMarkerPosChanging, Sender(), HoverMarker, value);
      marker->SetValue(value);
      MarkerMoved = true;
      if (marker->FullDraw) ChangeFullLine();
      break;
    }
    case msSpace:
    case msZoom:
      if (!m_zoomByMouse) return;
      ZoomDrag(x);
      break;
    default:
      return;
  }
  Repaint();
}

void TVEKScaleSlider3::mouseReleaseEvent(QMouseEvent* event) {
  const int x = int(event->position().x()), y = int(event->position().y());
  m_pointerX = x;
  if (event->button() == Qt::LeftButton) {
    const int pressed = MouseState;
    // Set before the cursor is placed: in this state SetSelectPos still lets the host snap the
    // position but no longer asks OnPosChanging.
    MouseState = msRelease;
    if (pressed == msCursor) ShowCursorNumber(crDefault);
    if (pressed == msFixedMarker) {
      if (const TVEKMarker3* marker = m_markers->GetMarker(HoverMarker)) SetSelectPos(marker->Value);
    } else if (pressed != msMarker && pressed != msZoom && !m_timer.isActive()) {
      // A click on empty space moves the cursor there.
      SetSelectPos(PixelToPos(x - GrabOffset, false));
    }
    if (MarkerMoved) FireEvent(OnMarkerPosChange, Sender(), HoverMarker);
    MarkerMoved = false;
    // A click needs both a press that began here and a release inside the control.
    const bool click = m_leftPressed && rect().contains(x, y);
    m_leftPressed = false;
    Repaint();
    if (click && isEnabled()) FireEvent(OnClick, Sender());
  }
  // Idle again before the host is told, so a position set by its handler is not taken for part of
  // the drag.
  MouseState = msIdle;
  if (PosChanged) FireEvent(OnPosChange, Sender());
  PosChanged = false;
  StopTimer();
}

// ---- timer -------------------------------------------------------------------------------------------------------

void TVEKScaleSlider3::TimerTick() {
  if (m_timerTag == 0) {
    // The hint is shown once per start, so the timer stops itself; scroll ticks go on until a move
    // or the release stops them.
    StopTimer();
    m_shownHint = toolTip();
    QToolTip::showText(mapToGlobal(QPoint(m_pointerX, height() / 2)), m_shownHint, this);
    return;
  }
  AutoScrollTick(m_timerTag);
}

// The view moves faster the farther the pointer is beyond the edge, in three-pixel steps. A pointer still inside the
// control (the press was within a thumb width of the edge) scrolls at the slowest pace toward that edge.
void TVEKScaleSlider3::AutoScrollTick(int direction) {
  // Holds the ruler's picture so that scrolling and moving the cursor appear as one change.
  BeginUpdate();
  // Four percent of the view, at least one unit. A view of 1000 units gives 40; with the pointer
  // 12 pixels past the edge that is taken four times, 160 units per tick.
  const int step = std::max(Trunc((m_map.EndView - m_map.StartView) * 0.04), 1);
  const int x = m_pointerX;
  if (direction > 0) {
    const int beyond = (x - width()) / 3;
    const int amount = (x == width() || beyond < 0) ? step : step * beyond;
    Scrolling(amount);
    // After the scroll, so that the cursor sticks to the new edge of the view.
    SetSelectPos(m_map.EndView);
  } else {
    const int beyond = (-x) / 3;
    const int amount = (x == 0 || beyond < 0) ? step : step * beyond;
    Scrolling(-amount);
    SetSelectPos(m_map.StartView);
  }
  EndUpdate();
}
