/*
 * Chooses the item type for each file and keeps file-based thumbnail work away from edited photos,
 * passing everything else to the base collection.
 */
#include "itemviews/layouts/OxbPhotoFileCollection.h"

#include "itemviews/layouts/OxbPhotoFileItem.h"

OxbFileItem* OxbPhotoFileCollection::CreateFileItem(PItemIDList absolute) {
  if (IsImageFile(absolute)) return new OxbPhotoFileItem(absolute);
  return new OxbFileItem(absolute);
}

void OxbPhotoFileCollection::LoadThumbnail(TSize size, OxbImageFileItem* item, OxbContainer* container) {
  // For an image item that isn't a photo item the cast gives null, and the base class loads as
  // usual.
  const auto* photo = dynamic_cast<OxbPhotoFileItem*>(item);
  if (photo && photo->IsEdited()) return;
  OxbFileCollection::LoadThumbnail(size, item, container);
}

void OxbPhotoFileCollection::ThumbnailOutdated(OxbImageFileItem* item) {
  const auto* photo = dynamic_cast<OxbPhotoFileItem*>(item);
  if (photo && photo->IsEdited()) return;
  OxbFileCollection::ThumbnailOutdated(item);
}
