#include "externals/imaging/core/PointerHold.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace vek::editor {

PointerHold::PointerHold(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool PointerHold::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      m_held = true;
      break;
    case QEvent::MouseButtonRelease:
      // An ignored event travels up to the parents and comes past here again: one report is enough.
      if (!m_held || static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) break;
      m_held = false;
      if (!m_releaseQueued) {
        m_releaseQueued = true;
        QMetaObject::invokeMethod(this, [this] {
          m_releaseQueued = false;
          if (!m_held && OnReleased) OnReleased();
        }, Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vek::editor
