/*
 * Keeps a name checked while it is edited. Typed characters, input-method commits and pastes pass
 * through m_rules before they reach the text, and a text change runs CheckFileName, which hides
 * the old hint and shows a new one if a rule is broken. Entering the edit starts watching its
 * top-level window and the application state, so that the hint goes away or comes back with them.
 * Leaving ends both watches and settles whether an invalid name may stay.
 */
#include "controls/files/TJIXFileNameEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>

#include "platform/skin/TspSkinHintWindow.h"
#include "shell/DialogSizeMemory.h"
#include "shell/VEKShellItems.h"

const QString& TJIXFileNameMessages::For(FileNameFault fault) const {
  switch (fault) {
    case FileNameFault::CheckDrive: return CheckDrive;
    case FileNameFault::ErrorDriveName: return ErrorDriveName;
    case FileNameFault::ErrorNetName: return ErrorNetName;
    case FileNameFault::ErrorDelimiter: return ErrorDelimiter;
    case FileNameFault::ReservedWord: return ReservedWord;
    case FileNameFault::Spacings: return Spacings;
    // None ends up here too, so callers rule it out before asking for a text.
    default: return FollowingCharacters;
  }
}

TJIXFileNameEdit::TJIXFileNameEdit(QWidget* parent)
    : TspSkinCustomEdit(parent), m_hint(new TspSkinHintWindow(this)) {
  m_timer.setInterval(kTimerInterval);
  connect(&m_timer, &QTimer::timeout, this, &TJIXFileNameEdit::OnTimer);
  // This also covers text set by code, such as the result of a dialog, not just typing.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { CheckFileName(text); });
  // Dropped text would bypass the character rules.
  setAcceptDrops(false);
  SelectDirectoryFunction = [](const QString& title, QString& path) {
    return VEKUTILS::SelectDirectory(title, path, VEKSelDirParam{}, nullptr);
  };
  SaveFileFunction = [this](const QString& title, const QString& folder, QString& fileName) {
    QFileDialog dialog(this, title, QDir(folder).filePath(fileName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (DialogSizeMemory(QStringLiteral("FileName")).Exec(dialog) != QDialog::Accepted ||
        dialog.selectedFiles().value(0).isEmpty())
      return false;
    // The dialog returns the full path, so the argument that went in as a bare name comes back
    // with its folder.
    fileName = dialog.selectedFiles().first();
    return true;
  };
  BeepFunction = [] { QApplication::beep(); };
}

TJIXFileNameEdit::~TJIXFileNameEdit() {
  UnhookForm();
  disconnect(m_applicationEvents);
}

void TJIXFileNameEdit::SetAllowSelectCd(bool value) {
  if (m_rules.AllowSelectCd == value) return;
  m_rules.AllowSelectCd = value;
  CheckFileName(text());
}

void TJIXFileNameEdit::SetFileNameType(TFileNameType value) {
  if (m_rules.FileNameType == value) return;
  // A bare file name has no dialog in ButtonReleased, so the button goes away with the switch to
  // this type.
  if (value == fntFileNameOnly) SetButtonMode(false);
  m_rules.FileNameType = value;
  CheckFileName(text());
}

void TJIXFileNameEdit::SetWindowsNames(bool value) {
  if (m_rules.WindowsNames == value) return;
  m_rules.WindowsNames = value;
  CheckFileName(text());
}

void TJIXFileNameEdit::ChangeSkinData() {
  TspSkinCustomEdit::ChangeSkinData();
  m_hint->SetSkinData(SkinData());
}

// ---- checking and warnings ------------------------------------------------------------------------------------

bool TJIXFileNameEdit::CheckFileName(const QString& text) {
  // The old warning goes first, so a name that has become valid leaves no hint behind.
  HideHint();
  const FileNameFault fault = m_rules.Check(text);
  switch (fault) {
    case FileNameFault::None:
      return true;
    case FileNameFault::CheckDrive:
    case FileNameFault::ErrorDriveName:
      // Drive faults concern the start of the path, so their hint sits at the left edge instead of
      // at the caret.
      ShowHintWindow(0, m_messages.For(fault), false);
      return false;
    case FileNameFault::ReservedWord:
      if (m_notifications.ReservedWordEnabled) ShowHintWindow(CaretX(), m_messages.ReservedWord, false);
      return false;
    default:
      ShowHintWindow(CaretX(), m_messages.For(fault), false);
      return false;
  }
}

void TJIXFileNameEdit::ShowHintWindow(int x, const QString& text, bool startTimer) {
  // With warnings off the timer is not started either, as there is no hint to take down.
  if (!m_notifications.ToolTip) return;
  const QPoint at = mapToGlobal(QPoint(x, height()));
  const QScreen* screen = this->screen();
  const int maxWidth = screen ? screen->geometry().width() : 1024;
  TRect rect = m_hint->CalcHintRect(maxWidth, text);
  rect.Offset(at.x(), at.y());
  m_hint->ActivateHint(rect, text);
  if (!startTimer) return;
  // Another refusal while a hint is showing restarts the count, so the newest warning gets its
  // full time.
  m_tickCount = 0;
  m_timer.start();
}

void TJIXFileNameEdit::HideHint() { m_hint->ReleaseHandle(); }

void TJIXFileNameEdit::Notify() {
  if (m_notifications.Beep && BeepFunction) BeepFunction();
}

int TJIXFileNameEdit::CaretX() const { return cursorRect().x(); }

void TJIXFileNameEdit::OnTimer() {
  // At one tick per 1000 ms, ticks 1 to 4 return here and the fifth hides the hint, after about
  // five seconds.
  if (++m_tickCount < kHintLifetime) return;
  m_timer.stop();
  HideHint();
  m_tickCount = 0;
  // The timed warning may have covered a lasting fault of the name; this check shows that one
  // again, without a timer.
  CheckFileName(text());
}

void TJIXFileNameEdit::RefuseTyped() {
  ShowHintWindow(CaretX(), m_messages.FollowingCharacters, true);
  Notify();
}

// ---- typing, clipboard and the button ------------------------------------------------------------------------

void TJIXFileNameEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) WMPaste();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    if (!isReadOnly()) WMCut();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    selectAll();
    TspSkinCustomEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  // Control and Meta combinations are left to the base class as shortcuts. Text of several
  // characters counts as printable without a look at each one, since the loop below tests them
  // singly.
  const bool printable = !typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                         (typed.size() > 1 || typed[0].isPrint() || typed[0] == QChar(0));
  if (printable && !isReadOnly()) {
    QString kept;
    for (QChar c : typed) {
      if (m_rules.AcceptsTyped(c)) kept += c;
    }
    if (kept.size() != typed.size()) {
      // The accepted characters go in before the warning: inserting changes the text, and the
      // check this triggers would hide a hint shown earlier.
      if (!kept.isEmpty()) insert(kept);
      RefuseTyped();
      return;
    }
  }
  TspSkinCustomEdit::keyPressEvent(event);
}

