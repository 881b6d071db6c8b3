#pragma once

#include "platform/skin/TspSkinPackFontFields.h"
#include "platform/skin/TspDataSkinCustomControl.h"

// An edit field: its frame (normal and focused), text font and colours per state, and an optional button inside
// it drawn in four states or from the entry named by ButtonSkin.
class TspDataSkinEditControl : public TspSkinDataFields<TspDataSkinEditControl, TspDataSkinCustomControl>,
                              public TspSkinPackFontFields {
 public:
  explicit TspDataSkinEditControl(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect;
  TColor DisabledFontColor = clBlack, DefaultFontColor = clBlack, ActiveFontColor = clBlack;
  TRect ButtonRect, ActiveButtonRect, DownButtonRect, UnEnabledButtonRect;
  QString ButtonSkin;
};
