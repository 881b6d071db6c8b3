#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "itemviews/OxbAnimation.h"
#include "itemviews/OxbCollectionEvents.h"
#include "itemviews/OxbItemView.h"
#include "itemviews/OxbSubControls.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"

class OxbCollection;
class OxbContainer;
class OxbDragControlObject;
class OxbDrawDescriptor;
class OxbEventDescription;
class OxbInvalidateInfo;
class OxbItem;
class OxbSelectedItems;
class OxbSkinPainter;
class QWidget;
#include "platform/skin/TspSkinData.h"
class TspSkinHintWindow;

// The margins between the visible area and the items.
struct OxbItemsOffsets {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The abstract layout of the item views: a non-visual object connected to one container. It keeps the geometry a
// concrete layout computes (background rectangle, visible area, visible-items rectangle, items bound), the two
// scroll offsets and the bars' ranges, the paint order of a frame, the mouse, keyboard and selection rules, and
// six timed behaviours on the shared animation timer (auto and soft scrolling, idle, two hint timers, the drag
// window).
//
// Every geometry setter runs BeginUpdate, store, InvalidateViewportParams, EndUpdate, so a group of changes costs
// one recomputation and one repaint.
class OxbView : public QObject, public OxbCollectionEvents, public OxbSubControlsOwner {
  Q_OBJECT
 public:
  enum OxbUpdateScrollMode : std::uint8_t { usmNone = 0, usmEnabled = 1, usmVisible = 2 };

  static const QString GlobalSkinPrefix;
  static const QString DefaultSkinPrefix;
  static const QString BackgroundSkinPrefix;
  static const QString BordersSkinPrefix;

  // The application's hint delays in ms (the class library's HintPause and HintHidePause).
  static int HintPause;
  static int HintHidePause;
  // Design mode: the placeholder texts are drawn only then.
  static bool IsDesigning;

  explicit OxbView(QObject* parent = nullptr);
  ~OxbView() override;

  // --- 4.120: geometry, viewport and scrolling
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual bool IsUpdatingLocked() const { return m_updateLock > 0; }
  virtual OxbItem* GetItemAt(int X, int Y, TRect* cell) = 0;
  virtual TRect GetItemRect(int index) = 0;
  virtual void MakeVisible(int index, bool smooth) = 0;
  virtual TPoint ScrollToGlobal(TPoint p) const;
  virtual TPoint GlobalToScroll(TPoint p) const;
  virtual void SetScrollsPosHard(int vertical, int horizontal);
  virtual void SetUpdateScrollMode(OxbUpdateScrollMode mode);
  OxbUpdateScrollMode UpdateScrollMode() const { return m_updateScrollMode; }
  virtual void SetScrollOffsetX(int value);
  virtual void SetScrollOffsetY(int value);
  int ScrollOffsetX() const { return m_scrollOffsetX; }
  int ScrollOffsetY() const { return m_scrollOffsetY; }
  virtual int GetScrollIncrementSizeX(bool forward, int position);
  virtual int GetScrollIncrementSizeY(bool forward, int position);
  virtual int ComputeAlignedScrollOffsetX(int requested);
  virtual int ComputeAlignedScrollOffsetY(int requested);
  virtual void Invalidate();
  virtual bool PartialInvalidate(OxbInvalidateInfo* info);
  virtual void InvalidateViewportParams();
  virtual void UpdateViewportParams();
  virtual bool UpdateScrolls();
  virtual void Draw(OxbDrawDescriptor* descriptor);
  // Whether Draw paints every pixel of the container's picture opaque (the plain grey background), so that the
  // container need not clear the picture before a full repaint. A view that draws its background otherwise
  // overrides this as well.
  virtual bool CoversFrame() const;

