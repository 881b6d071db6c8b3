#pragma once

#include "platform/skin/SkinSlices.h"
#include "platform/skin/TspDataSkinControl.h"

// An entry drawn as a nine-slice picture: "skinrect" cut by four corner points and a client rectangle, each
// relative to the rectangle's top-left corner, with per-edge stretch-or-tile switches.
class TspDataSkinCustomControl : public TspSkinDataFields<TspDataSkinCustomControl, TspDataSkinControl> {
 public:
  explicit TspDataSkinCustomControl(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  // The corner points and client rectangle as one slice description.
  TspSkinSlices Slices() const { return {LTPoint, RTPoint, LBPoint, RBPoint, ClRect}; }
  // The stretch switches; the middle stretches when StretchEffect is on, else it tiles.
  TspSkinStretch Stretch() const;

  TPoint LTPoint, RTPoint, LBPoint, RBPoint;
  TRect ClRect;
  bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
  bool StretchEffect = false;
  TspStretchType StretchType = spstFull;
};
