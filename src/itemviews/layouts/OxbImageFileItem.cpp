#include "itemviews/layouts/OxbImageFileItem.h"

#include <atomic>

#include "itemviews/layouts/OxbFileCollection.h"

namespace {

// Each thread takes serials in ranges: a folder makes thousands of items in a row, and a locked increment for each
// was a visible part of that.
quint64 NextSerial() {
  constexpr quint64 kRange = 4096;
  static std::atomic<quint64> taken{0};
  thread_local quint64 next = 0, end = 0;
  if (next == end) {
    next = taken.fetch_add(kRange, std::memory_order_relaxed) + 1;
    end = next + kRange;
  }
  return next++;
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

void OxbImageFileItem::ForgetThumbnail() {
  m_serial = NextSerial();
  m_sourceWidth = 0;
  m_sourceHeight = 0;
  m_skipLoadingThumbnail = false;
  SetGraphicContainer(nullptr);
}

void OxbImageFileItem::LoadThumbnail(TSize size, OxbContainer* container) {
  if (OxbFileCollection* collection = FileCollection()) collection->LoadThumbnail(size, this, container);
}
