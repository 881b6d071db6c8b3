/*
 * Checks a folder notifier against real changes on disk, made in a temporary folder. Files are
 * registered by path and counted per registration; the notifier groups them by folder, and its
 * worker watches one entry per folder. The fixture's handlers collect folder and file notices in
 * two lists. Tests register first, then change something and wait with qWaitFor, which keeps the
 * event loop running so that notices can arrive.
 */
#include "controls/files/TJIXShellChangeNotify.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// This is only an upper limit: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 30000;

// WriteOnly alone would empty the file; with Append the old bytes stay, so "1" followed by "22"
// gives "122". A failed ASSERT leaves only this function, and the calling test goes on.
void Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Append) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode)) << path.toStdString();
  file.write(bytes);
}

// A notifier over a temporary folder with subfolders, recording every notice.
class ShellChangeNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    notify.OnDirChange = [this](QObject*, const QString& dir) { dirs << dir; };
    notify.OnFileChange = [this](QObject*, const QString& dir, const QString& file, long refCount) {
      // The notice carries the full path in file, so the folder appears twice in a line, followed
      // by the number of registrations.
      files << dir + "|" + file + "|" + QString::number(refCount);
    };
  }
  QString Folder(const QString& name) {
    QDir(root.path()).mkpath(name);
    // The trailing slash matches the form in which the notifier reports a folder. mkpath also
    // succeeds for a folder that exists, so asking twice for the same name is fine.
    return root.filePath(name) + "/";
  }
  bool WaitForDir(const QString& dir) {
    return QTest::qWaitFor([&] { return dirs.contains(dir); }, kWaitMs);
  }
  void Clear() {
    dirs.clear();
    files.clear();
  }

  // Declared before the notifier, so the notifier is destroyed first and the folder is removed
  // after it.
  QTemporaryDir root;
  TJIXShellChangeNotify notify;
  QStringList dirs, files;
};

TEST_F(ShellChangeNotifyTest, CreateDeleteRenameAndModifyInSeveralFolders) {
  const QString a = Folder("a"), b = Folder("b"), c = Folder("c");
  Write(a + "photo.jpg", "1");
  Write(b + "notes.txt", "1");
  ASSERT_TRUE(notify.AddFile(a + "photo.jpg"));
  ASSERT_TRUE(notify.AddFile(b + "notes.txt"));
  ASSERT_TRUE(notify.AddFile(c + "later.txt"));  // not there yet
  ASSERT_EQ(notify.GetDirElementsCount(), 3);

  struct Step {
    const char* what;
    std::function<void()> change;
    QString dir;
    QStringList fileNotices;
  };
  // The steps build on each other: other.txt is created, becomes renamed.txt, and finally takes
  // the name of notes.txt, which the step before has deleted. Deleting a registered file gives a
  // folder notice but no file notice.
  const Step steps[] = {
      {"modify a registered file", [&] { Write(a + "photo.jpg", "22"); }, a, {a + "|" + a + "photo.jpg|1"}},
      {"create an unregistered file", [&] { Write(b + "other.txt", "x"); }, b, {}},
      {"rename an unregistered file", [&] { QFile::rename(b + "other.txt", b + "renamed.txt"); }, b, {}},
      {"create a registered file", [&] { Write(c + "later.txt", "x"); }, c, {c + "|" + c + "later.txt|1"}},
      {"delete a registered file", [&] { QFile::remove(b + "notes.txt"); }, b, {}},
      {"rename onto a registered name", [&] { QFile::rename(b + "renamed.txt", b + "notes.txt"); }, b,
       {b + "|" + b + "notes.txt|1"}},
  };
  for (const Step& step : steps) {
    Clear();
    step.change();
    // A change may come in more than one notice of its folder; the file notices come with the first after it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return dirs.contains(step.dir) &&
                 std::all_of(step.fileNotices.begin(), step.fileNotices.end(), [&](auto& n) { return files.contains(n); });
        },
        kWaitMs))
        << step.what;
    // One write can be reported several times. Repeats are dropped, while a notice for a file that
    // was not expected still fails the comparison.
    files.removeDuplicates();
    EXPECT_EQ(files, step.fileNotices) << step.what;
  }
}

TEST_F(ShellChangeNotifyTest, NoNoticesAfterTheLastReleaseOfAFolder) {
  const QString a = Folder("a"), b = Folder("b");
  Write(a + "x.txt", "1");
  Write(b + "y.txt", "1");
  ASSERT_TRUE(notify.AddFile(a + "x.txt"));
  // Registering the same file again raises its count to 2 instead of adding a second element, so
  // two releases are needed.
  ASSERT_TRUE(notify.AddFile(a + "x.txt"));
  ASSERT_TRUE(notify.AddFile(b + "y.txt"));
  ASSERT_TRUE(notify.ReleaseFile(a + "x.txt"));
  ASSERT_EQ(notify.GetDirElementsCount(), 2);  // one registration left
  EXPECT_EQ(notify.GetDirElement(0)->GetFileElement(0)->RefCount, 1);
  ASSERT_TRUE(notify.ReleaseFile(a + "x.txt"));
  EXPECT_EQ(notify.GetDirElementsCount(), 1);
  // The worker's list has to shrink together with the notifier's, or it would go on watching a
  // folder nobody registered.
  EXPECT_EQ(notify.Worker()->Count(), 1);
  EXPECT_FALSE(notify.ReleaseFile(a + "x.txt"));

  // The change in b comes after the one in a: once b's notice is in, a's would have been too.
  Write(a + "x.txt", "more");
  Write(b + "y.txt", "more");
  ASSERT_TRUE(WaitForDir(b));
  EXPECT_FALSE(dirs.contains(a));
  EXPECT_EQ(files, QStringList{b + "|" + b + "y.txt|1"});
}

