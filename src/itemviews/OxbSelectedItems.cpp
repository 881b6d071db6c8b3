/*
 * Keeps the indexes of the selected items in selection order and renumbers them as the collection
 * changes. Calls that read or change the list first test Delegates(): a global view selection
 * passes them to the dispatcher, while the others work on m_items. A change edits the list first
 * and then goes through Report to DoOnChange, so listeners that query the selection see the new
 * state. The dispatcher's DoOnChange hands the same description to the global view selections and
 * then to the collection; a view selection hands it to its view. The focused index stays with each
 * view selection, even a global one.
 */
#include "itemviews/OxbSelectedItems.h"

#include <algorithm>

#include "itemviews/OxbCollection.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbView.h"

OxbSelectedItems::OxbSelectedItems(OxbView* ownerView) : m_ownerView(ownerView) {}

OxbSelectedItems::OxbSelectedItems(OxbCollection* ownerCollection)
    : m_global(true), m_ownerCollection(ownerCollection) {}

// Clear reports to the owner, so the view or collection must still be able to take a notification
// here. A global view selection skips it, since clearing would empty the list shared with other
// views.
OxbSelectedItems::~OxbSelectedItems() {
  if (!Delegates()) Clear();
}

OxbSelectedItems* OxbSelectedItems::EffectiveDispatcher() const {
  if (!m_ownerView || !m_ownerView->Container() || !m_ownerView->Container()->Collection()) return nullptr;
  return m_ownerView->Container()->Collection()->GetSelectedItems();
}

// The view's collection is looked up on each call and not stored, so a container that shows
// another collection is followed at once.
OxbCollection* OxbSelectedItems::IndexedCollection() const {
  if (m_ownerCollection) return m_ownerCollection;
  if (m_ownerView && m_ownerView->Container()) return m_ownerView->Container()->Collection();
  return nullptr;
}

// The description lives on the stack: receivers must copy what they need and not keep the pointer.
void OxbSelectedItems::Report(int index, OxbSelectionChangeKind kind) {
  OxbSelectionChangeEventDesc d(index, kind);
  DoOnChange(&d);
}

void OxbSelectedItems::Select(int index) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Select(index);
    return;
  }
  if (index < 0 || Find(index) >= 0) return;
  // In single mode the old entry leaves first, with its own report: with {4}, Select(7) reports
  // the deselection of 4, then the selection of 7.
  if (!m_multiSelect && !m_items.empty()) Deselect(m_items.front());
  m_items.push_back(index);
  Report(index, sckSelect);
}

void OxbSelectedItems::Deselect(int index) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Deselect(index);
    return;
  }
  const int position = index < 0 ? -1 : Find(index);
  if (position < 0) return;
  m_items.erase(m_items.begin() + position);
  Report(index, sckDeselect);
}

bool OxbSelectedItems::IsSelected(int index) {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher && dispatcher->IsSelected(index);
  }
  return Find(index) >= 0;
}

void OxbSelectedItems::SelectAll() {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->SelectAll();
    return;
  }
  if (!m_multiSelect) return;
  OxbCollection* collection = IndexedCollection();
  if (!collection) return;
  const int count = collection->GetCount();
  // The list is rebuilt in ascending order, so the earlier selection order is lost. The max keeps
  // a negative count from becoming a huge size_t.
  m_items.resize(size_t(std::max(0, count)));
  for (int i = 0; i < count; ++i) m_items[size_t(i)] = i;
  Report(-1, sckSelectAll);
}

void OxbSelectedItems::Clear() {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->Clear();
    return;
  }
  if (m_items.empty()) return;
  m_items.clear();
  // One report with index -1 stands for the whole list; no single deselections are sent.
  Report(-1, sckClear);
}

void OxbSelectedItems::DoOnChange(OxbEventDescription* d) {
  if (IsDispatcher()) {
    for (int i = 0; i < m_ownerCollection->GetContainerCount(); ++i) {
      OxbView* view = m_ownerCollection->GetContainer(i)->View();
      if (!view) continue;
      OxbSelectedItems* viewSelection = view->GetSelectedItems();
      // Private selections are passed over, because the shared list is not theirs. The nested call
      // goes no deeper than one level: a view selection is no dispatcher and takes the other
      // branch.
      if (viewSelection->Global()) viewSelection->DoOnChange(d);
    }
    m_ownerCollection->OnSelectionChanged(d);
  } else if (m_ownerView) {
    m_ownerView->OnSelectionChanged(d);
  }
}

// The indexes of a private selection have no meaning in another collection, so they are dropped.
// The dispatcher and global view selections are both marked global and keep their state.
void OxbSelectedItems::OnCollectionConnected() {
  if (!m_global) Clear();
}

// Negative OldIndex means insertion, negative NewIndex removal, both set a move. With the focus on
// 5: inserting at 3 gives 6, removing 5 gives -1, moving 2 to 6 gives 4 and moving 6 to 2 gives 6.
// The field is written directly, so no focus report goes out.
void OxbSelectedItems::ShiftFocusedIndex(const OxbCollectionEventDesc& c) {
  // The focus follows its item, so keys continue from the same picture after a folder change.
  int& f = m_focusedItemIndex;
  if (f < 0) return;
  if (c.OldIndex < 0 && c.NewIndex >= 0) {
    if (f >= c.NewIndex) ++f;
  } else if (c.OldIndex >= 0 && c.NewIndex < 0) {
    if (f == c.OldIndex) f = -1;
    else if (f > c.OldIndex) --f;
  } else if (c.OldIndex >= 0 && c.NewIndex >= 0 && c.OldIndex != c.NewIndex) {
    if (f == c.OldIndex) f = c.NewIndex;
    else if (c.OldIndex < c.NewIndex && f > c.OldIndex && f <= c.NewIndex) --f;
    else if (c.OldIndex > c.NewIndex && f >= c.NewIndex && f < c.OldIndex) ++f;
  }
}

