#pragma once

#include <QString>
#include <vector>

#include "itemviews/OxbGroups.h"

// The list-backed group list. It holds its groups without owning them: whoever created a group destroys it after
// taking it out.
class OxbStandardGroups : public OxbGroups {
 public:
  using OxbGroups::OxbGroups;

  int Add(OxbGroup* group);
  void Insert(int index, OxbGroup* group);
  void Delete(int index);
  void Clear();
  void Move(int from, int to);
  int IndexOf(const OxbGroup* group) const override;
  OxbGroup* GetItem(int index) const override;
  int GetCount() const override { return int(m_groups.size()); }

 private:
  std::vector<OxbGroup*> m_groups;
};

// A captioned group holding its items in a list (an item may stand in it more than once).
class OxbStandardGroup : public OxbGroup {
 public:
  using OxbGroup::OxbGroup;

  int Add(OxbItem* item);
  void Insert(int position, OxbItem* item);
  void Delete(int position);
  void Clear();
  void Move(int from, int to);
  int IndexOf(const OxbItem* item) const override;
  int GetItemsCount() const override { return int(m_items.size()); }
  OxbItem* GetItem(int index) const override;
  // Drops every reference to the item, so none is left dangling once the collection frees it.
  void OnCollectionRemoveItem(OxbItem* item) override;
  const QString& Caption() const { return m_caption; }
  virtual void SetCaption(const QString& caption);

 private:
  void Report(int oldIndex, int newIndex);

  QString m_caption;
  std::vector<OxbItem*> m_items;
};
