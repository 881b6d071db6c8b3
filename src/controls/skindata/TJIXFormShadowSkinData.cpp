/*
 * Carries the form shadow's picture index and edge spacings between the skin section and the
 * object, and has the index checked once references are resolved.
 */
#include "controls/skindata/TJIXFormShadowSkinData.h"

TJIXFormShadowSkinData::TJIXFormShadowSkinData(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TJIXFormShadowSkinData::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Integer("FormImageIndex", FormImageIndex, -1);
  v.Integer("LeftSpacing", LeftSpacing, 0);
  v.Integer("TopSpacing", TopSpacing, 0);
  v.Integer("RightSpacing", RightSpacing, 0);
  v.Integer("BottomSpacing", BottomSpacing, 0);
}

void TJIXFormShadowSkinData::CheckReferences(const TspSkinReferences& refs) {
  // The base goes first, so the references it holds are checked too.
  TspSkinDataFields::CheckReferences(refs);
  refs.FixPictureIndex(FormImageIndex);
}
