/*
 * Puts a tree of nodes on screen as a scrolling widget and turns mouse, key, timer and drag input
 * into actions on those nodes. The widget owns the collection, the collection owns the nodes, and
 * both report back through private hooks opened to them as friends. A change to which rows exist
 * or how tall they are first marks the row cache stale with RowsChanged and then asks for
 * Relayout; a change of looks alone goes to Invalidate. Hosts follow and steer the tree through
 * std::function members, where a reference parameter carries the handler's answer back.
 */
#pragma once

#include "controls/files/TJIXExtTreeViewNodes.h"
#include "controls/jix/TJIXSimpleDiagram.h"  // TSectionTrackState
#include "controls/files/TJIXTreeHeaderSection.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class TJIXExtTreeViewSkinData;
class TspDataSkinButtonControl;
class TspDataSkinCheckRadioControl;
class TspPNGImageList;
class TspSkinEdit;
class TspSkinHintWindow;
class TspSkinScrollBar;


enum class TTreeDragMode : int { dmManual = 0, dmAutomatic = 1 };
enum class TTreeDragState : int { dsDragEnter = 0, dsDragLeave = 1, dsDragMove = 2 };

using TJIXTreeNodeEvent = std::function<void(QObject* Sender, TJIXExtTreeViewNode* Node)>;
using TJIXTreeAllowEvent = std::function<void(QObject* Sender, TJIXExtTreeViewNode* Node, bool& Allow)>;
using TJIXTreeCompare = int (*)(TJIXExtTreeViewNode*, TJIXExtTreeViewNode*);