void OxbSelectedItems::OnCollectionChange(OxbEventDescription* d) {
  // Nothing to follow, as for every item of a folder listed or cleared with nothing selected: no cast, no search.
  const bool followsFocus = !IsDispatcher() && m_focusedItemIndex >= 0;
  if (!followsFocus && (Delegates() || HoldsNoIndexes())) return;
  auto* c = dynamic_cast<OxbCollectionEventDesc*>(d);
  if (!c) return;
  if (!IsDispatcher()) ShiftFocusedIndex(*c);
  if (Delegates()) return;
  const int o = c->OldIndex;
  const int n = c->NewIndex;
  if (o < 0 && n >= 0) {
    for (int& index : m_items)
      if (index >= n) ++index;
  } else if (o >= 0 && n < 0) {
    // This must come before the shift, while the entry still has its old number. With {3,4} and
    // item 3 removed, the list becomes {4} and then {3}; shifting first would leave 3 in it twice.
    Deselect(o);
    for (int& index : m_items)
      if (index > o) --index;
  } else if (o >= 0 && n >= 0 && o != n) {
    // The place of the moved entry is noted before the loop, because a neighbour may take over its
    // number. Moving 2 to 5 with {2,3} gives {2,2} after the loop and {5,2} after the last step.
    const int moved = Find(o);
    for (int& index : m_items) {
      if (o < n && index > o && index <= n) --index;
      else if (o > n && index >= n && index < o) ++index;
    }
    if (moved >= 0) m_items[size_t(moved)] = n;
  }
}

int OxbSelectedItems::GetItemIndex(int position) {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher ? dispatcher->GetItemIndex(position) : -1;
  }
  return position >= 0 && position < int(m_items.size()) ? m_items[size_t(position)] : -1;
}

OxbItem* OxbSelectedItems::GetItem(int position) {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher ? dispatcher->GetItem(position) : nullptr;
  }
  const int index = GetItemIndex(position);
  OxbCollection* collection = IndexedCollection();
  return index >= 0 && collection ? collection->GetItem(index) : nullptr;
}

// First means the lowest index, not the earliest selected: {7,2,5} yields item 2.
OxbItem* OxbSelectedItems::GetFirstSelectedItem() {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher ? dispatcher->GetFirstSelectedItem() : nullptr;
  }
  if (m_items.empty()) return nullptr;
  const int smallest = *std::min_element(m_items.begin(), m_items.end());
  OxbCollection* collection = IndexedCollection();
  return collection ? collection->GetItem(smallest) : nullptr;
}

int OxbSelectedItems::GetCount() {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher ? dispatcher->GetCount() : 0;
  }
  return int(m_items.size());
}

// Returns a place in the selection order, not an item index.
int OxbSelectedItems::Find(int index) const {
  if (Delegates()) return -1;
  const auto it = std::find(m_items.begin(), m_items.end(), index);
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

// Removes silently; a caller that wants listeners to know must report by itself.
void OxbSelectedItems::RemoveAt(int position) {
  if (Delegates() || position < 0 || position >= int(m_items.size())) return;
  m_items.erase(m_items.begin() + position);
}

bool OxbSelectedItems::GetMultiSelect() {
  if (Delegates()) {
    auto* dispatcher = EffectiveDispatcher();
    return dispatcher && dispatcher->GetMultiSelect();
  }
  return m_multiSelect;
}

// Switching to single mode trims from the back, so the earliest selected entry survives: {4,9,1}
// drops 1, then 9, each with a report.
void OxbSelectedItems::SetMultiSelect(bool value) {
  if (Delegates()) {
    if (auto* dispatcher = EffectiveDispatcher()) dispatcher->SetMultiSelect(value);
    return;
  }
  m_multiSelect = value;
  if (value) return;
  while (m_items.size() >= 2) Deselect(m_items.back());
}

void OxbSelectedItems::SetGlobal(bool value) {
  if (IsDispatcher() || value == m_global) return;
  if (value) {
    // Clear has to run while m_global is still false. With the flag set first it would delegate
    // and wipe the shared selection.
    Clear();
    m_global = true;
    return;
  }
  m_global = false;
  if (OxbSelectedItems* dispatcher = EffectiveDispatcher()) {
    // A selection that turns private starts as a copy of the shared one, without a report.
    m_items = dispatcher->m_items;
    m_multiSelect = dispatcher->m_multiSelect;
  }
}

void OxbSelectedItems::SetFocusedItemIndex(int index) {
  if (IsDispatcher() || index == m_focusedItemIndex) return;
  m_focusedItemIndex = index;
  Report(index, sckFocusedChanged);
}

// Calls may nest; the hooks run only for the outermost pair, and an EndChange without a matching
// BeginChange is ignored.
void OxbSelectedItems::BeginChange() {
  if (++m_changeCount == 1) SelectionBeginChange();
}

void OxbSelectedItems::EndChange() {
  if (m_changeCount <= 0) return;
  if (--m_changeCount == 0) SelectionEndChange();
}
