#pragma once

#include "controls/timeline/TVEKBaseLine3.h"

using TVEKTLGroupEvent = std::function<void(TVEKBaseLine3* Group)>;
using TVEKTLCollapseExpandEvent = std::function<void(int GlobalIndex, bool Expand)>;
using TVEKTLDeleteLineEvent = std::function<void()>;

// The header of a block of track rows: a strip with an expand/collapse button, a caption and a grip. Its rows are
// the LineCount entries that follow it in the parameter block's item list; the canvas keeps them consistent and
// carries out expanding, collapsing, moving and deleting.
class TVEKLineGroup3 : public TVEKBaseLine3 {
 public:
  TVEKLineGroup3();

  void SetEnabled(bool value) override;
  int HitTest(TPoint point, TVEKDrawItem3* item) override;
  int MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                bool& accept) override;
  TRect GetRectForPaint() override;
  void DrawItem(QImage& bitmap, QPainter& graphics) override;
  void DrawInternalArea(QImage& bitmap, QPainter& graphics, const TRect& rect) override;
  void SetHeight(int value) override;
  void ExpandCollapse(bool value) override;
  int WidthHead() override;

  // The row at position i of the group, or null.
  TVEKBaseLine3* GetLine(int i) const;
  void SetLineCount(int value);
  void SelectHeader(bool value);
  void SetHideLineIfHideGroup(bool value);

  // The grip ends at this canvas pixel, wherever the group starts.
  static constexpr int kGripRight = 25;

  bool HideLineIfHideGroup = true;
  int LineCount = 0;
  TRect ButtonRect;
  TVEKTLGroupEvent OnEnableGroup;
  TVEKTLCollapseExpandEvent OnCollapseExpand;
  TVEKTLDeleteLineEvent OnDeleteLine;
};