  bool AllowAreaSelection() const { return m_allowAreaSelection; }
  virtual void SetAllowAreaSelection(bool v) { m_allowAreaSelection = v; }
  bool AllowDragDrop() const { return m_allowDragDrop; }
  virtual void SetAllowDragDrop(bool v) { m_allowDragDrop = v; }
  bool AllowSoftScroll() const { return m_allowSoftScroll; }
  virtual void SetAllowSoftScroll(bool v) { m_allowSoftScroll = v; }
  bool AllowSelectionClear() const { return m_allowSelectionClear; }
  virtual void SetAllowSelectionClear(bool v) { m_allowSelectionClear = v; }
  bool AllowScrollAlignment() const { return m_allowScrollAlignment; }
  virtual void SetAllowScrollAlignment(bool v) { m_allowScrollAlignment = v; }
  bool AllowShowDragInfo() const { return m_allowShowDragInfo; }
  virtual void SetAllowShowDragInfo(bool v) { m_allowShowDragInfo = v; }
  bool AllowMakeFocusedVisible() const { return m_allowMakeFocusedVisible; }
  virtual void SetAllowMakeFocusedVisible(bool v) { m_allowMakeFocusedVisible = v; }
  bool AllowActivatedItemState() const { return m_allowActivatedItemState; }
  virtual void SetAllowActivatedItemState(bool v) { m_allowActivatedItemState = v; }
  int SoftScrollInertion() const { return m_softScrollInertion; }
  virtual void SetSoftScrollInertion(int value);
  int IdleInterval() const { return m_idleInterval; }
  virtual void SetIdleInterval(int value);
  const QString& SkinPrefix() const { return m_skinPrefix; }
  virtual void SetSkinPrefix(const QString& value);
  OxbContainer* Container() const { return m_container; }
  virtual void SetContainer(OxbContainer* value);
  OxbItemsOffsets& ItemsOffsets() { return m_itemsOffsets; }
  const OxbItemsOffsets& ItemsOffsets() const { return m_itemsOffsets; }
  virtual void SetItemsOffsets(const OxbItemsOffsets& value);
  int Cursor() const { return m_cursor; }
  virtual void SetCursor(int value);
  virtual OxbSelectedItems* GetSelectedItems();
  virtual void SetSelectedItems(OxbSelectedItems*) {}
  TspSkinData* SkinData() const;
  virtual void SetSkinData(TspSkinData* value);
  const QString& SkinDataName() const { return m_skinDataName; }
  virtual void SetSkinDataName(const QString& value);
  virtual void ChangeSkinData();
  int SkinControlIndex() const { return m_skinControlIndex; }
  int WheelStepSize = 0;

  const TRect& BackgroundRect() const { return m_backgroundRect; }
  const TRect& VisibleArea() const { return m_visibleArea; }
  const TRect& VisibleItemsRect() const { return m_visibleItemsRect; }
  TSize ItemsBound() const { return m_itemsBound; }
  OxbSkinPainter* BackgroundPainter() const { return m_backgroundPainter.get(); }
  OxbSkinPainter* BordersPainter() const { return m_bordersPainter.get(); }
  OxbScLayouts* SubControlLayouts() const { return m_layouts.get(); }

  // --- 4.121: input
  virtual int GetActiveItemIndex(TRect* cell);
  virtual bool IsItemActive(int index, const TRect& cell);
  virtual int GetCursorAt(int X, int Y, bool& handled);
  virtual void ShowDragInfo();
  virtual void HideDragInfo();
  virtual bool SetCapture(QObject* owner);
  virtual void ReleaseCapture();
  virtual void SetFocused(QObject* target);
  QObject* CaptureOwner() const { return m_captureOwner; }
  int CaptureCount() const { return m_captureCount; }
  QObject* FocusTarget() const { return m_focusTarget; }
  virtual OxbItemView::OxbItemStateFlags GetItemState(int index, const TRect& cell);
  virtual void DoItemMouseClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DoItemMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void CheckCursorPointer(int X, int Y);
  bool IsAreaSelecting() const { return m_areaSelection; }
  virtual TRect ComputeAreaSelectionBound() const;
  TPoint LeftPressPoint() const { return m_leftPress; }
  TPoint RightPressPoint() const { return m_rightPress; }
  TPoint HoverPoint() const { return m_hover; }
  bool PressHandled() const { return m_pressHandled; }
  int DragButton() const { return m_dragButton; }
  int DraggedItemIndex() const { return m_draggedIndex; }
  QWidget* DragInfoWindow() const;

