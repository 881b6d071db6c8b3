#pragma once

#include <QTabBar>
#include <functional>

#include "platform/skin/TspSkinnable.h"

class TspDataSkinTabControl;

// The tab strip of the pack's tab and page controls, drawn from a tab entry ("tab" by default): each tab from
// "tabrect", the current one from "activetabrect" ("focustabrect" while the strip has the focus) and the one under
// the mouse from "mouseintabrect", stretched between the tab points, with the entry's text colours. It is a
// QTabBar, so clicks, the arrow keys and the wheel switch tabs; CanChange, when set, may refuse a switch before it
// happens.
class TspSkinTabBar : public QTabBar, public TspSkinnable {
  Q_OBJECT
 public:
  explicit TspSkinTabBar(QWidget* parent = nullptr);

  std::function<bool(int newIndex)> CanChange;
  // Every tab's width; 0 (the default) fits each tab to its caption.
  int TabWidth() const { return m_tabWidth; }
  void SetTabWidth(int value);

  void ChangeSkinData() override;
  const TspDataSkinTabControl* TabEntry() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  QSize tabSizeHint(int index) const override;

 private:
  bool Allowed(int newIndex) const { return newIndex == currentIndex() || !CanChange || CanChange(newIndex); }
  int m_hotTab = -1;
  int m_tabWidth = 0;
};
