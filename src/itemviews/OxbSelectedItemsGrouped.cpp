/*
 * Keeps two lists in step for a grouped collection: the flat indexes in m_items and the (position,
 * group) pairs in m_pairs, as one item can occur in several groups. Index calls find the pairs
 * through Occurrences, and pair calls find the index through TranslateIndexToGlobal. Both lists
 * report separately through DoOnChange, so listeners get flat and grouped descriptions. Global
 * view selections forward to the dispatcher, and the pair calls need that dispatcher to be a
 * grouped one. Flat collection changes are handled by the base class, after which group changes
 * renumber the pairs here.
 */
#include "itemviews/OxbSelectedItemsGrouped.h"

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbView.h"

// Null when the collection is missing or not grouped; the index calls then work on the flat list
// alone.
OxbGroupedCollection* OxbSelectedItemsGrouped::GetGroupedCollection() const {
  return dynamic_cast<OxbGroupedCollection*>(IndexedCollection());
}

// The pair overloads do not exist in the base class, so forwarding them needs this cast. Index
// calls are virtual in the base and go through EffectiveDispatcher directly.
OxbSelectedItemsGrouped* OxbSelectedItemsGrouped::GroupedDispatcher() const {
  return dynamic_cast<OxbSelectedItemsGrouped*>(EffectiveDispatcher());
}

// Collects the pairs group by group: after a hit in group 2 the search resumes at position 0 of
// group 3, until no item is found. The result is a separate vector, so callers can change m_pairs
// while they walk it.
std::vector<OxbGroupedItemInfo> OxbSelectedItemsGrouped::Occurrences(int global) const {
  std::vector<OxbGroupedItemInfo> result;
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return result;
  OxbGroupedItemInfo pair = collection->TranslateIndexToGroup(global, {});
  while (pair.ItemIndex >= 0) {
    result.push_back(pair);
    pair = collection->TranslateIndexToGroup(global, {0, pair.GroupIndex + 1});
  }
  return result;
}

void OxbSelectedItemsGrouped::ReportGrouped(OxbGroupedItemInfo pair, OxbSelectionChangeKind kind) {
  OxbSelectionChangeEventDescGrouped d(pair, kind);
  DoOnChange(&d);
}

// Each pair goes through Deselect, so it is reported and its flat index leaves with the last
// selected occurrence. With three pairs and keep 1, the third goes, then the second.
void OxbSelectedItemsGrouped::DeselectAllPairsBackwards(size_t keep) {
  while (m_pairs.size() > keep) Deselect(m_pairs.back());
}

int OxbSelectedItemsGrouped::Find(OxbGroupedItemInfo pair) const {
  if (Delegates()) return -1;
  const auto it = std::find(m_pairs.begin(), m_pairs.end(), pair);
  return it == m_pairs.end() ? -1 : int(it - m_pairs.begin());
}

void OxbSelectedItemsGrouped::Select(int g) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Select(g);
    return;
  }
  if (g < 0) return;
  if (OxbSelectedItems::Find(g) < 0) {
    // This is the virtual Deselect, which takes the pairs of the old item along with its index.
    if (!m_multiSelect && !m_items.empty()) Deselect(m_items.front());
    m_items.push_back(g);
    Report(g, sckSelect);
  }
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  // Single mode allows one item, not one pair: occurrences of the same item may stay selected
  // together, and only pairs of another item are dropped.
  if (!m_multiSelect && !m_pairs.empty() && collection->TranslateIndexToGlobal(m_pairs.front()) != g)
    DeselectAllPairsBackwards(0);
  for (const OxbGroupedItemInfo& pair : Occurrences(g)) {
    // An item selected earlier through one pair gets only its missing occurrences added and
    // reported here.
    if (Find(pair) >= 0) continue;
    m_pairs.push_back(pair);
    ReportGrouped(pair, sckSelect);
  }
}

