#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "controls/timeline/TVEKLineContainerTypes.h"
#include "platform/skin/TspSkinScrollBar.h"
#include "controls/timeline/TVEKMarkers3.h"
#include "platform/DragControl.h"
#include "platform/skin/TspSkinControl.h"


// The track canvas of the timeline: the scrolling area under the time ruler that holds the rows (track rows and
// collapsible group headers, each group followed in the list by exactly its lines), lays them out one under the
// other with pinned rows on top, routes the mouse to them, runs every operation that crosses rows (row, group and
// clip drags, snapping, autoscroll, height and head resizing) and paints them through two off-screen pictures.
//
// Rows are numbered four ways: the global index (place in the item list), the line index (lines only), the group
// index (groups only) and the top-level position (groups and ungrouped lines). The maps between them are cached
// by the renumbering that follows every structural change, so no query walks the list. Row positions live in the
// rows' own rectangles; layout changes shift the rectangles of the rows after a change and nothing else.
//
// Positions on the time axis are converted only through the parameter hub of the shared block; every event goes
// out with the block's Sender. Timer work (hints, autoscroll) runs from TimerTick, which the timer calls and tests
// call directly.
class TVEKLineContainer3 : public TspSkinControl, public TDragControl {
  Q_OBJECT
 public:
  explicit TVEKLineContainer3(QWidget* parent = nullptr);
  ~TVEKLineContainer3() override;

  // ---- settings ----
  void SetTransparent(float value);
  float GetTransparent() const { return Transparent; }
  void SetSuperPosition(TVEKTLSuperposition value);
  TVEKTLSuperposition GetSuperPosition() const { return Superposition; }
  void SetHeadStyle(TVEKTLLineHeadType value);
  TVEKTLLineHeadType GetHeadStyle() const { return Param->HeadStyle; }
  void SetCaption(const QString& value);
  QString GetCaption() const { return Caption; }
  void SetTLTextAlign(TJIXAlignStyle value);
  TJIXAlignStyle GetTLTextAlign() const { return TLTextAlign; }
  void SetShowHint(bool value);
  bool GetShowHint() const { return ShowHint; }
  void SetFont(const QFont& font);
  const QFont& GetFont() const { return CanvasFont; }
  void SetLineHeight(int value);
  int GetLineHeight() const { return Param->LineHeight; }
  void SetGroupHeight(int value);
  int GetGroupHeigh() const { return Param->GroupHeight; }
  void SetLeftParagraph(int value);
  int GetLeftParagraph() const { return Param->LeftParagraph; }
  void SetLineHeadWidth(int value);
  int GetLineHeaderWidth() const { return Param->HeadWidth; }
  void SetFixedLines(int value);
  int GetFixedLines() const;
  void SetEnabled(bool value);
  void SetDrawMoveRectIfSelectChange(bool value) { Param->DrawMoveRectIfSelectChange = value; }
  void SetUseLBoundWhenMoveSelection(bool value) { Param->UseLBoundWhenMoveSelection = value; }
  bool GetUseLBoundWhenMoveSelection() const { return Param->UseLBoundWhenMoveSelection; }
  void SetUseRBoundWhenMoveSelection(bool value) { Param->UseRBoundWhenMoveSelection = value; }
  bool GetUseRBoundWhenMoveSelection() const { return Param->UseRBoundWhenMoveSelection; }
  void SetReindexSelection(bool value);
  void SetVScrollBar(TspSkinScrollBar* bar);
  TspSkinScrollBar* GetVScrollBar() const { return VScrollBar.data(); }

  // ---- rows ----
  TVEKLine3* InsertLine(TVEKLineGroup3* group, int index);
  void InsertLine(TVEKLineGroup3* group, int index, TVEKLine3* line);
  TVEKLine3* AddLine(TVEKLineGroup3* group = nullptr);
  TVEKLineGroup3* InsertGroup(int index);
  void InsertGroup(int index, TVEKLineGroup3* group);
  TVEKLineGroup3* AddGroup();
  void DeleteLine(int lineIndex);
  void DeleteGroup(int groupIndex, bool withLines);
  int AddLineToGroup(int lineIndex, int groupIndex);
  void Clear();

