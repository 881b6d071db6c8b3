/*
 * Tests how folder watchers turn reports of changes into readings of folders. A report names its
 * watcher, the messenger queues that watcher and starts a timer, and a flush hands each queued
 * folder to OnReloadDir, which the fixture records in reloads. Some tests send reports and tick
 * the timer by hand, so that order and timing are exact; the others change real folders and let
 * the event loop run until the effect shows. Tree watchers may be many, while there is one list
 * watcher at a time.
 */
#include "controls/TJIXspFolderWatchers.h"

#include "common/InotifyInstances.h"
#include "common/ShellTestTree.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An upper limit for slow machines: qWaitFor returns as soon as its condition holds, so only a
// failing wait takes this long.
constexpr int kWaitMs = 30000;

class FolderWatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.MakeDir("home/Photos"));
    ASSERT_TRUE(tree.MakeDir("usb/DCIM"));
    watchers = std::make_unique<TJIXspFolderWatchers>();
    // The item list is turned back into a path so that tests can compare plain strings. The path
    // is recorded before onReload runs, so the hook already sees it in reloads.
    watchers->OnReloadDir = [this](PCItemIDList itemID) {
      QString path;
      watchers->DesktopFolder()->GetDisplayNameOf(itemID, ShellName::ForParsing, path);
      reloads << path;
      if (onReload) onReload();
    };
  }
  UniquePidl Parse(const char* rel) const { return desktop->ParseDisplayName(tree.Path(QString::fromLatin1(rel))); }
  TJIXspFolderWatcher* TreeWatcher(const char* rel) {
    UniquePidl list = Parse(rel);
    return watchers->AddTreeWatcher(tree.Path(QString::fromLatin1(rel)), list.get());
  }

  // Members are destroyed in reverse order, so the watchers end before the tree they watch goes.
  ShellTestTree tree;
  ShellFolderPtr desktop = ShellFolder::Desktop();
  std::unique_ptr<TJIXspFolderWatchers> watchers;
  QStringList reloads;
  std::function<void()> onReload;
};

TEST_F(FolderWatchingTest, ManyReportsReadTheFolderOnceAfterAQuietPeriod) {
  TJIXspFolderWatcher* photos = TreeWatcher("home/Photos");
  TJIXspFWMessenger* messenger = watchers->Messenger();
  // Ten reports of one watcher take a single place in the queue, which is what reduces them to one
  // reading.
  for (int i = 0; i < 10; ++i) watchers->MSGFolderWatcher(photos, false);
  EXPECT_EQ(messenger->QueueCount(), 1);
  EXPECT_TRUE(messenger->Timer().isActive());
  EXPECT_EQ(messenger->Timer().interval(), 500);

  // The slot is called directly, so the test does not wait for the 500 ms period to pass.
  messenger->TimerTick();  // reports came in this period: the flush waits
  EXPECT_TRUE(reloads.isEmpty());
  messenger->TimerTick();
  EXPECT_EQ(reloads, (QStringList{tree.Path("home/Photos")}));
  EXPECT_FALSE(messenger->Timer().isActive());
  EXPECT_EQ(messenger->QueueCount(), 0);
}

TEST_F(FolderWatchingTest, FlushReadsTreeFoldersInOrderThenTheListFolderOnce) {
  TJIXspFolderWatcher* photos = TreeWatcher("home/Photos");
  TJIXspFolderWatcher* usb = TreeWatcher("usb");
  UniquePidl dcim = Parse("usb/DCIM");
  TJIXspFolderWatcher* list = watchers->SetListWatcher(tree.Path("usb/DCIM"), dcim.get());
  TJIXspFolderWatcher* gone = TreeWatcher("home");
  // The list watcher is queued second but read last: tree folders keep the order of their reports,
  // usb before Photos, and the list's folder follows them.
  for (TJIXspFolderWatcher* watcher : {usb, list, photos, gone}) watchers->MSGFolderWatcher(watcher, false);
  EXPECT_TRUE(list->Terminated());  // the list makes a new one when it reads its folder again
  watchers->RemoveTreeWatcher(watchers->TreeWatcherIndex(gone));  // its node went before the flush
  watchers->Messenger()->TimerTick();
  watchers->Messenger()->TimerTick();
  EXPECT_EQ(reloads, (QStringList{tree.Path("usb"), tree.Path("home/Photos"), tree.Path("usb/DCIM")}));
}

