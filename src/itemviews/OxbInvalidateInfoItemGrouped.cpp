/*
 * Builds and copies repaint requests for items addressed by group.
 */
#include "itemviews/OxbInvalidateInfoItemGrouped.h"

std::unique_ptr<OxbInvalidateInfoItemGrouped> OxbInvalidateInfoItemGrouped::Create(OxbGroupedItemInfo item,
                                                                                   const TRect& rect) {
  // A default pair holds -1 twice, so the "not found" result of TranslateIndexToGroup yields null
  // here, not a request.
  if (item.ItemIndex < 0 || item.GroupIndex < 0 || rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
  return std::make_unique<OxbInvalidateInfoItemGrouped>(QRegion(rect.ToQRect()), item);
}

std::unique_ptr<OxbInvalidateInfo> OxbInvalidateInfoItemGrouped::Clone() const {
  return std::make_unique<OxbInvalidateInfoItemGrouped>(Region(), Item);
}
