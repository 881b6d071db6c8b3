#pragma once

#include "controls/timeline/TVEKDrawItem3.h"

class TVEKBaseLine3;
using TVEKTLHeightChangeEvent = std::function<void(QObject* Sender, TVEKBaseLine3* Line, int NewHeight)>;

// The base of the two row kinds, track rows and group rows: expanded state, update bracket, indent and the
// canvas's height-change callback.
class TVEKBaseLine3 : public TVEKDrawItem3 {
 public:
  int GetHeight() override;
  int HitTest(TPoint point, TVEKDrawItem3* item) override;
  void Zoom() override;
  int MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  int MouseMove(TShiftState shift, int x, int y, const TVEKTLTryChangeCursorEvent& onTryChangeCursor,
                bool& accept) override;

  // The row in the coordinates of the timeline control.
  virtual TRect GetItemRect();
  virtual void SetHeight(int value) = 0;
  virtual void SetParagraph(int value);
  virtual void ExpandCollapse(bool value) = 0;
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual int WidthHead() = 0;

  bool Expanded = true;
  bool HeaderSelected = false;
  int Updating = 0;
  int GlobalIndex = -1;
  int HeadOffset = 0;
  int Paragraph = 0;
  TVEKTLHeightChangeEvent OnHeightChange;
};
