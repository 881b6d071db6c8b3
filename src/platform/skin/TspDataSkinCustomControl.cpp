/*
 * Lists the nine-slice keys once for defaults, reading and writing, and gathers the stretch
 * switches into one value for drawing code.
 */
#include "platform/skin/TspDataSkinCustomControl.h"

TspDataSkinCustomControl::TspDataSkinCustomControl(const QString& name) : TspSkinDataFields(name) {
  // Sets only this class's fields: the call goes to this class's DescribeOwnFields by static type,
  // and a derived class then initialises its own in its own constructor.
  InitialiseOwnFields();
}

void TspDataSkinCustomControl::DescribeOwnFields(SkinFieldVisitor& v) {
  v.Point(QStringLiteral("lefttoppoint"), LTPoint);
  v.Point(QStringLiteral("righttoppoint"), RTPoint);
  v.Point(QStringLiteral("leftbottompoint"), LBPoint);
  v.Point(QStringLiteral("rightbottompoint"), RBPoint);
  v.Rect(QStringLiteral("clientrect"), ClRect);
  v.Boolean(QStringLiteral("leftstretch"), LeftStretch);
  v.Boolean(QStringLiteral("topstretch"), TopStretch);
  v.Boolean(QStringLiteral("rightstretch"), RightStretch);
  v.Boolean(QStringLiteral("bottomstretch"), BottomStretch);
  v.Boolean(QStringLiteral("stretcheffect"), StretchEffect);
  SkinEnum(v, QStringLiteral("stretchtype"), StretchType, spstFull, spstVert);
}

TspSkinStretch TspDataSkinCustomControl::Stretch() const {
  TspSkinStretch s;
  s.Left = LeftStretch;
  s.Top = TopStretch;
  s.Right = RightStretch;
  s.Bottom = BottomStretch;
  s.Client = StretchEffect;
  s.Type = StretchType;
  return s;
}
