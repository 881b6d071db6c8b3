/*
 * Checks a watcher that turns the inotify events of a folder, or of its whole subtree, into
 * batches of named changes. The fixture joins the batches into one list; a test starts the
 * watcher, waits for Ready, changes files on disk and waits until the list ends as expected. Where
 * a change must stay unreported, a marker made after it is awaited and the list is then counted.
 * The last two tests feed events by hand to an InotifyTree, without a running watcher.
 */
#include "platform/FolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/inotify.h>

namespace {

constexpr int kWaitMs = 30000;

class FolderWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Both folders are made before a watch starts, so they are not reported. "outside" is never
    // watched and serves as the far end of moves into and out of the tree.
    ASSERT_TRUE(QDir().mkpath(Path("w")));
    ASSERT_TRUE(QDir().mkpath(Path("outside")));
    QObject::connect(&watcher, &FolderWatcher::Changed, [this](const QList<FolderChange>& batch) { changes += batch; });
  }

  QString Path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
  bool Touch(const QString& rel, const QByteArray& bytes = "x") const {
    QFile file(Path(rel));
    // Append keeps what the file already holds, so touching it again makes it grow, which is what
    // the Size filter reports.
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
  }
  bool StartOn(const QString& rel, FolderWatcher::Options options) {
    // A true result from Start is not enough: waiting for Ready makes sure that the watch covers
    // what the test does next.
    QSignalSpy ready(&watcher, &FolderWatcher::Ready);
    return watcher.Start(Path(rel), options) && ready.wait(kWaitMs);
  }
  // Waits until the changes end with these (name, action) pairs, and hands back what came.
  bool WaitFor(const QList<QPair<QString, FolderChange::Action>>& expected) {
    auto matches = [&] {
      if (changes.size() < expected.size()) return false;
      for (int i = 0; i < expected.size(); ++i) {
        // Compares the tail of the list: with 5 changes and 2 expected, these are indexes 3 and 4.
        // Earlier changes are ignored, so a test that must rule out extra ones also checks the
        // size. The length check above keeps the index from going negative.
        const FolderChange& got = changes[changes.size() - expected.size() + i];
        if (got.name != expected[i].first || got.action != expected[i].second) return false;
      }
      return true;
    };
    return QTest::qWaitFor(matches, kWaitMs);
  }
  static FolderWatcher::Options Flat() {
    FolderWatcher::Options options;
    options.notifyFilter = FolderWatcher::Filter::FileName | FolderWatcher::Filter::DirName | FolderWatcher::Filter::Size;
    return options;
  }
  static FolderWatcher::Options Subtree() {
    FolderWatcher::Options options;
    options.watchSubtree = true;
    return options;
  }

  QTemporaryDir dir;
  FolderWatcher watcher;
  QList<FolderChange> changes;
};

TEST_F(FolderWatcherTest, ReportsEachActionInAFolder) {
  ASSERT_TRUE(StartOn("w", Flat()));
  using A = FolderChange;
  // The steps build on each other, so their order matters: a.txt is created, grown, renamed to
  // b.txt and deleted last. Creating it gives Added for the name and Modified for the byte written
  // into it. A move across the watched folder's edge has one visible half and so counts as Added
  // or Removed, not as a rename.
  struct Step {
    const char* what;
    std::function<bool()> act;
    QList<QPair<QString, FolderChange::Action>> expected;
  } steps[] = {
      {"create", [&] { return Touch("w/a.txt"); }, {{"a.txt", A::Added}, {"a.txt", A::Modified}}},
      {"write", [&] { return Touch("w/a.txt", "more"); }, {{"a.txt", A::Modified}}},
      {"rename", [&] { return QFile::rename(Path("w/a.txt"), Path("w/b.txt")); },
       {{"a.txt", A::RenamedOldName}, {"b.txt", A::RenamedNewName}}},
      {"mkdir", [&] { return QDir().mkdir(Path("w/sub")); }, {{"sub", A::Added}}},
      {"move in", [&] { return Touch("outside/c.txt") && QFile::rename(Path("outside/c.txt"), Path("w/c.txt")); },
       {{"c.txt", A::Added}}},
      {"move out", [&] { return QFile::rename(Path("w/c.txt"), Path("outside/c.txt")); }, {{"c.txt", A::Removed}}},
      {"delete", [&] { return QFile::remove(Path("w/b.txt")); }, {{"b.txt", A::Removed}}},
  };
  for (Step& step : steps) {
    ASSERT_TRUE(step.act()) << step.what;
    EXPECT_TRUE(WaitFor(step.expected)) << step.what;
  }
  EXPECT_TRUE(changes.back().path == Path("w/b.txt"));
  EXPECT_TRUE(std::any_of(changes.cbegin(), changes.cend(), [](const FolderChange& c) { return c.name == "sub" && c.isFolder; }));
}