void TJIXFileNameEdit::inputMethodEvent(QInputMethodEvent* event) {
  QString kept;
  for (QChar c : event->commitString()) {
    if (m_rules.AcceptsTyped(c)) kept += c;
  }
  if (kept.size() != event->commitString().size()) {
    // The commit text is cut down inside the event, with its replacement range kept, so the base
    // class below commits only accepted characters.
    event->setCommitString(kept, event->replacementStart(), event->replacementLength());
    RefuseTyped();
  }
  TspSkinCustomEdit::inputMethodEvent(event);
}

void TJIXFileNameEdit::WMPaste() {
  QString pasted = QApplication::clipboard()->text();
  if (pasted.isEmpty()) return;
  bool accept = true;
  if (OnPaste) OnPaste(this, pasted, accept);
  if (!accept) return;
  // Only the first line is kept: "a.txt\r\nb.txt" becomes "a.txt". Without a line break indexOf
  // gives -1, and left(-1) returns the whole string.
  pasted = pasted.left(pasted.indexOf(QLatin1Char('\r')));
  pasted = pasted.left(pasted.indexOf(QLatin1Char('\n')));
  const QString current = text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? selectedText().size() : 0;
  const QString after = current.mid(start + length);
  QString joined = current.left(start) + pasted + after;
  // The joined text is repaired, not just the pasted part, because two harmless pieces can break a
  // rule together.
  const bool changed = m_rules.CorrectingName(joined);
  selectAll();
  insert(joined);  // one undoable step
  // The caret is counted from the end, as the repair may have changed the length before it. With
  // 10 characters in all and 3 after the paste it lands at 7; qMax covers a repaired text shorter
  // than the old tail.
  setCursorPosition(qMax(0, joined.size() - int(after.size())));
  if (changed) {
    ShowHintWindow(CaretX(), m_messages.FollowingCharacters, true);
    Notify();
  } else {
    CheckFileName(text());
  }
}