TEST_F(FolderWatchingTest, ReportDuringAFlushWaitsForTheNextPeriod) {
  TJIXspFolderWatcher* photos = TreeWatcher("home/Photos");
  TJIXspFWMessenger* messenger = watchers->Messenger();
  watchers->MSGFolderWatcher(photos, false);
  onReload = [&] {
    onReload = nullptr;
    watchers->MSGFolderWatcher(photos, false);  // re-reading let another report in
  };
  // A single report starts the timer but does not put the flush off, so one tick is enough here.
  // It takes further reports within the same period, as with the ten above, to make a second tick
  // necessary.
  messenger->TimerTick();
  EXPECT_EQ(reloads.size(), 1);
  EXPECT_FALSE(messenger->Flushing());
  EXPECT_EQ(messenger->QueueCount(), 1);
  EXPECT_TRUE(messenger->Timer().isActive());
  // The report made during the flush was kept for a period of its own, and this tick ends it.
  messenger->TimerTick();
  EXPECT_EQ(reloads.size(), 2);
}

TEST_F(FolderWatchingTest, WatcherThatCannotStartIsDroppedSilently) {
  UniquePidl network = desktop->ParseDisplayName(QStringLiteral("::Network"));
  watchers->AddTreeWatcher(QStringLiteral("::Network"), network.get());
  UniquePidl photos = Parse("home/Photos");
  watchers->AddTreeWatcher(tree.Path("home/Photos"), photos.get());
  EXPECT_EQ(watchers->TreeWatcherCount(), 2);  // the failure is posted, not handled inside the start
  EXPECT_TRUE(QTest::qWaitFor([&] { return watchers->TreeWatcherCount() == 1; }, kWaitMs));
  // Removing the failed watcher moves the one for Photos from index 1 to 0, so indexes must not be
  // kept across a removal. FindWatch answers -1 when nothing watches the folder.
  EXPECT_EQ(watchers->FindWatch(photos.get()), 0);
  EXPECT_EQ(watchers->FindWatch(network.get()), -1);

  watchers->SetListWatcher(tree.Path("home/missing"), photos.get());
  EXPECT_TRUE(QTest::qWaitFor([&] { return watchers->ListWatcher() == nullptr; }, kWaitMs));
}

TEST_F(FolderWatchingTest, OwnChangeOnADriveDropsOneReportOfThatDrivesWatcherOnly) {
  UniquePidl usb = Parse("usb");
  UniquePidl dcim = Parse("usb/DCIM");
  watchers->AddTreeWatcher(tree.Path("usb"), usb.get());
  watchers->SetListWatcher(tree.Path("usb/DCIM"), dcim.get());
  TJIXspFolderWatcher* list = watchers->ListWatcher();
  TJIXspFolderWatcher* drive = watchers->TreeWatcher(0);
  // The count covers usb and DCIM. Without this wait the new folder could be made before DCIM is
  // watched, and the drive's report, which the mark is meant to swallow, would never come.
  ASSERT_TRUE(QTest::qWaitFor([&] { return drive->WatchedFolderCount() == 2; }, kWaitMs));  // DCIM below it too

  // The mark is set before the change, so that it is already there when the report arrives.
  watchers->SetChangedItem(tree.Path("usb/DCIM/New Folder"));
  ASSERT_TRUE(watchers->ChangedItem());
  ASSERT_TRUE(tree.MakeDir("usb/DCIM/New Folder"));
  TJIXspFWMessenger* messenger = watchers->Messenger();
  // Both reports are waited for: the drive's, which uses up the mark, and the list's, which must
  // be queued in spite of it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watchers->ChangedItem() == nullptr && messenger->IsQueued(list); }, kWaitMs));
  EXPECT_EQ(messenger->QueueCount(), 1);  // the drive's report went with the mark

  watchers->SetChangedItem(QStringLiteral("relative/path"));  // no drive: the mark stays as it was
  EXPECT_EQ(watchers->ChangedItem(), nullptr);
}

TEST_F(FolderWatchingTest, RealChangesEndInOneReadOfTheFolder) {
  UniquePidl photos = Parse("home/Photos");
  watchers->AddTreeWatcher(tree.Path("home/Photos"), photos.get());
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Photos/%1.jpg").arg(i)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !reloads.isEmpty(); }, kWaitMs));
  EXPECT_EQ(reloads, (QStringList{tree.Path("home/Photos")}));
  EXPECT_FALSE(watchers->Messenger()->Timer().isActive());
}

