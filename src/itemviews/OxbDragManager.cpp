/*
 * Runs one drag at a time through an application-wide event filter. BeginDrag installs the filter
 * and an override cursor, mouse moves go through MoveTo, and a release or Esc ends in Finish,
 * which undoes both. The source and the container last under the pointer are QPointers, so either
 * becomes null if it is destroyed in mid-drag.
 */
#include "itemviews/OxbDragManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "itemviews/OxbContainer.h"
#include "platform/CursorTable.h"

OxbDragManager& OxbDragManager::Instance() {
  static OxbDragManager manager;
  return manager;
}

void OxbDragManager::BeginDrag(OxbContainer* source) {
  // A second call during a drag does nothing, so the filter and the override cursor are set once,
  // matching the single removal in Finish.
  if (m_source || !source) return;
  m_source = source;
  m_over = nullptr;
  m_accepted = false;
  qApp->installEventFilter(this);
  QApplication::setOverrideCursor(CursorTable::Instance().Cursor(crNoDrop));
  source->DoStartDrag();
}

OxbContainer* OxbDragManager::TargetAt(const QPoint& globalPos) const {
  for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget())
    if (auto* container = qobject_cast<OxbContainer*>(w)) return container;
  return nullptr;
}

void OxbDragManager::MoveTo(const QPoint& globalPos) {
  if (!m_source) return;
  OxbContainer* target = TargetAt(globalPos);
  if (m_over && m_over != target) {
    bool ignored = false;
    const QPoint p = m_over->mapFromGlobal(globalPos);
    m_over->DragOver(m_source, p.x(), p.y(), dsDragLeave, ignored);
  }
  bool accept = false;
  if (target) {
    const QPoint p = target->mapFromGlobal(globalPos);
    target->DragOver(m_source, p.x(), p.y(), target == m_over ? dsDragMove : dsDragEnter, accept);
  }
  m_over = target;
  m_accepted = accept;
  // DragOver runs container code that may cancel the drag or destroy the source, so m_source is
  // tested again.
  if (OxbDragControlObject* object = m_source ? m_source->DragObject() : nullptr) {
    const QPoint p = m_source->mapFromGlobal(globalPos);
    const int cursor = object->GetDragCursor(accept, p.x(), p.y());
    QApplication::changeOverrideCursor(CursorTable::Instance().Cursor(cursor));
  }
}

void OxbDragManager::DropAt(const QPoint& globalPos) {
  if (!m_source) return;
  // Repeats the move step so that acceptance is judged at the release point, not at the last move.
  MoveTo(globalPos);
  OxbContainer* target = m_accepted ? m_over.data() : nullptr;
  if (target) {
    const QPoint p = target->mapFromGlobal(globalPos);
    target->DragDrop(m_source, p.x(), p.y());
  }
  Finish(target, globalPos);
}

void OxbDragManager::Cancel() {
  if (m_source) Finish(nullptr, QCursor::pos());
}

void OxbDragManager::Finish(OxbContainer* target, const QPoint& globalPos) {
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  // The members are cleared before DoEndDrag, so IsDragging is already false there and the source
  // may begin another drag.
  QPointer<OxbContainer> source = m_source;
  m_source = nullptr;
  m_over = nullptr;
  if (source) {
    // The point is in the target's coordinates after a drop, otherwise in the source's.
    const QPoint p = target ? target->mapFromGlobal(globalPos) : source->mapFromGlobal(globalPos);
    source->DoEndDrag(target, p.x(), p.y());
  }
}

bool OxbDragManager::eventFilter(QObject* watched, QEvent* event) {
  if (!m_source) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
      MoveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return false;
    case QEvent::MouseButtonRelease:
      DropAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return false;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
      }
      return false;
    default:
      return false;
  }
}
