#pragma once

class OxbCollection;
class OxbEventDescription;

// Base of every item. The owning collection is set only by collections.
class OxbItem {
 public:
  virtual ~OxbItem() = default;

  // Reports a change through the owning collection; nothing without one. Content changes pass null.
  virtual void ItemChange(OxbEventDescription* d);
  virtual void SetCollection(OxbCollection* collection) { m_collection = collection; }
  OxbCollection* Collection() const { return m_collection; }
  int GetIndex() const;

 private:
  OxbCollection* m_collection = nullptr;
};
