/*
 * Checks that selected and focused indices stay with their items while the collection changes, and
 * which listeners hear about it. A view's selection is either private, with its own list, or
 * global, where it works on the one the collection holds. Index shifts are silent, while selecting
 * and deselecting are reported. The grouped test adds pairs of position in group and group index,
 * which must agree with the flat list.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "itemviews/OxbStandardGroups.h"

namespace {

// Keeps the order in which the selection holds the indices, so the expected lists below are not
// sorted.
std::vector<int> Indices(OxbSelectedItems* s) {
  std::vector<int> result;
  for (int i = 0; i < s->GetCount(); ++i) result.push_back(s->GetItemIndex(i));
  return result;
}


// A private view selection over a fixture, recording the flat reports it raises.
struct PrivateSelection {
  // The handler captures this, so the object must stay where it was built.
  explicit PrivateSelection(int count = 10) : fixture(count) {
    selection()->SetMultiSelect(true);
    fixture.view.OnSelectionChange = [this](QObject*, OxbEventDescription* d) {
      // Other kinds of description are skipped. An entry is kind:index, where kind 0 is a
      // selection and 1 a deselection.
      if (auto* s = dynamic_cast<OxbSelectionChangeEventDesc*>(d))
        reports << QString("%1:%2").arg(int(s->Kind)).arg(s->ItemIndex);
    };
  }
  // The reports list is declared after the fixture and destroyed before it, so the handler must be
  // gone before the fixture's teardown can raise reports.
  ~PrivateSelection() { fixture.view.OnSelectionChange = nullptr; }
  OxbSelectedItems* selection() { return fixture.view.GetSelectedItems(); }
  // Selects in the given order, then drops the reports this caused, so a test sees only what
  // follows.
  void SelectAllOf(std::vector<int> indices) {
    for (int i : indices) selection()->Select(i);
    reports.clear();
  }
  ViewFixture fixture;
  QStringList reports;
};

}  // namespace

TEST(OxbSelectedItems, IndicesFollowInsertsRemovesAndMovesOfTheCollection) {
  struct Case {
    const char* name;
    std::vector<int> selected;
    std::function<void(OxbStandardListCollection&)> change;
    std::vector<int> expected;
    QStringList reports;
  };
  // Inserting at 4 turns 7 into 8 and 4 into 5, while 2 stays. Move(2, 5) takes the item at 2 to 5
  // and shifts those between down, so 5 becomes 4; Move(5, 2) shifts them up, so 2 becomes 3. Only
  // removing a selected item is reported, with the index it had before.
  const Case cases[] = {
      {"insert at 4", {2, 7, 4}, [](auto& c) { c.Insert(4, new OxbStandardListItem); }, {2, 8, 5}, {}},
      {"remove a selected item", {2, 7, 4}, [](auto& c) { c.Delete(7); }, {2, 4}, {"1:7"}},
      {"remove an unselected item", {2, 7, 4}, [](auto& c) { c.Delete(3); }, {2, 6, 3}, {}},
      {"move forward", {2, 5}, [](auto& c) { c.Move(2, 5); }, {5, 4}, {}},
      {"move back", {2, 5}, [](auto& c) { c.Move(5, 2); }, {3, 2}, {}},
  };
  for (const Case& c : cases) {
    PrivateSelection s;
    s.SelectAllOf(c.selected);
    c.change(s.fixture.collection);
    EXPECT_EQ(Indices(s.selection()), c.expected) << c.name;
    EXPECT_EQ(s.reports, c.reports) << c.name;
  }
}

TEST(OxbSelectedItems, TheFocusedIndexFollowsItsItem) {
  PrivateSelection s;
  s.selection()->SetFocusedItemIndex(5);
  s.fixture.collection.Insert(0, new OxbStandardListItem);
  EXPECT_EQ(s.selection()->FocusedItemIndex(), 6);
  // An item before the focused one goes, so 6 becomes 5. Removing the focused item itself gives -1
  // further down; the focus does not pass to a neighbour.
  s.fixture.collection.Delete(2);
  EXPECT_EQ(s.selection()->FocusedItemIndex(), 5);
  s.fixture.collection.Move(5, 1);
  EXPECT_EQ(s.selection()->FocusedItemIndex(), 1);
  s.fixture.collection.Delete(1);
  EXPECT_EQ(s.selection()->FocusedItemIndex(), -1);
}

// A view sharing the collection's selection keeps its own focus: with nothing selected anywhere it must still follow.
TEST(OxbSelectedItems, TheFocusOfAViewSharingTheSelectionFollowsItsItemWithNothingSelected) {
  ViewFixture fixture;
  OxbSelectedItems* selection = fixture.view.GetSelectedItems();
  selection->SetGlobal(true);
  selection->SetFocusedItemIndex(5);
  fixture.collection.Insert(0, new OxbStandardListItem);
  EXPECT_EQ(selection->FocusedItemIndex(), 6);
  // The focused item itself is moved, so the focus takes the target index.
  fixture.collection.Move(6, 2);
  EXPECT_EQ(selection->FocusedItemIndex(), 2);
  fixture.collection.Delete(2);
  EXPECT_EQ(selection->FocusedItemIndex(), -1);
}

TEST(OxbSelectedItems, SingleAndMultiSelectionRules) {
  PrivateSelection s;
  s.selection()->SetMultiSelect(false);
  s.SelectAllOf({3});
  s.selection()->Select(5);
  s.selection()->Select(5);  // already selected: no report
  // Single selection gives up the old item before it takes the new one, so the deselection of 3
  // comes first.
  EXPECT_EQ(s.reports, QStringList({"1:3", "0:5"}));
  s.selection()->SelectAll();  // single selection: nothing
  EXPECT_EQ(Indices(s.selection()), std::vector<int>({5}));

  s.selection()->SetMultiSelect(true);
  s.selection()->Clear();
  s.SelectAllOf({9, 1, 4});
  s.selection()->SetMultiSelect(false);
  // Leaving multiple selection keeps the item selected first, here 9, and drops the others from
  // the end of the list: 4, then 1.
  EXPECT_EQ(s.reports, QStringList({"1:4", "1:1"}));
  EXPECT_EQ(Indices(s.selection()), std::vector<int>({9}));

  s.selection()->SetMultiSelect(true);
  s.selection()->Clear();
  s.reports.clear();
  s.selection()->Clear();
  EXPECT_TRUE(s.reports.isEmpty());
  s.SelectAllOf({6, 2, 9});
  // First means the lowest index, not the one selected earliest: of 6, 2 and 9 it is 2.
  EXPECT_EQ(s.selection()->GetFirstSelectedItem(), s.fixture.collection.GetItem(2));
}

TEST(OxbSelectedItems, TwoGlobalViewsShareTheCollectionsSelection) {
  ViewFixture first(6);
  OxbContainer secondContainer;
  TestListView second;
  TestItemPainter painter;
  secondContainer.SetView(&second);
  secondContainer.SetItemView(&painter);
  secondContainer.SetCollection(&first.collection);
  QStringList order;
  first.view.OnSelectionChange = [&](QObject*, OxbEventDescription*) { order << "first"; };
  second.OnSelectionChange = [&](QObject*, OxbEventDescription*) { order << "second"; };
  first.collection.OnSelectionChange = [&](QObject*, OxbEventDescription*) { order << "collection"; };

  first.view.GetSelectedItems()->Select(1);  // private: only its own view hears it
  EXPECT_EQ(order, QStringList({"first"}));
  order.clear();
  // Item 1 was selected privately, so giving up the private list raises one more report, heard by
  // this view alone.
  first.view.GetSelectedItems()->SetGlobal(true);  // clears the private list first
  EXPECT_EQ(order, QStringList({"first"}));
  second.GetSelectedItems()->SetGlobal(true);
  order.clear();

  first.view.GetSelectedItems()->Select(3);
  EXPECT_TRUE(second.GetSelectedItems()->IsSelected(3));
  // One change of the shared selection goes to the views in the order their containers were
  // attached, then to the collection's own handler.
  EXPECT_EQ(order, QStringList({"first", "second", "collection"}));
  // IsSelected answers from the shared selection, but Find searches the view's own list, which is
  // empty now.
  EXPECT_EQ(first.view.GetSelectedItems()->Find(3), -1);  // a global selection owns no list

  first.collection.GetSelectedItems()->SetMultiSelect(true);
  first.view.GetSelectedItems()->Select(4);
  // Going private takes over the shared items and the multiple selection setting, so the user's
  // selection does not vanish.
  first.view.GetSelectedItems()->SetGlobal(false);  // copies silently
  EXPECT_EQ(Indices(first.view.GetSelectedItems()), std::vector<int>({3, 4}));
  EXPECT_TRUE(first.view.GetSelectedItems()->GetMultiSelect());
  // The handlers write to order, which is destroyed before the first fixture, so they are removed
  // before teardown.
  first.view.OnSelectionChange = nullptr;
  first.collection.OnSelectionChange = nullptr;
  second.OnSelectionChange = nullptr;
  // The second view and its painter are destroyed before their container, so the container lets go
  // of them here.
  secondContainer.SetCollection(nullptr);
  secondContainer.SetView(nullptr);
  secondContainer.SetItemView(nullptr);
}

TEST(OxbSelectedItemsGrouped, PairsAndIndicesStayConsistent) {
  ViewFixture f(4);
  OxbStandardGroups* groups = f.collection.StandardGroups();
  OxbStandardGroup g0(groups), g1(groups), g2(groups), g3(groups);
  for (OxbStandardGroup* g : {&g0, &g1, &g2, &g3}) groups->Add(g);
  OxbItem* item = f.collection.GetItem(0);
  // Item 0 ends up at position 0 of group 0 and position 1 of group 3, and item 1 at position 0 of
  // group 3.
  g0.Add(item);
  g3.Add(f.collection.GetItem(1));
  g3.Add(item);
  auto* selection = static_cast<OxbSelectedItemsGrouped*>(f.collection.GetSelectedItems());
  selection->SetMultiSelect(true);
  QStringList reports;
  f.collection.OnSelectionChange = [&](QObject*, OxbEventDescription* d) {
    if (auto* s = dynamic_cast<OxbSelectionChangeEventDesc*>(d)) reports << QString("flat %1").arg(s->ItemIndex);
    if (auto* s = dynamic_cast<OxbSelectionChangeEventDescGrouped*>(d))
      reports << QString("pair %1,%2").arg(s->Item.ItemIndex).arg(s->Item.GroupIndex);
  };
  selection->Select(0);
  // Selecting a flat index selects the item in every group that holds it, and the flat report
  // comes before the pairs.
  EXPECT_EQ(reports, QStringList({"flat 0", "pair 0,0", "pair 1,3"}));
  selection->Deselect(OxbGroupedItemInfo(0, 0));
  // The flat index stays selected while one of its pairs is left, and goes with the last one.
  EXPECT_TRUE(selection->IsSelected(0));
  selection->Deselect(OxbGroupedItemInfo(1, 3));
  EXPECT_FALSE(selection->IsSelected(0));

  // Moving inside a group and removing a group carry the pairs along without a report.
  selection->Select(OxbGroupedItemInfo(1, 3));
  selection->Select(OxbGroupedItemInfo(0, 3));
  // The two entries of the group swap places. Both are selected, so both positions must still be
  // selected afterwards.
  g3.Move(1, 0);
  EXPECT_TRUE(selection->IsSelected(OxbGroupedItemInfo(0, 3)));
  EXPECT_TRUE(selection->IsSelected(OxbGroupedItemInfo(1, 3)));
  // The group removed lies before g3, so g3's index drops from 3 to 2 and the selected pairs must
  // follow.
  groups->Delete(1);
  EXPECT_TRUE(selection->IsSelected(OxbGroupedItemInfo(0, 2)));
  EXPECT_EQ(selection->GetCountGrouped(), 2);
  // A pair that names no item is refused instead of putting the index -1 into the flat list.
  selection->Select(OxbGroupedItemInfo(7, 0));
  // Group 0 holds one item, so position 7 names nothing and the count stays at 2.
  EXPECT_EQ(selection->GetCountGrouped(), 2);
  f.collection.OnSelectionChange = nullptr;
  // The groups are locals destroyed before the fixture, so the collection must forget them first.
  groups->Clear();
}
