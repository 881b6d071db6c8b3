#include "app/TApplication.h"

#include "platform/NotifyHooks.h"
#include "platform/crash/CrashInterceptor.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace {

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

TApplication::~TApplication() { m_forms.DestroyForms(); }

int TApplication::Run() {
  QWidget* mainForm = m_forms.MainForm();
  if (!mainForm) return 0;
  mainForm->installEventFilter(this);
  mainForm->show();
  return exec();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_forms.MainForm() && event->type() == QEvent::Close) {
    // The form may still refuse; look once the close has been decided.
    QTimer::singleShot(0, this, [this] {
      if (m_forms.MainForm() && !m_forms.MainForm()->isVisible()) quit();
    });
  }
  return QApplication::eventFilter(watched, event);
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
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
  else
    qCritical("%s", qUtf8Printable(message));
}
