#pragma once

#include "platform/skin/TspDataSkinCustomControl.h"
#include "platform/skin/TspSkinPackFontFields.h"

// The popup menus' look, read from the skin's own section [POPUPMENU]: the menu's frame as a nine-slice picture
// (its client rectangle frames the items), the highlight of the item under the mouse, the separator line, the
// check, radio and submenu glyphs, and the item font in three colours.
class TspSkinPopupMenuData : public TspSkinDataFields<TspSkinPopupMenuData, TspDataSkinCustomControl>,
                             public TspSkinPackFontFields {
 public:
  static inline const QString kSection = QStringLiteral("POPUPMENU");

  TspSkinPopupMenuData() : TspSkinDataFields(kSection) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v);

  int ItemHeight = 0, SeparatorHeight = 0;
  // Item text starts ItemLeftOffset from the client rectangle's left; glyphs sit centred in that margin.
  int ItemLeftOffset = 0, ItemRightOffset = 0;
  TRect ActiveItemRect;
  TPoint ItemLTPoint, ItemRBPoint;
  TRect DividerRect, CheckImageRect, RadioImageRect, SubArrowRect;
  TColor ActiveFontColor = clBlack, DisabledFontColor = clGray;
};