TEST_F(FolderWatcherTest, NamesOnlyFilterLeavesWritesOut) {
  ASSERT_TRUE(Touch("w/a.txt"));
  ASSERT_TRUE(StartOn("w", FolderWatcher::Options{}));
  ASSERT_TRUE(Touch("w/a.txt", "write"));
  ASSERT_TRUE(Touch("w/marker"));
  ASSERT_TRUE(WaitFor({{"marker", FolderChange::Added}}));
  // The write came before the marker, so a list of one shows that the default filter left it out.
  EXPECT_EQ(changes.size(), 1);
}

TEST_F(FolderWatcherTest, SubtreeFollowsNewMovedAndRenamedFolders) {
  ASSERT_TRUE(QDir().mkpath(Path("w/a/b")));
  ASSERT_TRUE(StartOn("w", Subtree()));
  // These are w, w/a and w/a/b; the root counts too.
  EXPECT_EQ(watcher.WatchedFolderCount(), 3);

  ASSERT_TRUE(Touch("w/a/b/x.jpg"));
  EXPECT_TRUE(WaitFor({{"a/b/x.jpg", FolderChange::Added}}));

  ASSERT_TRUE(QDir().mkdir(Path("w/new")));
  ASSERT_TRUE(WaitFor({{"new", FolderChange::Added}}));
  ASSERT_TRUE(Touch("w/new/y.jpg"));
  EXPECT_TRUE(WaitFor({{"new/y.jpg", FolderChange::Added}}));

  // Within one folder a move is a rename, but between two watched folders it is reported as
  // Removed and Added, with names relative to the root.
  ASSERT_TRUE(QFile::rename(Path("w/a/b/x.jpg"), Path("w/new/x.jpg")));
  EXPECT_TRUE(WaitFor({{"a/b/x.jpg", FolderChange::Removed}, {"new/x.jpg", FolderChange::Added}}));

  // An inotify watch follows the folder and not its path, so after this rename the tree must
  // report changes in b under c/b instead of a/b.
  ASSERT_TRUE(QFile::rename(Path("w/a"), Path("w/c")));
  ASSERT_TRUE(WaitFor({{"a", FolderChange::RenamedOldName}, {"c", FolderChange::RenamedNewName}}));
  ASSERT_TRUE(Touch("w/c/b/z.jpg"));
  EXPECT_TRUE(WaitFor({{"c/b/z.jpg", FolderChange::Added}}));

  ASSERT_TRUE(QFile::rename(Path("w/c"), Path("outside/c")));
  ASSERT_TRUE(WaitFor({{"c", FolderChange::Removed}}));
  // Moving c out takes c/b with it, so two of the four watched folders remain.
  EXPECT_EQ(watcher.WatchedFolderCount(), 2);  // the root and "new"
}

TEST_F(FolderWatcherTest, SubtreeSkipsHiddenFoldersAndHonoursTheCap) {
  for (const char* sub : {"w/.cache/deep", "w/s1", "w/s2", "w/s3", "w/s4"}) ASSERT_TRUE(QDir().mkpath(Path(sub)));
  FolderWatcher::Options options = Subtree();
  options.maxFolders = 3;
  ASSERT_TRUE(StartOn("w", options));
  // The root uses one of the three places, which leaves two for s1 to s4. Without the cap the
  // count is 5, the root and those four, as .cache and the folder below it are passed over.
  EXPECT_EQ(watcher.WatchedFolderCount(), 3);
  EXPECT_TRUE(watcher.IsCapped());
  watcher.Stop();

  ASSERT_TRUE(StartOn("w", Subtree()));
  EXPECT_EQ(watcher.WatchedFolderCount(), 5);
  EXPECT_FALSE(watcher.IsCapped());
  ASSERT_TRUE(Touch("w/.cache/deep/f"));
  ASSERT_TRUE(Touch("w/s1/marker"));
  ASSERT_TRUE(WaitFor({{"s1/marker", FolderChange::Added}}));
  EXPECT_EQ(changes.size(), 1);
}

