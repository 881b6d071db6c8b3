#pragma once

#include "platform/skin/TspSkinButton.h"

#include <QAction>
#include <QPointer>

// A large button of a buttons panel, bound to an action; the panel moves, groups and drags it.
class TJIXDragButton : public TspSkinButton {
  Q_OBJECT
 public:
  explicit TJIXDragButton(QWidget* parent = nullptr);

  QAction* Action() const { return m_action; }
  void SetAction(QAction* value);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int value);
  bool Down() const { return isChecked(); }
  void SetDown(bool value) { setChecked(value); }

  // Runs an action without toggling its check mark: the group, not the click, decides what is checked.
  static void Execute(QAction* action);

  // The picture shown under the pointer while the button is dragged.
  QPixmap GetDragImages();

  std::function<void(TJIXDragButton*, QMouseEvent*)> OnButtonMouseDown, OnButtonMouseUp, OnButtonMouseMove;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPointer<QAction> m_action;
  int m_groupIndex = 0;
};
