/*
 * Joins a numeric edit and a pair of up-down buttons into one control whose value lives in the
 * edit alone. Buttons, wheel and the Up and Down keys all end in StepBy, which writes the edit's
 * value; the edit's change handler then raises OnChange. The frame is painted here, and its insets
 * decide where Layout puts the two children.
 */
#include "platform/skin/TspSkinSpinEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/skin/SkinDefaultLook.h"
#include "platform/skin/TspDataSkinPackTypes.h"

TspSkinSpinEdit::TspSkinSpinEdit(QWidget* parent)
    : TspSkinCustomControl(parent, QStringLiteral("spinedit")),
      m_edit(new TspSkinNumericEdit(this)),
      m_upDown(new TspSkinUpDown(this)) {
  // Focus given to this control goes to the edit, which is why the drawing code asks m_edit for
  // it.
  setFocusProxy(m_edit);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_edit->SetDrawFace(false);
  m_edit->SetSkinDataName(QString());
  m_edit->SetValue(0);
  m_edit->installEventFilter(this);
  // The buttons step the edit's value; their own position is not used.
  m_upDown->SetMin(-1);
  m_upDown->SetMax(1);
  m_upDown->OnUpButtonClick = [this](QObject*) { StepBy(m_edit->Increment()); };
  m_upDown->OnDownButtonClick = [this](QObject*) { StepBy(-m_edit->Increment()); };
  // Set after the initial SetValue(0), so that call does not pass through here. The comparison
  // drops changes that leave the number the same.
  m_edit->OnChange = [this](QObject*) {
    const double value = m_edit->Value();
    if (value == m_lastValue) return;
    m_lastValue = value;
    FireEvent(OnChange, this);
  };
  Layout();
}

void TspSkinSpinEdit::SetValue(double value) { m_edit->SetValue(value); }

void TspSkinSpinEdit::SetMinValue(double value) {
  m_edit->SetMinValue(value);
  // Setting the current value again, after the limit, puts it through the edit under the new
  // limit. The other setters below follow the same order.
  m_edit->SetValue(m_edit->Value());
}

void TspSkinSpinEdit::SetMaxValue(double value) {
  m_edit->SetMaxValue(value);
  m_edit->SetValue(m_edit->Value());
}

void TspSkinSpinEdit::SetValueType(TspValueType value) {
  m_edit->SetValueType(value);
  m_edit->SetValue(m_edit->Value());
}

void TspSkinSpinEdit::SetDecimal(int value) {
  m_edit->SetDecimal(value);
  m_edit->SetValue(m_edit->Value());
}

void TspSkinSpinEdit::SetReadOnly(bool value) {
  m_edit->setReadOnly(value);
  m_upDown->setEnabled(!value);
}

void TspSkinSpinEdit::StepBy(double delta) {
  // The wheel and the arrow keys get here without the buttons, so disabling those in SetReadOnly
  // would not stop them.
  if (m_edit->isReadOnly()) return;
  // The position resets to the middle so the buttons never stop at an end of their own range.
  m_upDown->SetPosition(0);
  m_edit->SetValue(m_edit->Value() + delta);
}

const TspDataSkinSpinEditControl* TspSkinSpinEdit::SpinEntry() const {
  return UsableEntry<TspDataSkinSpinEditControl>();
}

bool TspSkinSpinEdit::UseSkinImage() const { return SpinEntry() != nullptr; }

void TspSkinSpinEdit::SetSkinData(TspSkinData* value) {
  m_edit->SetSkinData(value);
  m_upDown->SetSkinData(value);
  TspSkinCustomControl::SetSkinData(value);
}

void TspSkinSpinEdit::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  const TspDataSkinSpinEditControl* entry = Entry<TspDataSkinSpinEditControl>();
  ApplySkinFont(entry);
  m_edit->setFont(font());
  m_upDown->SetSkinDataName(entry && !entry->UpDownSkin.isEmpty() ? entry->UpDownSkin : QStringLiteral("vupdown"));
  // Last, because the entry changes the frame insets and the up-down's skin name can change the
  // width it asks for.
  Layout();
}

// The distances from clrect to the edges of skinrect, fixed whatever the control's size: a
// skinrect 60 wide with clrect ending at 57 leaves 3 on the right.
QMargins TspSkinSpinEdit::FrameInsets() const {
  if (const TspDataSkinSpinEditControl* entry = SpinEntry()) {
    const TRect& c = entry->ClRect;
    return QMargins(c.Left, c.Top, entry->SkinRect.Width() - c.Right, entry->SkinRect.Height() - c.Bottom);
  }
  return QMargins(1, 1, 1, 1);
}

void TspSkinSpinEdit::Layout() {
  const QRect client = rect().marginsRemoved(FrameInsets());
  const int buttons = qMin(m_upDown->sizeHint().width(), client.width() / 2);
  // QRect::right() is the last pixel inside, hence the + 1. For a client area 100 wide from x = 1
  // and buttons 16 wide, the buttons start at 85 and the edit covers 1 to 84.
  m_upDown->setGeometry(client.right() + 1 - buttons, client.top(), buttons, client.height());
  m_edit->setGeometry(client.left(), client.top(), client.width() - buttons, client.height());
}

QSize TspSkinSpinEdit::sizeHint() const {
  const QMargins m = FrameInsets();
  // With the unskinned margins of 1 and 1 the - 2 cancels them, so an edit asking for 20 or less
  // gives a height of 20.
  return QSize(80, qMax(m_edit->sizeHint().height(), 20) + m.top() + m.bottom() - 2);
}

QSize TspSkinSpinEdit::minimumSizeHint() const {
  const QMargins m = FrameInsets();
  return QSize(m.left() + m.right() + m_upDown->sizeHint().width() + 16, sizeHint().height());
}

void TspSkinSpinEdit::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  Layout();
}

void TspSkinSpinEdit::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // One step for each event, however large its delta. The event is accepted even without a step,
  // so a scroll area around the control does not scroll.
  if (delta != 0) StepBy(delta > 0 ? m_edit->Increment() : -m_edit->Increment());
  event->accept();
}

// Up, Down and the wheel are consumed before the edit sees them. Focus events only trigger a
// repaint, since the frame depends on the edit's focus, and go on to the edit.
bool TspSkinSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        StepBy(key == Qt::Key_Up ? m_edit->Increment() : -m_edit->Increment());
        return true;
      }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) RePaint();
    if (event->type() == QEvent::Wheel) {
      wheelEvent(static_cast<QWheelEvent*>(event));
      return true;
    }
  }
  return TspSkinCustomControl::eventFilter(watched, event);
}

void TspSkinSpinEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Bit 0 is the focus and bit 1 the enabled state: focused and enabled gives 3, enabled alone 2.
  painter.drawImage(0, 0, ControlImage(quint32(m_edit->hasFocus()) | quint32(isEnabled()) << 1));
}

void TspSkinSpinEdit::CreateControlSkinImage(QImage& image) {
  const TspDataSkinSpinEditControl* entry = SpinEntry();
  QPainter p(&image);
  const TRect& frame = m_edit->hasFocus() && !entry->ActiveSkinRect.IsEmpty() ? entry->ActiveSkinRect : entry->SkinRect;
  DrawEntryPart(p, TRect::FromQRect(rect()), frame);
}

void TspSkinSpinEdit::CreateControlDefaultImage(QImage& image) {
  QPainter p(&image);
  SkinDefaultLook::Field(p, rect(), DefaultColors(), m_edit->hasFocus(), isEnabled());
}
