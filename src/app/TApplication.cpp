/*
 * Runs the loop around the main form and catches what event handlers throw. Run needs the forms
 * adopted beforehand, as the main form comes from the owner. An exception caught in notify goes to
 * the crash interceptor if installed, otherwise to ShowException.
 */
#include "app/TApplication.h"

#include "app/MainFormQuit.h"
#include "platform/NotifyHooks.h"
#include "platform/crash/CrashInterceptor.h"

#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <exception>

namespace {

// Rethrowing is the way to get at the type behind an exception_ptr; anything not derived from
// std::exception gives an empty text.
QString MessageOf(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return {};
  }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("VEKKandra"));
  setOrganizationName(QStringLiteral("MORVANE"));
  // The main form's closing ends the loop, not the last window: auto-created forms stay hidden all along.
  setQuitOnLastWindowClosed(false);
}

// The forms must go while the QApplication base still exists, since widgets need it.
TApplication::~TApplication() { m_forms.DestroyForms(); }

int TApplication::Run() {
  QWidget* mainForm = m_forms.MainForm();
  if (!mainForm) return 0;
  // Installed before the show and alive until exec returns, so no hide of the main form is missed.
  const MainFormQuit quitWithMainForm(mainForm, [] { quit(); });
  mainForm->show();
  return exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return NotifyHooks::Notify(receiver, event, [&] { return QApplication::notify(receiver, event); });
  } catch (...) {
    const std::exception_ptr exception = std::current_exception();
    if (CrashInterceptor::IsInstalled())
      CrashInterceptor::ReportException(exception, QThread::currentThread() == thread());
    else
      ShowException(MessageOf(exception));
    return false;
  }
}

void TApplication::ShowException(const QString& message) {
  // A message box needs a QApplication; without one the text goes to the log.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
  else
    qCritical("%s", qUtf8Printable(message));
}
