#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "platform/DragControl.h"

class QWidget;

// The in-process drag of the class library: a source widget starts it, the manager follows the pointer, asks the
// drag control under it (the widget there or its nearest parent that is one) whether it takes the source, shows
// the source's drag cursor or the no-drop cursor, drops on the button's release and cancels on Esc. The source
// hears the end with the target that took the drop, or none. While a drag runs the manager holds the mouse:
// moves, the release and Esc go to it and not to the widgets. GUI thread only.
class DragManager : public QObject {
  Q_OBJECT
 public:
  static DragManager& Instance();

  // Nothing when a drag is already running or source is not a drag control.
  void BeginDrag(QWidget* source);
  bool IsDragging() const { return m_active; }
  QWidget* Source() const { return m_source; }
  // One step of the drag at a screen position, as a mouse move does; tests may drive it directly.
  void MoveTo(const QPoint& globalPos);
  void DropAt(const QPoint& globalPos);
  void Cancel();
  // The cursor number shown last: the source's drag cursor over an accepting target, else crNoDrop.
  int CursorNumber() const { return m_cursor; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DragManager() = default;
  static QWidget* TargetAt(const QPoint& globalPos);
  void Finish(QWidget* target, const QPoint& globalPos);
  void ShowCursor(int number);

  bool m_active = false;
  QPointer<QWidget> m_source;
  QPointer<QWidget> m_over;
  bool m_accepted = false;
  int m_cursor = crDefault;
};