void OxbSelectedItemsGrouped::Deselect(int g) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Deselect(g);
    return;
  }
  if (g < 0) return;
  const int position = OxbSelectedItems::Find(g);
  if (position >= 0) {
    m_items.erase(m_items.begin() + position);
    Report(g, sckDeselect);
  }
  // Without selected pairs there is nothing to look for in the groups (a cleared folder asks for every item).
  if (m_pairs.empty() || !GetGroupedCollection()) return;
  for (const OxbGroupedItemInfo& pair : Occurrences(g)) {
    // The place is looked up anew for each pair, since every removal moves the later ones forward.
    const int at = Find(pair);
    if (at < 0) continue;
    RemoveGroupedAt(at);
    ReportGrouped(pair, sckDeselect);
  }
}

void OxbSelectedItemsGrouped::Select(OxbGroupedItemInfo p) {
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  if (Delegates()) {
    if (auto* dispatcher = GroupedDispatcher()) dispatcher->Select(p);
    return;
  }
  // A pair that names no item would put the index -1 into the flat list: it is refused.
  const int g = collection->TranslateIndexToGlobal(p);
  if (p.ItemIndex < 0 || g < 0 || Find(p) >= 0) return;
  // Example in single mode: (1,0) of item 4 is selected and (3,2) of item 9 is asked for. Pair
  // (1,0) is deselected and index 4 goes with it, then (3,2) and index 9 are added.
  if (!m_multiSelect && !m_pairs.empty() && collection->TranslateIndexToGlobal(m_pairs.front()) != g)
    DeselectAllPairsBackwards(0);
  m_pairs.push_back(p);
  ReportGrouped(p, sckSelect);
  if (OxbSelectedItems::Find(g) < 0) {
    // Catches an old index that had no selected pair and so was not removed with the pairs above.
    // The new pair stays, because the front index belongs to another item here.
    if (!m_multiSelect && !m_items.empty()) Deselect(m_items.front());
    m_items.push_back(g);
    Report(g, sckSelect);
  }
}

void OxbSelectedItemsGrouped::Deselect(OxbGroupedItemInfo p) {
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  if (Delegates()) {
    if (auto* dispatcher = GroupedDispatcher()) dispatcher->Deselect(p);
    return;
  }
  const int at = p.ItemIndex < 0 ? -1 : Find(p);
  if (at < 0) return;
  m_pairs.erase(m_pairs.begin() + at);
  ReportGrouped(p, sckDeselect);
  const int g = collection->TranslateIndexToGlobal(p);
  // The index stays while another occurrence is selected. If item 4 is selected at (1,0) and
  // (3,2), deselecting (1,0) returns here; deselecting (3,2) afterwards also removes index 4.
  for (const OxbGroupedItemInfo& pair : Occurrences(g))
    if (Find(pair) >= 0) return;
  const int position = g < 0 ? -1 : OxbSelectedItems::Find(g);
  if (position < 0) return;
  m_items.erase(m_items.begin() + position);
  Report(g, sckDeselect);
}

bool OxbSelectedItemsGrouped::IsSelected(OxbGroupedItemInfo p) {
  if (!GetGroupedCollection()) return false;
  if (Delegates()) {
    auto* dispatcher = GroupedDispatcher();
    return dispatcher && dispatcher->IsSelected(p);
  }
  return Find(p) >= 0;
}

// The flat list takes every item, but pairs come only from visible groups and, with shownOnly,
// only from expanded ones. With an expanded group of 2 and a collapsed group of 3, both visible,
// shownOnly gives 2 pairs instead of 5. An index can therefore be selected without any pair.
void OxbSelectedItemsGrouped::SelectAll(bool shownOnly) {
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  if (Delegates()) {
    if (auto* dispatcher = GroupedDispatcher()) dispatcher->SelectAll(shownOnly);
    return;
  }
  if (!m_multiSelect) return;
  const int count = collection->GetCount();
  m_items.resize(size_t(std::max(0, count)));
  for (int i = 0; i < count; ++i) m_items[size_t(i)] = i;
  Report(-1, sckSelectAll);
  m_pairs.clear();
  OxbGroups* groups = collection->GetGroups();
  for (int gi = 0; groups && gi < groups->GetCount(); ++gi) {
    OxbGroup* group = groups->GetItem(gi);
    if (!group || !group->Visible() || (shownOnly && !group->Expanded())) continue;
    for (int i = 0; i < group->GetItemsCount(); ++i) m_pairs.push_back({i, gi});
  }
  ReportGrouped({}, sckSelectAll);
}

