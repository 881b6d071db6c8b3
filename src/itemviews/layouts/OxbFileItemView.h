#pragma once

#include "itemviews/layouts/OxbStandardListItemView.h"

// The standard list painter for file items: an image file item's thumbnail, or the entry's system icon, and at
// every paint a request for a thumbnail of the room it has (the collection decides whether that means work).
class OxbFileItemView : public OxbStandardListItemView {
  Q_OBJECT
 public:
  explicit OxbFileItemView(QObject* parent = nullptr);

  void DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags states) override;
  // Never larger than the item's source picture.
  TRect ComputeThumbRect(OxbItem* item, const TRect& area) override;
};