TEST_F(FolderWatcherTest, RemovingTheWatchedFolderEndsTheWatch) {
  ASSERT_TRUE(Touch("w/a.txt"));
  ASSERT_TRUE(StartOn("w", FolderWatcher::Options{}));
  QSignalSpy gone(&watcher, &FolderWatcher::FolderGone);
  ASSERT_TRUE(QDir(Path("w")).removeRecursively());
  ASSERT_TRUE(gone.wait(kWaitMs));
  // The deletion of the file inside is still delivered, although the folder itself has gone too.
  EXPECT_TRUE(WaitFor({{"a.txt", FolderChange::Removed}}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.IsRunning(); }, kWaitMs));
}

TEST_F(FolderWatcherTest, FoldersThatCannotBeWatchedFailToStart) {
  ASSERT_TRUE(Touch("file"));
  EXPECT_FALSE(watcher.Start(Path("missing")));
  EXPECT_FALSE(watcher.Start(Path("file")));
  EXPECT_FALSE(watcher.Start(QStringLiteral("relative")));
  EXPECT_FALSE(watcher.Start(QStringLiteral("::Desktop")));
  EXPECT_FALSE(watcher.IsRunning());
  watcher.Stop();
}

TEST_F(FolderWatcherTest, StoppedWatcherSaysNothingMore) {
  ASSERT_TRUE(StartOn("w", FolderWatcher::Options{}));
  ASSERT_TRUE(Touch("w/late.txt"));
  watcher.Stop();
  // A second watcher's report of a later change comes after anything the stopped one still had on its way.
  FolderWatcher witness;
  QSignalSpy ready(&witness, &FolderWatcher::Ready);
  ASSERT_TRUE(witness.Start(Path("w"), FolderWatcher::Options{}) && ready.wait(kWaitMs));
  QSignalSpy witnessed(&witness, &FolderWatcher::Changed);
  ASSERT_TRUE(Touch("w/after.txt"));
  ASSERT_TRUE(witnessed.wait(kWaitMs));
  EXPECT_TRUE(changes.isEmpty());
  EXPECT_FALSE(watcher.IsRunning());
}

TEST_F(FolderWatcherTest, FloodEndsInAllChangesOrAnOverflowAndTheWatchGoesOn) {
  ASSERT_TRUE(StartOn("w", FolderWatcher::Options{}));
  QSignalSpy overflowed(&watcher, &FolderWatcher::Overflowed);
  // More files than the watcher may hold pending. The default filter gives one Added per file, so
  // the wait ends when the list reaches this count or when an overflow is announced.
  const int count = FolderWatcher::kMaxPendingChanges + 1000;
  for (int i = 0; i < count; ++i) ASSERT_TRUE(Touch(QStringLiteral("w/f%1").arg(i)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !overflowed.isEmpty() || changes.size() >= count; }, 30000));
  EXPECT_LE(changes.size(), count);
  changes.clear();
  ASSERT_TRUE(Touch("w/after"));
  EXPECT_TRUE(WaitFor({{"after", FolderChange::Added}}));
}

TEST(InotifyTree, KernelOverflowIsReportedOnce) {
  QTemporaryDir dir;
  InotifyTree tree;
  ASSERT_TRUE(tree.Open(QFile::encodeName(dir.path()), InotifyTree::Options{}));
  QList<FolderChange> out;
  // The kernel sends this event with -1 for the watch and no name. It produces no change; it sets
  // a flag that TakeOverflow clears as it reads it.
  tree.HandleEvent(-1, IN_Q_OVERFLOW, 0, {}, out);
  EXPECT_TRUE(out.isEmpty());
  EXPECT_TRUE(tree.TakeOverflow());
  EXPECT_FALSE(tree.TakeOverflow());
}

TEST(InotifyTree, RenameHalfWithoutItsPartnerIsAMoveOut) {
  QTemporaryDir dir;
  InotifyTree tree;
  ASSERT_TRUE(tree.Open(QFile::encodeName(dir.path()), InotifyTree::Options{}));
  QList<FolderChange> out;
  // The cookie, 77 here, ties the two halves of a rename together. No IN_MOVED_TO with that cookie
  // follows, so the half stays pending until the flush turns it into Removed. The 1 stands for the
  // root, as Linux numbers the watches of an instance from 1.
  tree.HandleEvent(1, IN_MOVED_FROM, 77, "gone.jpg", out);
  EXPECT_TRUE(tree.HasPendingMoves());
  tree.FlushPendingMoves(out);
  ASSERT_EQ(out.size(), 1);
  EXPECT_EQ(out[0].action, FolderChange::Removed);
  EXPECT_EQ(out[0].name, QStringLiteral("gone.jpg"));
}

}  // namespace
