#pragma once

#include "controls/skindata/SkinDataGroups.h"
#include "platform/skin/TspDataSkinCustomControl.h"

// The chart: its frame, the label font and the colours of the background, grid, axes and sections.
class TJIXSimpleDiagramSkinData
    : public TspSkinDataFields<TJIXSimpleDiagramSkinData, TspDataSkinCustomControl> {
 public:
  explicit TJIXSimpleDiagramSkinData(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  QString FontName;
  TFontStyles FontStyle;
  int FontHeight = 12;
  TColor FontColor = clWhite;
  TColor BGColor = clBlack, GridColor = clGray, AxisColor = clYellow;
  TColor ActiveSectionColor = RGB(50, 50, 50), LineSectionColor = clSilver;
};