void OxbSelectedItemsGrouped::Clear() {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Clear();
    return;
  }
  // Either list can hold entries without the other, so both must be empty to skip the reports.
  if (m_items.empty() && m_pairs.empty()) return;
  m_items.clear();
  Report(-1, sckClear);
  m_pairs.clear();
  ReportGrouped({}, sckClear);
}

// Drops the pair without a report and without touching the flat index; both are left to the
// caller.
void OxbSelectedItemsGrouped::RemoveGroupedAt(int position) {
  if (Delegates() || position < 0 || position >= int(m_pairs.size())) return;
  m_pairs.erase(m_pairs.begin() + position);
}

int OxbSelectedItemsGrouped::GetCountGrouped() {
  if (Delegates()) {
    auto* dispatcher = GroupedDispatcher();
    return dispatcher ? dispatcher->GetCountGrouped() : 0;
  }
  return int(m_pairs.size());
}

OxbGroupedItemInfo OxbSelectedItemsGrouped::GetItemIndexGrouped(int position) {
  if (Delegates()) {
    auto* dispatcher = GroupedDispatcher();
    return dispatcher ? dispatcher->GetItemIndexGrouped(position) : OxbGroupedItemInfo();
  }
  return position >= 0 && position < int(m_pairs.size()) ? m_pairs[size_t(position)] : OxbGroupedItemInfo();
}

// Needs no delegation test of its own, because GetItemIndexGrouped already forwards for a global
// selection.
OxbItem* OxbSelectedItemsGrouped::GetItemGrouped(int position) {
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return nullptr;
  const int g = collection->TranslateIndexToGlobal(GetItemIndexGrouped(position));
  return g < 0 ? nullptr : collection->GetItem(g);
}

// Compares by group, then by position within the group: of (0,2), (4,1) and (1,1) it picks (1,1).
// This can differ from GetFirstSelectedItem, which goes by the lowest global index.
OxbItem* OxbSelectedItemsGrouped::GetFirstSelectedItemGrouped() {
  if (!GetGroupedCollection()) return nullptr;
  const int count = GetCountGrouped();
  int best = -1;
  OxbGroupedItemInfo bestPair;
  for (int i = 0; i < count; ++i) {
    const OxbGroupedItemInfo p = GetItemIndexGrouped(i);
    if (best < 0 || p.GroupIndex < bestPair.GroupIndex ||
        (p.GroupIndex == bestPair.GroupIndex && p.ItemIndex < bestPair.ItemIndex)) {
      best = i;
      bestPair = p;
    }
  }
  return best < 0 ? nullptr : GetItemGrouped(best);
}

void OxbSelectedItemsGrouped::SetFocusedItemIndex(int g) {
  // The base makes the same test, but its early return would not stop the lines below. Without
  // this one, focusing the same index again could move the focused pair from a later occurrence to
  // the first.
  if (IsDispatcher() || g == FocusedItemIndex()) return;
  OxbSelectedItems::SetFocusedItemIndex(g);
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  const OxbGroupedItemInfo p = collection->TranslateIndexToGroup(g, {});
  if (p == m_focusedPair) return;
  m_focusedPair = p;
  ReportGrouped(p, sckFocusedChanged);
}

void OxbSelectedItemsGrouped::SetFocusedItemIndexGrouped(OxbGroupedItemInfo p) {
  if (IsDispatcher() || p == m_focusedPair) return;
  m_focusedPair = p;
  ReportGrouped(p, sckFocusedChanged);
  OxbGroupedCollection* collection = GetGroupedCollection();
  if (!collection) return;
  const int g = collection->TranslateIndexToGlobal(p);
  // The base version is called on purpose: the override would replace the pair just set with the
  // first occurrence of the item.
  if (g != FocusedItemIndex()) OxbSelectedItems::SetFocusedItemIndex(g);
}

