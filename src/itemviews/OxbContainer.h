#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "itemviews/OxbCollectionEvents.h"
#include "platform/DragControl.h"
#include "platform/Geometry.h"
#include "platform/VirtualKeys.h"
#include "platform/skin/TspSkinControl.h"

class OxbAnimationManager;
class OxbCollection;
class OxbDrawDescriptor;
class OxbInvalidateInfo;
class OxbItemView;
class OxbView;
class QMenu;
class TspSkinScrollBar;

// The drag object of a running item drag: remembers whether the last target accepted the drop, which the view's
// dragged-items window shows.
class OxbDragControlObject {
 public:
  explicit OxbDragControlObject(QWidget* control) : Control(control) {}
  // Stores the acceptance and answers the cursor number for it.
  int GetDragCursor(bool accepted, int X, int Y);
  QWidget* Control;
  bool Accepted = false;
};

// The only window of the item views: a skinned control that hosts a layout (View), an item painter (ItemView) and
// a model (Collection), owns two skinned scroll bars, paints through an off-screen image it keeps between paints
// (a change of one item can repaint only that item's region of it), and routes mouse, wheel, keys, focus and drag
// and drop to its view. It also keeps the process-wide animation manager alive while any container exists.
class OxbContainer : public TspSkinControl, public OxbCollectionEvents {
  Q_OBJECT
 public:
  explicit OxbContainer(QWidget* parent = nullptr);
  ~OxbContainer() override;

  OxbView* View() const { return m_view; }
  void SetView(OxbView* view);
  OxbItemView* ItemView() const { return m_itemView; }
  void SetItemView(OxbItemView* itemView);
  OxbCollection* Collection() const { return m_collection; }
  void SetCollection(OxbCollection* collection);

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  // Repaints everything: the cached image is drawn again in full.
  virtual void Invalidate();
  virtual void InvalidateCache();
  // A repaint of the info's region only; false (and a full repaint) when that is not possible.
  bool PartialInvalidate(OxbInvalidateInfo* info);
  // Builds the frame into the cache as a paint event would, and returns it.
  const QImage& Paint();
  const QImage& CachedImage() const { return m_cache; }
  bool PartialRepaintPending() const { return m_partialPending; }

  virtual void OnScrollChange(QObject* sender);
  virtual void OnScrollButtonDownClick(QObject* sender);
  virtual void OnScrollButtonUpClick(QObject* sender);
  virtual void OnViewIdle();
  virtual void OnViewIdleReset();
  void OnCollectionBeginUpdate() override;
  void OnCollectionEndUpdate() override;
  void OnCollectionChange(OxbEventDescription* d) override;
  virtual void OnSelectionChanged() {}

  void ShowContextMenu(int X, int Y);

  TspSkinScrollBar* VerticalScrollBar() const { return m_vertical; }
  TspSkinScrollBar* HorizontalScrollBar() const { return m_horizontal; }
  OxbAnimationManager* AnimationManager() const { return m_animationManager; }
  OxbDragControlObject* DragObject() const { return m_dragObject.get(); }
  // The client rectangle (0, 0, Width, Height).
  TRect ClientRect() const { return {0, 0, width(), height()}; }
  // The client rectangle less the visible scroll bars.
  TRect ClientRectWithoutBars() const;

  // Drag and drop as the class library runs it; the in-process drag manager calls these.
  void BeginDrag();
  virtual void DoStartDrag();
  virtual void DoEndDrag(QObject* target, int X, int Y);
  virtual void DragDrop(QObject* source, int X, int Y);
  virtual void DragOver(QObject* source, int X, int Y, TDragState state, bool& accept);

  QMenu* PopupMenu = nullptr;
  int DragCursor = -12;
  std::function<void(QObject* Sender, QObject* Source, int X, int Y)> OnDragDrop;
  std::function<void(QObject* Sender, QObject* Source, int X, int Y, TDragState State, bool& Accept)> OnDragOver;
  std::function<void(QObject* Sender, OxbDragControlObject*& DragObject)> OnStartDrag;
  std::function<void(QObject* Sender, QObject* Target, int X, int Y)> OnEndDrag;
  std::function<void(QObject* Sender, TPoint MousePos, bool& Handled)> OnContextPopup;

  // Living containers; the manager exists while it is above 0.
  static int LivingContainers();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 public:
  // Docks the bars: the horizontal one along the whole bottom, the vertical one above it. A view that places
  // the bars itself (the filmstrip) turns ScrollBarsDocked off.
  void PlaceScrollBars();
  bool ScrollBarsDocked = true;

 private:
  void DrawPlaceholder(QPainter& painter, const TRect& client);
  void StepBar(QObject* sender, bool up);
  void HandleWheel(int delta);

  OxbView* m_view = nullptr;
  OxbItemView* m_itemView = nullptr;
  OxbCollection* m_collection = nullptr;
  QImage m_cache;
  bool m_cacheValid = false;  // false: the next Paint draws the whole frame
  bool m_partialPending = false;
  std::unique_ptr<OxbInvalidateInfo> m_pendingInfo;
  OxbAnimationManager* m_animationManager = nullptr;
  bool m_mouseInside = false;
  bool m_buttonDown = false;
  TMouseButton m_lastButton = TMouseButton::mbLeft;
  TShiftState m_lastShift = 0;
  int m_wheelRest = 0;
  std::unique_ptr<OxbDragControlObject> m_dragObject;
  TspSkinScrollBar* m_vertical = nullptr;
  TspSkinScrollBar* m_horizontal = nullptr;
};
