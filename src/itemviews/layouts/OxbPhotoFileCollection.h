#pragma once

#include "itemviews/layouts/OxbFileCollection.h"

// The photo browser's collection: picture files become photo items, and edited photos get no thumbnail from their
// file (the main window gives them one of the edited picture).
class OxbPhotoFileCollection : public OxbFileCollection {
  Q_OBJECT
 public:
  using OxbFileCollection::OxbFileCollection;

  OxbFileItem* CreateFileItem(PItemIDList absolute) override;
  void LoadThumbnail(TSize size, OxbImageFileItem* item, OxbContainer* container) override;
  // An edited photo keeps the thumbnail of its edited picture.
  void ThumbnailOutdated(OxbImageFileItem* item) override;
};
