#pragma once

#include <QObject>
#include <functional>

namespace vek::editor {

// Whether a mouse button is held anywhere in the application: a slider dragged with pauses is one edit for as long
// as its button stays down, and letting go ends it, whatever control the host uses.
class PointerHold : public QObject {
  Q_OBJECT
 public:
  // Watches the application's input (nothing without an application object).
  explicit PointerHold(QObject* parent = nullptr);

  bool IsHeld() const { return m_held; }
  // The last button was let go; called once the release itself has been handled, so a control that sets its final
  // value on release still belongs to the drag.
  std::function<void()> OnReleased;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_held = false;
  bool m_releaseQueued = false;
};

}  // namespace vek::editor
