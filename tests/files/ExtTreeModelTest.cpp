/*
 * Exercises the tree's data side without painting it: check states, structure, expansion,
 * selection, sorting and columns. Nodes come from tree.Items(), which hands out pointers the tests
 * hold on to while they change the tree. Results are read back through Children(), which follows
 * the sibling links, and FlatList(), which goes by index, because both views have to agree after a
 * change. Event handlers append to lists, since the order of events and the absence of some are
 * part of what is checked.
 */
#include "controls/files/TJIXExtTreeView.h"
#include "platform/skin/TspSkinScrollBar.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Node = TJIXExtTreeViewNode;

QStringList Children(TJIXExtTreeView& tree, Node* parent) {
  QStringList texts;
  for (Node* n = parent ? parent->GetFirstChild() : tree.Items()->GetFirstNode(); n; n = n->GetNextSibling())
    texts << n->Text();
  return texts;
}

QStringList FlatList(TJIXExtTreeView& tree) {
  QStringList texts;
  for (int i = 0; i < tree.Items()->GetItemsCount(); ++i) texts << tree.Items()->GetItem(i)->Text();
  return texts;
}

// Root with children A (leaves a1, a2) and b.
struct CheckTree {
  TJIXExtTreeView tree;
  // Initialisers run in declaration order, so the tree exists before its nodes. The handler is set
  // in the constructor body, so building the tree is not recorded.
  Node* root = tree.Items()->AddChild(nullptr, "root");
  Node* a = tree.Items()->AddChild(root, "A");
  Node* a1 = tree.Items()->AddChild(a, "a1");
  Node* a2 = tree.Items()->AddChild(a, "a2");
  Node* b = tree.Items()->AddChild(root, "b");
  QStringList notified;
  CheckTree() {
    tree.OnChangeStateNotify = [this](QObject*, Node* n) { notified << n->Text(); };
  }
};

TEST(ExtTreeChecks, LeavesDecideTheirAncestorsAndOnlyChangedAncestorsAreReported) {
  CheckTree t;
  // The node set directly is not reported, but its ancestors are when their state changes: with a1
  // on and a2 off, A turns mixed and root with it.
  t.a1->SetChecked(csChecked);
  EXPECT_EQ(t.a->Checked(), csMixed);
  EXPECT_EQ(t.root->Checked(), csMixed);
  EXPECT_EQ(t.notified, QStringList({"A", "root"}));

  t.notified.clear();
  t.a2->SetChecked(csChecked);  // A complete; root still waits for b
  EXPECT_EQ(t.a->Checked(), csChecked);
  EXPECT_EQ(t.root->Checked(), csMixed);
  EXPECT_EQ(t.notified, QStringList({"A"}));

  t.notified.clear();
  t.b->SetChecked(csChecked);
  EXPECT_EQ(t.root->Checked(), csChecked);
  EXPECT_EQ(t.notified, QStringList({"root"}));

  t.notified.clear();
  t.a2->SetChecked(csUnchecked);
  EXPECT_EQ(t.a->Checked(), csMixed);
  EXPECT_EQ(t.root->Checked(), csMixed);
  EXPECT_EQ(t.notified, QStringList({"A", "root"}));
}

TEST(ExtTreeChecks, CheckingAParentChecksItsSubtreeDeepestFirstWithoutReportingItself) {
  CheckTree t;
  // Each node is reported after its own children, so A follows a1 and a2, and root, where the call
  // was made, is left out.
  t.root->SetChecked(csChecked);
  for (Node* n : {t.root, t.a, t.a1, t.a2, t.b}) EXPECT_EQ(n->Checked(), csChecked) << n->Text().toStdString();
  EXPECT_EQ(t.notified, QStringList({"a1", "a2", "A", "b"}));
}

TEST(ExtTreeChecks, MixedCannotBeSetAndNewChildrenFollowTheirParent) {
  CheckTree t;
  // Mixed is a result of differing children; setting it by hand changes and reports nothing.
  t.a1->SetChecked(csMixed);
  EXPECT_EQ(t.a1->Checked(), csUnchecked);
  EXPECT_TRUE(t.notified.isEmpty());

  t.a->SetChecked(csChecked);
  EXPECT_EQ(t.tree.Items()->AddChild(t.a, "a3")->Checked(), csChecked);
  EXPECT_EQ(t.root->Checked(), csMixed);
  // A new child takes over a checked parent's state, as a3 did, but under a mixed one it starts
  // unchecked.
  Node* underMixed = t.tree.Items()->AddChild(t.root, "c");
  EXPECT_EQ(underMixed->Checked(), csUnchecked);
  EXPECT_EQ(t.root->Checked(), csMixed);
}

