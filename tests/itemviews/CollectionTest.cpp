/*
 * Records what a collection reports and checks the order, number and arguments of the reports. The
 * selection, two views and the application handler write into one shared journal, so a single list
 * shows how their calls interleave. Setup writes there too, which is why tests clear the journal
 * or reset a counter before the step they measure. The later tests cover lifetime: who frees items
 * and pictures, and which containers and groups must let go of them.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/OxbSelectedItemsGrouped.h"
#include "itemviews/OxbStandardGroups.h"

namespace {

// A null description means that an item's content changed and the list did not. For list changes
// the pair is old and new index: (-1,n) is an insert at n, (n,-1) a removal, and two real indices
// a move.
QString Describe(OxbEventDescription* d) {
  if (!d) return "content";
  if (auto* c = dynamic_cast<OxbCollectionEventDesc*>(d)) return QString("(%1,%2)").arg(c->OldIndex).arg(c->NewIndex);
  if (auto* s = dynamic_cast<OxbSelectionChangeEventDesc*>(d))
    return QString("sel(%1,%2)").arg(s->ItemIndex).arg(int(s->Kind));
  return "other";
}

// Everything a report reaches, in arrival order.
struct Journal {
  QStringList entries;
};

// The bracket calls are only recorded, while a change is also passed on to the base class, so the
// selection still handles it.
class RecordingSelection : public OxbSelectedItemsGrouped {
 public:
  RecordingSelection(OxbCollection* owner, Journal* journal) : OxbSelectedItemsGrouped(owner), m_journal(journal) {}
  void OnCollectionBeginUpdate() override { m_journal->entries << "selection:begin"; }
  void OnCollectionEndUpdate() override { m_journal->entries << "selection:end"; }
  void OnCollectionChange(OxbEventDescription* d) override {
    m_journal->entries << "selection:" + Describe(d);
    OxbSelectedItemsGrouped::OnCollectionChange(d);
  }

 private:
  Journal* m_journal;
};

class RecordingCollection : public OxbStandardListCollection {
 public:
  // The handler captures the journal pointer and not the collection, so the journal must outlive
  // the collection.
  explicit RecordingCollection(Journal* journal) : m_journal(journal) {
    OnCollectionChange = [journal](QObject*, OxbEventDescription* d) { journal->entries << "app:" + Describe(d); };
  }
  // Cleared before the base destructor runs, so nothing that happens there reaches the journal
  // through the handler.
  ~RecordingCollection() override { OnCollectionChange = nullptr; }

 protected:
  // Must not be needed before the constructor has finished: during base construction this override
  // would not be reached and m_journal would not be set.
  OxbSelectedItems* CreateSelectedItems() override { return new RecordingSelection(this, m_journal); }

 private:
  Journal* m_journal;
};

class RecordingView : public TestListView {
 public:
  RecordingView(const QString& name, Journal* journal) : m_name(name), m_journal(journal) {}
  void OnCollectionBeginUpdate() override {
    m_journal->entries << m_name + ":begin";
    TestListView::OnCollectionBeginUpdate();
  }
  void OnCollectionEndUpdate() override {
    m_journal->entries << m_name + ":end";
    TestListView::OnCollectionEndUpdate();
  }
  void OnCollectionChange(OxbEventDescription* d) override {
    // The lock is read before the base class handles the change, so the entry shows the state in
    // which the report arrived.
    m_journal->entries << m_name + ":" + Describe(d) + (IsUpdatingLocked() ? " locked" : "");
    TestListView::OnCollectionChange(d);
  }
  void UpdateViewportParams() override {
    ++Relayouts;
    TestListView::UpdateViewportParams();
  }
  int Relayouts = 0;

 private:
  QString m_name;
  Journal* m_journal;
};

// The fake timers come first so that they are installed before the containers are built. Container
// A is attached before B, and the expected journals rely on that order.
struct TwoViews {
  explicit TwoViews(Journal* journal) : collection(journal), viewA("A", journal), viewB("B", journal) {
    collection.AllowItemsDestroying = true;
    for (OxbContainer* c : {&containerA, &containerB}) c->resize(200, 100);
    containerA.SetView(&viewA);
    containerB.SetView(&viewB);
    containerA.SetItemView(&painterA);
    containerB.SetItemView(&painterB);
    containerA.SetCollection(&collection);
    containerB.SetCollection(&collection);
  }
  FakeTimers timers;
  RecordingCollection collection;
  OxbContainer containerA, containerB;
  RecordingView viewA, viewB;
  TestItemPainter painterA, painterB;
};

}  // namespace

TEST(OxbCollection, ReportsReachTheSelectionThenEachContainerInAttachOrderThenTheApplication) {
  Journal journal;
  TwoViews fixture(&journal);
  journal.entries.clear();
  fixture.collection.BeginUpdate();
  // Brackets nest: only the outermost pair is reported, so two BeginUpdate calls leave one begin
  // entry per listener.
  fixture.collection.BeginUpdate();
  EXPECT_TRUE(fixture.collection.IsCollectionUpdating());
  fixture.collection.Add(new OxbStandardListItem("a"));
  fixture.collection.Add(new OxbStandardListItem("b"));
  fixture.collection.EndUpdate();
  fixture.collection.EndUpdate();
  fixture.collection.EndUpdate();  // unmatched: ignored
  EXPECT_FALSE(fixture.collection.IsCollectionUpdating());
  // Changes are not held back until the bracket closes. Each Add goes to the selection, A, B and
  // the application before the next one starts, and only the views' reaction waits. The
  // application handler hears changes but no bracket calls.
  EXPECT_EQ(journal.entries,
            QStringList({"selection:begin", "A:begin", "B:begin",                            //
                         "selection:(-1,0)", "A:(-1,0) locked", "B:(-1,0) locked", "app:(-1,0)",  //
                         "selection:(-1,1)", "A:(-1,1) locked", "B:(-1,1) locked", "app:(-1,1)",  //
                         "selection:end", "A:end", "B:end"}));
}

TEST(OxbCollection, ABracketCostsOneRelayoutWhateverTheNumberOfChanges) {
  Journal journal;
  TwoViews fixture(&journal);
  // Attaching the view and the collection may already have caused relayouts, so counting starts
  // here.
  fixture.viewA.Relayouts = 0;
  fixture.collection.BeginUpdate();
  for (int i = 0; i < 50; ++i) fixture.collection.Add(new OxbStandardListItem(QString::number(i)));
  fixture.collection.EndUpdate();
  EXPECT_EQ(fixture.viewA.Relayouts, 1);
  // The single relayout must see the final list: 50 rows of 20 pixels make 1000.
  EXPECT_EQ(fixture.viewA.ItemsBound().cy, 50 * fixture.viewA.ItemHeight);
}

TEST(OxbCollection, ClearInsideAnOpenBracketKeepsTheViewsLockedUntilTheBracketCloses) {
  Journal journal;
  TwoViews fixture(&journal);
  for (int i = 0; i < 3; ++i) fixture.collection.Add(new OxbStandardListItem(QString::number(i)));
  fixture.collection.BeginUpdate();
  // Clear brackets its own removals, but inside an open bracket its end must not unlock the views
  // early.
  fixture.collection.Clear();
  EXPECT_TRUE(fixture.viewA.IsUpdatingLocked());
  fixture.collection.Add(new OxbStandardListItem("new"));
  fixture.collection.EndUpdate();
  EXPECT_FALSE(fixture.viewA.IsUpdatingLocked());

  // Outside a bracket Clear brackets its removals itself.
  journal.entries.clear();
  fixture.collection.Clear();
  // Only the item "new" is left, so there is one removal, of index 0, between a single begin and
  // end.
  EXPECT_EQ(journal.entries, QStringList({"selection:begin", "A:begin", "B:begin", "selection:(0,-1)",
                                          "A:(0,-1) locked", "B:(0,-1) locked", "app:(0,-1)", "selection:end",
                                          "A:end", "B:end"}));
  journal.entries.clear();
  // Clearing an empty collection sends nothing, not even an empty bracket.
  fixture.collection.Clear();
  EXPECT_TRUE(journal.entries.isEmpty());
}

TEST(OxbCollection, DestructionClearsTheSelectionOnceThenDetachesEveryContainer) {
  FakeTimers timers;
  // Containers and views are declared outside the block so that they outlive the collection and
  // can be inspected afterwards.
  OxbContainer a, b;
  TestListView viewA, viewB;
  a.SetView(&viewA);
  b.SetView(&viewB);
  QStringList seen;
  viewA.OnSelectionChange = [&](QObject*, OxbEventDescription* d) { seen << "A " + Describe(d); };
  viewB.OnSelectionChange = [&](QObject*, OxbEventDescription* d) { seen << "B " + Describe(d); };
  {
    OxbStandardListCollection collection;
    collection.AllowItemsDestroying = true;
    collection.Add(new OxbStandardListItem("x"));
    a.SetCollection(&collection);
    b.SetCollection(&collection);
    // Both views now use the collection's own selection, so one deselected item is reported to
    // each of them.
    viewA.GetSelectedItems()->SetGlobal(true);
    viewB.GetSelectedItems()->SetGlobal(true);
    viewA.GetSelectedItems()->Select(0);
    seen.clear();
  }
  // Deleting the item deselects it first (the collection empties its list before the selection goes).
  EXPECT_EQ(seen, QStringList({"A sel(0,1)", "B sel(0,1)"}));
  // No container may keep a pointer to the destroyed collection.
  EXPECT_EQ(a.Collection(), nullptr);
  EXPECT_EQ(b.Collection(), nullptr);
}

TEST(OxbCollection, ContainersAreAttachedOnceAndUnknownOnesAreIgnored) {
  FakeTimers timers;
  OxbStandardListCollection collection;
  OxbContainer a, b;
  // Attaching from the collection's side also sets the container's Collection(). The repeated and
  // the null call must leave the count at 1.
  collection.AttachContainer(&a);
  collection.AttachContainer(&a);
  collection.AttachContainer(nullptr);
  collection.DetachContainer(&b);
  EXPECT_EQ(collection.GetContainerCount(), 1);
  EXPECT_EQ(a.Collection(), &collection);
  // The selection object is made once and then handed out again, so callers see the same state.
  EXPECT_EQ(collection.GetSelectedItems(), collection.GetSelectedItems());
  collection.DetachAllContainers();
  EXPECT_EQ(a.Collection(), nullptr);
}

TEST(OxbStandardListCollection, OperationsReportAfterChangingTheListAndRefuseBadInput) {
  Journal journal;
  RecordingCollection collection(&journal);
  collection.AllowItemsDestroying = true;
  auto* a = new OxbStandardListItem("a");
  auto* b = new OxbStandardListItem("b");
  EXPECT_EQ(collection.Add(a), 0);
  EXPECT_EQ(collection.Add(a), -1);  // already owned
  // A refused insert does not take the item over, so b can still be inserted on the next line.
  collection.Insert(2, b);           // beyond count: nothing
  collection.Insert(1, b);           // at count: appends
  collection.Move(1, 1);             // reported although nothing moves
  // Turns [a, b] into [b, a], so the Extract(0) below returns b and leaves a alone in the list.
  collection.Move(0, 1);
  EXPECT_EQ(collection.GetItem(1), a);
  OxbItem* extracted = collection.Extract(0);
  EXPECT_EQ(extracted, b);
  EXPECT_EQ(b->Collection(), nullptr);
  // Index 5 is past the single remaining item: nothing is removed and nothing is reported.
  collection.Delete(5);
  a->SetCaption("a");  // unchanged: nothing
  a->SetCaption("A");
  a->SetHint("hint");  // never reported
  a->SetSubItems({"1", "2"});
  QStringList app;
  // The selection journals the same changes, so only the application's entries are kept, without
  // their four-character prefix.
  for (const QString& e : journal.entries)
    if (e.startsWith("app:")) app << e.mid(4);
  EXPECT_EQ(app, QStringList({"(-1,0)", "(-1,1)", "(1,1)", "(0,1)", "(0,-1)", "content", "content", "content"}));
  // Extract handed b back to the caller, so the collection will not free it.
  delete b;
}

TEST(OxbStandardListCollection, DeletedAndExtractedItemsLeaveEveryGroup) {
  OxbStandardListCollection collection;
  auto* item = new OxbStandardListItem("a");
  auto* other = new OxbStandardListItem("b");
  collection.Add(item);
  collection.Add(other);
  OxbStandardGroups* groups = collection.StandardGroups();
  OxbStandardGroup g0(groups), g1(groups);
  groups->Add(&g0);
  groups->Add(&g1);
  // The group becomes [item, other, item], so losing item must remove both of its entries and
  // leave other at index 0.
  g0.Add(item);
  g0.Add(other);
  g0.Add(item);  // twice in one group
  g1.Add(item);
  delete collection.Extract(0);
  // No group may keep pointing at the freed item.
  EXPECT_EQ(g0.GetItemsCount(), 1);
  EXPECT_EQ(g0.GetItem(0), other);
  EXPECT_EQ(g1.GetItemsCount(), 0);
  // Until here the test deleted the extracted item itself; with this set, Delete frees the item it
  // removes.
  collection.AllowItemsDestroying = true;
  collection.Delete(0);
  EXPECT_EQ(g0.GetItemsCount(), 0);
  // The groups are locals that are destroyed before the collection, so they are taken out of its
  // list first.
  groups->Clear();
}

TEST(OxbStandardListItem, ReplacingThePictureReleasesTheOldOneAndFollowsOnlyTheNewOne) {
  OxbStandardListCollection collection;
  int changes = 0;
  collection.OnCollectionChange = [&](QObject*, OxbEventDescription*) { ++changes; };
  // The item is a local, so it has to leave the collection by Extract and must not be freed by it.
  OxbStandardListItem item("x");
  collection.Add(&item);
  auto* first = new OxbBitmapContainer;
  auto* second = new OxbBitmapContainer;
  second->AddRef();  // kept by the test to look at it after the item lets go
  item.SetGraphicContainer(first);
  first->Release();  // the item's reference is now the only one
  changes = 0;
  item.SetGraphicContainer(second);  // frees the first
  EXPECT_EQ(changes, 1);
  // The three references are the one from new, the test's AddRef and the item's own.
  EXPECT_EQ(second->RefCount(), 3);
  // Changing the bitmap in place is reported through the item that shows it, without another
  // SetGraphicContainer.
  second->Bitmap().Assign(QImage(4, 4, QImage::Format_ARGB32));
  EXPECT_EQ(changes, 2);
  item.SetGraphicContainer(nullptr);
  EXPECT_EQ(second->RefCount(), 2);
  collection.Extract(0);
  second->Release();
  // Release returns the references left. Of the two that remained, the first call dropped one, and
  // this one frees the picture.
  EXPECT_EQ(second->Release(), 0);
}

TEST(OxbStandardListItem, ADeferredCaptionIsMadeOnceWhenFirstAskedForAndCountsAsTheCaption) {
  // Counts how often the caption is made. MakeCaption is const, so the counter has to be mutable.
  class NamedLater : public OxbStandardListItem {
   public:
    NamedLater() { DeferCaption(); }
    mutable int made = 0;

   protected:
    QString MakeCaption() const override {
      ++made;
      return QStringLiteral("later");
    }
  };
  OxbStandardListCollection collection;
  int changes = 0;
  collection.OnCollectionChange = [&](QObject*, OxbEventDescription*) { ++changes; };
  NamedLater asked, set;
  collection.Add(&asked);
  collection.Add(&set);
  changes = 0;
  EXPECT_EQ(asked.made, 0);
  EXPECT_EQ(asked.Caption(), "later");
  EXPECT_EQ(asked.Caption(), "later");
  EXPECT_EQ(asked.made, 1);
  // The comparison must use the deferred text although nobody has asked for it yet; comparing with
  // an empty caption would report a change.
  set.SetCaption("later");  // the caption it would make: unchanged
  EXPECT_EQ(changes, 0);
  set.SetCaption("now");
  EXPECT_EQ(set.Caption(), "now");
  EXPECT_EQ(changes, 1);
  // The texts kept apart stay apart.
  set.SetHint("hint");
  EXPECT_TRUE(set.SubItems().isEmpty());
  set.SetSubItems({"1"});
  EXPECT_EQ(set.GetHint(), "hint");
  EXPECT_EQ(set.SubItems(), QStringList{"1"});
  EXPECT_TRUE(asked.SubItems().isEmpty());
  // The items are locals and must leave before they are destroyed. Taking index 1 first keeps
  // index 0 valid for the other.
  collection.Extract(1);
  collection.Extract(0);
}
