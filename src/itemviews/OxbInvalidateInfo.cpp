/*
 * Builds and copies single-item repaint requests; Create turns the rectangle into a region, and
 * Clone repeats region and index in an object the caller owns.
 */
#include "itemviews/OxbInvalidateInfo.h"

std::unique_ptr<OxbInvalidateInfoItem> OxbInvalidateInfoItem::Create(int index, const TRect& rect) {
  if (index < 0 || rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
  return std::make_unique<OxbInvalidateInfoItem>(QRegion(rect.ToQRect()), index);
}

std::unique_ptr<OxbInvalidateInfo> OxbInvalidateInfoItem::Clone() const {
  return std::make_unique<OxbInvalidateInfoItem>(Region(), ItemIndex);
}
