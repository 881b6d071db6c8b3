/*
 * Steps an integer position up or down inside a range and draws the two buttons for it. A press,
 * the repeat timer and the wheel go through Step, which works out the next value and hands it to
 * SetPosition, where the range is applied and OnChange is fired. The mouse handlers record the hot
 * and the pressed button; painting turns these into a state key, so the cached picture is rebuilt
 * when one of them changes.
 */
#include "platform/skin/TspSkinUpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

namespace {

// The first wait is the longer one, so a press released within 400 ms makes a single step.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

}  // namespace

TspSkinUpDown::TspSkinUpDown(QWidget* parent) : TspSkinCustomControl(parent, QStringLiteral("vupdown")) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  // The first tick switches from the long wait to the short interval. While the pointer is off the
  // held button the timer keeps running without stepping, and stepping resumes when the pointer
  // comes back.
  connect(&m_repeat, &QTimer::timeout, this, [this] {
    m_repeat.setInterval(kRepeatMs);
    if (m_pressed != Button::None && ButtonAt(m_mousePos) == m_pressed) Step(m_pressed);
  });
}

// Keeps min <= max by dragging the other bound along: with 0..100, SetMin(150) gives 150..150 and
// moves the position to 150, which fires OnChange.
void TspSkinUpDown::SetMin(int value) {
  m_min = value;
  m_max = qMax(m_max, value);
  SetPosition(m_position);
}

void TspSkinUpDown::SetMax(int value) {
  m_max = value;
  m_min = qMin(m_min, value);
  SetPosition(m_position);
}

void TspSkinUpDown::SetPosition(int value) {
  // qBound needs min <= max, which SetMin and SetMax maintain.
  value = qBound(m_min, value, m_max);
  if (value == m_position) return;
  m_position = value;
  FireEvent(OnChange, this);
}

void TspSkinUpDown::SetOrientation(TUDOrientation value) {
  if (m_orientation == value) return;
  const QString old = m_orientation == udVertical ? QStringLiteral("vupdown") : QStringLiteral("hupdown");
  m_orientation = value;
  // Swaps the entry name only while it is still the default of the old orientation; a name set by
  // the caller stays.
  if (SkinDataName() == old) SetSkinDataName(value == udVertical ? QStringLiteral("vupdown") : QStringLiteral("hupdown"));
  updateGeometry();
  RePaint();
}

const TspDataSkinUpDownControl* TspSkinUpDown::UpDownEntry() const { return UsableEntry<TspDataSkinUpDownControl>(); }

bool TspSkinUpDown::UseSkinImage() const { return UpDownEntry() != nullptr; }

QRect TspSkinUpDown::UpButtonRect() const {
  if (m_orientation == udVertical) return QRect(0, 0, width(), height() / 2);
  // The second half takes the odd pixel, so no gap is left: at width 31 the down button covers
  // 0..14 and the up button 15..30.
  return QRect(width() / 2, 0, width() - width() / 2, height());
}

QRect TspSkinUpDown::DownButtonRect() const {
  if (m_orientation == udVertical) return QRect(0, height() / 2, width(), height() - height() / 2);
  return QRect(0, 0, width() / 2, height());
}

QSize TspSkinUpDown::sizeHint() const {
  if (const TspDataSkinUpDownControl* entry = UpDownEntry(); entry && !entry->UpButtonRect.IsEmpty()) {
    const TSize b = entry->UpButtonRect.Size();
    return m_orientation == udVertical ? QSize(b.cx, 2 * b.cy) : QSize(2 * b.cx, b.cy);
  }
  return m_orientation == udVertical ? QSize(15, 22) : QSize(30, 15);
}

TspSkinUpDown::Button TspSkinUpDown::ButtonAt(const QPoint& point) const {
  if (UpButtonRect().contains(point)) return Button::Up;
  if (DownButtonRect().contains(point)) return Button::Down;
  return Button::None;
}

void TspSkinUpDown::Step(Button button) {
  if (button == Button::None || !isEnabled()) return;
  const int sign = button == Button::Up ? 1 : -1;
  int next = m_position + sign * m_increment;
  // Wrapping jumps to the opposite end and drops the excess: at 98 of 0..100 with increment 5, 103
  // becomes 0. Without wrap SetPosition limits it to 100.
  if (m_wrap && next > m_max) next = m_min;
  if (m_wrap && next < m_min) next = m_max;
  SetPosition(next);
  // Fires after OnChange, and also when the position was already at its limit and did not move.
  FireEvent(button == Button::Up ? OnUpButtonClick : OnDownButtonClick, this);
}

