#pragma once

#include "app/IViewEditForm.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;

// Stands in for the main window until it is built: a plain window that keeps the main window's promises to the
// start-up (the hand-off and the command line), showing the picture path it would open.
class PlaceholderMainForm : public QMainWindow, public IViewEditForm {
  Q_OBJECT
 public:
  explicit PlaceholderMainForm(QWidget* parent = nullptr);
  ~PlaceholderMainForm() override;

  QWidget* Form() override { return this; }
  void WMCopyData(const CopyData& data) override;
  // On the first show: every argument but "-f" joined with blanks is opened when it names an existing file; "-f"
  // brings the window to the front.
  void ProcessCommandLine(const QStringList& arguments);

  QString OpenedPath() const { return m_openedPath; }
  int FlashCount() const { return m_flashCount; }

 signals:
  void Opened(const QString& path);
  void Flashed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenIfFile(const QString& path);
  void Flash();

  QLabel* m_label;
  QString m_openedPath;
  int m_flashCount = 0;
  bool m_shown = false;
};
