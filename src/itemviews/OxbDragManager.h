#pragma once

#include <QObject>
#include <QPointer>

class OxbContainer;

// The in-process drag of items between containers. It follows the pointer while the button that started it is
// held, asks the container under the pointer whether it takes the drop (showing the drag or no-drop cursor),
// drops on release and cancels on Esc. The source is told the end with the target (null when nothing took it).
class OxbDragManager : public QObject {
  Q_OBJECT
 public:
  static OxbDragManager& Instance();

  void BeginDrag(OxbContainer* source);
  bool IsDragging() const { return m_source != nullptr; }
  void Cancel();
  // One step of the drag at a global position, as a mouse move does; tests drive it directly.
  void MoveTo(const QPoint& globalPos);
  void DropAt(const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OxbDragManager() = default;
  OxbContainer* TargetAt(const QPoint& globalPos) const;
  void Finish(OxbContainer* target, const QPoint& globalPos);

  QPointer<OxbContainer> m_source;
  QPointer<OxbContainer> m_over;
  bool m_accepted = false;
};
