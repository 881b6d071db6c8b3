/*
 * Joins a track canvas, two scroll bars, head buttons and an optional ruler into one widget and
 * passes calls between them. Many settings have no copy here: their accessors read and write the
 * canvas or the parameter block it holds, so the canvas must exist before they are called.
 * Requests go down through these forwarders, while answers to the parts go back through numbered
 * questions and callback methods. Events are stored here first and reach the canvas when
 * SetContainerEvent copies them, so storing and copying belong together.
 */
#pragma once

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "controls/timeline/TVEKLineContainer3.h"
#include "controls/timeline/TVEKScaleSlider3.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinCustomControl.h"

class TspSkinButton;
class TspSkinScrollBar;
class TVEKTimelineSkinData;

// When a scroll bar of the timeline shows.
enum TVEKTLScrollVisible : std::uint8_t { svHide = 0, svAlways = 1, svAuto = 2 };

// The timeline a window places: the track canvas, a vertical and a horizontal scroll bar, the head buttons in the
// top-left corner and, once one is assigned with SetScale, a time ruler above the canvas right of the head column. It
// forwards the timeline's settings, rows and events to the canvas, and it is the parameter hub: rows, clips, the canvas
// and the ruler ask it numeric questions (GetParentParametr) and colours (GetParentColor) by code. Without a ruler the
// canvas is disabled, no row can be added or deleted through the control, and every question is answered with its own
// argument.
class TVEKTimeLine3 : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TVEKTimeLine3(QWidget* parent = nullptr);
  ~TVEKTimeLine3() override;

  // ---- parts ----
  TVEKScaleSlider3* Scale() const { return m_scale.data(); }
  // The link is kept in a QPointer, so a ruler that is destroyed elsewhere turns into null here,
  // Scale() returns null, and the hub goes back to echoing its arguments. Test Scale() at each use
  // instead of keeping the raw pointer.
  void SetScale(TVEKScaleSlider3* ruler);
  TVEKLineContainer3* Container() const { return m_canvas; }
  TspSkinScrollBar* VertScrollBar() const { return m_vBar; }
  TspSkinScrollBar* HorzScrollBar() const { return m_hBar; }
  // The head buttons, or the single disabled placeholder while ButtonCount is 0.
  const std::vector<TspSkinButton*>& Buttons() const { return m_buttons; }

  // ---- settings ----
  void SetTabStop(bool value);
  bool DrawMoveRectIfSelectChange() const { return Param().DrawMoveRectIfSelectChange; }
  // Written straight into the canvas's parameter block, with no redraw requested from here. The
  // same holds for the other setters that go through Param().
  void SetDrawMoveRectIfSelectChange(bool value) { Param().DrawMoveRectIfSelectChange = value; }
  bool UseLBoundWhenMoveSelection() const { return Param().UseLBoundWhenMoveSelection; }
  void SetUseLBoundWhenMoveSelection(bool value) { Param().UseLBoundWhenMoveSelection = value; }
  bool UseRBoundWhenMoveSelection() const { return Param().UseRBoundWhenMoveSelection; }
  void SetUseRBoundWhenMoveSelection(bool value) { Param().UseRBoundWhenMoveSelection = value; }
  // Kept here and not in the canvas, which can read it through hub command 8 as 1 or 0. While it
  // is true, command 5 also invalidates the canvas before the moving cursor is drawn.
  bool FullCursor() const { return m_fullCursor; }
  void SetFullCursor(bool value);
  bool FullSelBound() const { return m_fullSelBound; }
  void SetMovedMarker(bool value);
  bool ReindexSelection() const { return m_canvas->ReindexSelection; }
  // Goes through the canvas's own setter although the getter reads the canvas field directly.
  // ResizeLine and MoveOnlySelectedObject below are plain field writes in both directions.
  void SetReindexSelection(bool value) { m_canvas->SetReindexSelection(value); }
  void SetEnabled(bool value);
  // Size of the canvas, not of this widget: the scroll bars, the head buttons and the ruler take
  // their space outside it.
  int ClientWidth() const { return m_canvas->width(); }
  int ClientHeight() const { return m_canvas->height(); }
  int HeadWidth() const { return m_canvas->GetLineHeaderWidth(); }
  void SetHeadWidth(int value) { m_canvas->SetLineHeadWidth(value); }
  // Read afresh each time hub command 7 is asked, so a new value counts from the next question on
  // and needs no setter.
  int AlignInterval = 0;
  TVEKTLLineHeadType HeadStyle() const { return m_canvas->GetHeadStyle(); }
  void SetHeadStyle(TVEKTLLineHeadType value) { m_canvas->SetHeadStyle(value); }
  // The requested number, which can differ from Buttons().size(): with a count of 0 the vector
  // still holds one entry, the placeholder. Use this value, not the vector, to decide whether
  // there are real buttons.
  int ButtonCount() const { return m_buttonCount; }
  void SetButtonCount(int n);
  const QStringList& ButtonHint() const { return m_buttonHint; }
  void SetButtonHint(const QStringList& hints);
  int LineHeight() const { return m_canvas->GetLineHeight(); }
  void SetLineHeight(int value) { m_canvas->SetLineHeight(value); }
  int GroupHeight() const { return m_canvas->GetGroupHeigh(); }
  void SetGroupHeight(int value) { m_canvas->SetGroupHeight(value); }
  int FixedLines() const { return m_canvas->GetFixedLines(); }
  void SetFixedLines(int value) { m_canvas->SetFixedLines(value); }
  float TransparentCrossSelection() const { return m_canvas->GetTransparent(); }
  void SetTransparentCrossSelection(float value) { m_canvas->SetTransparent(value); }
  QString Caption() const { return m_canvas->GetCaption(); }
  void SetCaption(const QString& value);
  TJIXAlignStyle TLTextAlign() const { return m_canvas->GetTLTextAlign(); }
  void SetTLTextAlign(TJIXAlignStyle value) { m_canvas->SetTLTextAlign(value); }
  bool ResizeLine() const { return m_canvas->ResizeLine; }
  void SetResizeLine(bool value) { m_canvas->ResizeLine = value; }
  bool MoveOnlySelectedObject() const { return m_canvas->MoveOnlySelectedObject; }
  void SetMoveOnlySelectedObject(bool value) { m_canvas->MoveOnlySelectedObject = value; }
  bool ScrollByPixel = true;
  bool AlignToCursor() const { return Param().AlignToCursor; }
  // Hub code 15 clears this flag while it looks for an alignment and then restores the value it
  // saved. A change made from inside that search is therefore overwritten when it ends.
  void SetAlignToCursor(bool value) { Param().AlignToCursor = value; }
  TVEKTLScrollVisible ShowVScrol() const { return m_showVScrol; }
  void SetShowVScrol(TVEKTLScrollVisible value);
  TVEKTLScrollVisible ShowHScrol() const { return m_showHScrol; }
  void SetShowHScrol(TVEKTLScrollVisible value);
  TVEKTLSuperposition Superposition() const { return m_canvas->GetSuperPosition(); }
  void SetSuperposition(TVEKTLSuperposition value) { m_canvas->SetSuperPosition(value); }
  int Paragraph() const { return m_canvas->GetLeftParagraph(); }
  void SetParagraph(int value) { m_canvas->SetLeftParagraph(value); }
  bool ShowHint() const { return m_showHint; }
  void SetShowHint(bool value);
  void SetTimelineFont(const QFont& value);
  TspPNGImageList* ImageList() const { return m_imageList.data(); }
  void SetImageList(TspPNGImageList* value);
  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;

  // ---- rows (created, inserted and deleted only while a ruler is linked) ----
  TVEKLine3* AddLine(TVEKLineGroup3* group = nullptr);
  TVEKLine3* InsertLine(TVEKLineGroup3* group, int index);
  void InsertLine(TVEKLineGroup3* group, int index, TVEKLine3* line);
  TVEKLineGroup3* InsertGroup(int index);
  void InsertGroup(int index, TVEKLineGroup3* group);
  TVEKLineGroup3* AddGroup();
  // A literal 0 picks this overload, since an int matches exactly and a pointer would need a
  // conversion; nullptr picks the one below. The same goes for the index and group forms of
  // DeleteGroup and MoveLine.
  void DeleteLine(int lineIndex);
  void DeleteLine(TVEKLine3* line);
  void DeleteGroup(int groupIndex, bool withLines);
  void DeleteGroup(TVEKLineGroup3* group, bool withLines);
  int AddLineToGroup(int lineIndex, int groupIndex);
  void Clear();
  void MoveLine(TVEKLine3* line, int groupIndex, int index);
  void MoveLine(TVEKLine3* line, TVEKLineGroup3* group, int index);
  void MoveLine(TVEKLine3* line, int index);
  void MoveGroup(TVEKLineGroup3* group, int index);
  void MoveSelection(TVEKSelection3* clip, TVEKLine3* line, int index);

  // ---- queries ----
  int GetItemCount() const { return m_canvas->GetItemCount(); }
  // The index goes to the canvas as it is, with no range check here. Items, lines and groups have
  // separate counts, so take the limit from GetItemCount for this call, GetLineCount for GetLines
  // and GetGroupCount for GetGroup.
  TVEKBaseLine3* GetItems(int globalIndex) const { return m_canvas->GetItem(globalIndex); }
  int GetLineCount() const { return m_canvas->GetLineCount(); }
  TVEKLine3* GetLines(int lineIndex) const { return m_canvas->GetLine(lineIndex); }
  int GetGroupCount() const { return m_canvas->GetGroupCount(); }
  TVEKLineGroup3* GetGroup(int groupIndex) const { return m_canvas->GetGroup(groupIndex); }
  TVEKLine3* GetActivedLine() const { return m_canvas->GetActivedLine(); }
  TVEKLineGroup3* GetActivedGroup() const { return m_canvas->GetActivedGroup(); }
  TVEKSelection3* GetSelectSelection() const { return m_canvas->GetSelectSelection(); }
  TVEKBaseLine3* GetNextVisibleItem(TVEKBaseLine3* row) const { return m_canvas->GetNextVisibleItem(row); }
  TVEKBaseLine3* GetPreviousVisibleItem(TVEKBaseLine3* row) const { return m_canvas->GetPreviosVisibleItem(row); }
  // In the control's coordinates.
  TVEKDrawItem3* GetObjectByCoordinate(int x, int y);
  std::vector<TVEKObjectRecord> GetOjectsListByCoordinate(int x, int y);
  double GetMoveCursorPos() const;
  int GetVSmallChange() const;
  int GetVLargeChange() const;

  // ---- drawing, zoom and cursor ----
  void RedrawLines(bool full);
  void FullRedrawLines(bool alsoClips);
  void DrawDropRect(TVEKLine3* line, int start, int end) { m_canvas->DrawDropRect(line, start, end); }
  void BeginUpdate();
  void EndUpdate();
  void ZoomIn();
  void ZoomOut();
  void ZoomFull();
  void BeginMoveCursor();
  void EndMoveCursor();
  void DrawMoveCursor(double x);
  // Set by hub command 2 just before the canvas begins its moving cursor and cleared by command 3
  // just before the canvas ends it. The ruler has a flag of the same name, and the hub's query for
  // the moving cursor position tests the ruler's, not this one.
  bool MoveCursorMode = false;
  bool CheckDragSelection(TVEKDragDrop3& drop);
  // start and end are taken by reference, so the caller must pass variables it is willing to see
  // changed.
  bool CheckDragSelection(double& start, double& end, TVEKLine3* line, int key);

  // ---- the hub ----
  double GetParentParametr(TVEKTLIntParam3 code, double value);
  TColor GetParentColor(TVEKTLIntColorParam3 code, int index);

  // ---- callbacks the control gives its parts ----
  void VertScrollBarCreate();
  void LineHeaderChange(QObject* Sender, int newWidth);
  void ChangeArea(bool full);
  void ChangeFullLine(bool full);
  void HScrollChange();
  void ChangeMarkerEvent(TVEKMarker3* marker);
  void OnTLButtonClick(TspSkinButton* button);
  void IsHeadChange();
  void SetHScrolParameter();
  // Copies the published events into the canvas and the parameter block, and has the canvas pass them to the rows.
  // SetEvent stores one handler and does this.
  void SetContainerEvent();
  template <class Event>
  void SetEvent(Event TVEKTimeLine3::*event, Event handler) {
    // The handler must be stored before the copy below, or the canvas would receive the previous
    // one. Assigning an event field directly skips that copy, and the canvas keeps its old handler
    // until SetContainerEvent next runs.
    this->*event = std::move(handler);
    SetContainerEvent();
  }

  int LastHeadWidth = 0;
  // Raised by hub code 8 right before it calls IsHeadChange, so that call finds the flag already
  // set.
  bool HeadLayoutDirty = true;
  bool HScrollSync = true;
  int LastHScrollPos = 0;
  // Skin background already stretched to the canvas picture. It is rebuilt when its size or format
  // differs from that picture; the skin itself is not compared, so code that changes the skin has
  // to empty this image for the new one to show at an unchanged size.
  QImage HeadSkinCache;

  // ---- published events ----
  TVEKTLEnvelopePointEvent OnAddEnvelopePoint, OnDeleteEnvelopePoint, OnChangeEnvelopePoint;
  TVEKTLSelectionChangeEvent OnSelectionChange;
  TVEKTLSelectionChangingEvent OnSelectionChangeing;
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
  TVEKTLDblClickEvent OnDblClick;
  TVEKTLSelectItemEvent OnSelectItem;
  TVEKTLBeginDrawEvent OnBeginDraw;
  TVEKTLEndDrawEvent OnEndDraw;
  TVEKTLRectDrawEvent OnDropRectDraw, OnDragRectDraw;
  TVEKTLTryChangeCursorEvent OnTryChangeCursor;
  TVEKTLContextPopupEvent OnContextPopup;
  TVEKTLKeyMessageEvent OnWMChar;
  // The new head width comes in the second parameter.
  std::function<void(QObject* Sender, int HeadWidth)> OnHeadChange;
  std::function<void(QObject* Sender, int Index)> OnButtonClick;

 protected:
  void CreateControlSkinImage(QImage& image) override;
  void CreateControlDefaultImage(QImage& image) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Hands out a writable reference from a const method, because the block belongs to the canvas
  // and not to this object's own state. Neither pointer is tested, so it must not be called before
  // the canvas and its block exist.
  TVEKTimeLineParam3& Param() const { return *m_canvas->Param; }
  // Can return null, and then the hub's colours fall back to fixed ones. Test the result before
  // reading a field from it.
  TVEKTimelineSkinData* TimelineSkin() const;
  void CreateContainer();
  void CreateSlider();
  void ForgetScale();
  void ApplyCanvasEnabled();
  TspSkinButton* NewButton(int tag);
  void LayoutHead();
  void LayoutButtons(int headWidth, int top);
  int BarThickness() const;
  // Dereferences the ruler without a test. GetParentParametr has already returned when there is
  // none, so a new caller has to make the same check first.
  double RulerQuery(double value) const;
  // Takes the number twice: truncated to choose the command, and whole so that a number matching
  // no command can be aligned as a position without losing its fraction.
  double Command(int command, double value);
  // False means the canvas's row picture was left untouched; the hub passes this on as 0.
  bool PaintSkinBackground();
  void WithMoveCursorSuspended(const std::function<void()>& redraw);

  // Null until the canvas is created, and the inline accessors above use it without a test.
  // Creation must therefore come before the first setting is read or written.
  TVEKLineContainer3* m_canvas = nullptr;
  TspSkinScrollBar* m_vBar = nullptr;
  TspSkinScrollBar* m_hBar = nullptr;
  QPointer<TVEKScaleSlider3> m_scale;
  std::vector<TspSkinButton*> m_buttons;
  // Holds what was asked for, so 0 stays 0 here while m_buttons contains the placeholder.
  int m_buttonCount = 0;
  QStringList m_buttonHint;
  // Guarded like the ruler: if the list is destroyed elsewhere, ImageList() returns null instead
  // of a dangling pointer.
  QPointer<TspPNGImageList> m_imageList;
  bool m_fullCursor = true;
  bool m_fullSelBound = true;
  bool m_showHint = true;
  TVEKTLScrollVisible m_showVScrol = svAuto;
  TVEKTLScrollVisible m_showHScrol = svAuto;
  bool m_inHeadLayout = false;
  bool m_headLayoutAgain = false;
  bool m_inVertBar = false;
};