// A skinned, owner-drawn tree with columns: a header of sections, one row per visible node, the tree column with
// lines, expand buttons, tri-state check boxes, image and text, and one column per further section showing the
// node's sub-items. It scrolls with two skinned bars and can host a widget in the selected row.
//
// Row positions come from a cache of the visible rows (tops summed once), rebuilt only after the rows changed, so
// painting and hit tests cost the rows on screen, not the size of the tree.
class TJIXExtTreeView : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXExtTreeView(QWidget* parent = nullptr);
  ~TJIXExtTreeView() override;

  TJIXExtTreeViewNodes* Items() const { return m_items.get(); }

  // ---- model operations
  int GetSelectionCount() const;
  TJIXExtTreeViewNode* GetSelectedNodes(int index) const;
  // Index 0 of the selection. With MultiSelect off, a node's SetSelected(true) first clears every
  // other selected node, hidden ones included, so after it this is the whole selection.
  TJIXExtTreeViewNode* GetSelected() const { return GetSelectedNodes(0); }
  void SetSelected(TJIXExtTreeViewNode* node);
  void Select(TJIXExtTreeViewNode* node);
  void Deselect(TJIXExtTreeViewNode* node);
  void ClearSelection(bool keepFirst);
  TJIXExtTreeViewNode* GetSelections(std::vector<TJIXExtTreeViewNode*>* list) const;
  void FullExpand();
  void FullCollapse();
  // compare is a plain function pointer, so a lambda passed here cannot capture anything; whatever
  // the order depends on has to be reachable from the two nodes, for instance through their Data.
  void SortChildrens(TJIXExtTreeViewNode* node, bool ascending, TJIXTreeCompare compare);
  void Sort(bool ascending, TJIXTreeCompare compare);

  int GetSectionsCount() const { return static_cast<int>(m_sections.size()); }
  int GetSectionsWidth() const;
  QString GetSectionText(int i) const;
  TAlignment GetSectionTextAlign(int i) const;
  int GetSectionWidth(int i) const;
  int GetSectionImageIndex(int i) const;
  void SetSectionText(int i, const QString& value);
  void SetSectionTextAlign(int i, TAlignment value);
  void SetSectionWidth(int i, int value);
  void SetSectionImageIndex(int i, int value);
  void AddSection(const QString& text);
  void DeleteSection();
  void ClearSections();
  int MinSectionWidth() const { return m_minSectionWidth; }
  void SetMinSectionWidth(int value);
  int SortedColumn() const { return m_sortedColumn; }
  void SetSortedColumn(int value);
  // A stored flag, so reading it costs no walk. The collection sets it when a child is added,
  // clears it in Clear, and works it out again after a deletion or a move.
  bool HasChildNodes() const { return m_hasChildNodes; }

  // ---- properties
  TspPNGImageList* HeaderImages() const { return m_headerImages; }
  void SetHeaderImages(TspPNGImageList* value);
  int HeaderHeight() const { return m_headerHeight; }
  void SetHeaderHeight(int value);
  // A plain field: assigning it runs no code, so unlike a setter it can neither repaint nor lay
  // out the tree.
  bool AutoExpand = false;
  // Becomes null by itself when the hosted widget is destroyed, because m_control is a QPointer,
  // so test the result on each use.
  QWidget* Control() const { return m_control; }
  void SetControl(QWidget* value);
  TTreeDragMode DragMode = TTreeDragMode::dmManual;
  int EditMaxLength() const;
  void SetEditMaxLength(int value);
  TspPNGImageList* Images() const { return m_images; }
  void SetImages(TspPNGImageList* value);
  int Indent() const { return m_indent; }
  void SetIndent(int value);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int value);
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool value);
  // True on a new tree, and then a node's EditText does nothing; it goes on to StartEditing only
  // after SetReadOnly(false).
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value);
  bool ShowCheckBoxes() const { return m_showCheckBoxes; }
  void SetShowCheckBoxes(bool value);
  bool ShowGrid() const { return m_showGrid; }
  void SetShowGrid(bool value);
  bool ShowHeader() const { return m_showHeader; }
  void SetShowHeader(bool value);
  bool ShowLineFirstLevel() const { return m_showLineFirstLevel; }
  void SetShowLineFirstLevel(bool value);
  bool ShowLines() const { return m_showLines; }
  void SetShowLines(bool value);
  bool ShowHScroll() const { return m_showHScroll; }
  void SetShowHScroll(bool value);
  QString SkinDataNameEdit() const;
  void SetSkinDataNameEdit(const QString& value);
  bool UseSkinRootFont() const { return m_useSkinRootFont; }
  void SetUseSkinRootFont(bool value);
  QMenu* PopupMenu = nullptr;
  // The pauses of the hint cycle, in milliseconds (the application's hint pause and hint-hide pause).
  int HintPause = 500;
  int HintHidePause = 2500;
  // The time source of the slow second click, in milliseconds; tests step it.
  std::function<qint64()> Clock;

  // Look state, replaced by the skin entry.
  TColor ItemColor = clWhite, ItemSecondColor = 0xE9E9E9, ItemActiveColor = clInactiveCaptionText,
         GridColor = 0x808080, LevelDrawColor = 0x808080, TransparentColor = 0xFF00FF, ActiveFontColor = 0xFF0000,
         SelectedFontColor = clBlack, DisabledFontColor = clBtnShadow;
  int ExpandSize() const { return m_expandSize; }
  int CheckWidth() const { return m_checkWidth; }
  int CheckHeight() const { return m_checkHeight; }
  static constexpr int Spacing = 3;

  // ---- geometry (x from the left edge of column 0 before scrolling, y from the top of the items area)
  int GetItemOffSet(const TJIXExtTreeViewNode* node, int part) const;
  TRect GetExpandRect(const TJIXExtTreeViewNode* node) const;
  TRect GetCheckRect(const TJIXExtTreeViewNode* node) const;
  int GetItemPosition(const TJIXExtTreeViewNode* node) const;
  // Rows need not be equally high, because the selected one is taller while a control is hosted. A
  // row's top is therefore a running sum and not its index times ItemHeight: rows of 16, 40 and 16
  // pixels start at 0, 16 and 56 and end at 72.
  int GetRowHeight(const TJIXExtTreeViewNode* node) const;
  int GetHeight() const;
  int GetClientHeight() const;
  TRect GetItemsDisplayRect() const;
  TJIXExtTreeViewNode* GetFirstVisibleNode() const;
  TJIXExtTreeViewNode* GetItemAt(int x, int y) const;
  int GetColumn(int x) const;
  static int GetTextOffSet(int width, int space, TAlignment alignment);
  void SetVisibleNode(TJIXExtTreeViewNode* node);
  void Refresh();
  void ResizeComponent();
  void ChangeScrollSize();
  TspSkinScrollBar* VertScrollBar() const { return m_vScroll; }
  TspSkinScrollBar* HorzScrollBar() const { return m_hScroll; }
  // The headerless height of the content x shift: the horizontal bar's position when it shows, else 0.
  int HorzPosition() const;
  int VertPosition() const;

  // ---- painting

  // ---- interaction
  // 0 expand button, 1 check box, 2 image, 3 text, 4 nowhere; x is a content x, y an items-area y.
  int GetHitTestInfo(int x, int y, TJIXExtTreeViewNode* node);
  void ChangeCheckState(TJIXExtTreeViewNode* node);
  void StartEditing(TJIXExtTreeViewNode* node);
  void EndEditing();
  void CancelEditing();
  TspSkinEdit* InplaceEdit() const { return m_edit; }
  bool Editing() const;
  void SetTimerEvent(int kind);
  void OnTimer();
  int TimerKind() const { return m_timerKind; }
  TspSkinHintWindow* HintWindow() const { return m_hint; }
  QString HintText() const { return m_hintText; }
  TPoint HintPos() const { return m_hintPos; }
  TJIXExtTreeViewNode* HotNode() const { return m_hotNode; }
  int HotSection() const { return m_hotSection; }
  TJIXExtTreeViewNode* HighlightNode() const { return m_highlight; }
  TJIXExtTreeViewNode* AnchorNode() const { return m_anchor; }
  bool Dragging() const { return m_dragging; }
  // The drag protocol between trees: the source asks the tree under the pointer, which answers through its
  // OnDragOver; a release drops there and tells the source the end. Coordinates are the target's client ones.
  void DragOver(QObject* source, int x, int y, TTreeDragState state, bool& accept);
  void DragDrop(QObject* source, int x, int y);
  void DoEndDrag(QObject* target, int x, int y);

  // ---- events (the sender is the tree)
  TJIXTreeNodeEvent OnChangeSelected, OnChangeStateNotify, OnExpanded, OnCollapsed;
  // Allow arrives as true from the node's SetExpanded. Setting it to false leaves the node as it
  // was, and neither OnExpanded nor OnCollapsed follows. When the change goes through on a node
  // with children, those two fire after the new layout.
  TJIXTreeAllowEvent OnExpanding, OnCollapsing;
  std::function<void(QObject*, TJIXExtTreeViewNode*, TJIXExtTreeViewNode*, int&)> OnCompare;
  std::function<void(QObject*, QPainter&, TJIXExtTreeViewNode*, const TRect&)> OnCustomDrawItem;
  std::function<void(QObject*, QPainter&)> OnCustomDrawAfterItems;
  std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnHeaderMouseDown, OnHeaderMouseUp;
  std::function<void(QObject*, Qt::KeyboardModifiers, int, int)> OnHeaderMouseMove;
  std::function<void(QObject*, int)> OnSectionClick, OnSectionDblClick;
  std::function<void(QObject*, int, int, TSectionTrackState)> OnSectionTrack;
  // A node's SetChecked does not fire this one. It announces changed descendants and ancestors
  // through OnChangeStateNotify and leaves out the node it was called on.
  std::function<void(QObject*, TJIXExtTreeViewNode*, TJIXCheckState, bool&)> OnChangeState;
  std::function<void(QObject*, TJIXExtTreeViewNode*, bool&, QString&)> OnEditing;
  std::function<void(QObject*, TJIXExtTreeViewNode*, QString&)> OnEdited;
  std::function<void(QObject*, QObject*, int, int, TTreeDragState, TJIXExtTreeViewNode*, bool&)> OnDragOver;
  std::function<void(QObject*, QObject*, int, int, TJIXExtTreeViewNode*)> OnDragDrop;
  std::function<void(QObject*, QObject*, int, int, TJIXExtTreeViewNode*)> OnEndDrag;
  std::function<void(QObject*, int key, Qt::KeyboardModifiers)> OnWMChar;
  std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnTreeMouseDown, OnTreeMouseUp;
  std::function<void(QObject*, Qt::KeyboardModifiers, int, int)> OnTreeMouseMove;
  TNotifyEvent OnClick, OnStartDrag;
  std::function<void(QObject*, const QPoint&, bool&)> OnContextPopup;

  // The tree's key handling, also used by hosts that route keys to it; true when the key was consumed.
  bool WMChar(int key, Qt::KeyboardModifiers modifiers);

  void ChangeSkinData() override;

 protected:
  void CreateControlDefaultImage(QImage& image) override;
  void CreateControlSkinImage(QImage& image) override;
  bool UseSkinImage() const override { return true; }
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Nodes use the private Invalidate, RowsChanged, Relayout and ImageOf; the collection uses
  // RowsChanged, Relayout, NodeRemoved and SetHasChildNodes. Being private, these stay out of
  // reach of hosts, which change the tree through nodes and collection instead.
  friend class TJIXExtTreeViewNode;
  friend class TJIXExtTreeViewNodes;

  // Model hooks.
  void Invalidate() { RePaint(); }
  // A change that adds, removes, hides or resizes rows calls RowsChanged before this, or the
  // layout would work from the old rows. The collection holds its own call back while an update is
  // open, but a node's SetExpanded and SetSelected call this directly.
  void Relayout();
  // Drops the flag and nothing more, so repeated calls are cheap: adding 1000 nodes within one
  // update clears it 1000 times without building a row.
  void RowsChanged() { m_rowsValid = false; }
  // Called before the collection frees the node, which is the moment to let go of pointers kept
  // here, such as m_hotNode, m_highlight, m_anchor and m_editNode. From Delete the node comes
  // already unlinked from its siblings but with its parent pointer intact; from Clear the links
  // all still stand.
  void NodeRemoved(TJIXExtTreeViewNode* node);
  void SetHasChildNodes(bool value) { m_hasChildNodes = value; }
  int DefaultCompare(TJIXExtTreeViewNode* a, TJIXExtTreeViewNode* b);

  // Row cache.
  struct Row {
    // Borrowed from the collection, so read it only while m_rowsValid is true; a stale list can
    // name nodes that are gone.
    TJIXExtTreeViewNode* node;
    int top;  // before scrolling
  };
  // Const because geometry queries such as GetItemPosition are const and may be the first to need
  // the rows; the cache members are mutable to allow it.
  void EnsureRows() const;
  int RowIndexOf(const TJIXExtTreeViewNode* node) const;
  // Takes y on the same unscrolled scale as Row::top. A point 20 pixels into the items area, with
  // the rows scrolled by 100, stands at 120.
  int RowIndexAt(int contentY) const;
  bool VertBarVisible() const;
  // The bars' thickness, worked out rather than read from them: a hidden tree gets its resize events only when shown.
  int VBarExtent() const;
  int HBarExtent() const;
  bool HorzBarVisible() const;
  // The height the header takes from the top of the client area: 17 with the defaults. Hiding the
  // header makes it 0 while m_headerHeight keeps its value for when the header shows again.
  int Hh() const { return m_showHeader ? m_headerHeight : 0; }
  // Adds the scrolled distance: x 30 with the bar at 50 is content x 80. While the horizontal bar
  // is hidden the shift is 0.
  int ContentX(int x) const { return x + HorzPosition(); }
  TJIXExtTreeViewNode* SelectedForControl() const;

  // Painting.
  void DrawItems(QImage& image);
  void DrawHeader(QPainter& p);
  void DrawItem(QPainter& p, TJIXExtTreeViewNode* node, const TRect& r, bool odd);
  void DrawExpandButton(QPainter& p, TJIXExtTreeViewNode* node, const TRect& r, int section0);
  void DrawCheckBox(QPainter& p, TJIXExtTreeViewNode* node, const TRect& r, int section0);
  void DrawLines(QPainter& p, TJIXExtTreeViewNode* node, const TRect& r, int section0);
  void DrawImageFromList(TspPNGImageList* list, int index, QPainter& p, const TRect& source, int x, int y);
  QFont RowFont(const TJIXExtTreeViewNode* node) const;
  TColor RowFontColor(const TJIXExtTreeViewNode* node) const;
  bool LooksSelected(const TJIXExtTreeViewNode* node) const;
  // A negative result means no image. For 0 or more, a node's DisplayRect reads the width from
  // Images() without a null test, so such a result requires an image list to be set.
  int ImageOf(const TJIXExtTreeViewNode* node) const;
  TSize CheckGlyphSize(const TJIXExtTreeViewNode* node) const;
  TRect CheckGlyph(const TJIXExtTreeViewNode* node) const;
  void PlaceControl(int top, bool reached);
  TSize ExpandGlyphSize(const TJIXExtTreeViewNode* node) const;
  int TextWidth(const QFont& font, const QString& text) const;

  // Interaction.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void Click();
  void DblClick();
  void ScrollBy(int delta);
  void ScrollRowIntoView(TJIXExtTreeViewNode* node);
  void SelectRange(TJIXExtTreeViewNode* from, TJIXExtTreeViewNode* to);
  void DeselectAllBut(TJIXExtTreeViewNode* keep);
  void StepKey(bool down, Qt::KeyboardModifiers shift);
  void ShiftStepKey(bool down);
  void ScrollKeyTarget(TJIXExtTreeViewNode* p, bool down);
  void HideHint();
  void UpdateHintCandidate(TJIXExtTreeViewNode* node, int x, int y);
  int AutoSizeWidth(int section);
  void DragMoveTo(const QPoint& global);
  void FinishDrag(const QPoint& global, bool drop);
  TJIXExtTreeView* TreeAt(const QPoint& global) const;

  // Declared before the row cache and the interaction pointers, which point into it. C++ destroys
  // members in reverse order, so the nodes go after those.
  std::unique_ptr<TJIXExtTreeViewNodes> m_items;
  // Held by value, so adding or deleting a section can move the others in memory. Keep an index,
  // not a pointer or reference, across such a call.
  std::vector<TJIXTreeHeaderSection> m_sections;
  bool m_hasChildNodes = false;
  int m_minSectionWidth = 10;
  int m_sortedColumn = 0;
  TspPNGImageList* m_headerImages = nullptr;
  TspPNGImageList* m_images = nullptr;
  int m_headerHeight = 17;
  QPointer<QWidget> m_control;
  int m_indent = 19;
  int m_itemHeight = 16;
  bool m_multiSelect = false;
  bool m_readOnly = true;
  bool m_showCheckBoxes = false;
  bool m_showGrid = false;
  bool m_showHeader = true;
  bool m_showLineFirstLevel = true;
  bool m_showLines = true;
  bool m_showHScroll = true;
  bool m_useSkinRootFont = false;
  QFont m_itemFont, m_rootFont;
  TColor m_itemFontColor = clBlack, m_rootFontColor = clBlack;
  int m_expandSize = 9, m_checkWidth = 11, m_checkHeight = 11;
  TJIXExtTreeViewSkinData* m_skin = nullptr;
  TspDataSkinButtonControl* m_headerSkin = nullptr;
  TspDataSkinCheckRadioControl* m_checkSkin = nullptr;

  TspSkinScrollBar* m_vScroll = nullptr;
  TspSkinScrollBar* m_hScroll = nullptr;
  TspSkinEdit* m_edit = nullptr;
  TspSkinHintWindow* m_hint = nullptr;
  // One timer and one m_timerKind serve every kind of wait, so at most one kind can be pending at
  // a time.
  QTimer m_timer;
  int m_timerKind = 0;

  mutable std::vector<Row> m_rows;
  mutable int m_totalHeight = 0;
  // Starts false, so the first query finds no usable rows and has them built. m_rows and
  // m_totalHeight mean something only while this is true.
  mutable bool m_rowsValid = false;
  QSize m_laidOutSize;

  // Interaction state.
  int m_hotSection = -1, m_downSection = -1, m_clickedSection = -1;
  bool m_overBorder = false;
  int m_trackSection = -1, m_trackStartX = 0, m_trackStartWidth = 0;
  static constexpr int BorderTolerance = 5;
  bool m_cursorSaved = false;
  TJIXExtTreeViewNode* m_hotNode = nullptr;
  TJIXExtTreeViewNode* m_highlight = nullptr;
  TJIXExtTreeViewNode* m_anchor = nullptr;
  TJIXExtTreeViewNode* m_editNode = nullptr;
  TPoint m_mouseDownPos;
  bool m_mouseIsDown = false;
  TPoint m_lastMouseUpPos{-1, -1};
  qint64 m_lastMouseDownTime = 0;
  bool m_editPending = false;
  bool m_inMouseMove = false;
  bool m_pressed = false;
  QString m_hintText;
  TPoint m_hintPos;
  bool m_hintArmed = false;
  int m_hintColumn = -1;
  bool m_dragging = false;
  // Turns null if the tree under the pointer is destroyed in mid-drag, where a plain pointer would
  // be left dangling.
  QPointer<TJIXExtTreeView> m_dragOver;
};
