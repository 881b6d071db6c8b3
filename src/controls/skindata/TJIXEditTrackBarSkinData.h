#pragma once

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinTrackBarControl.h"

// The numeric slider: the track bar's back and thumb, plus the groove and the value scale, each enabled and
// disabled with the inner corners of its stretched middle. The edit field and font keys are kept for skins that
// carry them; the slider itself draws no text from them.
class TJIXEditTrackBarSkinData
    : public TspSkinDataFields<TJIXEditTrackBarSkinData, TspDataSkinTrackBarControl> {
 public:
  explicit TJIXEditTrackBarSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TRect RectForDrawTrackArea, DisRectForDrawTrackArea;
  TPoint dtaLTPoint, dtaRBPoint;
  TRect ValueScaleRect, DisValueScaleRect;
  TPoint TBVSLTPoint, TBVSRBPoint;
  TRect EditRect;
  QString SkinEditName;
  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clBlack;
};
