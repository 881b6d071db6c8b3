#pragma once

#include "platform/skin/TspSkinPackFontFields.h"
#include "platform/skin/TspDataSkinCustomControl.h"

// A panel: its nine-slice back with an optional background picture, a caption strip and font, the check marks of
// a check-box caption, a group-box frame with its text gap, and a gripper.
class TspDataSkinPanelControl : public TspSkinDataFields<TspDataSkinPanelControl, TspDataSkinCustomControl>,
                              public TspSkinPackFontFields {
 public:
  explicit TspDataSkinPanelControl(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);
  void CheckReferences(const TspSkinReferences& refs) override;

  int BGPictureIndex = -1;
  TRect CaptionRect;
  int Alignment = 0;  // 0 left, 1 right, 2 centre
  TRect CheckImageRect, UnCheckImageRect, MarkFrameRect, FrameRect, FrameTextRect;
  int FrameLeftOffset = 0, FrameRightOffset = 0;
  TRect GripperRect;
  bool GripperTransparent = false;
  TColor GripperTransparentColor = clBlack;
};
