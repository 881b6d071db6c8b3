#pragma once

#include "platform/skin/TspSkinPackFontFields.h"
#include "platform/skin/TspDataSkinControl.h"

// A tree view: its frame picture, the item font and the background colour.
class TspDataSkinTreeView : public TspSkinDataFields<TspDataSkinTreeView, TspDataSkinControl>,
                              public TspSkinPackFontFields {
 public:
  explicit TspDataSkinTreeView(const QString& name);
  void DescribeOwnFields(SkinFieldVisitor& v);

  TColor BGColor = clWhite;
};
