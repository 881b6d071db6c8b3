#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

// Turns one widget into a target for files dragged from a file manager: drags that carry local files are
// accepted, and a drop hands the files' paths, in the order the drag lists them, to OnDragFinish once the drop has
// been completed with its source (from the event loop, after the drop event). Every other event reaches the widget
// as before. Changing the target gives the old widget back its own drop setting first;
// a target that goes away is forgotten.
class TJIXDragFiles : public QObject {
  Q_OBJECT
 public:
  explicit TJIXDragFiles(QObject* owner = nullptr);
  ~TJIXDragFiles() override;

  QWidget* DragDropComponent() const { return m_target; }
  void SetDADComponent(QWidget* control);

  // Fired once per drop, after it; the list belongs to the call.
  std::function<void(QObject* Sender, const QStringList& Files)> OnDragFinish;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Detach();

  QPointer<QWidget> m_target;
  bool m_savedAcceptDrops = false;
  bool m_dragCarriesFiles = false;
};
