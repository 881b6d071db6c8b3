/*
 * Carries out what a tree node does for itself: editing its fields, finding its neighbours,
 * spreading check states, expanding, selecting and moving. Links are only read here; changing them
 * is left to the collection's LinkBefore and Unlink. Field setters ignore an unchanged value and
 * otherwise repaint if the row can be showing, while changes to the rows call RowsChanged before a
 * layout. A check runs down to the leaves and then up through the ancestors, so a parent's stored
 * state follows its leaves. Owner and tree view may be null, and calls into them are guarded for
 * that.
 */
#include "controls/files/TJIXExtTreeViewNode.h"

#include "controls/files/TJIXExtTreeView.h"
#include "controls/files/TJIXExtTreeViewNodes.h"
#include "platform/skin/TspPNGImageList.h"

TJIXExtTreeViewNode::TJIXExtTreeViewNode(TJIXExtTreeViewNodes* owner)
    : m_treeView(owner ? owner->TreeView() : nullptr), m_owner(owner), m_subItems(new TJIXExtTreeSubItems) {
  // The lambda keeps this node's address, which stays good because nodes cannot be copied and the
  // sub-items belong to the node.
  m_subItems->Notify = [this](QObject* sender) { ItemChange(sender); };
}

// Does not touch the links of parent or siblings, so a single node has to be unlinked before the
// collection erases it.
TJIXExtTreeViewNode::~TJIXExtTreeViewNode() = default;

void TJIXExtTreeViewNode::Repaint() const {
  if (m_treeView) m_treeView->Invalidate();
}

void TJIXExtTreeViewNode::RepaintWhenVisible() const {
  if (GetVisible()) Repaint();
}

void TJIXExtTreeViewNode::ItemChange(QObject*) { RepaintWhenVisible(); }

void TJIXExtTreeViewNode::SetText(const QString& value) {
  if (value == m_text) return;
  m_text = value;
  RepaintWhenVisible();
}

void TJIXExtTreeViewNode::SetImageIndex(int value) {
  if (value == m_imageIndex) return;
  m_imageIndex = value;
  RepaintWhenVisible();
}

void TJIXExtTreeViewNode::SetSelectedIndex(int value) {
  if (value == m_selectedIndex) return;
  m_selectedIndex = value;
  if (m_selected) RepaintWhenVisible();
}

void TJIXExtTreeViewNode::SetBGColor(TColor value) {
  if (value == m_bgColor) return;
  m_bgColor = value;
  RepaintWhenVisible();
}

void TJIXExtTreeViewNode::SetUseBGColor(bool value) {
  if (value == m_useBGColor) return;
  m_useBGColor = value;
  RepaintWhenVisible();
}

// ---- structure

TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetNextChild(const TJIXExtTreeViewNode* child) const {
  // A node that is not a child of this one gives null, as a null argument does, and not its own
  // sibling.
  return child && child->m_parent == this ? child->m_next : nullptr;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetPrevChild(const TJIXExtTreeViewNode* child) const {
  return child && child->m_parent == this ? child->m_prev : nullptr;
}

// Walks in display order and enters collapsed nodes too. With roots A (child A1) and B the order
// is A, A1, B: from A1 the loop climbs to A and takes its sibling. ReorderFlatList relies on this
// reaching every node.
TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetNext() const {
  if (m_firstChild) return m_firstChild;
  for (const TJIXExtTreeViewNode* n = this; n; n = n->m_parent)
    if (n->m_next) return n->m_next;
  return nullptr;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetNextVisible() const {
  if (!GetVisible()) {
    TJIXExtTreeViewNode* n = GetNext();
    while (n && !n->GetVisible()) n = n->GetNext();
    return n;
  }
  // From a visible node, collapsed subtrees are stepped over whole: their nodes are never visible.
  if (m_firstChild && m_expanded) return m_firstChild;
  for (const TJIXExtTreeViewNode* n = this; n; n = n->m_parent)
    if (n->m_next) return n->m_next;
  return nullptr;
}

// Enters the previous sibling only through expanded nodes, so a collapsed sibling is itself the
// answer. If B follows an expanded A whose last child A2 is a leaf, the result is A2. A first
// child leads to its parent, and the first root to null.
TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetPrev() const {
  if (!m_prev) return m_parent;
  TJIXExtTreeViewNode* n = m_prev;
  while (n->m_expanded && n->m_firstChild) n = n->GetLastChild();
  return n;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetPrevVisible() const {
  TJIXExtTreeViewNode* n = GetPrev();
  while (n && !n->GetVisible()) n = n->GetPrev();
  return n;
}

TJIXExtTreeViewNode* TJIXExtTreeViewNode::GetChildItem(int index) const {
  if (index < 0) return nullptr;
  TJIXExtTreeViewNode* child = m_firstChild;
  while (child && index-- > 0) child = child->m_next;
  return child;
}

// Only ancestors count. A root is visible in this sense even when scrolled out of view, and the
// node's own expansion plays no part.
bool TJIXExtTreeViewNode::GetVisible() const {
  for (const TJIXExtTreeViewNode* p = m_parent; p; p = p->m_parent)
    if (!p->m_expanded) return false;
  return true;
}

int TJIXExtTreeViewNode::GetIndex() const {
  int index = 0;
  for (const TJIXExtTreeViewNode* n = m_prev; n; n = n->m_prev) ++index;
  return index;
}

int TJIXExtTreeViewNode::GetCount() const {
  int count = 0;
  for (const TJIXExtTreeViewNode* n = m_firstChild; n; n = n->m_next) ++count;
  return count;
}

int TJIXExtTreeViewNode::GetLevel() const {
  int level = 0;
  for (const TJIXExtTreeViewNode* p = m_parent; p; p = p->m_parent) ++level;
  return level;
}

int TJIXExtTreeViewNode::GetAbsoluteIndex() const { return m_owner ? m_owner->IndexOf(this) : -1; }

int TJIXExtTreeViewNode::IndexOf(const TJIXExtTreeViewNode* child) const {
  int index = 0;
  for (const TJIXExtTreeViewNode* n = m_firstChild; n; n = n->m_next, ++index)
    if (n == child) return index;
  return -1;
}

bool TJIXExtTreeViewNode::Contains(const TJIXExtTreeViewNode* node) const {
  for (; node; node = node->m_parent)
    if (node == this) return true;
  return false;
}

// ---- checks

TJIXCheckState TJIXExtTreeViewNode::GetState() const {
  // A leaf answers with its stored state; a parent ignores its own and is worked out from the
  // leaves below. A checked leaf beside a mixed subtree sets both flags, which ends the loop and
  // gives csMixed.
  if (!m_firstChild) return m_checked;
  bool checked = false, unchecked = false;
  for (const TJIXExtTreeViewNode* child = m_firstChild; child && !(checked && unchecked); child = child->m_next) {
    if (child->m_firstChild) {
      const TJIXCheckState s = child->GetState();
      checked |= s != csUnchecked;
      unchecked |= s != csChecked;
    } else if (child->m_checked == csChecked) {
      checked = true;
    } else {
      unchecked = true;  // a leaf holding the mixed state counts as unchecked
    }
  }
  if (!checked) return csUnchecked;
  return unchecked ? csMixed : csChecked;
}

// Sets this node and what lies below it, leaving the ancestors to SetChecked. The node itself is
// not announced; each changed child is, after its own subtree.
void TJIXExtTreeViewNode::SetCheckChild(TJIXCheckState value) {
  if (value == m_checked || value == csMixed) return;
  m_checked = value;
  for (TJIXExtTreeViewNode* child = m_firstChild; child; child = child->m_next) {
    // A child already at the value is taken to have a matching subtree and is skipped whole.
    if (child->m_checked == value) continue;
    child->SetCheckChild(value);
    if (m_treeView) FireEvent(m_treeView->OnChangeStateNotify, m_treeView, child);
  }
}

void TJIXExtTreeViewNode::SetChecked(TJIXCheckState value) {
  if (value == m_checked || value == csMixed) return;
  SetCheckChild(value);
  // Has to follow SetCheckChild, because GetState reads the leaves. Checking the last unchecked
  // one of three leaves turns their parent from csMixed to csChecked and announces it; an ancestor
  // whose state stands is passed over silently.
  for (TJIXExtTreeViewNode* p = m_parent; p; p = p->m_parent) {
    const TJIXCheckState state = p->GetState();
    if (state == p->m_checked) continue;
    p->m_checked = state;
    if (m_treeView) FireEvent(m_treeView->OnChangeStateNotify, m_treeView, p);
  }
  Repaint();
}

void TJIXExtTreeViewNode::RecomputeAncestorStates() {
  for (TJIXExtTreeViewNode* p = m_parent; p; p = p->m_parent) p->m_checked = p->GetState();
}

// ---- expansion and selection

void TJIXExtTreeViewNode::SetExpanded(bool value) {
  if (value == m_expanded) return;
  bool allow = true;
  if (m_treeView) FireEvent(value ? m_treeView->OnExpanding : m_treeView->OnCollapsing, m_treeView, this, allow);
  if (!allow) return;
  m_expanded = value;
  if (m_treeView) {
    m_treeView->RowsChanged();
    // A leaf stores the flag too, but no row appears or goes, so the layout is skipped.
    if (m_firstChild) m_treeView->Relayout();
    FireEvent(value ? m_treeView->OnExpanded : m_treeView->OnCollapsed, m_treeView, this);
  }
}

// A refused or already expanded node does not stop the recursion; its children are still visited.
void TJIXExtTreeViewNode::Expand(bool recurse) {
  SetExpanded(true);
  if (!recurse) return;
  for (TJIXExtTreeViewNode* child = m_firstChild; child; child = child->m_next) child->Expand(true);
}

void TJIXExtTreeViewNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (!recurse) return;
  for (TJIXExtTreeViewNode* child = m_firstChild; child; child = child->m_next) child->Collapse(true);
}

void TJIXExtTreeViewNode::SetSelected(bool value) {
  // A node under a collapsed ancestor can be neither selected nor deselected here.
  if (value == m_selected || !GetVisible()) return;
  if (m_treeView && m_owner && value && !m_treeView->MultiSelect()) {
    for (int i = 0; i < m_owner->GetItemsCount(); ++i) {
      TJIXExtTreeViewNode* other = m_owner->GetItem(i);
      if (other == this || !other->m_selected) continue;
      // Written straight to the field, because SetSelected would refuse a hidden node and would
      // lay out the tree once for each one cleared.
      other->m_selected = false;
      FireEvent(m_treeView->OnChangeSelected, m_treeView, other);
    }
  }
  m_selected = value;
  if (!m_treeView) return;
  FireEvent(m_treeView->OnChangeSelected, m_treeView, this);
  m_treeView->RowsChanged();  // the selected row is taller while a control is hosted
  m_treeView->Relayout();
}

// ---- operations

void TJIXExtTreeViewNode::Delete() {
  if (m_owner) m_owner->Delete(this);
}

void TJIXExtTreeViewNode::DeleteChildren() {
  while (m_firstChild) m_firstChild->Delete();
}

void TJIXExtTreeViewNode::MakeVisible() {
  if (m_treeView) m_treeView->SetVisibleNode(this);
}

void TJIXExtTreeViewNode::EditText() {
  if (m_treeView && !m_treeView->ReadOnly()) m_treeView->StartEditing(this);
}

void TJIXExtTreeViewNode::MoveTo(TJIXExtTreeViewNode* destination, TNodeAttachMode mode) {
  // Linking a node below itself would close a ring cut off from the rest of the tree. Contains
  // also answers true for the node itself.
  if (!destination || Contains(destination) || !m_owner) return;
  TJIXExtTreeViewNode* const oldParent = m_parent;
  // Comes before the ends are read below. With children A, B, C, moving A by naAddFirst then finds
  // B in front and links A before B, not before itself.
  m_owner->Unlink(this);
  TJIXExtTreeViewNode* const parent = destination->m_parent;
  switch (mode) {
    case naAdd:
      m_owner->LinkBefore(this, nullptr, parent);
      break;
    case naAddFirst:
      m_owner->LinkBefore(this, parent ? parent->m_firstChild : m_owner->GetFirstNode(), parent);
      break;
    case naAddChild:
      m_owner->LinkBefore(this, nullptr, destination);
      break;
    case naAddChildFirst:
      m_owner->LinkBefore(this, destination->m_firstChild, destination);
      break;
    case naInsert:
      m_owner->LinkBefore(this, destination, parent);
      break;
  }
  // The old and the new ancestors now count other leaves; the flat list follows the new display order.
  if (oldParent) {
    // Done separately because RecomputeAncestorStates starts one level above the node it is called
    // on.
    oldParent->m_checked = oldParent->GetState();
    oldParent->RecomputeAncestorStates();
  }
  RecomputeAncestorStates();
  m_owner->ReorderFlatList();
  m_owner->UpdateHasChildNodes();
  if (m_treeView) m_treeView->RowsChanged();
  m_owner->Relayout();
}

TRect TJIXExtTreeViewNode::DisplayRect(TDisplayCode code) const {
  if (!m_treeView) return {};
  const TJIXExtTreeView& tree = *m_treeView;
  const int top = tree.GetItemPosition(this);
  const int bottom = top + tree.GetRowHeight(this);
  switch (code) {
    case drIcon: {
      // An image 16 wide at offset 40 gives 40 to 56; without an image the rectangle has no width.
      const int left = tree.GetItemOffSet(this, 1);
      return {left, top, left + (tree.ImageOf(this) >= 0 ? tree.Images()->Width() : 0), bottom};
    }
    case drLabel:
      return {tree.GetItemOffSet(this, 0), top, tree.GetSectionWidth(0), bottom};
    case drBounds:
    case drSelectBounds:
      break;
  }
  return {0, top, tree.GetItemsDisplayRect().Right, bottom};
}