TEST_F(ShellChangeNotifyTest, WatchesMoreFoldersThanOneWaitOnManyHandlesTakes) {
  // A Win32 WaitForMultipleObjects call takes at most 64 handles, so 80 folders do not fit into a
  // single one.
  constexpr int kFolders = 80;
  for (int i = 0; i < kFolders; ++i) ASSERT_TRUE(notify.AddFile(Folder(QString::number(i)) + "f.txt")) << i;
  EXPECT_EQ(notify.Worker()->Count(), kFolders);
  const QString last = Folder(QString::number(kFolders - 1));
  // The folder added last has the highest index, where a limit on the number of watched folders
  // would show first.
  Write(last + "f.txt", "x");
  ASSERT_TRUE(WaitForDir(last));
  EXPECT_EQ(files, QStringList{last + "|" + last + "f.txt|1"});
}

TEST_F(ShellChangeNotifyTest, PathsCompareExactlyLetterCaseIncluded) {
  const QString a = Folder("a");
  ASSERT_TRUE(notify.AddFile(a + "Photo.jpg"));
  ASSERT_TRUE(notify.AddFile(a + "photo.jpg"));
  EXPECT_EQ(notify.GetDirElement(0)->GetFileElementsCount(), 2);
  EXPECT_FALSE(notify.ReleaseFile(a + "PHOTO.JPG"));
  EXPECT_FALSE(notify.ReleaseFile(Folder("A") + "photo.jpg"));
  EXPECT_TRUE(notify.ReleaseFile(a + "./photo.jpg"));  // the same file once cleaned
  // A folder is found without its trailing slash too; the result is its index, here 0.
  EXPECT_EQ(notify.FindDirElement(root.filePath("a")), 0);
}

TEST_F(ShellChangeNotifyTest, AFolderThatCannotBeWatchedRegistersNothing) {
  // A file may be missing when it is registered, but its folder may not. The failed call must
  // leave no entry in the notifier or in the worker.
  EXPECT_FALSE(notify.AddFile(root.filePath("missing/x.txt")));
  EXPECT_EQ(notify.GetDirElementsCount(), 0);
  EXPECT_EQ(notify.Worker()->Count(), 0);
  EXPECT_FALSE(notify.AddFile(QString()));
}

TEST_F(ShellChangeNotifyTest, RemovingTheFirstFolderKeepsTheOthersReportedAsThemselves) {
  const QString a = Folder("a"), b = Folder("b"), c = Folder("c");
  for (const QString& dir : {a, b, c}) ASSERT_TRUE(notify.AddFile(dir + "f.txt"));
  ASSERT_TRUE(notify.ReleaseFile(a + "f.txt"));
  Write(b + "f.txt", "x");
  ASSERT_TRUE(WaitForDir(b));
  EXPECT_EQ(notify.FindDirElement(b), 0);
  // Removing a shifts b from index 1 to 0. The worker's index has to shift with it, or the change
  // would be looked up under c.
  EXPECT_EQ(notify.Worker()->SignalledIndex(), 0);
  EXPECT_EQ(files, QStringList{b + "|" + b + "f.txt|1"});
}

TEST_F(ShellChangeNotifyTest, ADeletedFolderIsDroppedAndTheRestStillWatched) {
  const QString a = Folder("a"), b = Folder("b");
  ASSERT_TRUE(notify.AddFile(a + "f.txt"));
  ASSERT_TRUE(notify.AddFile(b + "f.txt"));
  ASSERT_TRUE(QDir(a).removeRecursively());
  // Nobody calls ReleaseFile here: the folder's disappearance alone removes its entry.
  ASSERT_TRUE(QTest::qWaitFor([&] { return notify.GetDirElementsCount() == 1; }, kWaitMs));
  EXPECT_EQ(notify.GetDirElement(0)->Path(), b);
  EXPECT_EQ(notify.Worker()->Count(), 1);
  Write(b + "f.txt", "x");
  ASSERT_TRUE(WaitForDir(b));
  EXPECT_EQ(files, QStringList{b + "|" + b + "f.txt|1"});
}

TEST_F(ShellChangeNotifyTest, HandlersMayReleaseTheirOwnFolder) {
  const QString a = Folder("a");
  ASSERT_TRUE(notify.AddFile(a + "f.txt"));
  ASSERT_TRUE(notify.AddFile(a + "g.txt"));
  // The handler removes the folder whose notice is being delivered, so the delivery must not go on
  // using that entry. It replaces the fixture's handler and logs only the path.
  notify.OnFileChange = [&](QObject*, const QString&, const QString& file, long) {
    files << file;
    notify.ReleaseFile(a + "f.txt");
    notify.ReleaseFile(a + "g.txt");
  };
  Write(a + "f.txt", "x");
  Write(a + "g.txt", "x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !files.isEmpty(); }, kWaitMs));
  EXPECT_EQ(notify.GetDirElementsCount(), 0);
  // Both files are written before events are processed, yet the first notice releases both, so the
  // other file must not be reported.
  EXPECT_EQ(files.size(), 1);
}

}  // namespace
