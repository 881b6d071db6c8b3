/*
 * Draws and operates a slider that is dragged, clicked, wheeled or stepped by keys. Mouse input
 * goes through UserChange, keys and wheel through StepBy; both end in SetValue, which snaps the
 * value, moves the thumb and repaints but fires no event, so OnChange comes only from user input.
 * The track in m_scale follows from the control's size and the skin entry, and the thumb from the
 * track and m_value, so a change of size or skin has to pass through Resize before painting.
 * Without a skin entry, plain rectangles are drawn.
 */
#include "controls/jix/TJIXEditTrackBar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "platform/skin/SkinDrawing.h"
#include "platform/skin/TspSkinHintWindow.h"
#include "shell/VEKDrawUtils.h"

// Milliseconds, shared by all sliders. DisplayToolTip reads it at each start of the timer, so a
// new value applies from the next tooltip on.
int TJIXEditTrackBar::HintHidePause = 2500;

namespace {

// A skin rectangle counts as absent when it is all zero.
bool Absent(const TRect& r) { return r == TRect(); }

TRect Moved(const TRect& r, TPoint by) { return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

}  // namespace

TJIXEditTrackBar::TJIXEditTrackBar(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("JIXEditTrackBar")), m_hint(new TspSkinHintWindow(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  m_hideTimer.setSingleShot(true);
  m_hideTimer.setInterval(HintHidePause);
  connect(&m_hideTimer, &QTimer::timeout, this, &TJIXEditTrackBar::HideToolTip);
  // Leaving the application (another window activated, or minimised) takes the tooltip away.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) HideToolTip();
  });
}

TJIXEditTrackBar::~TJIXEditTrackBar() { HideToolTip(); }

void TJIXEditTrackBar::SetMinValue(double value) {
  // m_value is not clamped here, so the two ends of the range can be set one after the other in
  // any order; the next SetValue brings it into the range.
  m_scale.MinValue = value;
  UpdateThumbRect();
  RePaint();
}

void TJIXEditTrackBar::SetMaxValue(double value) {
  m_scale.MaxValue = value;
  UpdateThumbRect();
  RePaint();
}

void TJIXEditTrackBar::SetValue(double value) {
  value = m_scale.Snap(value);
  // Compared after snapping, so a pointer movement within one step ends here without a repaint.
  if (std::abs(value - m_value) <= 0.0001) return;
  m_value = value;
  UpdateThumbRect();
  RepaintNow();
}

void TJIXEditTrackBar::SetVertical(bool value) {
  if (value == m_scale.Vertical) return;
  m_scale.Vertical = value;
  UpdateThumbRect();
  RePaint();
}

void TJIXEditTrackBar::SetLogariphmic(bool value) {
  if (value == m_scale.Logariphmic) return;
  m_scale.Logariphmic = value;
  UpdateThumbRect();
  RePaint();
}

void TJIXEditTrackBar::SetPower(int value) {
  if (value == m_scale.Power) return;
  m_scale.Power = value;
  RePaint();
}

void TJIXEditTrackBar::SetScaleFromNull(bool value) {
  if (value == m_scaleFromNull) return;
  m_scaleFromNull = value;
  RePaint();
}

void TJIXEditTrackBar::SetUseBackImage(bool value) {
  m_useBackImage = value;
  RePaint();
}

void TJIXEditTrackBar::SetBackImage(const QImage& value) {
  m_backImage = value;
  RePaint();
}

void TJIXEditTrackBar::SetShowEdit(bool value) {
  if (value == m_showEdit) return;
  m_showEdit = value;
  RePaint();
}

void TJIXEditTrackBar::SetShowFirstScale(JIXScaleShow value) {
  if (value == m_showFirstScale) return;
  m_showFirstScale = value;
  RePaint();
}

void TJIXEditTrackBar::SetShowSecondScale(JIXScaleShow value) {
  if (value == m_showSecondScale) return;
  m_showSecondScale = value;
  RePaint();
}

void TJIXEditTrackBar::RepaintNow() {
  RePaint();
  // repaint() draws within the call, not later from the event loop, so the thumb has already moved
  // when UserChange goes on to call a possibly slow OnChange.
  if (isVisible()) repaint();
}

// ---- geometry

void TJIXEditTrackBar::Resize() {
  const TRect client(0, 0, width(), height());
  if (m_entry) {
    const TRect area = m_entry->TrackArea;
    const TRect skin = m_entry->SkinRect;
    // The skin's margins keep their size while the groove stretches: with a skin 100 wide, an area
    // ending at 90 and a control 200 wide, the track ends at 200 - (100 - 90) = 190.
    m_scale.Track = TRect(area.Left, area.Top, width() - (skin.Width() - area.Right),
                          height() - (skin.Height() - area.Bottom));
  } else {
    m_scale.Track = client;
  }
  UpdateThumbRect();
}

