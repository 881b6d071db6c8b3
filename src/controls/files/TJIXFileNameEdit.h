#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

#include "controls/files/FileNameRules.h"
#include "platform/skin/TspSkinCustomEdit.h"

class TspSkinHintWindow;

// Which warnings the file-name edit gives.
struct TNotifications {
  bool Beep = true;                 // a refused character or a repaired paste sounds the beep
  bool ReservedWordEnabled = true;  // a reserved name shows its warning (it fails either way)
  bool ToolTip = true;              // warnings are shown at all
};

// The warning texts of the file-name edit.
struct TJIXFileNameMessages {
  QString CheckDrive = QStringLiteral("Name must contain disc or network path.");
  QString ErrorDelimiter = QStringLiteral("A file name cannot contain \\\\.");
  QString ErrorDriveName = QStringLiteral("Wrong drive name.");
  QString ErrorNetName = QStringLiteral("Wrong network name.");
  QString FollowingCharacters = QStringLiteral("A file name cannot contain any of the following characters: \\/:*?\"<>|");
  QString ReservedWord = QStringLiteral("Name cannot contain reserved words.");
  QString Spacings = QStringLiteral("Name cannot contain spacings.");

  const QString& For(FileNameFault fault) const;
};

// A skinned one-line edit for a full path, a bare file name or a folder path. Characters no name can hold are
// refused as they are typed, pasted text is repaired, and the whole name is checked whenever it changes, the edit
// gains the focus or the application becomes active again; a failed check shows its warning in a hint window just
// below the edit. Leaving with an invalid name lets OnWarning refuse it, which restores the last valid name. The
// edit's button opens the folder browser or a save dialog.
class TJIXFileNameEdit : public TspSkinCustomEdit {
  Q_OBJECT
 public:
  using TAcceptTextEvent = std::function<void(QObject* sender, const QString& text, bool& accept)>;
  // Hint lifetime in timer ticks of kTimerInterval.
  static constexpr int kHintLifetime = 5;
  static constexpr int kTimerInterval = 1000;

  explicit TJIXFileNameEdit(QWidget* parent = nullptr);
  ~TJIXFileNameEdit() override;

  bool AllowSelectCd() const { return m_rules.AllowSelectCd; }
  void SetAllowSelectCd(bool value);
  TFileNameType FileNameType() const { return m_rules.FileNameType; }
  void SetFileNameType(TFileNameType value);
  // Refuse the other system's reserved names and characters too (on by default).
  bool WindowsNames() const { return m_rules.WindowsNames; }
  void SetWindowsNames(bool value);
  QString DialogCaption;
  TNotifications& Notifications() { return m_notifications; }
  TJIXFileNameMessages& WarningMessages() { return m_messages; }
  const FileNameRules& Rules() const { return m_rules; }
  void SetDriveTypeOf(std::function<DriveType(const QString&)> driveTypeOf) { m_rules.DriveTypeOf = std::move(driveTypeOf); }

  // Checks the name, showing the warning of the first rule it breaks; the text itself is not changed.
  bool CheckFileName(const QString& text);
  QString LastValidText() const { return m_lastValidText; }
  // One tick of the hint timer: after kHintLifetime ticks the hint goes and the name is checked again.
  void OnTimer();
  bool HintTimerActive() const { return m_timer.isActive(); }
  TspSkinHintWindow* HintWindow() const { return m_hint; }

  // The clipboard operations the keys and the menu run.
  void WMPaste();
  void WMCut();

  void ChangeSkinData() override;

  TAcceptTextEvent OnCut, OnPaste, OnWarning;
  // Seams for the dialogs and the beep.
  std::function<bool(const QString& title, QString& path)> SelectDirectoryFunction;
  std::function<bool(const QString& title, const QString& folder, QString& fileName)> SaveFileFunction;
  std::function<void()> BeepFunction;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void MenuCut() override { WMCut(); }
  void MenuPaste() override { WMPaste(); }

 private:
  void ShowHintWindow(int x, const QString& text, bool startTimer);
  void HideHint();
  void Notify();
  int CaretX() const;
  void RefuseTyped();
  void ButtonReleased();
  void CMEnter();
  void CMExit();
  void ApplicationStateChanged(Qt::ApplicationState state);
  void UnhookForm();

  FileNameRules m_rules;
  TNotifications m_notifications;
  TJIXFileNameMessages m_messages;
  QString m_lastValidText;
  int m_tickCount = 0;
  QTimer m_timer;
  TspSkinHintWindow* m_hint;
  QPointer<QWidget> m_form;
  QMetaObject::Connection m_applicationEvents;
  bool m_entered = false;  // between entering and leaving the edit
};
