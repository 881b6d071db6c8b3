#include "app/MainFormQuit.h"

#include <QEvent>
#include <QTimer>

MainFormQuit::MainFormQuit(QWidget* mainForm, std::function<void()> quit)
    : m_mainForm(mainForm), m_quit(std::move(quit)) {
  if (mainForm) mainForm->installEventFilter(this);
}

// Watched at the hide, not at the close request: the form may ask about unsaved pictures first, and a check made
// from inside that question's own event loop would find the form still shown and never come again. A minimised
// form gets a hide too but stays visible.
bool MainFormQuit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_mainForm && event->type() == QEvent::Hide && !m_mainForm->isVisible()) {
    QTimer::singleShot(0, this, [this] {
      if (m_mainForm && !m_mainForm->isVisible() && m_quit) m_quit();
    });
  }
  return QObject::eventFilter(watched, event);
}
