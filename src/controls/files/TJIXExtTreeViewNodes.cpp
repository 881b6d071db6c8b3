/*
 * Owns the nodes of a tree and keeps two structures over them: a flat list of unique pointers that
 * decides lifetime, and sibling chains through the nodes that decide display order. The adding
 * methods go through AddNode and then ask for a layout, which is held back while an update is
 * open. Removal unlinks a node, tells the tree view while the node still exists, and then erases
 * it. A null parent stands for the top level, whose ends are m_first and m_last.
 */
#include "controls/files/TJIXExtTreeViewNodes.h"

#include "controls/files/TJIXExtTreeView.h"

#include <algorithm>

TJIXExtTreeViewNodes::~TJIXExtTreeViewNodes() {
  m_first = m_last = nullptr;
  m_items.clear();
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::GetItem(int index) const {
  return index >= 0 && index < GetItemsCount() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

int TJIXExtTreeViewNodes::IndexOf(const TJIXExtTreeViewNode* node) const {
  const auto it = std::find_if(m_items.begin(), m_items.end(), [node](const auto& n) { return n.get() == node; });
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// node must be out of any chain, and before, if given, must already be a child of parent. A null
// before appends: putting B before C in A, C links A-B-C and leaves the last end alone.
void TJIXExtTreeViewNodes::LinkBefore(TJIXExtTreeViewNode* node, TJIXExtTreeViewNode* before,
                                      TJIXExtTreeViewNode* parent) {
  TJIXExtTreeViewNode*& first = parent ? parent->m_firstChild : m_first;
  TJIXExtTreeViewNode*& last = parent ? parent->m_lastChild : m_last;
  node->m_parent = parent;
  node->m_next = before;
  node->m_prev = before ? before->m_prev : last;
  if (node->m_prev)
    node->m_prev->m_next = node;
  else
    first = node;
  if (before)
    before->m_prev = node;
  else
    last = node;
}

// Leaves m_parent set, so the parent can still be read afterwards; LinkBefore overwrites it.
void TJIXExtTreeViewNodes::Unlink(TJIXExtTreeViewNode* node) {
  TJIXExtTreeViewNode* parent = node->m_parent;
  (node->m_prev ? node->m_prev->m_next : (parent ? parent->m_firstChild : m_first)) = node->m_next;
  (node->m_next ? node->m_next->m_prev : (parent ? parent->m_lastChild : m_last)) = node->m_prev;
  node->m_prev = node->m_next = nullptr;
}

// order has to hold each child of parent once, since a child left out drops from the chain.
void TJIXExtTreeViewNodes::Relink(TJIXExtTreeViewNode* parent, const std::vector<TJIXExtTreeViewNode*>& order) {
  TJIXExtTreeViewNode*& first = parent ? parent->m_firstChild : m_first;
  TJIXExtTreeViewNode*& last = parent ? parent->m_lastChild : m_last;
  first = last = nullptr;
  for (TJIXExtTreeViewNode* node : order) LinkBefore(node, nullptr, parent);
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::AddNode(TJIXExtTreeViewNode* parent, TJIXExtTreeViewNode* before,
                                                   const QString& text) {
  auto* node = new TJIXExtTreeViewNode(this);
  node->SetText(text);
  m_items.emplace_back(node);
  LinkBefore(node, before, parent);
  // Must follow linking, as it also updates the ancestors. A checked parent passes its check on;
  // csMixed is ignored by SetChecked, so the new node stays unchecked.
  if (parent) node->SetChecked(parent->m_checked);
  if (m_treeView) m_treeView->RowsChanged();
  return node;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::Add(TJIXExtTreeViewNode* sibling, const QString& text) {
  TJIXExtTreeViewNode* node = AddNode(sibling ? sibling->m_parent : nullptr, nullptr, text);
  Relayout();
  return node;
}

// The sibling only picks the level; the new node goes to the front of it. Insert, by contrast,
// places it directly before the sibling.
TJIXExtTreeViewNode* TJIXExtTreeViewNodes::AddFirst(TJIXExtTreeViewNode* sibling, const QString& text) {
  TJIXExtTreeViewNode* parent = sibling ? sibling->m_parent : nullptr;
  TJIXExtTreeViewNode* node = AddNode(parent, parent ? parent->m_firstChild : m_first, text);
  Relayout();
  return node;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::AddChild(TJIXExtTreeViewNode* parent, const QString& text) {
  TJIXExtTreeViewNode* node = AddNode(parent, nullptr, text);
  if (m_treeView) m_treeView->SetHasChildNodes(true);
  Relayout();
  return node;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::AddChildFirst(TJIXExtTreeViewNode* parent, const QString& text) {
  TJIXExtTreeViewNode* node = AddNode(parent, parent ? parent->m_firstChild : m_first, text);
  if (m_treeView) m_treeView->SetHasChildNodes(true);
  Relayout();
  return node;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNodes::Insert(TJIXExtTreeViewNode* sibling, const QString& text) {
  TJIXExtTreeViewNode* node = AddNode(sibling ? sibling->m_parent : nullptr, sibling ? sibling : m_first, text);
  Relayout();
  return node;
}

void TJIXExtTreeViewNodes::Delete(TJIXExtTreeViewNode* node) {
  if (!node || node->m_owner != this) return;
  while (node->m_firstChild) Delete(node->m_firstChild);
  TJIXExtTreeViewNode* const parent = node->m_parent;
  Unlink(node);
  if (m_treeView) m_treeView->NodeRemoved(node);
  m_items.erase(m_items.begin() + IndexOf(node));
  if (parent) {
    // The node is already unlinked, so GetState counts just the remaining children.
    parent->m_checked = parent->GetState();
    node = parent;
    node->RecomputeAncestorStates();
  }
  UpdateHasChildNodes();
  if (m_treeView) m_treeView->RowsChanged();
  Relayout();
}

void TJIXExtTreeViewNodes::Clear() {
  // The tree view hears of each node before any is freed, so the pointers it receives are still
  // good.
  if (m_treeView)
    for (const auto& node : m_items) m_treeView->NodeRemoved(node.get());
  m_first = m_last = nullptr;
  m_items.clear();
  if (!m_treeView) return;
  m_treeView->SetHasChildNodes(false);
  m_treeView->RowsChanged();
  Relayout();
}

void TJIXExtTreeViewNodes::EndUpdate() {
  // An unmatched call is ignored, which keeps the count from going below zero.
  if (m_updating == 0) return;
  --m_updating;
  Relayout();
}

void TJIXExtTreeViewNodes::Relayout() const {
  if (m_treeView && !Updating()) m_treeView->Relayout();
}

void TJIXExtTreeViewNodes::UpdateHasChildNodes() const {
  if (!m_treeView) return;
  const bool any = std::any_of(m_items.begin(), m_items.end(), [](const auto& n) { return n->GetHasChildren(); });
  m_treeView->SetHasChildNodes(any);
}

void TJIXExtTreeViewNodes::ReorderFlatList() {
  std::vector<TJIXExtTreeViewNode*> order;
  order.reserve(m_items.size());
  for (TJIXExtTreeViewNode* n = m_first; n; n = n->GetNext()) order.push_back(n);
  if (order.size() != m_items.size()) return;  // never: every node hangs in the tree
  // Ownership is let go first, because reset on a slot still holding a node would delete one that
  // is needed further on. The size test above must precede this, while the list still owns
  // everything.
  for (auto& item : m_items) (void)item.release();
  for (std::size_t i = 0; i < order.size(); ++i) m_items[i].reset(order[i]);
}
