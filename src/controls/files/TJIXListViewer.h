/*
 * Implements the declaration of a skinned list control whose items stand in one horizontal row or
 * a wrapping vertical grid. A press records the item or the start of a rubber band; moves then
 * hover, stretch the band, reorder items or start a drag; the release or DoEndDrag closes the
 * press. The phase is kept in m_pressState, m_moveState and m_bandStarted. Hit rectangles for
 * bands and drops come from walking FirstItemRect and NextItemRect in item order. One timer serves
 * both the hint delay and automatic scrolling.
 */
#pragma once

#include "controls/files/TJIXListItem.h"
#include "platform/DragControl.h"
#include "platform/Geometry.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TspSkinButton;
class TspSkinScrollBar;

enum class TJIXOrientation : int { Horizontal = 0, Vertical = 1 };
enum eAutoSizeType : int { astNone = 0, astInterval = 1, astWidth = 2 };
enum class TDragMode : int { dmManual = 0, dmAutomatic = 1 };

// A strip (one scrolling row) or a wrapping grid of equally sized items. It paints no item itself: every item goes
// through DrawItem and OnDrawItem. It keeps the selection, the hot item, hints, the layout arithmetic and scrolling.
class TJIXListViewer : public TspSkinCustomControl, public TDragControl {
  Q_OBJECT
 public:
  explicit TJIXListViewer(QWidget* parent = nullptr);
  ~TJIXListViewer() override;

  // Items.
  int Count() const { return static_cast<int>(m_items.size()); }
  TJIXListItem* Items(int index) const;
  TJIXListItem* AddItem();
  void DeleteItem(int index);
  void SetItemCount(int count);
  void Sort(const std::function<int(TJIXListItem*, TJIXListItem*)>& compare);
  // FinishMove calls this after each relocation, because it uses an item's Index as its position
  // in m_items.
  void Reindex();

  // Selection.
  int SelectedCount() const;
  // TrackMove counts k from zero: it passes SelectedCount() - 1 to get the last selected item.
  TJIXListItem* SelectedItems(int k) const;
  TJIXListItem* FirstSelected() const;
  void ClearSelection(bool raiseEvents, TJIXListItem* keep);
  void SelectAll();
  // The first index can be -1: a Shift press with no earlier pressed item passes that.
  void SelectRange(int a, int b);

  // Layout and geometry (rectangles in client coordinates).
  void UpdateItems(int width, int height, bool keepWidth, int yBetween, int xBetween);
  TRect GetClientRect() const;
  TRect FirstItemRect() const;
  // Walkers step once per item, even for items they skip, or the rectangles and items fall out of
  // step.
  TRect NextItemRect(const TRect& previous) const;
  TJIXListItem* ItemAt(int x, int y) const;
  TRect ItemRect(const TJIXListItem* item) const;
  TJIXListItem* FirstVisibleItem() const;
  TJIXListItem* LastVisibleItem() const;
  void MakeVisible(TJIXListItem* item);
  TJIXListItem* HotItem() const { return m_hot; }
  TJIXListItem* PressedItem() const { return m_pressed; }
  TspSkinScrollBar* ScrollBar() const { return m_scrollBar; }
  // The big scroll buttons of a horizontal strip; none in a grid or without BigScrollButton.
  TspSkinButton* LeftButton() const { return m_leftButton; }
  TspSkinButton* RightButton() const { return m_rightButton; }
  int ScrollPosition() const;

