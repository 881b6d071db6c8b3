/*
 * Passes group changes up from group to group list to collection, and converts between an item's
 * global index, its flattened position and its (item, group) pair. A state setter stores its value
 * and then sends an event, which ends in CollectionChange unless an override handles it. The
 * conversions walk the groups afresh on each call and cache nothing, so they follow changes at
 * once but cost more as groups are added.
 */
#include "itemviews/OxbGroups.h"

#include "itemviews/OxbSelectedItemsGrouped.h"

int OxbGroup::GetIndex() const { return m_owner ? m_owner->IndexOf(this) : -1; }

// The flag is set before the event goes out, so handlers already read the new state. The
// descriptor lives on the stack and must not be kept after the call.
void OxbGroup::SetExpanded(bool value) {
  if (value == m_expanded) return;
  m_expanded = value;
  OxbGroupStateEventDesc d(GetIndex(), OxbGroupStateEventDesc::sckExpanded);
  GroupChanged(&d);
}

void OxbGroup::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  OxbGroupStateEventDesc d(GetIndex(), OxbGroupStateEventDesc::sckVisible);
  GroupChanged(&d);
}

void OxbGroup::GroupChanged(OxbEventDescription* d) {
  if (m_owner) m_owner->GroupChanged(d);
}

void OxbGroups::GroupChanged(OxbEventDescription* d) {
  if (m_collection) m_collection->OnGroupChanged(d);
}

void OxbGroups::GroupsChanged(OxbEventDescription* d) {
  if (m_collection) m_collection->OnGroupsChanged(d);
}

OxbSelectedItems* OxbGroupedCollection::CreateSelectedItems() { return new OxbSelectedItemsGrouped(this); }

int OxbGroupedCollection::ComputeGroupedItemsCount() const {
  OxbGroups* groups = GetGroups();
  int sum = 0;
  for (int i = 0; groups && i < groups->GetCount(); ++i)
    if (OxbGroup* g = groups->GetItem(i)) sum += g->GetItemsCount();
  return sum;
}

// Here s is the flattened position of the current group's first item. With groups of 3 and 2
// items, n = 4 passes the first and returns item 1 of the second. A null group counts as 0 items
// and n >= s holds at each step, so a null group is never dereferenced.
OxbItem* OxbGroupedCollection::FindGroupedItem(int n) const {
  OxbGroups* groups = GetGroups();
  if (n < 0 || !groups) return nullptr;
  int s = 0;
  for (int i = 0; i < groups->GetCount(); ++i) {
    OxbGroup* g = groups->GetItem(i);
    const int count = g ? g->GetItemsCount() : 0;
    if (n < s + count) return g->GetItem(n - s);
    s += count;
  }
  return nullptr;
}

int OxbGroupedCollection::IndexOfGroupedItem(const OxbItem* item, int start) const {
  OxbGroups* groups = GetGroups();
  if (!item || !groups) return -1;
  int s = 0;
  for (int i = 0; i < groups->GetCount(); ++i) {
    OxbGroup* g = groups->GetItem(i);
    const int count = g ? g->GetItemsCount() : 0;
    // Groups that end at or before start are skipped. With groups of 3 and 2 items, an item at 1
    // in the first and 0 in the second, and start = 2, the first match (1) is too early and the
    // result is 3.
    if (g && start < s + count) {
      const int p = g->IndexOf(item);
      if (p != -1 && p + s >= start) return p + s;
    }
    s += count;
  }
  return -1;
}

OxbGroupedItemInfo OxbGroupedCollection::TranslateIndexToGroup(int global, OxbGroupedItemInfo start) const {
  OxbGroups* groups = GetGroups();
  if (global < 0 || global >= GetCount() || !groups || start.GroupIndex >= groups->GetCount()) return {};
  const OxbItem* item = GetItem(global);
  bool first = true;
  for (int i = 0; i < groups->GetCount(); ++i) {
    OxbGroup* g = groups->GetItem(i);
    if (!g || i < start.GroupIndex) continue;
    // The lower bound on the position holds only for the first group searched. The default start
    // of (-1, -1) therefore searches everything.
    const int bound = first ? start.ItemIndex : 0;
    first = false;
    const int p = g->IndexOf(item);
    if (p != -1 && p >= bound) return {p, i};
  }
  return {};
}

int OxbGroupedCollection::TranslateIndexToGlobal(OxbGroupedItemInfo pair) const {
  OxbGroups* groups = GetGroups();
  if (!groups || pair.GroupIndex < 0 || pair.GroupIndex >= groups->GetCount()) return -1;
  OxbGroup* g = groups->GetItem(pair.GroupIndex);
  if (!g || pair.ItemIndex < 0 || pair.ItemIndex >= g->GetItemsCount()) return -1;
  // The lookup is by item, so pairs for one item in different groups give the same global index.
  return IndexOf(g->GetItem(pair.ItemIndex));
}

void OxbGroupedCollection::CollectionRemoveItem(OxbItem* item) {
  OxbGroups* groups = GetGroups();
  for (int i = 0; groups && i < groups->GetCount(); ++i)
    if (OxbGroup* g = groups->GetItem(i)) g->OnCollectionRemoveItem(item);
}