void TJIXFileNameEdit::WMCut() {
  if (!hasSelectedText()) return;
  const QString selected = selectedText();
  bool accept = true;
  if (OnCut) OnCut(this, selected, accept);
  if (!accept) return;
  QApplication::clipboard()->setText(selected);
  del();
  CheckFileName(text());
}

void TJIXFileNameEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The selection paste of the middle button would bypass the character rules.
  if (event->button() == Qt::MiddleButton) return;
  const bool onButton = ButtonMode() && event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint());
  TspSkinCustomEdit::mouseReleaseEvent(event);
  // The dialog holds control until it closes, so the base class finishes the mouse release first.
  if (onButton) ButtonReleased();
}

void TJIXFileNameEdit::ButtonReleased() {
  if (FileNameType() == fntDirectoryName) {
    QString path = text();
    if (!SelectDirectoryFunction || !SelectDirectoryFunction(DialogCaption, path)) return;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // "/home/a//" arrives here as "/home/a", while the root "/" keeps its only slash.
    setText(path);
  } else if (FileNameType() == fntFullName) {
    // For "/a/b.txt" the dialog gets the folder "/a" and the name "b.txt"; a cancelled dialog
    // leaves the text as it was.
    const QFileInfo current(text());
    QString fileName = current.fileName();
    if (!SaveFileFunction || !SaveFileFunction(DialogCaption, text().isEmpty() ? QString() : current.path(), fileName))
      return;
    setText(fileName);
  }
}

// ---- focus, the parent form and the application ---------------------------------------------------------------

void TJIXFileNameEdit::focusInEvent(QFocusEvent* event) {
  // A menu of the edit or a switch of windows is no entering of the edit; but the focus it takes as its window
  // opens is, or its form would never be watched.
  const bool windowSwitch = event->reason() == Qt::ActiveWindowFocusReason && m_entered;
  if (event->reason() != Qt::PopupFocusReason && !windowSwitch) CMEnter();
  TspSkinCustomEdit::focusInEvent(event);
}

void TJIXFileNameEdit::focusOutEvent(QFocusEvent* event) {
  // These two reasons do not count as leaving, so the name is neither trimmed nor put to OnWarning
  // when a menu opens or the window is switched.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) CMExit();
  TspSkinCustomEdit::focusOutEvent(event);
}

void TJIXFileNameEdit::CMEnter() {
  m_entered = true;
  // Entering can happen again without a leave in between; dropping the old connection keeps the
  // slot from running twice per change.
  disconnect(m_applicationEvents);
  m_applicationEvents = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                &TJIXFileNameEdit::ApplicationStateChanged);
  QWidget* form = window();
  // The edit may have moved to another window since the last entry, so the filter moves along. An
  // edit that is itself the window needs none.
  if (form != this && form != m_form) {
    UnhookForm();
    m_form = form;
    m_form->installEventFilter(this);
  }
  // An invalid name on entry leaves the older valid text in place as the one to fall back to.
  if (CheckFileName(text())) m_lastValidText = text();
}

void TJIXFileNameEdit::CMExit() {
  m_entered = false;
  disconnect(m_applicationEvents);
  UnhookForm();
  const QString trimmed = text().trimmed();
  if (trimmed != text()) setText(trimmed);
  if (OnWarning && !CheckFileName(text())) {
    // The name stays unless the handler clears accept; without a handler an invalid name stays as
    // well.
    bool accept = true;
    OnWarning(this, text(), accept);
    if (!accept) setText(m_lastValidText);
  }
  HideHint();
}

void TJIXFileNameEdit::UnhookForm() {
  // m_form is a QPointer, so it is null here if the form was destroyed first.
  if (m_form) m_form->removeEventFilter(this);
  m_form = nullptr;
}

bool TJIXFileNameEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_form) {
    switch (event->type()) {
      // The hint is placed in screen coordinates, so it would stay behind when the form moves.
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
        HideHint();
        break;
      case QEvent::WindowStateChange:
        if (m_form->isMinimized()) HideHint();
        else if (hasFocus()) CheckFileName(text());
        break;
      default:
        break;
    }
  }
  return TspSkinCustomEdit::eventFilter(watched, event);
}

void TJIXFileNameEdit::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) {
    if (hasFocus()) CheckFileName(text());
  } else {
    HideHint();
  }
}