void TJIXEditTrackBar::UpdateThumbRect() {
  const int p = ValueToPos(m_value);
  const int w = width(), h = height();
  if (!m_entry || Absent(m_entry->ButtonRect)) {
    m_thumbRect = Vertical() ? TRect(2, p - w / 2, w - 2, p - w / 2 + w / 2)
                             : TRect(p - h / 4, 2, p - h / 4 + h / 2, h - 2);
    return;
  }
  const int tw = m_entry->ButtonRect.Width(), th = m_entry->ButtonRect.Height();
  const TRect& track = m_scale.Track;
  if (Vertical()) {
    const int bottom = p + th / 2;
    const int middle = track.Left + track.Width() / 2;
    m_thumbRect = TRect(middle - tw / 2, bottom - th, middle + tw / 2, bottom);
  } else {
    // The top is taken from the bottom, so an odd height loses no pixel to the halving: a 15 pixel
    // thumb reaches 7 below the middle and 8 above it.
    const int bottom = track.Top + track.Height() / 2 + th / 2;
    m_thumbRect = TRect(p - tw / 2, bottom - th, p - tw / 2 + tw, bottom);
  }
}

void TJIXEditTrackBar::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  Resize();
}

// ---- skin

void TJIXEditTrackBar::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  m_entry = UsableEntry<TJIXEditTrackBarSkinData>();
  if (!SaveBounds) {
    if (!m_entry) {
      m_leadingInset = m_trailingInset = 0;
    } else {
      const TRect groove =
          Absent(m_entry->RectForDrawTrackArea) ? m_entry->TrackArea : m_entry->RectForDrawTrackArea;
      const TRect& skin = m_entry->SkinRect;
      if (Vertical())
        ApplyInsets(groove.Top, skin.Height() - groove.Bottom);
      else
        ApplyInsets(groove.Left, skin.Width() - groove.Right);
    }
  }
  // Needed even where the bounds stayed the same, since the track also depends on the entry just
  // chosen. It comes after ApplyInsets so that it sees the final size.
  Resize();
  updateGeometry();
  RePaint();
}

// The designed bounds are the groove's: the control grows by the skin's margins around it.
void TJIXEditTrackBar::ApplyInsets(int leading, int trailing) {
  // The old insets are taken off before the new ones are added, so changing skins does not make
  // the control creep. From x 100 and width 200, insets 10 and 5 give x 90 and width 215; a next
  // skin with 4 and 4 gives x 96 and width 208, the groove still starting at 100.
  const QRect g = geometry();
  if (Vertical())
    SetBounds(g.x(), g.y() + m_leadingInset - leading, g.width(),
              g.height() - m_leadingInset - m_trailingInset + leading + trailing);
  else
    SetBounds(g.x() + m_leadingInset - leading, g.y(), g.width() - m_leadingInset - m_trailingInset + leading + trailing,
              g.height());
  m_leadingInset = leading;
  m_trailingInset = trailing;
}

void TJIXEditTrackBar::CalcSize(int& width, int& height) {
  TspSkinCustomControl::CalcSize(width, height);
  if (!m_entry) return;
  // Only the thickness is fixed by the skin; the length along the track stays free.
  if (Vertical())
    width = m_entry->SkinRect.Width();
  else
    height = m_entry->SkinRect.Height();
}

QSize TJIXEditTrackBar::sizeHint() const {
  const QSize plain = Vertical() ? QSize(18, 120) : QSize(120, 18);
  return const_cast<TJIXEditTrackBar*>(this)->CalcSizeHint(plain);
}

// CreateControlSkinImage reads m_entry without a check, so it may run only while this is true.
bool TJIXEditTrackBar::UseSkinImage() const { return m_entry != nullptr; }

// ---- painting

void TJIXEditTrackBar::CreateControlSkinImage(QImage& image) {
  const QImage picture = Picture(m_entry->PictureIndex);
  if (isEnabled() || Absent(m_entry->DisableSkinRect)) {
    TspSkinCustomControl::CreateControlSkinImage(image);
  } else {
    QPainter p(&image);
    DrawSkinRect(picture, p, TRect(0, 0, width(), height()), m_entry->DisableSkinRect, m_entry->LTPoint,
                 m_entry->RBPoint);
  }
  // Qt allows one active painter per image, so the painter for the disabled picture must have
  // ended with its block before this one starts.
  QPainter painter(&image);
  DrawTrack(painter);
}