  virtual void DispatchMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DispatchMouseMove(TShiftState shift, int X, int Y);
  virtual void DispatchMouseUp(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DispatchMouseDblClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void DispatchMouseEnter(int X, int Y);
  virtual void DispatchMouseLeave();
  virtual void DispatchShowHint(int X, int Y);
  // The shift state of the key message being dispatched (the container sets it before each dispatch).
  TShiftState KeyShiftState() const { return m_keyShift; }
  // The shift state recorded at the last press.
  TShiftState PressShiftState() const { return m_pressShift; }
  void SetKeyShiftState(TShiftState shift) { m_keyShift = shift; }
  virtual void DispatchKeyDown(int key, bool& handled);
  virtual void DispatchKeyUp(int key, bool& handled);
  virtual void DispatchKeyPress(int key, bool& handled);
  virtual void DispatchKillFocus();

  virtual void OnSelectionChanged(OxbEventDescription* description);
  virtual void OnStartDrag(OxbDragControlObject* dragObject);
  virtual void OnEndDrag(QObject* target, int X, int Y);
  virtual void OnDragDrop(QObject*, int, int) {}
  virtual void OnDragOver(QObject*, int, int, int, bool) {}

  // --- 4.122: idle, hints, soft and auto scrolling
  virtual void ResetIdle();
  virtual void ShowHint(int X, int Y, const QString& text);
  virtual void HideHint();
  virtual void UpdateAutoScrollState(int X, int Y);
  virtual void StopAutoScroll();
  virtual void StopSoftScrollAnimation();
  bool Idle() const { return m_idle; }
  int AutoScrollSpeedX() const { return m_autoScrollSpeedX; }
  int AutoScrollSpeedY() const { return m_autoScrollSpeedY; }
  TspSkinHintWindow* HintWindow() const;
  OxbAnimation& IdleAnimation() { return m_idleAnimation; }
  OxbAnimation& SoftScrollAnimation() { return m_softScrollAnimation; }
  OxbAnimation& AutoScrollAnimation() { return m_autoScrollAnimation; }
  OxbAnimation& StartHintAnimation() { return m_startHintAnimation; }
  OxbAnimation& ShowHintAnimation() { return m_showHintAnimation; }
  OxbAnimation& DragWindowAnimation() { return m_dragWindowAnimation; }
  OxbAnimationConnector& AnimationConnector() { return m_connector; }

  // --- from the container
  void OnCollectionBeginUpdate() override;
  void OnCollectionEndUpdate() override;
  void OnCollectionChange(OxbEventDescription* d) override;
  virtual void OnCollectionConnected();
  virtual void OnItemViewConnected();
  virtual void OnContainerConnected();
  virtual void OnScrollChange(QObject* sender);
  virtual void OnResize();

  // --- sub-controls owner
  void ScInvalidate() override { SubControlsInvalidate(); }
  int ScGetActiveLayoutAt(const TPoint& point, TRect& rect) override {
    return SubControlsGetActiveLayoutAt(point, rect);
  }
  void ScSetCapture() override { SubControlsSetCapture(); }
  void ScReleaseCapture() override { SubControlsReleaseCapture(); }
  void ScOnControlEvent(OxbScEventDescription* description) override { SubControlsOnEvent(description); }
  void ScSetCursor() override { SubControlsSetCursor(); }

  // The collection and the item painter of the container, or null.
  OxbCollection* Collection() const;
  OxbItemView* ItemView() const;

  std::function<void(QObject* Sender, OxbEventDescription* Description)> OnSelectionChange;
  std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnClick, OnDblClick;
  std::function<void(QObject* Sender)> OnIdle;
  std::function<void(QObject* Sender, int OldIndex, int NewIndex)> OnScrollOffsetsChanged;

 protected:
  virtual OxbSelectedItems* CreateSelectedItems();
  virtual void DrawBackground(OxbDrawDescriptor* descriptor);
  virtual void DrawBeforeItems(OxbDrawDescriptor*) {}
  virtual void DrawItems(OxbDrawDescriptor* descriptor) = 0;
  virtual void DrawAfterItems(OxbDrawDescriptor* descriptor);
  virtual void DrawBorders(OxbDrawDescriptor* descriptor);
  virtual void DrawAreaSelection(OxbDrawDescriptor* descriptor);
  // True for a view that draws its items in rows from the top, each inside its cell: in a full repaint the
  // built-in grey background is then filled a band at a time, just before the row drawn over it (FillBackgroundTo),
  // so that the row's text and pictures blend into memory still in the cache rather than into a frame filled all
  // at once and long since written back.
  virtual bool FillsBackgroundByRows() const { return false; }
  // The background put off by FillsBackgroundByRows, down to `bottom` (exclusive), border line included; nothing
  // when none is put off. Whatever is left is filled when the items are drawn.
  void FillBackgroundTo(OxbDrawDescriptor* descriptor, int bottom);
  virtual void UpdateBackgroundRect() { m_backgroundRect = ComputeBackgroundRect(); }
  virtual void UpdateVisibleArea() { m_visibleArea = ComputeVisibleArea(); }
  virtual void UpdateVisibleItemsRect() { m_visibleItemsRect = ComputeVisibleItemsRect(); }
  virtual void UpdateItemsBound() { m_itemsBound = ComputeItemsBound(); }
  virtual void ComputeScrollRangesX(int& page, int& total);
  virtual void ComputeScrollRangesY(int& page, int& total);
  virtual void StartAreaSelection(int X, int Y);
  virtual void UpdateAreaSelection(int X, int Y);
  virtual void EndAreaSelection();
  virtual TRect ComputeBackgroundRect() = 0;
  virtual TRect ComputeVisibleArea() = 0;
  virtual TRect ComputeVisibleItemsRect() = 0;
  virtual TSize ComputeItemsBound() = 0;
  virtual void DoOnIdle();
  virtual void DoOnIdleReset();
  virtual void MakeFocusedVisible(OxbEventDescription* description);
  virtual bool IsActiveItemChanged(int X, int Y);
  virtual void AfterMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void BeforeMouseUp(TMouseButton, TShiftState, int, int) {}
  virtual void MouseDrag(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void KeyDown(int, bool&) {}
  virtual void KeyUp(int, bool&) {}
  virtual void KeyPress(int, bool&) {}
  virtual void AreaSelectionSelectItems() {}
  virtual void MouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseMove(TShiftState shift, int X, int Y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseDblClick(TMouseButton button, TShiftState shift, int X, int Y);
  virtual void MouseEnter(int, int) {}
  virtual void MouseLeave();
  virtual void OnScrollOffsetChange();
  virtual void OnAutoScroll(OxbAnimation* sender);
  virtual void OnSoftScroll(OxbAnimation* sender);
  virtual void OnIdleTick(OxbAnimation* sender);
  virtual void OnStartHintTimerTick(OxbAnimation* sender);
  virtual void OnShowHintTimerTick(OxbAnimation* sender);
  virtual void OnDragWindowTimerTick(OxbAnimation* sender);
  virtual void SubControlsInvalidate() { Invalidate(); }
  virtual int SubControlsGetActiveLayoutAt(const TPoint&, TRect& rect) {
    rect = {};
    return -1;
  }
  virtual void SubControlsSetCapture();
  virtual void SubControlsReleaseCapture();
  virtual void SubControlsOnEvent(OxbScEventDescription*) {}
  virtual void SubControlsSetCursor();
  virtual void UpdateDraggedItemsWindow(bool accepted, const TRect* screenRect);

  // Recomputes and repaints, or only marks the geometry stale while locked.
  void RecomputeOrMark();
  bool SubControlsCaptured() const { return m_subControlsCapture; }
  // The mouse moved to a new point: the hint goes and its delay starts again from there.
  void RestartHintAt(int X, int Y);
  // Whether a cell shows as selected: during an area selection the frame previews what its end will select.
  bool ShownSelected(bool selected, const TRect& cell) const;
  TShiftState PressShift() const { return m_pressShift; }
  void SetPressHandled(bool value) { m_pressHandled = value; }
  TPoint AreaAnchor() const { return m_areaAnchor; }
  TPoint AreaCorner() const { return m_areaCorner; }
  // Container, collection and item painter all present: the mouse dispatchers need them.
  bool CanDispatchMouse() const;
  void DropCapture();
  QWidget* ContainerWidget() const;

 private:
  void ApplySkinPrefix(const QString& value);
  int AlignedOffset(int requested, int current, bool horizontal);
  void UpdateBar(bool horizontal);
  TPoint CursorInContainer() const;

  int m_skinControlIndex = -1;
  QPointer<TspSkinData> m_skinData;
  std::unique_ptr<OxbSkinPainter> m_backgroundPainter;
  std::unique_ptr<OxbSkinPainter> m_bordersPainter;
  TRect m_backgroundRect, m_visibleArea, m_visibleItemsRect;
  TRect m_deferredBackground;  // empty unless a repaint fills it by rows
  int m_backgroundFilledTo = 0;
  TSize m_itemsBound;
  TPoint m_leftPress{-1, -1}, m_rightPress{-1, -1}, m_hover{-1, -1};
  TShiftState m_pressShift = 0;
  TShiftState m_keyShift = 0;
  bool m_allowAreaSelection = true;
  bool m_allowDragDrop = true;
  bool m_allowPartialRepaint = true;
  bool m_allowAutoScroll = true;
  bool m_allowSoftScroll = true;
  bool m_allowSelectionClear = true;
  bool m_allowScrollAlignment = false;
  bool m_allowShowDragInfo = false;
  bool m_allowMakeFocusedVisible = true;
  bool m_allowActivatedItemState = false;
  int m_dragButton = -1;
  bool m_pressHandled = false;
  bool m_idle = true;
  int m_idleInterval = 500;
  QString m_skinDataName;
  QString m_skinPrefix;
  OxbContainer* m_container = nullptr;
  OxbSelectedItems* m_selection = nullptr;
  OxbItemsOffsets m_itemsOffsets;
  int m_cursor = 0;
  int m_updateLock = 0;
  int m_captureCount = 0;
  bool m_collectionLock = false;
  bool m_geometryValid = true;
  OxbUpdateScrollMode m_updateScrollMode = usmVisible;
  int m_softScrollInertion = 5;
  int m_scrollOffsetX = 0, m_scrollOffsetY = 0;
  int m_autoScrollSpeedX = 0, m_autoScrollSpeedY = 0;
  bool m_areaSelection = false;
  TMouseButton m_areaButton = TMouseButton::mbLeft;
  bool m_subControlsCapture = false;
  bool m_dropAccepted = true;
  int m_draggedIndex = -1;
  TRect m_draggedRect;
  TPoint m_dragOrigin{-1, -1};
  QObject* m_captureOwner = nullptr;
  QObject* m_focusTarget = nullptr;
  TPoint m_areaAnchor{-1, -1}, m_areaCorner{-1, -1};
  OxbAnimationConnector m_connector;
  OxbAnimation m_autoScrollAnimation, m_softScrollAnimation, m_idleAnimation, m_startHintAnimation,
      m_showHintAnimation, m_dragWindowAnimation;
  std::unique_ptr<TspSkinHintWindow> m_hintWindow;
  std::unique_ptr<QWidget> m_dragInfoWindow;
  std::unique_ptr<OxbScLayouts> m_layouts;
};
