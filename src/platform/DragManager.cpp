/*
 * Runs a drag between widgets from application-wide input events. BeginDrag installs the manager
 * as an event filter on the application, eventFilter turns mouse and key events into MoveTo,
 * DropAt and Cancel, and these lead to Finish, which undoes what BeginDrag set up. m_over and
 * m_accepted carry the last target and its answer from one step to the next. Handlers may end the
 * drag from inside a call, so m_active is tested again after them.
 */
#include "platform/DragManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

void TDragControl::DragOver(QObject*, int, int, TDragState, bool& accept) { accept = false; }
void TDragControl::DragDrop(QObject*, int, int) {}
void TDragControl::DoEndDrag(QObject*, int, int) {}

namespace {
TDragControl* AsDragControl(QWidget* widget) { return dynamic_cast<TDragControl*>(widget); }
}  // namespace

DragManager& DragManager::Instance() {
  static DragManager manager;
  return manager;
}

void DragManager::BeginDrag(QWidget* source) {
  if (m_active || !AsDragControl(source)) return;
  m_active = true;
  m_source = source;
  // A source deleted mid-drag ends the drag without anyone to tell; the widget announces its end from inside
  // its destructor, when it is no longer a drag control to call.
  connect(source, &QObject::destroyed, this, [this] {
    m_source = nullptr;
    Finish(nullptr, {});
  });
  m_over = nullptr;
  m_accepted = false;
  qApp->installEventFilter(this);
  // Set directly because ShowCursor only changes an override cursor that exists. This one push is
  // matched by the one restore in Finish.
  m_cursor = crNoDrop;
  QApplication::setOverrideCursor(CursorTable::Instance().Cursor(m_cursor));
}

QWidget* DragManager::TargetAt(const QPoint& globalPos) {
  // A disabled drag control is passed over as well, so the drop can still go to an enabled one
  // further up the parents.
  for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget())
    if (AsDragControl(w) && w->isEnabled()) return w;
  return nullptr;
}

void DragManager::MoveTo(const QPoint& globalPos) {
  if (!m_active || !m_source) return;
  QWidget* target = TargetAt(globalPos);
  if (m_over && m_over != target) {
    // The leave call needs a variable for its answer, but nobody reads it.
    bool ignored = false;
    const QPoint p = m_over->mapFromGlobal(globalPos);
    AsDragControl(m_over)->DragOver(m_source, p.x(), p.y(), dsDragLeave, ignored);
  }
  bool accept = false;
  if (target) {
    const QPoint p = target->mapFromGlobal(globalPos);
    // m_over still holds the target of the previous step here: the first move over a widget is an
    // enter, the next one a move.
    AsDragControl(target)->DragOver(m_source, p.x(), p.y(), target == m_over ? dsDragMove : dsDragEnter, accept);
  }
  // A handler may have ended the drag or deleted the source.
  if (!m_active) return;
  m_over = target;
  m_accepted = accept;
  ShowCursor(accept ? AsDragControl(m_source)->DragCursor() : crNoDrop);
}

void DragManager::DropAt(const QPoint& globalPos) {
  if (!m_active || !m_source) return;
  // Asks the target once more at the release point, so that the drop rests on a fresh answer and
  // not on that of the last move.
  MoveTo(globalPos);
  if (!m_active) return;
  QWidget* target = m_accepted ? m_over.data() : nullptr;
  if (target) {
    const QPoint p = target->mapFromGlobal(globalPos);
    AsDragControl(target)->DragDrop(m_source, p.x(), p.y());
  }
  Finish(target, globalPos);
}

void DragManager::Cancel() {
  if (m_active) Finish(nullptr, QCursor::pos());
}

void DragManager::Finish(QWidget* target, const QPoint& globalPos) {
  if (!m_active) return;
  // Cleared before DoEndDrag is called, so a nested call to Finish does nothing and the source may
  // start its next drag from the handler.
  m_active = false;
  if (m_source) disconnect(m_source, &QObject::destroyed, this, nullptr);
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  m_cursor = crDefault;
  QPointer<QWidget> source = m_source;
  m_source = nullptr;
  m_over = nullptr;
  m_accepted = false;
  if (!source) return;
  // The point is in the target's coordinates after a drop, in the source's own when nobody took
  // it.
  const QPoint p = target ? target->mapFromGlobal(globalPos) : source->mapFromGlobal(globalPos);
  AsDragControl(source)->DoEndDrag(target, p.x(), p.y());
}

void DragManager::ShowCursor(int number) {
  if (number == m_cursor) return;
  m_cursor = number;
  QApplication::changeOverrideCursor(CursorTable::Instance().Cursor(number));
}

bool DragManager::eventFilter(QObject*, QEvent* event) {
  if (!m_active) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
      MoveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      DropAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
      Cancel();
      return true;
    default:
      return false;
  }
}
