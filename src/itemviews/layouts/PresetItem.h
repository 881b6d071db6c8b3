#pragma once

#include "itemviews/OxbStandardList.h"

// An adjustment preset in the preset list; built-in presets cannot be deleted.
class PresetItem : public OxbStandardListItem {
 public:
  using OxbStandardListItem::OxbStandardListItem;

  bool GetIsSystem() const { return m_isSystem; }
  // Reports nothing.
  void SetIsSystem(bool value) { m_isSystem = value; }

 private:
  bool m_isSystem = false;
};