  TVEKLine3* GetLine(int lineIndex) const;
  TVEKLineGroup3* GetGroup(int groupIndex) const;
  TVEKBaseLine3* GetItem(int globalIndex) const;
  int GetItemCount() const { return int(Items().size()); }
  int GetLineCount() const { return GetItemCount() - GroupCount; }
  int GetGroupCount() const { return GroupCount; }
  TVEKLine3* GetActivedLine() const;
  TVEKLineGroup3* GetActivedGroup() const;
  TVEKSelection3* GetSelectSelection() const { return SelectSelection; }
  TVEKBaseLine3* GetNextVisibleItem(TVEKBaseLine3* row) const;
  TVEKBaseLine3* GetPreviosVisibleItem(TVEKBaseLine3* row) const;
  TVEKBaseLine3* GetNextVisibleItem(int globalIndex) const;
  TVEKBaseLine3* GetPreviosVisibleItem(int globalIndex) const;
  bool ItemIsVisible(const TVEKBaseLine3* row) const;

  // ---- index maps (-1 for an index that maps to nothing) ----
  int GlobalIndexToLineIndex(int g) const;
  int LineIndexToGlobalIndex(int l) const;
  int GlobalIndexToGroupIndex(int g) const;
  int GroupIndexToGlobalIndex(int k) const;
  int IndexInGroupToGlobalIndex(const TVEKLineGroup3* group, int k) const;
  int DrawIndexToGlobalIndex(int k) const;

  // ---- layout and update ----
  void BeginUpdate();
  void EndUpdate();
  void BeginMoveCursor();
  void EndMoveCursor();
  void DrawMoveCursor(double x);
  void ChangePosY(int first, int last, int dy, bool markRepaint);
  void Scroll(int dy, int from);
  TRect RectForNewLine(int index, TVEKBaseLine3* row) const;
  void SetFixedHeight();
  void RenameGroup();
  void MakeVisible(TVEKBaseLine3* row);
  void CollapseExpand(int globalIndex, bool expand);
  void ScrollChange();
  void Resize();
  void Zoom(bool full);
  void ChangeLineHeigh(QObject* Sender, TVEKBaseLine3* row, int newHeight);
  void SetVisibleItem(TVEKDrawItem3* item);
  void SelectItemInContainer(QObject* Sender, TVEKDrawItem3* item);
  void SetEnableGroup(TVEKBaseLine3* group);
  void ChangeSkinData() override;
  // The bottom of the last visible pinned row, 0 when nothing is pinned.
  int PinnedBottom() const;

  // ---- item wiring ----
  void SetItemProperty(TVEKBaseLine3* row);
  void SetLineProperty(TVEKLine3* line);
  void SetGroupProperty(TVEKLineGroup3* group);
  void SetItemEvent(TVEKBaseLine3* row);
  void SetLineEvent(TVEKLine3* line);
  void SetGroupEvent(TVEKLineGroup3* group);
  void SetPropertys();
  void SetEvents();

  // ---- editing ----
  int HitTest(int x, int y, int index);
  TVEKDrawItem3* GetObjectByCoordinate(int x, int y);
  std::vector<TVEKObjectRecord> GetOjectsListByCoordinate(int x, int y);
  void GetOjectsListByCoordinateInSelection(int x, int y, std::vector<TVEKObjectRecord>& list, TVEKSelection3* clip);
  bool MoveLine(int x, int y);
  bool SelectGroupHeader(int index, int x, int y);
  void MoveSelection(TVEKSelection3* clip, TVEKLine3* line, int index);
  void MoveSelection();
  void SendOnMoveSelection();
  int CorrectSuperPos(double& start, double& end, bool movingLeft, TVEKBaseLine3* line, TVEKSelection3* clip,
                      int key);
  bool CheckAlign(double& start, double& end, int key, short kind, bool startFirst, TVEKSelection3* clip);
  bool FindAlign(TVEKSelection3* clip, double& pos, bool isEnd, int key);
  bool FindAlignToSelection(TVEKSelection3* clip, double& pos, bool isEnd, int distance, int key);
  bool FindAlignToMarker(double& pos, int distance);
  bool FindAlignToCursor(double& pos, int distance);
  void DragSelection(TVEKDragDrop3& d);
  bool DragSelection(double& start, double& end, TVEKLine3* line, int key);
  void DrawDropRect(TVEKLine3* line, int start, int end);
  void ChangeSize(int x, int y);
  void SelectionChange(QObject* Sender, TVEKTLSelChanging changeType, TVEKLine3* line, TVEKSelection3* clip,
                       double s, double e, double fadeIn, double fadeOut);
  void SelectionChangeing(QObject* Sender, TVEKTLSelChanging changeType, TVEKLine3* line, TVEKSelection3* clip,
                          double& s, double& e, double& fadeIn, double& fadeOut);
  void DeleteSelectionInLine(TVEKSelection3* clip);
  // The class-library mouse entry points, in canvas coordinates.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick(int x, int y);
  void ContextMenu(TPoint screenPoint, bool fromKeyboard);
  void WheelScroll(int delta);
  void KeyMessage(TVEKTLKeyMessage& message);
  // The in-process drags of the drag manager, handed to the timeline's events in its coordinates.
  void DragDrop(QObject* source, int x, int y) override;
  void DragOver(QObject* source, int x, int y, TDragState state, bool& accept) override;
  void DoEndDrag(QObject* target, int x, int y) override;
  // The shared timer: autoscroll while a press runs, the hint pause while hovering.
  void TimerTick();
  void OnTimer();
  void OnHTimer();
  bool TimerActive() const { return Timer.isActive(); }
  int TimerInterval() const { return Timer.interval(); }