void OxbSelectedItemsGrouped::SetMultiSelect(bool value) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->SetMultiSelect(value);
    return;
  }
  m_multiSelect = value;
  if (value) return;
  // Pairs go first, since their removal already takes out the indexes that lose their last
  // selected occurrence.
  DeselectAllPairsBackwards(1);
  // The flat list keeps only its earliest entry too, as a flat selection does.
  while (m_items.size() >= 2) OxbSelectedItems::Deselect(m_items.back());
}

void OxbSelectedItemsGrouped::SetGlobal(bool value) {
  if (IsDispatcher() || value == m_global) return;
  if (value) {
    // As in the base class, this must precede the flag, or the call would clear the shared
    // selection.
    Clear();
    m_global = true;
    return;
  }
  m_global = false;
  OxbSelectedItems* dispatcher = EffectiveDispatcher();
  if (!dispatcher) return;
  auto* grouped = dynamic_cast<OxbSelectedItemsGrouped*>(dispatcher);
  m_items.clear();
  // Goes through the public getters because C++ does not let a derived class reach protected
  // members through a plain base pointer.
  for (int i = 0; i < dispatcher->GetCount(); ++i) m_items.push_back(dispatcher->GetItemIndex(i));
  if (grouped) m_pairs = grouped->m_pairs;
  m_multiSelect = dispatcher->GetMultiSelect();
}

namespace {
// The list-move rule applied to one position: removal, insertion or move of o to n.
bool ShiftPosition(int& position, int o, int n) {
  // Returns false only if the position itself was removed, which tells the caller to drop its
  // pair.
  if (o >= 0 && n < 0) {
    if (position == o) return false;
    if (position > o) --position;
  } else if (o < 0 && n >= 0) {
    if (position >= n) ++position;
  } else if (o >= 0 && n >= 0 && o != n) {
    // For a move from 1 to 4, position 1 becomes 4, 3 becomes 2 and 5 stays; for 4 to 1, position
    // 2 becomes 3.
    if (position == o) position = n;
    else if (o < n && position > o && position <= n) --position;
    else if (o > n && position >= n && position < o) ++position;
  }
  return true;
}
}  // namespace

// Only pairs of the changed group are shifted. If position 2 of group 1 is removed, (2,1) is
// dropped, (3,1) becomes (2,1) and (3,0) is kept. The selection order stays and nothing is
// reported.
void OxbSelectedItemsGrouped::ShiftPairsInGroup(const OxbGroupEventDesc& d) {
  std::vector<OxbGroupedItemInfo> kept;
  for (OxbGroupedItemInfo p : m_pairs) {
    if (p.GroupIndex == d.GroupIndex && !ShiftPosition(p.ItemIndex, d.OldIndex, d.NewIndex)) continue;
    kept.push_back(p);
  }
  m_pairs = std::move(kept);
}

// Here the group number moves and the position stays: moving group 0 to 2 turns groups 0, 1, 2
// into 2, 0, 1. A removed group takes all its pairs with it.
void OxbSelectedItemsGrouped::ShiftPairGroups(const OxbGroupsEventDesc& d) {
  std::vector<OxbGroupedItemInfo> kept;
  for (OxbGroupedItemInfo p : m_pairs)
    if (ShiftPosition(p.GroupIndex, d.OldIndex, d.NewIndex)) kept.push_back(p);
  m_pairs = std::move(kept);
}

void OxbSelectedItemsGrouped::OnCollectionChange(OxbEventDescription* d) {
  if (Delegates()) {
    OxbSelectedItems::OnCollectionChange(d);  // the focused index still follows its item
    return;
  }
  OxbSelectedItems::OnCollectionChange(d);
  if (m_pairs.empty()) return;  // nothing to shift; spares two failing casts for every item of a listed folder
  // A change inside a group renumbers positions, a change of the group list renumbers groups;
  // other descriptions leave the pairs alone in this step.
  if (auto* g = dynamic_cast<OxbGroupEventDesc*>(d)) ShiftPairsInGroup(*g);
  else if (auto* gs = dynamic_cast<OxbGroupsEventDesc*>(d)) ShiftPairGroups(*gs);
}
