#pragma once

#include "controls/media/TJIXButtonsCollection.h"
#include "controls/media/TJIXDragButton.h"
#include "platform/skin/TspSkinPanel.h"

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

// A skinned panel showing the entries of its collection as a grid of large buttons that wraps to its width. A
// click reports the button's position; in group style the buttons form one radio group whose selected entry
// checks and runs its action; with DragButtons a button dropped on another button, of this or another panel,
// swaps the two entries' actions and pictures.
class TJIXButtonsPanel : public TspSkinPanel {
  Q_OBJECT
 public:
  static constexpr int kGroupIndex = 7;
  static constexpr int kDragThreshold = 5;

  explicit TJIXButtonsPanel(QWidget* parent = nullptr);
  ~TJIXButtonsPanel() override;

  TJIXButtonsCollection* Items() { return &m_items; }
  void SetItems(const TJIXButtonsCollection& items) { m_items.Assign(items); }
  TspPNGImageList* ImageList() const { return m_imageList; }
  void SetImageList(TspPNGImageList* value);
  int ButtonWidth() const { return m_buttonWidth; }
  void SetButtonWidth(int value);
  int ButtonHeight() const { return m_buttonHeight; }
  void SetButtonHeight(int value);
  int ButtonMargin() const { return m_buttonMargin; }
  void SetButtonMargin(int value);
  int Margin() const { return m_margin; }
  void SetMargin(int value);
  bool GroupStyle() const { return m_groupStyle; }
  void SetGroupStyle(bool value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool DragButtons = false;
  std::function<void(QObject* sender, int index)> OnButtonClick;

  void SetSkinData(TspSkinData* value) override;

  int CalcButtonsCountInRow() const;
  int CalcButtonsCountInCol() const;
  int IndexAt(int x, int y) const;
  int IndexOf(const TJIXDragButton* button) const;
  int IndexOf(const QAction* action) const;
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  TJIXDragButton* Button(int position) const;
  void Redraw();
  void Redraw(TJIXButtonItem* item);

  // The drag of one button between panels: whether target takes source, and the swap when it is dropped.
  static bool ButtonDragOver(TJIXDragButton* target, TJIXDragButton* source);
  static void ButtonDragDrop(TJIXDragButton* target, TJIXDragButton* source);
  static TJIXDragButton* DraggedButton();
  // Finds the button under a global point when a drag ends; replaceable for tests.
  static std::function<TJIXDragButton*(const QPoint& globalPos)> DropTargetAt;

 protected:
  virtual void ItemChange(TJIXButtonItem* item, TCollectionNotification action);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddButton(TJIXButtonItem* item);
  void DeleteButton(TJIXButtonItem* item);
  TJIXDragButton* CreateButton(TJIXButtonItem* item);
  TJIXDragButton* ButtonOf(int itemId) const;
  TJIXButtonItem* ItemAtPosition(int position) const;
  void ButtonMouseDown(TJIXDragButton* button, QMouseEvent* event);
  void ButtonMouseUp(TJIXDragButton* button, QMouseEvent* event);
  void ButtonMouseMove(TJIXDragButton* button, QMouseEvent* event);

  TJIXButtonsCollection m_items;
  std::vector<std::pair<int, TJIXDragButton*>> m_buttons;
  QPointer<TspPNGImageList> m_imageList;
  int m_buttonWidth = 56;
  int m_buttonHeight = 54;
  int m_buttonMargin = 2;
  int m_margin = 4;
  bool m_groupStyle = false;
  bool m_destroying = false;
  bool m_pressed = false;
  QPoint m_pressPoint;
  int m_pressedPosition = -1;
  QString m_buttonSkinName = QStringLiteral("bigtoolbutton");
};
