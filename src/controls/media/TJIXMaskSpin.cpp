/*
 * Keeps three views of one time in step: the text of the inner edit, the position of the up/down
 * buttons and the model, which is the reference. Typing starts a timer whose tick reads the text
 * into the model; setters, arrow keys, wheel and buttons change the model first, and AfterChange
 * then rewrites the text and the buttons. Two flags, m_quietEdit and m_syncingButtons, stop these
 * rewrites from being taken for user input. The event filter sees the edit's events first and
 * decides which of them the edit still gets.
 */
#include "controls/media/TJIXMaskSpin.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QWheelEvent>

#include "controls/skindata/SliderSkinData.h"
#include "platform/skin/TspSkinMaskEdit.h"
#include "platform/skin/TspSkinUpDown.h"
#include "platform/VirtualKeys.h"

TJIXMaskSpin::TJIXMaskSpin(QWidget* parent) : TspSkinCustomControl(parent, QStringLiteral("JIXMaskSpin")) {
  m_timer.setInterval(kCorrectionInterval);
  m_timer.setSingleShot(false);
  connect(&m_timer, &QTimer::timeout, this, &TJIXMaskSpin::OnCorrectionTime);
  setFocusPolicy(Qt::StrongFocus);

  // The inner edit draws from the skin's edit entry: the spin's own entry is the frame and the buttons' names,
  // without the font and colours of a text field.
  m_edit = new TspSkinMaskEdit(this);
  m_edit->setContextMenuPolicy(Qt::NoContextMenu);
  m_edit->setCursor(Qt::ArrowCursor);
  m_edit->installEventFilter(this);
  setFocusProxy(m_edit);
  SetEditMask();
  ChangeTime();
  // Connected after the first mask and text are in, so filling the new edit does not reach
  // edChange.
  connect(m_edit, &QLineEdit::textChanged, this, [this] { edChange(); });

  m_upDown = new TspSkinUpDown(this);
  m_upDown->setFocusPolicy(Qt::NoFocus);
  m_upDown->SetOrientation(udVertical);
  SyncButtons();
  m_upDown->OnChange = [this](QObject*) { UDChange(); };
  // The buttons take no focus themselves, so a click on them passes it to the edit, unless the
  // edit already has it or may not have it.
  auto click = [this](QObject*) {
    if (isEnabled() && !m_edit->hasFocus() && m_edit->focusPolicy() != Qt::NoFocus) m_edit->setFocus();
  };
  m_upDown->OnUpButtonClick = click;
  m_upDown->OnDownButtonClick = click;
  resize(120, 22);
  ResizeComponent();
}

TJIXMaskSpin::~TJIXMaskSpin() {
  m_timer.stop();
  // The edit and the buttons are children and are deleted by the base class after this body.
  // Filter and callback are cut here so that neither can call into an object that is already
  // partly destroyed.
  m_edit->removeEventFilter(this);
  m_upDown->OnChange = nullptr;
}

// ---- value and parts -------------------------------------------------------------------------------------------

void TJIXMaskSpin::RefreshValue() {
  // An active timer means the text is newer than the model; without one the model is already
  // current.
  if (m_timer.isActive()) OnCorrectionTime();
}

int TJIXMaskSpin::Value() {
  RefreshValue();
  return m_model.Value();
}

int TJIXMaskSpin::Hour() {
  RefreshValue();
  return m_model.Hour();
}

int TJIXMaskSpin::Min() {
  RefreshValue();
  return m_model.Min();
}

int TJIXMaskSpin::Sec() {
  RefreshValue();
  return m_model.Sec();
}

int TJIXMaskSpin::MSec() {
  RefreshValue();
  return m_model.MSec();
}

// Brings text and buttons in line with the model. OnChange is not fired here: when the rewritten
// text differs, the edit emits textChanged and edChange turns that into the event.
void TJIXMaskSpin::AfterChange(bool changed) {
  if (!changed) return;
  ChangeTime();
  SyncButtons();
}

void TJIXMaskSpin::SetValue(int ms) { AfterChange(m_model.SetValue(ms)); }
void TJIXMaskSpin::SetMinValue(int ms) { AfterChange(m_model.SetMinValue(ms)); }
void TJIXMaskSpin::SetMaxValue(int ms) { AfterChange(m_model.SetMaxValue(ms)); }
void TJIXMaskSpin::SetHour(int n) { AfterChange(m_model.SetHour(n)); }
void TJIXMaskSpin::SetMin(int n) { AfterChange(m_model.SetMin(n)); }
void TJIXMaskSpin::SetSec(int n) { AfterChange(m_model.SetSec(n)); }
void TJIXMaskSpin::SetMSec(int n) { AfterChange(m_model.SetMSec(n)); }

