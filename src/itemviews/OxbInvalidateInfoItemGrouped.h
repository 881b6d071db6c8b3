#pragma once

#include "itemviews/OxbGroups.h"
#include "itemviews/OxbInvalidateInfo.h"

// A partial repaint of one item of a grouped layout, addressed by its pair.
class OxbInvalidateInfoItemGrouped : public OxbInvalidateInfo {
 public:
  OxbInvalidateInfoItemGrouped(const QRegion& region, OxbGroupedItemInfo item)
      : OxbInvalidateInfo(region), Item(item) {}
  // Null for a pair holding -1 or a rectangle without width or height.
  static std::unique_ptr<OxbInvalidateInfoItemGrouped> Create(OxbGroupedItemInfo item, const TRect& rect);
  std::unique_ptr<OxbInvalidateInfo> Clone() const override;

  OxbGroupedItemInfo Item;
};