void TJIXEditTrackBar::CreateControlDefaultImage(QImage& image) {
  TspSkinCustomControl::CreateControlDefaultImage(image);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  DrawTrack(painter);
}

TRect TJIXEditTrackBar::ValueScaleRect() const {
  const TRect& track = m_scale.Track;
  const int p = ValueToPos(m_value);
  // With a maximum of 0 the bar grows from the zero end. For a linear range of -100 to 0 on a
  // track from 0 to 200, the value -30 lies at 140 and the bar covers 140 to 200.
  const bool fromMax = MaxValue() == 0 && m_scaleFromNull;
  if (Vertical()) {
    const int y0 = fromMax ? track.Top : track.Bottom;
    return TRect(track.Left, std::min(p, y0), track.Right, std::max(p, y0));
  }
  const int x0 = fromMax ? track.Right : track.Left;
  return TRect(std::min(p, x0), track.Top, std::max(p, x0), track.Bottom);
}

void TJIXEditTrackBar::DrawTrack(QPainter& painter) {
  // Painting can come before the first resize event; the track and thumb are then worked out here.
  if (m_scale.Track.IsEmpty()) Resize();
  const QImage picture = m_entry ? Picture(m_entry->PictureIndex) : QImage();
  const bool enabled = isEnabled();
  if (m_useBackImage && m_backImage.width() > 0 && m_backImage.height() > 0) {
    painter.drawImage(0, 0, m_backImage);
    // The back image has covered the groove painted with the skin, so the groove is drawn again on
    // top of it.
    if (m_entry) {
      const bool plainGroove = enabled || Absent(m_entry->DisRectForDrawTrackArea);
      const TRect groove = plainGroove ? m_entry->RectForDrawTrackArea : m_entry->DisRectForDrawTrackArea;
      const TRect origin = plainGroove ? m_entry->SkinRect : m_entry->DisableSkinRect;
      // The groove is given relative to its skin rectangle; adding that rectangle's corner finds
      // it in the picture.
      const TRect source = Moved(groove, origin.TopLeft());
      const TRect& area = m_entry->TrackArea;
      const TRect& track = m_scale.Track;
      // Each edge keeps its skin distance from the track: a groove ending at 92 beside an area
      // ending at 90 ends at 192 when the track ends at 190.
      const TRect target(groove.Left + track.Left - area.Left, groove.Top + track.Top - area.Top,
                         groove.Right + track.Right - area.Right, groove.Bottom + track.Bottom - area.Bottom);
      DrawSkinRect(picture, painter, target, source, m_entry->dtaLTPoint - groove.TopLeft(),
                   m_entry->dtaRBPoint - groove.TopLeft());
    }
  }
  const TRect scale = ValueScaleRect();
  if (m_entry) {
    const bool disabledScale = !enabled && !Absent(m_entry->DisValueScaleRect);
    DrawSkinRect(picture, painter, scale, disabledScale ? m_entry->DisValueScaleRect : m_entry->ValueScaleRect,
                 m_entry->TBVSLTPoint, m_entry->TBVSRBPoint);
  } else {
    painter.fillRect(scale.ToQRect(), Qt::red);
  }
  if (!m_entry) {
    painter.fillRect(m_thumbRect.ToQRect(), Qt::red);
    return;
  }
  // The normal thumb serves each state for which the skin has no picture of its own. The disabled
  // picture takes precedence over the focused one.
  TRect thumb = m_entry->ButtonRect;
  if (!enabled && !Absent(m_entry->DisableButtonRect))
    thumb = m_entry->DisableButtonRect;
  else if (hasFocus() && !Absent(m_entry->ActiveButtonRect))
    thumb = m_entry->ActiveButtonRect;
  TransparentBlt(painter, m_thumbRect, picture, thumb, m_entry->ButtonTransparentColor);
}

// ---- user changes

void TJIXEditTrackBar::UserChange(double value, bool fireWhenUnchanged) {
  // The handler gets the raw value, before snapping and clamping, while m_value still holds the
  // old one.
  if (OnChanging) OnChanging(this, value);
  const double before = m_value;
  SetValue(value);
  // With Increment 10 and the value at 20, a drag to 23 snaps back to 20 and stays silent, unless
  // the caller asks for the event regardless.
  if (fireWhenUnchanged || m_value != before) FireEvent(OnChange, this);
  if (ToolTipModes.testFlag(ttsmChangeValue)) DisplayToolTip();
}

void TJIXEditTrackBar::SetValueFromPoint(int x, int y) {
  // A click reports OnChange even when it lands on the current value.
  UserChange(PosToValue((Vertical() ? y : x) + m_grabOffset), true);
}

