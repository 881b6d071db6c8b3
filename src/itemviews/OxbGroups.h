#pragma once

#include <cstdint>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbEventDescription.h"

class OxbGroupedCollection;
class OxbGroups;

// How grouped collections, views and selections address an item: its position inside its group, then the group.
struct OxbGroupedItemInfo {
  int ItemIndex = -1;
  int GroupIndex = -1;
  constexpr OxbGroupedItemInfo() = default;
  constexpr OxbGroupedItemInfo(int itemIndex, int groupIndex) : ItemIndex(itemIndex), GroupIndex(groupIndex) {}
  friend constexpr bool operator==(const OxbGroupedItemInfo&, const OxbGroupedItemInfo&) = default;
};

// A group's item list changed: insertion (-1, p), removal (p, -1), move (p, q).
class OxbGroupEventDesc : public OxbEventDescription {
 public:
  OxbGroupEventDesc(int groupIndex, int oldIndex, int newIndex)
      : GroupIndex(groupIndex), OldIndex(oldIndex), NewIndex(newIndex) {}
  int GroupIndex;
  int OldIndex;
  int NewIndex;
};

// The group list changed: insertion (-1, g), removal (g, -1), move (g, h).
class OxbGroupsEventDesc : public OxbEventDescription {
 public:
  OxbGroupsEventDesc(int oldIndex, int newIndex) : OldIndex(oldIndex), NewIndex(newIndex) {}
  int OldIndex;
  int NewIndex;
};

class OxbGroupStateEventDesc : public OxbEventDescription {
 public:
  enum OxbStateChangeKind : std::uint8_t { sckExpanded = 0, sckVisible = 1 };
  OxbGroupStateEventDesc(int groupIndex, OxbStateChangeKind kind) : GroupIndex(groupIndex), Kind(kind) {}
  int GroupIndex;
  OxbStateChangeKind Kind;
};

// A group: an ordered list of references to items of its collection, shown expanded or collapsed.
class OxbGroup {
 public:
  explicit OxbGroup(OxbGroups* owner) : m_owner(owner) {}
  virtual ~OxbGroup() = default;

  virtual int IndexOf(const OxbItem* item) const = 0;
  virtual int GetItemsCount() const = 0;
  virtual OxbItem* GetItem(int index) const = 0;
  virtual int GetIndex() const;
  virtual void SetExpanded(bool value);
  virtual void SetVisible(bool value);
  virtual void GroupChanged(OxbEventDescription* d);
  virtual void OnCollectionRemoveItem(OxbItem*) {}
  bool Expanded() const { return m_expanded; }
  bool Visible() const { return m_visible; }
  OxbGroups* Owner() const { return m_owner; }

 private:
  OxbGroups* m_owner;
  bool m_expanded = true;
  bool m_visible = true;
};

// The group list of one grouped collection.
class OxbGroups {
 public:
  explicit OxbGroups(OxbGroupedCollection* collection) : m_collection(collection) {}
  virtual ~OxbGroups() = default;

  virtual int IndexOf(const OxbGroup* group) const = 0;
  virtual OxbGroup* GetItem(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual void GroupChanged(OxbEventDescription* d);
  virtual void GroupsChanged(OxbEventDescription* d);
  OxbGroupedCollection* Collection() const { return m_collection; }

 private:
  OxbGroupedCollection* m_collection;
};

// A collection whose items are also arranged in groups. Occurrences in the groups, laid end to end in group order,
// have flattened positions; an item may stand in several groups or in none.
class OxbGroupedCollection : public OxbCollection {
  Q_OBJECT
 public:
  explicit OxbGroupedCollection(QObject* parent = nullptr) : OxbCollection(parent) {}

  virtual OxbItem* FindGroupedItem(int n) const;
  virtual int ComputeGroupedItemsCount() const;
  virtual int IndexOfGroupedItem(const OxbItem* item, int start) const;
  virtual OxbGroupedItemInfo TranslateIndexToGroup(int global, OxbGroupedItemInfo start) const;
  virtual int TranslateIndexToGlobal(OxbGroupedItemInfo pair) const;
  virtual OxbGroups* GetGroups() const = 0;
  virtual void OnGroupsChanged(OxbEventDescription* d) { CollectionChange(d); }
  virtual void OnGroupChanged(OxbEventDescription* d) { CollectionChange(d); }
  // Lets every group drop its references to an item that is being deleted.
  virtual void CollectionRemoveItem(OxbItem* item);

 protected:
  OxbSelectedItems* CreateSelectedItems() override;
};
