#pragma once

#include "itemviews/layouts/OxbImageFileItem.h"

// A picture of the photo browser; the main window marks it edited while it has unsaved or stored edits, and gives
// it a thumbnail of the edited picture itself.
class OxbPhotoFileItem : public OxbImageFileItem {
 public:
  using OxbImageFileItem::OxbImageFileItem;

  bool IsEdited() const { return m_isEdited; }
  // Reports nothing: the main window repaints as it needs.
  void SetIsEdited(bool value) { m_isEdited = value; }

 private:
  bool m_isEdited = false;
};