bool TJIXMaskSpin::IncrementHour(int n) {
  const bool inRange = m_model.IncrementHour(n);
  // The model's result tells whether the step stayed in range, not whether the value moved, so the
  // refresh runs in both cases.
  AfterChange(true);
  return inRange;
}

bool TJIXMaskSpin::IncrementMin(int n) {
  const bool inRange = m_model.IncrementMin(n);
  AfterChange(true);
  return inRange;
}

bool TJIXMaskSpin::IncrementSec(int n) {
  const bool inRange = m_model.IncrementSec(n);
  AfterChange(true);
  return inRange;
}

bool TJIXMaskSpin::IncrementMSec(int n) {
  const bool inRange = m_model.IncrementMSec(n);
  AfterChange(true);
  return inRange;
}

// Value settles typed text first, so the result counts from what the user sees. At 1000 ms, a step
// of 500 formats 1500.
QString TJIXMaskSpin::GetNextTime(int n) { return m_model.GetTimeString(Value() + n); }
QString TJIXMaskSpin::GetDuration(int end) { return m_model.GetTimeString(end - Value()); }

void TJIXMaskSpin::SetFormat(timeFormat format) {
  if (!m_model.SetFormat(format)) return;
  SetEditMask();
  ChangeTime();
  SyncButtons();
}

void TJIXMaskSpin::SetUseSkinFont(bool flag) {
  if (flag == m_useSkinFont) return;
  m_useSkinFont = flag;
  TspSkinnable::UseSkinFont = flag;
  RePaint();
}

void TJIXMaskSpin::SetUseSkinSize(bool flag) {
  if (flag == m_useSkinSize) return;
  m_useSkinSize = flag;
  m_edit->SetUseSkinSize(flag);
  ResizeComponent();
}

void TJIXMaskSpin::SetEnabled(bool flag) {
  if (flag == isEnabled()) return;
  setEnabled(flag);
  RePaint();
}

// ---- edit text and selection -----------------------------------------------------------------------------------

void TJIXMaskSpin::SetEditMask() {
  // The new mask rewrites the text by itself; the rewrite that follows is the one change reported.
  m_quietEdit = true;
  m_edit->SetEditMask(m_model.InputMask());
  m_quietEdit = false;
  // Part positions belong to the format, so the selection can be placed only after the new mask is
  // set.
  SetSelection(m_model.PartSelectedWhenFormatSet());
}

// setText drops the selection and puts the caret at the end. Both are saved and put back,
// otherwise stepping with the keys or buttons would lose the place the user is editing.
void TJIXMaskSpin::ChangeTime() {
  const int start = m_edit->selectionStart();
  const int length = m_edit->selectedText().size();
  const int cursor = m_edit->cursorPosition();
  m_edit->setText(m_model.GetTimeString());
  if (start >= 0 && length > 0) m_edit->setSelection(start, length);
  else m_edit->setCursorPosition(cursor);
}

void TJIXMaskSpin::SetSelection(int part) {
  if (part < 0 || part > TimeCodeModel::FracPart || !m_model.TimePart(part).Shown()) return;
  const TJIXTimePart& info = m_model.TimePart(part);
  // Start counts characters from 1 and QLineEdit from 0: a two-digit part with Start 4 is selected
  // at position 3, length 2.
  m_edit->setSelection(info.Start - 1, info.Digits);
  m_model.SetCurrentPart(part);
}

// Finds the part under the selection, or under the caret when nothing is selected, and makes it
// the model's current part, which is the one Step changes. Outside any part the current one stays.
// With select false the caret is left where it is.
void TJIXMaskSpin::CorrectSelection(bool select) {
  const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
  const int part = m_model.PartAtSelection(m_edit->displayText(), start, m_edit->selectedText().size());
  if (part < 0) return;
  m_model.SetCurrentPart(part);
  if (select) SetSelection(part);
}

void TJIXMaskSpin::edChange() {
  // While a correction is pending the typed text is not final, so nothing is reported here;
  // OnCorrectionTime fires the event once for the whole burst.
  if (!m_quietEdit && !m_timer.isActive()) FireEvent(OnChange, this);
}

