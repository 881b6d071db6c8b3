#pragma once

#include "platform/skin/TspSkinPanel.h"

class TJIXExtTreeView;

// The borderless panel a tree combo box drops down: a tool window that never takes the focus or activates, with
// one tree inside its skin borders.
class TJIXPopupTreeView : public TspSkinPanel {
  Q_OBJECT
 public:
  explicit TJIXPopupTreeView(QWidget* owner);
  ~TJIXPopupTreeView() override;

  TJIXExtTreeView* Tree() const { return m_tree; }
  void SetTreeHeight(int height);
  // The popup's height for the tree's current height, borders included.
  int PopupHeight() const;
  // Shows the popup at a point in screen coordinates without activating it.
  void ShowPopup(int x, int y);
  void HidePopup();

 protected:
  bool event(QEvent* event) override;

 private:
  QMargins Borders() const;

  TJIXExtTreeView* m_tree;
};
