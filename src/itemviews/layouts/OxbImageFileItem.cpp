#include "itemviews/layouts/OxbImageFileItem.h"

#include <atomic>

#include "itemviews/layouts/OxbFileCollection.h"

namespace {

quint64 NextSerial() {
  static std::atomic<quint64> serial{0};
  return ++serial;
}

}  // namespace

OxbImageFileItem::OxbImageFileItem() : m_serial(NextSerial()) {}

OxbImageFileItem::OxbImageFileItem(PItemIDList absolute) : OxbFileItem(absolute), m_serial(NextSerial()) {}

void OxbImageFileItem::SetSourceSize(int width, int height) {
  m_sourceWidth = width;
  m_sourceHeight = height;
}

void OxbImageFileItem::SetSkipLoadingThumbnail(bool value) {
  if (value == m_skipLoadingThumbnail) return;
  m_skipLoadingThumbnail = value;
  ItemChange(nullptr);
}

void OxbImageFileItem::LoadThumbnail(TSize size, OxbContainer* container) {
  if (OxbFileCollection* collection = FileCollection()) collection->LoadThumbnail(size, this, container);
}
