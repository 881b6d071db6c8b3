#pragma once

#include "itemviews/layouts/OxbFileItem.h"
#include "platform/Geometry.h"

class OxbContainer;

// A file item that can have a thumbnail: the size of the decoded picture once known, and a mark set after a
// failed load so that it is not asked for again. Serial() tells items apart for their whole life: no two items of
// a process share it, even when one is made where another was freed, and an item whose file is written anew takes
// a new one.
class OxbImageFileItem : public OxbFileItem {
 public:
  OxbImageFileItem();
  explicit OxbImageFileItem(PItemIDList absolute);

  int SourceWidth() const { return m_sourceWidth; }
  int SourceHeight() const { return m_sourceHeight; }
  // Reports nothing: whoever sets the size also sets the thumbnail, which reports.
  void SetSourceSize(int width, int height);
  bool SkipLoadingThumbnail() const { return m_skipLoadingThumbnail; }
  // Stores a changed flag and reports an item change.
  virtual void SetSkipLoadingThumbnail(bool value);
  // Asks the file collection for a thumbnail of this size for the container's painter.
  void LoadThumbnail(TSize size, OxbContainer* container);
  quint64 Serial() const { return m_serial; }
  // Drops the thumbnail, the source size and the skip mark of a file written anew; the item takes a new serial, so
  // that a load of the old content still on its way is not taken for it.
  void ForgetThumbnail();

 private:
  int m_sourceWidth = 0;
  int m_sourceHeight = 0;
  bool m_skipLoadingThumbnail = false;
  quint64 m_serial;
};