// The user's inotify instances are few and shared by all of the user's programs: however many folders are open on
// their own, they cost one instance and one thread.
TEST_F(FolderWatchingTest, OpenFoldersShareOneInstanceAndEachReportsItsOwnChanges) {
  QStringList folders;
  for (int i = 0; i < 30; ++i) {
    folders << QStringLiteral("home/Photos/%1").arg(2000 + i);
    ASSERT_TRUE(tree.MakeDir(folders.back() + QStringLiteral("/old")));
  }
  // Counted before the first folder is opened, so the instance that the folders share shows up as
  // exactly one more.
  const int before = InotifyInstanceCount();
  QList<TJIXspFolderWatcher*> open;
  for (const QString& folder : folders) {
    UniquePidl list = desktop->ParseDisplayName(tree.Path(folder));
    // With false the watcher covers this folder alone, so its count below is 1 even though "old"
    // lies inside it.
    open << watchers->AddTreeWatcher(tree.Path(folder), list.get(), false);
  }
  EXPECT_EQ(InotifyInstanceCount(), before + 1);
  EXPECT_EQ(watchers->SharedWatch().WatchCount(), 30);
  for (TJIXspFolderWatcher* watcher : open) EXPECT_EQ(watcher->WatchedFolderCount(), 1);

  // Closing a folder ends its watch: a rename there is heard no more, while the ones in open folders are.
  watchers->RemoveTreeWatcher(watchers->TreeWatcherIndex(open[5]));
  EXPECT_EQ(watchers->SharedWatch().WatchCount(), 29);
  // The closed folder is renamed in first, so a report from it would be on its way before the ones
  // waited for.
  for (int i : {5, 4, 12, 29}) {
    const QString folder = tree.Path(folders[i]);
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral("/old"), folder + QStringLiteral("/new")));
  }
  const QStringList expected{tree.Path(folders[4]), tree.Path(folders[12]), tree.Path(folders[29])};
  EXPECT_TRUE(QTest::qWaitFor([&] { return reloads.size() >= 3; }, kWaitMs));
  QStringList sorted = reloads;
  sorted.removeDuplicates();  // a rename's halves may come in two flushes
  sorted.sort();
  EXPECT_EQ(sorted, expected);
}

TEST_F(FolderWatchingTest, OpenFolderThatGoesReportsOnceAndEndsItsWatch) {
  UniquePidl photos = Parse("home/Photos");
  TJIXspFolderWatcher* watcher = watchers->AddTreeWatcher(tree.Path("home/Photos"), photos.get(), false);
  // The watch belongs to the folder itself and not to its name, so it has to notice that the
  // folder moved away and end by itself.
  ASSERT_TRUE(QDir().rename(tree.Path("home/Photos"), tree.Path("home/Albums")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->Finished(); }, kWaitMs));
  EXPECT_TRUE(watchers->Messenger()->IsQueued(watcher));  // its parent's watch re-reads the tree
  EXPECT_EQ(watcher->WatchedFolderCount(), 0);
  EXPECT_EQ(watchers->SharedWatch().WatchCount(), 0);
}

TEST_F(FolderWatchingTest, DestroyingTheWatchesEndsRunningWatchersAtOnce) {
  UniquePidl photos = Parse("home/Photos");
  UniquePidl home = Parse("home");
  watchers->AddTreeWatcher(tree.Path("home"), home.get());
  watchers->SetListWatcher(tree.Path("home/Photos"), photos.get());
  ASSERT_TRUE(tree.WriteFile("home/Photos/a.jpg"));
  // The watchers go while the report about a.jpg may still be under way, so this must neither hang
  // nor leave a call behind.
  watchers.reset();
  // Reports still on their way find nobody: a new set of watches reads the folder after they would have come.
  watchers = std::make_unique<TJIXspFolderWatchers>();
  QStringList witnessed;
  watchers->OnReloadDir = [&witnessed](PCItemIDList) { witnessed << QStringLiteral("read"); };
  watchers->AddTreeWatcher(tree.Path("home/Photos"), photos.get());
  ASSERT_TRUE(tree.WriteFile("home/Photos/b.jpg"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !witnessed.isEmpty(); }, kWaitMs));
  // Only the first set's handler writes to reloads, so an entry here would mean that a report
  // outlived its watchers.
  EXPECT_TRUE(reloads.isEmpty());
  watchers.reset();  // before `witnessed` goes
}

}  // namespace
