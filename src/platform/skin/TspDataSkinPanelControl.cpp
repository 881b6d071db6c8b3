/*
 * Pairs a panel's skin keys with the fields that hold their values. A visitor passed to
 * DescribeOwnFields meets the keys one by one, with a default for the integers and the colour, and
 * CheckReferences hands over the picture index declared here.
 */
#include "platform/skin/TspDataSkinPanelControl.h"

TspDataSkinPanelControl::TspDataSkinPanelControl(const QString& name) : TspSkinDataFields(name) {
  InitialiseOwnFields();
}

void TspDataSkinPanelControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Integer(QStringLiteral("bgpictureindex"), BGPictureIndex, -1);
  v.Rect(QStringLiteral("captionrect"), CaptionRect);
  v.Integer(QStringLiteral("alignment"), Alignment, 0);
  TspSkinPackFontFields::Describe(v);
  v.Rect(QStringLiteral("checkimagerect"), CheckImageRect);
  v.Rect(QStringLiteral("uncheckimagerect"), UnCheckImageRect);
  v.Rect(QStringLiteral("markframerect"), MarkFrameRect);
  v.Rect(QStringLiteral("framerect"), FrameRect);
  v.Rect(QStringLiteral("frametextrect"), FrameTextRect);
  v.Integer(QStringLiteral("frameleftoffset"), FrameLeftOffset, 0);
  v.Integer(QStringLiteral("framerightoffset"), FrameRightOffset, 0);
  v.Rect(QStringLiteral("gripperrect"), GripperRect);
  v.Boolean(QStringLiteral("grippertransparent"), GripperTransparent);
  v.Color(QStringLiteral("grippertransparentcolor"), GripperTransparentColor, clBlack);
}

void TspDataSkinPanelControl::CheckReferences(const TspSkinReferences& refs) {
  // An override replaces the base version, so the base has to be called for its own references to
  // be handled too.
  TspSkinDataFields::CheckReferences(refs);
  refs.FixPictureIndex(BGPictureIndex);
}
