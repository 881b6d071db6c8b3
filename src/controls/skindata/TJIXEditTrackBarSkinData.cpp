/*
 * Pairs the numeric slider's keys with its members in a single list, which the constructor relies
 * on to give a new object its starting values.
 */
#include "controls/skindata/TJIXEditTrackBarSkinData.h"

TJIXEditTrackBarSkinData::TJIXEditTrackBarSkinData(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TJIXEditTrackBarSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Rect("RectForDrawTrackArea", RectForDrawTrackArea);
  v.Rect("DisRectForDrawTrackArea", DisRectForDrawTrackArea);
  v.Point("dtaLTPoint", dtaLTPoint);
  v.Point("dtaRBPoint", dtaRBPoint);
  v.Rect("ValueScaleRect", ValueScaleRect);
  v.Rect("DisValueScaleRect", DisValueScaleRect);
  v.Point("TBVSLTPoint", TBVSLTPoint);
  v.Point("TBVSRBPoint", TBVSRBPoint);
  v.Rect("EditRect", EditRect);
  // A section without this key gets "edit" as the name of its edit entry.
  v.Text("SkinEditName", SkinEditName, "edit");
  DescribeSkinFont(v, SkinFontKeys::Prefixed({}), {FontName, FontStyle, FontHeight, FontColor});
}
