/*
 * Gives the row kinds their shared defaults: no hits, -1 as the answer to mouse events, and a code
 * for the pressed button held in MouseOperation until release.
 */
#include "controls/timeline/TVEKBaseLine3.h"

#include "platform/skin/TspSkinControl.h"

int TVEKBaseLine3::GetHeight() {
  if (Visible && Updating == 0) return ViewRect.Height();
  return Height;
}

int TVEKBaseLine3::HitTest(TPoint, TVEKDrawItem3*) { return 0; }

void TVEKBaseLine3::Zoom() {}

int TVEKBaseLine3::MouseDown(TMouseButton button, TShiftState, int, int) {
  MouseOperation = button == TMouseButton::mbRight ? 2 : 7;
  return -1;
}

int TVEKBaseLine3::MouseUp(TMouseButton, TShiftState, int, int) {
  MouseOperation = 0;
  return -1;
}

int TVEKBaseLine3::MouseMove(TShiftState, int, int, const TVEKTLTryChangeCursorEvent&, bool&) { return -1; }

TRect TVEKBaseLine3::GetItemRect() {
  TRect rect = DrawRect;
  const int top = Param && Param->Owner ? static_cast<QWidget*>(Param->Owner)->y() : 0;
  rect.Offset(HeadOffset, top);
  return rect;
}

void TVEKBaseLine3::SetParagraph(int) {}

void TVEKBaseLine3::BeginUpdate() { Updating = 1; }

// The bracket does not nest: one EndUpdate closes it, however many BeginUpdate calls came before.
void TVEKBaseLine3::EndUpdate() { Updating = 0; }