  // Properties.
  TDragMode DragMode = TDragMode::dmManual;
  bool HideSelection = false;
  bool SaveAspect = false;
  // Reordering by mouse is reached only with DragMode dmManual, since in dmAutomatic the same
  // gesture starts a drag first.
  bool CanMoveItem = false;
  bool MultySelect() const { return m_multySelect; }
  void SetMultySelect(bool value);
  // Matters for a click on empty space only in single selection; with MultySelect on, such a click
  // clears the selection either way.
  bool CanExistNoSelectItem() const { return m_canExistNoSelectItem; }
  void SetCanExistNoSelectItem(bool value);
  bool BigScrollButton() const { return m_bigScrollButton; }
  void SetBigScrollButton(bool value);
  int ButtonWidth() const { return m_buttonWidth; }
  void SetButtonWidth(int value);
  int MinInterval() const { return m_minInterval; }
  void SetMinInterval(int value);
  int ItemWidth() const { return m_itemWidth; }
  void SetItemWidth(int value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  int XBetweenItem() const { return m_xBetween; }
  void SetXBetweenItem(int value);
  int YBetweenItem() const { return m_yBetween; }
  void SetYBetweenItem(int value);
  TJIXOrientation Orientation() const { return m_orientation; }
  eAutoSizeType AutoSize() const { return m_autoSize; }
  void SetAutoSize(eAutoSizeType value);
  bool DefaultDraw() const { return m_defaultDraw; }

  // Events; the sender comes first.
  std::function<void(QObject*, int oldIndex, int newIndex)> OnMoveItem;
  std::function<void(QObject*)> OnChangeSelection;
  std::function<void(QObject*, TJIXListItem*, bool)> OnSelectItem;
  std::function<void(QObject*, QPainter&, TJIXListItem*, const TRect&, bool&)> OnDrawItem;
  // Receives the Qt key code after the list's own handling, also for keys the list does not use.
  std::function<void(QObject*, int key)> OnWMChar;
  // Called before scrolling with the flag set to true; setting it to false leaves the view where
  // it is.
  std::function<void(QObject*, bool&)> OnMouseWheelHandler;
  std::function<void(QObject*)> OnScroll;
  // Press and release events fire only in dmManual; in dmAutomatic, moves are reported only while
  // no button is down.
  std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
  std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseUp;
  std::function<void(QObject*, Qt::KeyboardModifiers, int, int)> OnMouseMove;
  std::function<void(QObject*)> OnDblClick;

  // Drag and drop through the in-process drag manager. With DragMode dmAutomatic a press on an item followed by a
  // move of more than 3 pixels starts a drag of the strip; as a target the strip takes what OnDragOver accepts.
  int DragCursor() const override { return m_dragCursor; }
  void SetDragCursor(int value) { m_dragCursor = value; }
  void DragOver(QObject* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(QObject* source, int x, int y) override;
  void DoEndDrag(QObject* target, int x, int y) override;
  std::function<void(QObject*)> OnStartDrag;
  // accept arrives as true, so a handler only has to clear it to refuse.
  std::function<void(QObject*, QObject* source, int x, int y, TDragState state, bool& accept)> OnDragOver;
  std::function<void(QObject*, QObject* source, int x, int y)> OnDragDrop;
  std::function<void(QObject*, QObject* target, int x, int y)> OnEndDrag;

  // Interaction steps, public so the timer's steps can be driven directly.
  void AutoScroll();
  void ShowHintTimer();
  void UpdateRubberBand();
  // 0 when no reordering runs, 1 when a release would move the selection, 2 when a release would
  // change nothing.
  int MoveState() const { return m_moveState; }
  int TargetIndex() const { return m_targetIndex; }

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;


 protected:
  virtual TJIXListItem* CreateItem();
  virtual void ItemNotify(TJIXListItem* item, int code, int* first, int* second);
  virtual void DrawItem(QPainter& painter, TJIXListItem* item, const TRect& rect);
  // Called once as a reordering starts, after the grab offset and target index are set.
  virtual void CreateItemBitmap();
  virtual void DrawDragItem(QPainter& painter);
  virtual void ItemSizeChanged() {}
 public:
  virtual void SetOrientation(TJIXOrientation value);

 protected:
  void CreateControlDefaultImage(QImage& image) override;
  void CreateControlSkinImage(QImage& image) override;
  void PaintItems(QPainter& painter);

  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  QImage m_dragBitmap;

 private:
  void Relayout();
  void UpdateBigButtons();
  TspSkinButton* MakeBigButton(int direction);
  int UpdateVerticalScroll(int width, int height, int xBetween, int yBetween);
  void ShowBar(int total, int page);
  void HideBar();
  bool BarVisible() const;
  void SetScrollPosition(int value);
  void Hover(int x, int y);
  void EndPress();
  QString BigButtonSkinName(int direction) const;
  void TrackMove(int x, int y);
  void FinishMove();
  TPoint ClientPoint(int x, int y) const;

  // The list owns the items. Reordering moves the owning pointers, not the items, so m_hot and
  // m_pressed stay valid through it, but not past an item's deletion.
  std::vector<std::unique_ptr<TJIXListItem>> m_items;
  TspSkinScrollBar* m_scrollBar = nullptr;
  TspSkinButton* m_leftButton = nullptr;
  TspSkinButton* m_rightButton = nullptr;
  QTimer m_timer;
  // Storing a new step replaces the previous one, so the hint delay and automatic scrolling cannot
  // run together.
  std::function<void()> m_timerStep;

  bool m_multySelect = true;
  bool m_canExistNoSelectItem = true;
  bool m_bigScrollButton = true;
  int m_buttonWidth = 20;
  int m_minInterval = 0;
  int m_itemWidth = 90;
  int m_itemHeight = 90;
  int m_xBetween = 10;
  int m_yBetween = 10;
  TJIXOrientation m_orientation = TJIXOrientation::Horizontal;
  eAutoSizeType m_autoSize = astNone;
  bool m_defaultDraw = true;

  TJIXListItem* m_hot = nullptr;
  // Outlives the release, so that the next Shift press can use it as the start of its range.
  TJIXListItem* m_pressed = nullptr;
  TPoint m_pressPoint;
  // 0 for no press, 1 for the left button, 2 for another button.
  int m_pressState = 0;
  // Scroll position when the band or reordering began with a visible scroll bar; a press resets it
  // to -1.
  int m_pressScroll = -1;
  // 1 scrolls towards the start, 2 towards the end, 0 means the pointer's position decides.
  int m_bigButtonDirection = 0;
  // Equal anchor and current points mean an empty band.
  TPoint m_bandAnchor;
  TPoint m_bandCurrent;
  bool m_bandStarted = false;
  int m_moveState = 0;
  int m_targetIndex = -1;
  TPoint m_dragPos;
  // Pointer offset inside the grabbed item, subtracted on later moves so the picture does not jump
  // to the pointer.
  TPoint m_grab;
  TPoint m_mark;
  // The control's own tooltip, kept while item hints replace it.
  QString m_savedHint;
  int m_dragCursor = crDrag;
};