void TJIXEditTrackBar::StepBy(int direction) {
  // Without an increment the range is divided by the width: 0 to 100 on 200 pixels steps by 0.5.
  // The lower bound of 1 prevents a division by zero.
  const double step = Increment() > 0 ? Increment() : (MaxValue() - MinValue()) / std::max(1, width());
  SetValue(m_value + direction * step);
  // Fires even when the value is already at the end of the range; OnChanging is not called for
  // steps.
  FireEvent(OnChange, this);
  if (ToolTipModes.testFlag(ttsmChangeValue)) DisplayToolTip();
}

bool TJIXEditTrackBar::event(QEvent* event) {
  // The thumb may have a separate picture for the focused state, so gaining or losing focus needs
  // a new image.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) RePaint();
  return TspSkinCustomControl::event(event);
}

void TJIXEditTrackBar::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  m_buttonDown = true;
  m_dragged = false;
  const TPoint point = TPoint::FromQPoint(event->position().toPoint());
  if (MouseSupport && m_thumbRect.Contains(point)) {
    m_dragging = true;
    const TPoint centre = m_thumbRect.CenterPoint();
    // Keeps the thumb from jumping to the pointer: grabbed at 46 with its centre at 50, the offset
    // is 4, and a move to 56 puts the centre at 60.
    m_grabOffset = Vertical() ? centre.Y - point.Y : centre.X - point.X;
  }
  event->accept();
}

void TJIXEditTrackBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // A repeated event at the same place would otherwise restart the tooltip's hide timer and keep
  // it showing.
  if (point == m_lastPointer) return;
  m_lastPointer = point;
  if (m_dragging) {
    m_dragged = true;
    // A drag reports each value once: the handler behind a slider usually re-renders the picture.
    UserChange(PosToValue((Vertical() ? point.y() : point.x()) + m_grabOffset), false);
  }
  if (ToolTipModes.testFlag(ttsmMouseMove)) DisplayToolTip();
}

void TJIXEditTrackBar::mouseReleaseEvent(QMouseEvent* event) {
  if (m_buttonDown) {
    m_buttonDown = false;
    // A press off the thumb acts only on release, and with no offset, so the thumb's centre goes
    // to the pointer. After a drag nothing is reported here, as the moves have already done so.
    if (!m_dragging && JumpWhenClick) {
      m_grabOffset = 0;
      const QPoint point = event->position().toPoint();
      SetValueFromPoint(point.x(), point.y());
    }
    m_dragging = false;
    RePaint();
  }
  m_grabOffset = 0;
}

void TJIXEditTrackBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
      StepBy(+1);
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
      StepBy(-1);
      break;
    default:
      // Other keys are left to the base class, which also decides whether the event is accepted,
      // hence the return.
      TspSkinCustomControl::keyPressEvent(event);
      return;
  }
  event->accept();
}

// One step per notch, as the arrow keys step: forward raises the value.
void TJIXEditTrackBar::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 units per notch. A smaller movement, such as 60 from a fine wheel, gives 0 and
  // is ignored, so the parent may use it; 240 gives two steps, each with its own OnChange.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) {
    event->ignore();
    return;
  }
  for (int i = 0; i < std::abs(notches); ++i) StepBy(notches > 0 ? +1 : -1);
  event->accept();
}

void TJIXEditTrackBar::enterEvent(QEnterEvent* event) {
  TspSkinCustomControl::enterEvent(event);
  if (ToolTipModes.testFlag(ttsmMouseEnter)) DisplayToolTip();
}

void TJIXEditTrackBar::leaveEvent(QEvent* event) {
  TspSkinCustomControl::leaveEvent(event);
  HideToolTip();
}

// ---- tooltip

void TJIXEditTrackBar::DisplayToolTip() {
  if (!ShowToolTip || ToolTipText.isEmpty()) return;
  const QPoint below = mapToGlobal(QPoint(0, height() + ToolTipIndent));
  const QScreen* screen = this->screen();
  const int maxWidth = screen ? screen->geometry().width() : 1024;
  TRect rect = m_hint->CalcHintRect(maxWidth, ToolTipText);
  // Centres the tooltip under the control: 80 wide below a slider of 200, it is shifted by 60.
  rect.Offset(below.x() + (width() - rect.Width()) / 2, below.y());
  m_hint->ActivateHint(rect, ToolTipText);
  // Starting a running timer begins the wait anew, so the tooltip stays during a drag and goes
  // once the changes have paused long enough.
  if (ToolTipAutoHide) m_hideTimer.start(HintHidePause);
}

void TJIXEditTrackBar::HideToolTip() {
  m_hideTimer.stop();
  m_hint->ReleaseHandle();
}

bool TJIXEditTrackBar::ToolTipVisible() const { return m_hint->isVisible(); }