// ---- stepping --------------------------------------------------------------------------------------------------

void TJIXMaskSpin::SyncButtons() {
  // New bounds or a new position may come back as OnChange of the buttons; UDChange ignores it
  // while this flag is set.
  m_syncingButtons = true;
  m_upDown->SetMin(m_model.MinValue());
  m_upDown->SetMax(m_model.MaxValue());
  m_upDown->SetPosition(m_model.Value());
  m_syncingButtons = false;
}

void TJIXMaskSpin::Step(int notches) { AfterChange(m_model.StepCurrentPart(notches)); }

void TJIXMaskSpin::UDChange() {
  if (m_syncingButtons) return;
  RefreshValue();
  // The buttons only tell how far they were moved; the model decides what one notch is worth. With
  // the value at 5000 and the position at 5001, delta is 1, and the current part moves by one
  // instead of the time moving by 1 ms.
  const int delta = m_upDown->Position() - m_model.Value();
  Step(delta);
  // AfterChange does nothing when the model reports no change, so the buttons would keep their
  // moved position. This puts them back on the model's value.
  SyncButtons();
}

// ---- correction ------------------------------------------------------------------------------------------------

void TJIXMaskSpin::StartCorrectionTimer() {
  // A running timer is not restarted: with a 200 ms interval, keys at 0 and 150 ms are both read
  // by the tick at about 200 ms.
  if (!m_timer.isActive()) m_timer.start();
}

void TJIXMaskSpin::OnCorrectionTime() {
  // Stopped before anything else, because an OnChange handler that asks for Value would otherwise
  // find the timer active and start this correction again without end.
  m_timer.stop();
  m_model.ReadText(m_edit->displayText());
  // The rewrite belongs to the correction, which reports the change once.
  m_quietEdit = true;
  ChangeTime();
  m_quietEdit = false;
  SyncButtons();
  FireEvent(OnChange, this);
}

// ---- keys, mouse and paste of the inner edit -------------------------------------------------------------------

bool TJIXMaskSpin::edKeyDown(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int selStart = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    const TJIXTimeKeyResult result = TimeCodeModel::NavigateKey(key == Qt::Key_Right, ctrl, shift, selStart,
                                                                m_edit->selectedText().size(), m_edit->displayText().size());
    if (result.MovesSelection) m_edit->setSelection(result.SelStart, result.SelLength);
    return result.Consumed;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // Typed text is settled before the step, or the step would start from an old value and
    // overwrite it. The part is looked up from the caret first and selected again after the text
    // has been rewritten.
    RefreshValue();
    CorrectSelection(false);
    Step(key == Qt::Key_Up ? 1 : -1);
    CorrectSelection(true);
    return true;
  }
  return false;
}

