#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/timeline/TVEKBaseLine3.h"
#include "controls/timeline/TVEKSelection3.h"

class TVEKLineGroup3;

// How clips on one row may meet: spInsertIn lets them overlap (crossing clips are drawn semi-transparently);
// spNone and spBetween resolve collisions by pushing or cutting; spInsertAndMove is decided by the canvas.
enum TVEKTLSuperposition : std::uint8_t { spNone = 0, spBetween = 1, spInsertIn = 2, spInsertAndMove = 3 };

using TVEKTLHeadWidthChangeEvent = std::function<void(int NewHeadWidth)>;
using TVEKTLDeleteSelectionEvent = std::function<void(TVEKSelection3* Selection)>;

// One track row: its clips (owned, kept in place by the overlap rule), the controls embedded in its head, the
// group it belongs to, and its picture (head, zones outside the cursor range, body, clips). It resolves edge drags
// of its clips against their neighbours and forwards every other press on a clip to the clip. Coordinates given to
// the mouse functions are the canvas's; a clip's DrawRect is relative to the row's track area, which starts at the
// head width.
class TVEKLine3 : public TVEKBaseLine3 {
 public:
  TVEKLine3();
  ~TVEKLine3() override;

  // Item overrides.
  void GetSkinData() override;
  void SetSelected(bool value) override;
  void SetVisible(bool value) override;
  void SetEnabled(bool value) override;
  void SetFont(const QFont* font) override;
  void SetShowHint(bool value) override;
  bool IsVisible() override;
  int HitTest(TPoint point, TVEKDrawItem3* item) override;
  void Zoom() override;
  void SetDrawRect(const TRect& rect, bool fromScreen) override;
  int MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                bool& accept) override;
  bool DblClick(TPoint point) override;
  TRect GetRectForPaint() override;
  void DrawItem(QImage& bitmap, QPainter& graphics) override;
  void DrawInternalArea(QImage& bitmap, QPainter& graphics, const TRect& rect) override;
  void SetHeight(int value) override;
  void SetParagraph(int value) override;
  void ExpandCollapse(bool value) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  int WidthHead() override;

  // Clips.
  TVEKSelection3* AddSelection();
  TVEKSelection3* InsertSimpleSelection(int i);
  // Takes ownership of the clip.
  void InsertSelection(int i, TVEKSelection3* clip);
  void DeleteSelection(int i) { DeleteSelection(i, true); }
  // Without free, the clip is detached and handed back to the caller, who then owns it.
  void DeleteSelection(int i, bool free);
  void ClearSelections();
  TVEKSelection3* GetSelection(int i) const;
  int GetSelectionCount() const { return int(Selections.size()); }
  int GetSelectSelectionIndex() const;
  void MoveSelection(int from, int to);
  void IndexSelectionList();
  void SelectionChange(QObject* sender, TVEKTLSelChanging changeType, TVEKLine3* line, TVEKSelection3* selection,
                       double s, double e, double fadeIn, double fadeOut);
  void SetSelectionProperty(TVEKSelection3* clip);
  void SetSelectionEvent(TVEKSelection3* clip);
  void SetEvents();
  void SetVisibleSelection();
  void SetTransparent(float value);

  // Overlap rules. kind 1: the start moves (first = start); 2: the end moves (first = end, second = start);
  // 3: the whole clip moves (first = start, second = end).
  bool CorrectSuperPos(double& first, double& second, TVEKSelection3* clip, int kind, int key, bool startFirst);
  bool ExistFreeSpace(double& start, double& end, TVEKSelection3* clip);
  int GetInsertSelectionIndex(int x, TVEKSelection3* clip);
  void SeparateContinualSelection(int k, TVEKSelection3* clip, double s, double e);
  bool MoveSelection(int left, int right, bool testOnly, bool pushRight, TVEKSelection3* clip, int lowestLeft,
                     int highestRight);

  // Embedded controls of the head (children of the canvas, not owned unless deleted with free).
  int AddControl(QWidget* control);
  QWidget* GetControl(int i) const;
  void DeleteControl(int i, bool free);
  void ClearControls(bool free);
  void SetControlPos(int i, int x, int y, int width, int height);
  bool SetControlPos(QWidget* control, int x, int y, int width, int height, bool notify, const TRect& viewRect);
  void SetVisibleControl(bool visible);

  // Layout.
  void SetViewRect(const TRect& rect);
  void SetFixedHeight(int value);
  void LineToGroup(int groupIndex);
  void ChangeHeadWidth(int value);
  void SetHeightParagraph();
  void FullRepaint();
  bool IsLineVisible();
  int GetIndexInGroup() const;
  int FullHitTest(TPoint point, int& index);

  bool ReindexSelection = false;
  bool PendingViewRect = false;
  bool PendingFixedHeight = false;
  bool PendingControls = false;
  bool ShownAtBeginUpdate = false;
  float Transparent = 0.5f;
  int FixedHeight = 0;
  int EditedSelection = -1;
  int TopOffset = 2;
  int BottomOffset = 3;
  TVEKTLSuperposition Superposition = spNone;
  std::uint8_t ControlOptions = 0;
  std::vector<QPointer<QWidget>> Controls;
  std::vector<std::unique_ptr<TVEKSelection3>> Selections;
  TVEKSelection3* SelectSelection = nullptr;
  TVEKLineGroup3* Group = nullptr;
  // The skin the clips last looked their entry up in: rows look up on every paint, clips only when it changes.
  const TspSkinData* SkinOfClips = nullptr;
  TVEKTLSelectionChangeEvent OnSelectionChange;
  TVEKTLSelectionChangingEvent OnSelectionChangeing;
  TVEKTLHeadWidthChangeEvent OnHeadWidthChange;
  TVEKTLDeleteSelectionEvent OnDeleteSelection;
  TVEKTLEnvelopePointEvent OnAddEnvelopePoint, OnDeleteEnvelopePoint, OnChangeEnvelopePoint;

 private:
  double Hub(TVEKTLIntParam3 code, double value) const { return Param ? Param->Hub(code, value) : value; }
  bool Shown() const { return Expanded; }
  QWidget* OwnerWidget() const;
  bool ClipCovers(const TVEKSelection3* except, int x) const;
  TRect CreateNewSelectionRect() const;
  void PlaceClipsVertically();
  void SetClipHeaderWidths();
  void MoveEdge(TVEKSelection3* clip, int x);
  void DrawSkinZones(QImage& bitmap, QPainter& graphics);
  void Hover(int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor, bool& accept);
};
