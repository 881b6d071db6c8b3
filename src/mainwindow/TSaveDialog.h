#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

// The Save As dialog of the main window: its settings stay between uses, as a dialog component's do. Execute
// shows a file dialog, or hands the dialog to the answerer a test installed; an answerer may change the type
// (ChangeType) and sets FileName before it accepts.
class TSaveDialog {
 public:
  using Answerer = std::function<bool(TSaveDialog& dialog)>;

  QString Title;
  QStringList Filters;  // one line per filter: "Description (*.a *.b)"
  int FilterIndex = 1;  // 1-based, as the filter list is numbered
  QString DefaultExt;   // with its dot; added to a typed name that has none
  QString InitialDir;
  QString FileName;     // in: the proposed name; out: the chosen path
  std::function<void(QObject* Sender)> OnTypeChange;

  // True with FileName set when the user accepted.
  bool Execute(QWidget* owner);
  // The user picked another type in the dialog.
  void ChangeType(int filterIndex);
  // FileName with DefaultExt added when its last part has no extension, or one that no filter names.
  QString WithDefaultExtension(const QString& path) const;

  static Answerer& InstalledAnswerer();
};

// Answers every Save As dialog for the life of the object.
class ScopedSaveDialogAnswerer {
 public:
  explicit ScopedSaveDialogAnswerer(TSaveDialog::Answerer answerer);
  ~ScopedSaveDialogAnswerer();
  ScopedSaveDialogAnswerer(const ScopedSaveDialogAnswerer&) = delete;
  ScopedSaveDialogAnswerer& operator=(const ScopedSaveDialogAnswerer&) = delete;

 private:
  TSaveDialog::Answerer m_previous;
};