void TspSkinUpDown::mousePressEvent(QMouseEvent* event) {
  TspSkinCustomControl::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  m_mousePos = event->position().toPoint();
  m_pressed = ButtonAt(m_mousePos);
  Step(m_pressed);
  if (m_pressed != Button::None) m_repeat.start(kFirstRepeatMs);
  RePaint();
}

void TspSkinUpDown::mouseMoveEvent(QMouseEvent* event) {
  TspSkinCustomControl::mouseMoveEvent(event);
  m_mousePos = event->position().toPoint();
  const Button hot = ButtonAt(m_mousePos);
  if (hot == m_hot) return;
  m_hot = hot;
  RePaint();
}

void TspSkinUpDown::mouseReleaseEvent(QMouseEvent* event) {
  TspSkinCustomControl::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  m_repeat.stop();
  m_pressed = Button::None;
  RePaint();
}

void TspSkinUpDown::leaveEvent(QEvent* event) {
  // No move event reports the pointer outside the widget, so without this the last button would
  // stay hot.
  m_hot = Button::None;
  TspSkinCustomControl::leaveEvent(event);
}

void TspSkinUpDown::wheelEvent(QWheelEvent* event) {
  // One step per wheel event, whatever the size of the delta; purely horizontal scrolling has 0
  // here.
  const int delta = event->angleDelta().y();
  if (delta != 0) Step(delta > 0 ? Button::Up : Button::Down);
  event->accept();
}

void TspSkinUpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Bits 0-1 hold the hot button, bits 2-3 the pressed one, bit 4 the enabled state: up hot and
  // pressed while enabled gives 1 + 4 + 16 = 21.
  painter.drawImage(0, 0, ControlImage(quint32(m_hot) | quint32(m_pressed) << 2 | quint32(isEnabled()) << 4));
}

// Uses the entry without a null test, so it may run only after UseSkinImage has returned true.
void TspSkinUpDown::CreateControlSkinImage(QImage& image) {
  const TspDataSkinUpDownControl* entry = UpDownEntry();
  QPainter p(&image);
  if (!entry->SkinRect.IsEmpty()) DrawEntryPart(p, TRect::FromQRect(rect()), entry->SkinRect);
  // Disabled comes before pressed, pressed before hot; a state whose rectangle is empty falls
  // through to the next test and at last to the normal picture.
  auto art = [&](Button b, const TRect& normal, const TRect& active, const TRect& pressed, const TRect& disabled) {
    if (!isEnabled() && !disabled.IsEmpty()) return disabled;
    if (m_pressed == b && !pressed.IsEmpty()) return pressed;
    if (m_hot == b && !active.IsEmpty()) return active;
    return normal;
  };
  DrawEntryPart(p, TRect::FromQRect(UpButtonRect()),
                art(Button::Up, entry->UpButtonRect, entry->ActiveUpButtonRect, entry->PressedUpButtonRect,
                    entry->DisabledUpButtonRect));
  DrawEntryPart(p, TRect::FromQRect(DownButtonRect()),
                art(Button::Down, entry->DownButtonRect, entry->ActiveDownButtonRect, entry->PressedDownButtonRect,
                    entry->DisabledDownButtonRect));
}

void TspSkinUpDown::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  const TspSkinColors colors = DefaultColors();
  using SkinDefaultLook::FaceState;
  auto state = [&](Button b) {
    if (!isEnabled()) return FaceState::Disabled;
    if (m_pressed == b) return FaceState::Down;
    return m_hot == b ? FaceState::Hot : FaceState::Normal;
  };
  const QColor arrow = isEnabled() ? colors.Text : colors.GrayText;
  const bool vertical = m_orientation == udVertical;
  SkinDefaultLook::ButtonFace(p, UpButtonRect(), colors, state(Button::Up), false);
  SkinDefaultLook::Arrow(p, UpButtonRect(), vertical ? Qt::UpArrow : Qt::RightArrow, arrow);
  SkinDefaultLook::ButtonFace(p, DownButtonRect(), colors, state(Button::Down), false);
  SkinDefaultLook::Arrow(p, DownButtonRect(), vertical ? Qt::DownArrow : Qt::LeftArrow, arrow);
}