  // ---- reordering ----
  void MoveLine(TVEKLine3* line, TVEKLineGroup3* group, int index);
  void MoveGroup(TVEKLineGroup3* group, int index);
  void MoveLineInGlobalIndex(TVEKLine3* line, int groupGlobalIndex, int newGlobalIndex, int pinnedEntries);
  void MoveGroupInGlobalIndex(TVEKLineGroup3* group, int newGlobalIndex);
  int GetMoveParametr(int& groupGlobalIndex, int& newIndex, TVEKTLItemMoveType& kind);
  void MoveElement();

  // ---- painting ----
  void RedrawContainer(bool full);
  void RedrawLines(bool full) { RedrawContainer(full); }
  void InvalidateTL(bool alsoClips);
  void DrawLine(TVEKDrawItem3* item);
  void DrawMoveLineRect(QImage& bitmap);
  void DrawMoveSelectionRect(QImage& bitmap, bool force);
  void DrawDropSelectionRect(QImage& bitmap);

  // ---- state (names as the timeline's code uses them) ----
  std::unique_ptr<TVEKTimeLineParam3> Param;
  int UpdateCount = 0;
  int FixedCount = 0;
  int GroupCount = 0;
  TVEKBaseLine3* ActivedItem = nullptr;
  TVEKSelection3* SelectSelection = nullptr;
  float Transparent = 0.5f;
  TVEKTLSuperposition Superposition = spNone;
  TJIXAlignStyle TLTextAlign = alsCenterCenter;
  bool ResizeLine = true;
  bool ShowHint = true;
  bool ReindexSelection = false;
  bool MoveOnlySelectedObject = false;
  int VScrollPos = 0;
  QPointer<TspSkinScrollBar> VScrollBar;
  bool MoveCursorActive = false;
  bool MoveCursorRequested = false;
  double MoveCursorPos = 81;
  bool ForceRepaint = false;
  QImage ItemsBitmap;
  QImage ScreenBitmap;
  TVEKMarkers3 GuideMarkers;
  QString Caption;
  QFont CanvasFont;
  // The x of the move-cursor line the last paint drew, -1 when none.
  int MoveCursorLineX = -1;
  // Counts full rebuilds of the row picture, so callers can see that an overlay change did not rebuild it.
  int ItemsRebuildCount = 0;

  // Editing state.
  int Mode = mmNone;
  TVEKBaseLine3* PressedItem = nullptr;
  int TargetIndex = 0;
  TVEKSelection3* DraggedSelection = nullptr;
  TVEKLineGroup3* HighlightedGroup = nullptr;
  TVEKDrawItem3* HintItem = nullptr;
  TVEKLine3* DropLine = nullptr;
  int DropStart = 0;
  int DropEnd = 0;
  bool DropRectShown = false;
  bool DragAccept = true;
  bool CursorAccept = true;
  bool InMouseDown = false;
  int LastMouseX = -1;
  int LastMouseY = -1;
  double GrabStartOffset = 0;
  double GrabEndOffset = 0;
  int LastDragX = 0;
  int InsertIndex = 0;
  int DropVerdict = 1;
  bool RowResized = false;
  QString HintText;
  // The hint the last hint pause showed.
  QString ShownHint;
  // The Alt key's state; tests replace it.
  std::function<bool()> AltKeyDown;
  // The hint pause, in milliseconds.
  int HintPause = 500;

