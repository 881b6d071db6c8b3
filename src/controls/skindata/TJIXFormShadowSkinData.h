#pragma once

#include "platform/skin/TspDataSkinCustomControl.h"

// The drop shadow around a form: the shadow's mask is "skinrect" of the entry's picture with the corner sizes
// "lefttoppoint" and "rightbottompoint"; its colours come from a picture of their own.
class TJIXFormShadowSkinData : public TspSkinDataFields<TJIXFormShadowSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXFormShadowSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);
  void CheckReferences(const TspSkinReferences& refs) override;

  int FormImageIndex = -1;  // below 0: no colour picture
  // How far the shadow reaches beyond each edge of the form, in pixels.
  int LeftSpacing = 0, TopSpacing = 0, RightSpacing = 0, BottomSpacing = 0;
};
