/*
 * Ties the keys of the popup menu section to the fields they fill, in one list that serves
 * whichever visitor is passed in.
 */
#include "platform/skin/TspSkinPopupMenuData.h"

void TspSkinPopupMenuData::DescribeOwnFields(SkinFieldVisitor& v) {
  // The last argument repeats the field's initial value from the header, 0 here and black or gray
  // for the two colours below, so the two places are to be changed together.
  v.Integer(QStringLiteral("itemheight"), ItemHeight, 0);
  v.Integer(QStringLiteral("separatorheight"), SeparatorHeight, 0);
  v.Integer(QStringLiteral("itemleftoffset"), ItemLeftOffset, 0);
  v.Integer(QStringLiteral("itemrightoffset"), ItemRightOffset, 0);
  v.Rect(QStringLiteral("activeitemrect"), ActiveItemRect);
  v.Point(QStringLiteral("itemltpoint"), ItemLTPoint);
  v.Point(QStringLiteral("itemrbpoint"), ItemRBPoint);
  v.Rect(QStringLiteral("dividerrect"), DividerRect);
  v.Rect(QStringLiteral("checkimagerect"), CheckImageRect);
  v.Rect(QStringLiteral("radioimagerect"), RadioImageRect);
  v.Rect(QStringLiteral("subarrowrect"), SubArrowRect);
  TspSkinPackFontFields::Describe(v);
  v.Color(QStringLiteral("activefontcolor"), ActiveFontColor, clBlack);
  v.Color(QStringLiteral("disabledfontcolor"), DisabledFontColor, clGray);
}
