#pragma once

#include "platform/skin/TspDataSkinCustomControl.h"

// A track bar: the back in three states, the area the thumb runs in (relative to "skinrect") and the thumb in
// three states, drawn with a key colour when ButtonTransparent is on.
class TspDataSkinTrackBarControl
    : public TspSkinDataFields<TspDataSkinTrackBarControl, TspDataSkinCustomControl> {
 public:
  explicit TspDataSkinTrackBarControl(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect ActiveSkinRect, DisableSkinRect, TrackArea;
  TRect ButtonRect, ActiveButtonRect, DisableButtonRect;
  bool Vertical = false;
  bool ButtonTransparent = false;
  TColor ButtonTransparentColor = clBlack;
};
