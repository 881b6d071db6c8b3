#pragma once

#include "app/TFormOwner.h"

#include <QApplication>

// The application object: owns the auto-created forms and data modules, runs the message loop until the main form
// closes, and hands exceptions that escape an event handler to the crash layer (or, without one, shows them and
// goes on).
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  TFormOwner& Forms() { return m_forms; }
  // Shows the main form and runs the loop until the main form has closed.
  int Run();
  bool notify(QObject* receiver, QEvent* event) override;

  // The plain message box of an exception that reached the start-up's guard.
  static void ShowException(const QString& message);

 private:
  TFormOwner m_forms;
};
