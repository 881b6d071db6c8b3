#pragma once

#include "controls/files/TJIXExtTreeView.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QPointer>

class TJIXPopupTreeView;
class TJIXTreeComboBoxSkinData;
class TspPNGImageList;

// A combo box whose drop-down is a tree. Closed, it shows the selected node as the path of node texts joined with
// "\" (also its hint), with the node's icon, or a placeholder without a selection. Open, the tree follows the mouse
// with its selection; a click on a row (not on an expand button) or Enter takes the node, Esc closes and keeps
// what the combo had.
class TJIXTreeComboBox : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXTreeComboBox(QWidget* parent = nullptr);
  ~TJIXTreeComboBox() override;

  TJIXExtTreeView* GetTreeView() const;
  TJIXExtTreeViewNodes* GetItems() const;
  TJIXPopupTreeView* Popup() const { return m_popup; }
  TJIXExtTreeViewNode* GetSelected() const;
  void SetSelected(TJIXExtTreeViewNode* node);
  QString Text() const { return m_text; }
  void GenerateText();
  void DropDown();
  void CloseUp();
  bool DroppedDown() const;
  int GetVisibleNodeCount() const;
  // Worked out from the current size: a hidden combo gets its resize events only when shown.
  TRect ButtonRect() const;

  TspPNGImageList* Images() const { return m_images; }
  void SetImages(TspPNGImageList* value);
  int DropDownCount() const { return m_dropDownCount; }
  void SetDropDownCount(int value);
  int TreeViewWidth() const { return m_treeViewWidth; }
  void SetTreeViewWidth(int value);
  int ButtonWidth() const { return m_buttonWidth; }
  void SetButtonWidth(int value);
  bool ShowIcons() const { return m_showIcons; }
  void SetShowIcons(bool value);
  bool UseSkinSize() const { return m_useSkinSize; }
  void SetUseSkinSize(bool value);
  QString NoSelectString() const { return m_noSelectString; }
  void SetNoSelectString(const QString& value);

  std::function<void(QObject*, TJIXExtTreeViewNode*)> OnChangeText;
  std::function<void(QObject*, TJIXExtTreeViewNode*, bool&)> OnChangingText;

  // The combo's key handling, for its own keys and those of the open tree; true when consumed.
  bool WMChar(int key, Qt::KeyboardModifiers modifiers);

  void ChangeSkinData() override;

 protected:
  void CreateControlDefaultImage(QImage& image) override;
  void CreateControlSkinImage(QImage& image) override;
  bool UseSkinImage() const override;
  void CalcSize(int& width, int& height) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool TreeEvent(QEvent* event);
  void TreeChangeSelected(TJIXExtTreeViewNode* node);
  void TreeExpandNode();
  void UpdateButtonRect();
  void DrawSelectedText(QPainter& p);
  void DrawSkinButton(QPainter& p);
  void DrawDefaultButton(QPainter& p);
  bool OwnsWidget(const QWidget* w) const;
  // The node while it is still in the tree: the host may delete nodes at any time, even with the popup open.
  TJIXExtTreeViewNode* Listed(TJIXExtTreeViewNode* node) const;

  TJIXPopupTreeView* m_popup;
  TJIXTreeComboBoxSkinData* m_skin = nullptr;
  TJIXExtTreeViewNode* m_selectedNode = nullptr;
  TJIXExtTreeViewNode* m_previousSelection = nullptr;
  QString m_text;
  bool m_pressed = false;
  bool m_mouseIn = false;
  bool m_buttonHot = false;
  TspPNGImageList* m_images = nullptr;
  int m_dropDownCount = 8;
  int m_treeViewWidth = 0;
  int m_buttonWidth = 19;
  bool m_showIcons = true;
  bool m_useSkinSize = false;
  QString m_noSelectString;
  bool m_restoring = false;
  QObject* m_outsidePress = nullptr;
};