  // Events (the timeline's published events; Sender is the block's Sender).
  TVEKTLSelectionChangeEvent OnSelectionChange;
  TVEKTLSelectionChangingEvent OnSelectionChangeing;
  TVEKTLEnvelopePointEvent OnAddEnvelopePoint, OnDeleteEnvelopePoint, OnChangeEnvelopePoint;
  TVEKTLMoveSelDragEvent OnMoveSelDrag;
  TVEKTLStartSelDragEvent OnStartSelDrag;
  TVEKTLEndSelDragEvent OnEndSelDrag;
  TVEKTLMoveLineDragEvent OnMoveLineDrag;
  TVEKTLStartLineDragEvent OnStartLineDrag;
  TVEKTLEndLineDragEvent OnEndLineDrag;
  TVEKTLLineResizeingEvent OnLineResizeing;
  TVEKTLLineResizeEvent OnLineResize;
  TVEKTLGroupExpandEvent OnGroupExpand;
  TVEKTLGroupExpandingEvent OnGroupExpanding;
  TVEKTLMoveGroupDragEvent OnMoveGroupDrag;
  TVEKTLStartGroupDragEvent OnStartGroupDrag;
  TVEKTLEndGroupDragEvent OnEndGroupDrag;
  TVEKTLDragDropEvent OnDragDrop;
  TVEKTLDragOverEvent OnDragOver;
  TVEKTLEndDragEvent OnEndDrag;
  TVEKTLMouseEvent OnMouseDown, OnMouseUp;
  TVEKTLMouseMoveEvent OnMouseMove;
  TVEKTLSelectItemEvent OnSelectItem;
  TVEKTLRectDrawEvent OnDropRectDraw, OnDragRectDraw;
  TVEKTLTryChangeCursorEvent OnTryChangeCursor;
  TVEKTLContextPopupEvent OnContextPopup;
  TVEKTLKeyMessageEvent OnWMChar;
  TVEKTLLayoutChangeEvent OnLayoutChange;
  TVEKTLHeadWidthEvent OnHeadWidthChange;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::vector<TVEKBaseLine3*>& Items() const { return Param->Items; }
  QObject* Sender() const { return Param->Sender; }
  double Hub(int code, double value) const { return Param->Hub(code, value); }
  bool HubBound() const { return Param->HubBound(); }
  TColor Color(int code, int value) const;
  bool IsLine(int g) const;
  bool IsGroup(int g) const;
  bool IsPinned(int g) const { return g >= 0 && g < FixedCount; }
  // A line whose group is collapsed counts as not expanded; every other row as expanded.
  bool RowExpanded(const TVEKBaseLine3* row) const;
  // The last global index of the row's block: a group's last line, the row itself otherwise.
  int BlockEnd(int g) const;
  bool TakesDrops(int g) const;
  void ForgetRow(TVEKBaseLine3* row);
  void ForgetClipsOf(TVEKLine3* line);
  void Delete(int globalIndex, int& dy, bool withLines);
  void LayoutChanged();
  void Invalidate();
  void SetCursorNumber(int number);
  void StartTimer(int interval, void (TVEKLineContainer3::*handler)());
  void HoverPass(TShiftState shift, int x, int y);
  void PressPass(TMouseButton button, TShiftState shift, int x, int y);
  void DragMovePass(TShiftState shift, int x, int y);
  void ReleasePass(TMouseButton button, TShiftState shift, int x, int y);
  void FireMoveDragEvent();
  int SnapDistance() const;
  void SetGuideMarkers(const std::vector<double>& values);
  void DrawVerticalLines(QPainter& painter);
  void MarkRowsForRedraw(bool alsoClips);
  bool FitsCanvas(const QImage& picture) const;
  void InvalidateItemPictures();
  void DrawOverlayRect(QPainter& painter, const TRect& rect);
  TRect ClipArea(TVEKBaseLine3* row) const;
  // Places every shown row from first on right under the one before it (a collapsed group's lines under its
  // header); rows whose place does not change are not touched.
  void RestackFrom(int first);
  int MoveCursorPixel(double x) const;

  std::vector<int> m_lineGlobal;   // line index -> global index
  std::vector<int> m_groupGlobal;  // group index -> global index
  std::vector<int> m_topLevel;     // top-level position -> global index
  QTimer Timer;
  void (TVEKLineContainer3::*m_timerHandler)() = nullptr;
  bool m_itemsStale = true;
};
