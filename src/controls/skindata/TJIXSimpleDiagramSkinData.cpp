/*
 * Ties the chart's label font and colours to their keys, each colour with the default a section
 * lacking it gets.
 */
#include "controls/skindata/TJIXSimpleDiagramSkinData.h"

TJIXSimpleDiagramSkinData::TJIXSimpleDiagramSkinData(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TJIXSimpleDiagramSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  // Height 12 and white repeat the header's starting values.
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor}, 12, clWhite);
  v.Color("BGColor", BGColor, clBlack);
  v.Color("GridColor", GridColor, clGray);
  v.Color("AxisColor", AxisColor, clYellow);
  v.Color("ActiveSectionColor", ActiveSectionColor, RGB(50, 50, 50));
  v.Color("LineSectionColor", LineSectionColor, clSilver);
}