TEST(ExtTreeChecks, DeletingTheOnlyUncheckedChildCompletesTheParentSilently) {
  CheckTree t;
  t.a->SetChecked(csChecked);
  ASSERT_EQ(t.root->Checked(), csMixed);
  t.notified.clear();
  // The remaining child A is checked, so root is worked out again as checked, without a call to
  // the handler.
  t.b->Delete();
  EXPECT_EQ(t.root->Checked(), csChecked);
  EXPECT_TRUE(t.notified.isEmpty());
}

TEST(ExtTreeStructure, EachAddingOperationPlacesItsNode) {
  TJIXExtTreeView tree;
  auto* items = tree.Items();
  Node* p = items->Add(nullptr, "P");
  items->AddChild(p, "c1");
  items->AddChild(p, "c2");
  Node* c3 = items->AddChild(p, "c3");
  // Add and AddFirst take a sibling and go to the end or the front of its level, Insert goes right
  // before the given node, and AddChildFirst takes the parent. A null node means the top level,
  // where Insert goes to the front.
  items->AddFirst(c3, "first");
  items->Add(c3, "last");
  items->Insert(c3, "before c3");
  items->AddChildFirst(p, "very first");
  EXPECT_EQ(Children(tree, p), QStringList({"very first", "first", "c1", "c2", "before c3", "c3", "last"}));
  items->Insert(nullptr, "top insert");
  items->AddChildFirst(nullptr, "top child first");
  items->Add(nullptr, "top add");
  EXPECT_EQ(Children(tree, nullptr), QStringList({"top child first", "top insert", "P", "top add"}));
  EXPECT_EQ(p->GetFirstChild()->Text(), "very first");
  EXPECT_EQ(p->GetLastChild()->Text(), "last");
  // Counting from 0, five nodes stand before c3. Index 7 is one past the seven children and gives
  // null.
  EXPECT_EQ(c3->GetIndex(), 5);
  EXPECT_EQ(p->GetCount(), 7);
  EXPECT_EQ(p->GetChildItem(7), nullptr);
  EXPECT_EQ(c3->GetLevel(), 1);
  EXPECT_TRUE(c3->HasAsParent(p));
  EXPECT_EQ(items->GetFirstNode()->Text(), "top child first");
}

TEST(ExtTreeStructure, AddingChildrenWidensTheTreeColumnUntilTheLastParentIsGone) {
  TJIXExtTreeView tree;
  Node* a = tree.Items()->Add(nullptr, "a");
  EXPECT_FALSE(tree.HasChildNodes());
  Node* child = tree.Items()->AddChild(a, "child");
  EXPECT_TRUE(tree.HasChildNodes());
  // This was the one parent-child link in the tree, so the tree-wide flag must drop with it.
  child->Delete();
  EXPECT_FALSE(tree.HasChildNodes());
  EXPECT_EQ(a->GetAbsoluteIndex(), 0);
}

