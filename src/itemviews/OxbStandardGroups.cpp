/*
 * Keeps groups, and the items within a group, in plain pointer vectors, and reports each change
 * once the vector already holds the new order. A report carries an old and a new index: -1 as the
 * old one means an insertion, -1 as the new one a removal, and two real indexes a move. Positions
 * out of range are ignored without a report. Removing an entry never frees the object it points
 * to.
 */
#include "itemviews/OxbStandardGroups.h"

#include <algorithm>

namespace {
// Here to is the place in the finished list: moving 0 to 2 in A B C D gives B C A D. The erase
// comes first, so even the last index is still a valid insert position. Callers check both
// indexes.
template <class T>
void ListMove(std::vector<T*>& list, int from, int to) {
  T* value = list[size_t(from)];
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, value);
}
}  // namespace

int OxbStandardGroups::Add(OxbGroup* group) {
  m_groups.push_back(group);
  const int index = GetCount() - 1;
  OxbGroupsEventDesc d(-1, index);
  GroupsChanged(&d);
  return index;
}

void OxbStandardGroups::Insert(int index, OxbGroup* group) {
  if (index < 0 || index > GetCount()) return;
  m_groups.insert(m_groups.begin() + index, group);
  OxbGroupsEventDesc d(-1, index);
  GroupsChanged(&d);
}

void OxbStandardGroups::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_groups.erase(m_groups.begin() + index);
  OxbGroupsEventDesc d(index, -1);
  GroupsChanged(&d);
}

// Goes through Delete, so listeners get one report for each group, always with old index 0.
void OxbStandardGroups::Clear() {
  while (!m_groups.empty()) Delete(0);
}

void OxbStandardGroups::Move(int from, int to) {
  if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount()) return;
  ListMove(m_groups, from, to);
  OxbGroupsEventDesc d(from, to);
  GroupsChanged(&d);
}

int OxbStandardGroups::IndexOf(const OxbGroup* group) const {
  const auto it = std::find(m_groups.begin(), m_groups.end(), group);
  return it == m_groups.end() ? -1 : int(it - m_groups.begin());
}

OxbGroup* OxbStandardGroups::GetItem(int index) const {
  return index >= 0 && index < GetCount() ? m_groups[size_t(index)] : nullptr;
}

// Adds the group's own index to the item positions, so a listener can tell which group changed.
void OxbStandardGroup::Report(int oldIndex, int newIndex) {
  OxbGroupEventDesc d(GetIndex(), oldIndex, newIndex);
  GroupChanged(&d);
}

int OxbStandardGroup::Add(OxbItem* item) {
  m_items.push_back(item);
  const int position = GetItemsCount() - 1;
  Report(-1, position);
  return position;
}

void OxbStandardGroup::Insert(int position, OxbItem* item) {
  if (position < 0 || position > GetItemsCount()) return;
  m_items.insert(m_items.begin() + position, item);
  Report(-1, position);
}

void OxbStandardGroup::Delete(int position) {
  if (position < 0 || position >= GetItemsCount()) return;
  m_items.erase(m_items.begin() + position);
  Report(position, -1);
}

void OxbStandardGroup::Clear() {
  while (!m_items.empty()) Delete(0);
}

void OxbStandardGroup::Move(int from, int to) {
  if (from < 0 || from >= GetItemsCount() || to < 0 || to >= GetItemsCount()) return;
  ListMove(m_items, from, to);
  Report(from, to);
}

int OxbStandardGroup::IndexOf(const OxbItem* item) const {
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

OxbItem* OxbStandardGroup::GetItem(int index) const {
  return index >= 0 && index < GetItemsCount() ? m_items[size_t(index)] : nullptr;
}

void OxbStandardGroup::OnCollectionRemoveItem(OxbItem* item) {
  // Searches afresh after each removal, since the positions behind it have shifted: for A B A,
  // removing A deletes position 0 and then position 1, with a report for each.
  for (int position = IndexOf(item); position >= 0; position = IndexOf(item)) Delete(position);
}

void OxbStandardGroup::SetCaption(const QString& caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  // No item changed its position, so there is no description to pass.
  GroupChanged(nullptr);
}