bool TJIXMaskSpin::edKeyPress(QKeyEvent* event) {
  const QString text = event->text();
  // Keys without text and Ctrl or Alt combinations are left to the edit, with no character test
  // and no correction.
  if (text.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const char32_t ch = text.toUcs4().value(0);
  // A refused character is consumed with a beep; an accepted one returns false below, so that the
  // edit itself types it.
  if (!TimeCodeModel::IsValidChar(ch, QLocale().decimalPoint().at(0))) {
    QApplication::beep();
    return true;
  }
  // Started before the edit handles the key, so the textChanged that follows finds the timer
  // active and stays silent.
  StartCorrectionTimer();
  return false;
}

void TJIXMaskSpin::edKeyUp() {
  CorrectSelection(false);
  // A masked edit here shows the caret between characters rather than over one: only a caret that ran past
  // the last character is taken back onto it.
  const int length = static_cast<int>(m_edit->displayText().size());
  if (!m_edit->hasSelectedText() && length > 0 && m_edit->cursorPosition() >= length)
    m_edit->setSelection(length - 1, 1);
}

void TJIXMaskSpin::PasteClipboard() {
  const QString pasted = QApplication::clipboard()->text();
  if (pasted.isEmpty()) return;
  const QString text = m_edit->displayText();
  const QString changed = TimeCodeModel::PasteDigits(text, m_edit->cursorPosition(), pasted);
  // When the paste alters nothing, no correction is started and so no change is reported.
  if (changed == text) return;
  // As with typing, the timer must run before setText, so that the correction validates the text
  // and reports it once.
  StartCorrectionTimer();
  const int cursor = m_edit->cursorPosition();
  m_edit->setText(changed);
  m_edit->setCursorPosition(cursor);
}

bool TJIXMaskSpin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_edit) return TspSkinCustomControl::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return true;
      }
      // The order matters: an arrow key that edKeyDown consumes never gets to the character test.
      return edKeyDown(key) || edKeyPress(key);
    }
    case QEvent::ShortcutOverride: {
      // Paste goes through the filter above rather than to the edit's own paste.
      auto* key = static_cast<QKeyEvent*>(event);
      // An accepted override makes Qt deliver the combination as a key press instead of running a
      // matching shortcut, so it arrives at the KeyPress case.
      if (key->matches(QKeySequence::Paste)) event->accept();
      return false;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      edKeyUp();
      int code = VirtualKeys::FromKeyEvent(*key);
      if (code != 0) FireEvent(OnKeyUp, this, code, VirtualKeys::ShiftStateFrom(key->modifiers()));
      return false;
    }
    case QEvent::MouseButtonRelease:
      // The edit places the caret first; the part under it is selected afterwards.
      QMetaObject::invokeMethod(this, [this] { CorrectSelection(true); }, Qt::QueuedConnection);
      return false;
    case QEvent::FocusIn:
      // The edit holds the focus for the whole control through the focus proxy, so its focus
      // events are reported as the control's own.
      FireEvent(OnEnter, this);
      return false;
    case QEvent::FocusOut:
      FireEvent(OnExit, this);
      return false;
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// ---- control ---------------------------------------------------------------------------------------------------

void TJIXMaskSpin::wheelEvent(QWheelEvent* event) {
  event->accept();
  // A step would overwrite text that still waits for its correction, so the wheel does nothing
  // until the timer has fired.
  if (m_timer.isActive()) return;
  // Qt reports 120 for one wheel notch: 240 gives 2 steps, and a smaller movement such as 60 gives
  // none.
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) Step(notches);
}

void TJIXMaskSpin::mousePressEvent(QMouseEvent* event) {
  if (isEnabled()) m_edit->setFocus(Qt::MouseFocusReason);
  TspSkinCustomControl::mousePressEvent(event);
  RePaint();
}

void TJIXMaskSpin::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void TJIXMaskSpin::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  ResizeComponent();
}

void TJIXMaskSpin::ResizeComponent() {
  if (!m_edit || !m_upDown) return;
  const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const TspDataSkinCustomControl* entry = UsableEntry<TspDataSkinCustomControl>();
  if (entry && m_useSkinSize) {
    // The skin's height, unless the edit's text needs more.
    const int h = std::max(entry->SkinRect.Height(), m_edit->sizeHint().height());
    if (h != height()) {
      setFixedHeight(h);
      return;  // the resize lays out again
    }
  }
  m_edit->setGeometry(0, 0, width(), height());
  if (entry) {
    // The skin's margins around its client area are kept at any size. With a skin 100 wide,
    // ClRect.Right 97 and s 17, a control 120 wide puts the buttons at 120 - 3 - 17 = 100.
    m_upDown->setGeometry(width() - (entry->SkinRect.Width() - entry->ClRect.Right) - s, entry->ClRect.Top, s,
                          height() - (entry->SkinRect.Height() - entry->ClRect.Height()));
  } else {
    m_upDown->setGeometry(width() - s - 2, 1, s, height() - 2);
  }
  // The edit covers the whole control, so the buttons have to lie above it to be seen and clicked.
  m_upDown->raise();
}

void TJIXMaskSpin::SetSkinData(TspSkinData* value) {
  TspSkinCustomControl::SetSkinData(value);
  m_upDown->SetSkinData(value);
  m_edit->SetSkinData(value);
  ResizeComponent();
}

void TJIXMaskSpin::SetSkinDataName(const QString& value) {
  TspSkinCustomControl::SetSkinDataName(value);
  if (m_edit) ChangeSkinData();
}

void TJIXMaskSpin::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  if (!m_edit || !m_upDown) return;
  if (const TJIXMaskSpinSkinData* entry = Entry<TJIXMaskSpinSkinData>()) {
    // An entry without a name for the buttons leaves them with the skin name they have.
    if (!entry->SkinUpDownName.isEmpty()) m_upDown->SetSkinDataName(entry->SkinUpDownName);
  }
  ResizeComponent();
}