TEST(ExtTreeStructure, MoveToRefusesTheMovedSubtreeItself) {
  TJIXExtTreeView tree;
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* child = tree.Items()->AddChild(a, "child");
  Node* grandchild = tree.Items()->AddChild(child, "grandchild");
  // Hanging a below its own grandchild would close a loop, so the call must change nothing; the
  // same goes for a target that is the node itself.
  a->MoveTo(grandchild, naAddChild);
  a->MoveTo(a, naInsert);
  EXPECT_EQ(grandchild->Parent(), child);
  EXPECT_EQ(child->Parent(), a);
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST(ExtTreeStructure, AfterAMoveTheFlatListChecksAndChildFlagsAreUpToDate) {
  CheckTree t;
  t.a->SetChecked(csChecked);  // root mixed: b is the one unchecked leaf
  Node* other = t.tree.Items()->Add(t.root, "other");
  Node* leaf = t.tree.Items()->Add(nullptr, "leaf");
  ASSERT_EQ(t.root->Checked(), csMixed);

  // b takes its unchecked state along: root loses its one unchecked child, and other, a top-level
  // sibling of root, is unchecked like its new child.
  t.b->MoveTo(other, naAddChild);
  EXPECT_EQ(t.root->Checked(), csChecked);  // what stays under root is all checked
  EXPECT_EQ(other->Checked(), csUnchecked);
  EXPECT_TRUE(t.b->HasAsParent(other));
  // The flat list follows the display order, so the first node in it is the first row.
  EXPECT_EQ(FlatList(t.tree), QStringList({"root", "A", "a1", "a2", "other", "b", "leaf"}));

  // leaf gets its state from its new child a1, while A keeps the checked a2.
  t.a1->MoveTo(leaf, naAddChildFirst);
  EXPECT_EQ(leaf->Checked(), csChecked);
  EXPECT_EQ(t.a->Checked(), csChecked);

  // Moving the last children out to the top level leaves no parent behind.
  t.tree.Items()->Clear();
  Node* p = t.tree.Items()->Add(nullptr, "p");
  Node* only = t.tree.Items()->AddChild(p, "only");
  ASSERT_TRUE(t.tree.HasChildNodes());
  only->MoveTo(p, naInsert);
  EXPECT_FALSE(t.tree.HasChildNodes());
  EXPECT_EQ(Children(t.tree, nullptr), QStringList({"only", "p"}));
}

TEST(ExtTreeStructure, UpdatesNestAndOnlyTheOutermostEndLaysOut) {
  TJIXExtTreeView tree;
  tree.resize(200, 100);
  // Calls are counted: after two begins the first end leaves updating on and the bar hidden,
  // although 30 rows exceed the height. isHidden() reads the bar's own state; isVisible() would be
  // false anyway while the tree is not shown.
  tree.Items()->BeginUpdate();
  tree.Items()->BeginUpdate();
  for (int i = 0; i < 30; ++i) tree.Items()->Add(nullptr, QString::number(i));
  tree.Items()->EndUpdate();
  EXPECT_TRUE(tree.Items()->Updating());
  EXPECT_TRUE(tree.VertScrollBar()->isHidden());
  tree.Items()->EndUpdate();
  EXPECT_FALSE(tree.Items()->Updating());
  EXPECT_FALSE(tree.VertScrollBar()->isHidden());
  tree.Items()->EndUpdate();  // an extra end is harmless
  EXPECT_FALSE(tree.Items()->Updating());
}

TEST(ExtTreeExpansion, RecursiveExpandAndCollapseAndAVetoStopsOnlyItsNode) {
  TJIXExtTreeView tree;
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->AddChild(a, "b");
  Node* c = tree.Items()->AddChild(b, "c");
  Node* d = tree.Items()->AddChild(a, "d");
  tree.Items()->AddChild(d, "e");
  QStringList events;
  // Refusing b must not end the recursion: its child c is still expanded. On collapse b has no
  // event, as it was not open.
  tree.OnExpanding = [&](QObject*, Node* n, bool& allow) { allow = n != b; };
  tree.OnExpanded = [&](QObject*, Node* n) { events << "+" + n->Text(); };
  tree.OnCollapsed = [&](QObject*, Node* n) { events << "-" + n->Text(); };
  a->Expand(true);
  EXPECT_TRUE(a->Expanded());
  EXPECT_FALSE(b->Expanded());
  EXPECT_TRUE(c->Expanded());  // a childless node can be marked expanded
  EXPECT_TRUE(d->Expanded());
  EXPECT_EQ(events, QStringList({"+a", "+c", "+d", "+e"}));
  events.clear();
  a->Collapse(true);
  EXPECT_EQ(events, QStringList({"-a", "-c", "-d", "-e"}));
  EXPECT_FALSE(c->GetVisible());
}

TEST(ExtTreeSelection, SingleSelectReportsTheLoserFirstAndIgnoresHiddenNodes) {
  TJIXExtTreeView tree;
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->Add(nullptr, "b");
  Node* hidden = tree.Items()->AddChild(b, "hidden");
  QStringList events;
  tree.OnChangeSelected = [&](QObject*, Node* n) { events << n->Text() + (n->Selected() ? "+" : "-"); };
  tree.SetSelected(a);
  tree.SetSelected(b);
  EXPECT_EQ(events, QStringList({"a+", "a-", "b+"}));
  // b is closed, so its child has no row and the request must be dropped, leaving b selected.
  hidden->SetSelected(true);
  EXPECT_FALSE(hidden->Selected());
  EXPECT_EQ(tree.GetSelected(), b);
}

TEST(ExtTreeSelection, TurningMultiSelectOffKeepsTheFirstInDisplayOrder) {
  TJIXExtTreeView tree;
  tree.SetMultiSelect(true);
  Node* a = tree.Items()->Add(nullptr, "a");
  Node* b = tree.Items()->Add(nullptr, "b");
  // Insert puts it before a: the display order is first, a, b, while they are selected as b, a,
  // first.
  Node* first = tree.Items()->Insert(a, "first");
  for (Node* n : {b, a, first}) n->SetSelected(true);
  EXPECT_EQ(tree.GetSelectionCount(), 3);
  tree.SetMultiSelect(false);
  EXPECT_EQ(tree.GetSelectionCount(), 1);
  EXPECT_EQ(tree.GetSelected(), first);

  tree.SetMultiSelect(true);
  b->SetSelected(true);
  tree.ClearSelection(true);
  EXPECT_EQ(tree.GetSelectionCount(), 1);
  // The list starts with an entry to show that GetSelections replaces the contents rather than
  // adding to them.
  std::vector<Node*> list{a};
  EXPECT_EQ(tree.GetSelections(&list), first);
  EXPECT_EQ(list.size(), 1u);
}

// Nodes "Beta" (sub-items "b", "") and "alpha" (sub-items "A", "").
struct SortCase {
  int column;
  QStringList expected;
};

TEST(ExtTreeSort, DefaultOrderByColumn) {
  // Column 0 compares node texts without regard to case, column 1 the first sub-item, and column 2
  // finds equal cells, so the names decide.
  for (const SortCase& c : {SortCase{0, {"alpha", "Beta"}}, SortCase{1, {"alpha", "Beta"}},
                            SortCase{2, {"alpha", "Beta"}}}) {
    TJIXExtTreeView tree;
    tree.AddSection("one");
    tree.AddSection("two");
    Node* beta = tree.Items()->Add(nullptr, "Beta");
    beta->SubItems().Add("b");
    beta->SubItems().Add("");
    Node* alpha = tree.Items()->Add(nullptr, "alpha");
    alpha->SubItems().Add("A");
    alpha->SubItems().Add("");
    tree.SetSortedColumn(c.column);
    tree.Sort(true, nullptr);
    EXPECT_EQ(Children(tree, nullptr), c.expected) << c.column;
  }
  // Byte order puts capitals first, so with texts the other way round the cell decides against the name.
  TJIXExtTreeView tree;
  tree.AddSection("one");
  tree.Items()->Add(nullptr, "a")->SubItems().Add("b");
  tree.Items()->Add(nullptr, "b")->SubItems().Add("B");
  tree.SetSortedColumn(1);
  tree.Sort(true, nullptr);
  EXPECT_EQ(Children(tree, nullptr), QStringList({"b", "a"}));
}

TEST(ExtTreeSort, DescendingReversesEveryLevelAndDeeperLevelsIgnoreTheCompareFunction) {
  TJIXExtTreeView tree;
  Node* b = tree.Items()->Add(nullptr, "b");
  tree.Items()->Add(nullptr, "c");
  tree.Items()->Add(nullptr, "a");
  for (const char* s : {"y", "x", "z"}) tree.Items()->AddChild(b, s);
  // Sorts by the reverse of the name, so the top level comes back ascending once reversed.
  auto reverse = [](Node* l, Node* r) { return QString::compare(r->Text(), l->Text()); };
  // The function gives c, b, a, and descending turns it round to a, b, c. Below b the default
  // order x, y, z is reversed to z, y, x; had the function applied there, the result would be x,
  // y, z.
  tree.SortChildrens(nullptr, false, reverse);
  EXPECT_EQ(Children(tree, nullptr), QStringList({"a", "b", "c"}));
  EXPECT_EQ(Children(tree, b), QStringList({"z", "y", "x"}));
  EXPECT_EQ(tree.Items()->GetFirstNode()->Text(), "a");
}

TEST(ExtTreeSections, RangesDefaultsAndTheSortedColumn) {
  TJIXExtTreeView tree;
  EXPECT_EQ(tree.GetSectionsCount(), 1);
  EXPECT_EQ(tree.GetSectionWidth(0), 200);
  // The last section cannot be removed, neither by DeleteSection nor by ClearSections below.
  tree.DeleteSection();
  EXPECT_EQ(tree.GetSectionsCount(), 1);
  tree.AddSection("Size");
  tree.AddSection("Date");
  EXPECT_EQ(tree.GetSectionWidth(2), 10);
  tree.SetSortedColumn(2);
  // Column 2 disappears while it is the sorted one, so the sort moves to 1; the out-of-range 5 is
  // then ignored.
  tree.DeleteSection();
  EXPECT_EQ(tree.SortedColumn(), 1);
  tree.SetSortedColumn(5);
  EXPECT_EQ(tree.SortedColumn(), 1);
  // Widths below the minimum are raised to it: 3 becomes 10. Asking for a minimum of 4 leaves it
  // at 10, and raising it to 30 widens section 1, for a total of 200 + 30 = 230.
  tree.SetSectionWidth(1, 3);
  EXPECT_EQ(tree.GetSectionWidth(1), 10);
  tree.SetMinSectionWidth(4);
  EXPECT_EQ(tree.MinSectionWidth(), 10);
  tree.SetMinSectionWidth(30);
  EXPECT_EQ(tree.GetSectionWidth(1), 30);
  EXPECT_EQ(tree.GetSectionText(9), QString());
  EXPECT_EQ(tree.GetSectionImageIndex(-1), -1);
  EXPECT_EQ(tree.GetSectionsWidth(), 230);
  tree.ClearSections();
  EXPECT_EQ(tree.GetSectionsCount(), 1);
  EXPECT_EQ(tree.SortedColumn(), 0);
}

}  // namespace
