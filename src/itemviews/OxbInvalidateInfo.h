#pragma once

#include <QRegion>
#include <memory>

#include "platform/Geometry.h"

// The region of a partial repaint.
class OxbInvalidateInfo {
 public:
  explicit OxbInvalidateInfo(const QRegion& region) : m_region(region) {}
  virtual ~OxbInvalidateInfo() = default;
  virtual std::unique_ptr<OxbInvalidateInfo> Clone() const = 0;
  const QRegion& Region() const { return m_region; }

 private:
  QRegion m_region;
};

// A partial repaint of one item: views that find one in the draw descriptor draw only that item.
class OxbInvalidateInfoItem : public OxbInvalidateInfo {
 public:
  OxbInvalidateInfoItem(const QRegion& region, int itemIndex) : OxbInvalidateInfo(region), ItemIndex(itemIndex) {}
  // Null for a negative index or a rectangle without width or height.
  static std::unique_ptr<OxbInvalidateInfoItem> Create(int index, const TRect& rect);
  std::unique_ptr<OxbInvalidateInfo> Clone() const override;

  int ItemIndex = -1;
};
