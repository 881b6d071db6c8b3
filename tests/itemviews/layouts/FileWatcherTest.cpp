/*
 * Tests the watcher of a folder, and the controller that owns it, with real changes on disk.
 * WatchedFolder points a controller at a folder, waits until the watch is in place and collects
 * the reports in order of arrival as pairs of action code and full path. Reports come some time
 * after the change, so Settle makes a marker file and waits for its report before the records are
 * compared. The last test turns to the controller's listing of a folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "PhotoFolderTestSupport.h"
#include "itemviews/layouts/OxbFileController.h"
#include "itemviews/layouts/OxbThreadFilesUpdating.h"

namespace {

using Record = std::pair<int, QString>;

// A controller over a folder, collecting what its watcher reports.
struct WatchedFolder {
  // The handler is set before the watch begins, so no report can be missed. It captures this, so
  // the object must not be copied or moved while reports may come.
  explicit WatchedFolder(const QString& path) {
    controller.OnFileChange = [this](OxbFileController*, int action, const QString& fullPath) {
      records.push_back({action, fullPath});
    };
    Watch(path);
  }
  void Watch(const QString& path) {
    const UniquePidl pidl = controller.GetPidlByName(path);
    controller.CheckDirectory(pidl.get());
    EXPECT_TRUE(WaitUntil([&] { return controller.Watcher()->Watching(); }));
  }
  // Makes a file as a last step and waits for its report: whatever was to come before it has come.
  bool Settle(const QString& folder) {
    // The counter gives each marker a new name; opening a file that already exists would not be
    // reported as a new one.
    const QString marker = QDir(folder).filePath(QStringLiteral("marker-%1").arg(++markers));
    QFile(marker).open(QIODevice::WriteOnly);
    const bool seen = WaitUntil([&] { return !records.empty() && records.back() == Record{1, marker}; });
    // The marker's own record is taken out again, so that callers compare only the changes they
    // made.
    if (seen) records.pop_back();
    return seen;
  }
  OxbFileController controller;
  std::vector<Record> records;
  int markers = 0;
};

}  // namespace

TEST(OxbThreadFilesUpdating, ReportsEachKindOfChangeOnceWithItsFullPath) {
  PictureFolder folder;
  const QString inside = folder.FilePath("a.jpg");
  const QString renamed = folder.FilePath("b.jpg");
  PictureFolder elsewhere;
  const QString outside = elsewhere.AddPicture("c.png");
  folder.AddFolder("sub");
  WatchedFolder watched(folder.Path());

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Record> expected;
  };
  // The steps build on each other and must keep their order: a.jpg is created, grown, renamed to
  // b.jpg and deleted under that name. A rename within the folder gives the pair 4 and 5; a move
  // across its border shows only one half and counts as appearing (1) or going (2).
  const std::vector<Step> steps = {
      {"create", [&] { QFile(inside).open(QIODevice::WriteOnly); }, {{1, inside}}},
      {"grow", [&] {
         QFile file(inside);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write(QByteArray(4096, 'x'));
       }, {{3, inside}}},
      {"rename", [&] { ASSERT_TRUE(QFile::rename(inside, renamed)); }, {{4, inside}, {5, renamed}}},
      {"change inside a subfolder", [&] { folder.AddPicture("sub/d.jpg"); }, {}},
      {"move in", [&] { ASSERT_TRUE(QFile::rename(outside, folder.FilePath("c.png"))); }, {{1, folder.FilePath("c.png")}}},
      {"move out", [&] { ASSERT_TRUE(QFile::rename(folder.FilePath("c.png"), outside)); }, {{2, folder.FilePath("c.png")}}},
      {"delete", [&] { ASSERT_TRUE(QFile::remove(renamed)); }, {{2, renamed}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    watched.records.clear();
    step.act();
    // A move out is known only when no second half follows: it may come after later changes.
    ASSERT_TRUE(WaitUntil([&] { return watched.records.size() >= step.expected.size(); }));
    ASSERT_TRUE(watched.Settle(folder.Path()));
    // Comparing the whole vector also catches a change reported twice or out of order.
    EXPECT_EQ(watched.records, step.expected);
  }
}

TEST(OxbThreadFilesUpdating, AfterAFolderSwitchNothingOfTheOldFolderArrives) {
  PictureFolder first, second;
  WatchedFolder watched(first.Path());
  watched.Watch(second.Path());
  first.AddPicture("old.jpg");
  // The marker goes into the new folder, the only one still watched.
  ASSERT_TRUE(watched.Settle(second.Path()));
  EXPECT_TRUE(watched.records.empty());
  EXPECT_EQ(watched.controller.Watcher()->FolderPath(), QDir::cleanPath(second.Path()));
}

TEST(OxbThreadFilesUpdating, AFolderWatchedAgainAfterNoneReportsOnlyWhatChangesFromThen) {
  PictureFolder folder;
  WatchedFolder watched(folder.Path());
  // Passing no folder ends the watch at once: the next line checks it without waiting.
  watched.controller.Watcher()->SetPidl(nullptr);
  EXPECT_FALSE(watched.controller.Watcher()->Watching());
  folder.AddPicture("unwatched.jpg");
  watched.Watch(folder.Path());
  const QString later = folder.FilePath("later.jpg");
  QFile(later).open(QIODevice::WriteOnly);
  ASSERT_TRUE(watched.Settle(folder.Path()));
  EXPECT_EQ(watched.records, (std::vector<Record>{{1, later}}));
}

TEST(OxbThreadFilesUpdating, AFolderMovedAwayIsReportedOnceAsOneToReadAgain) {
  PictureFolder root;
  const QString shown = QDir::cleanPath(root.AddFolder("shown"));
  root.AddPicture("shown/a.jpg");
  WatchedFolder watched(shown);
  ASSERT_TRUE(QDir(root.Path()).rename("shown", "moved"));
  // Settle cannot be used here: with the watch ended, a marker would never be reported.
  ASSERT_TRUE(WaitUntil([&] { return !watched.controller.Watcher()->Watching(); }));
  // The watch ends with the record: nothing can follow it.
  ASSERT_TRUE(WaitUntil([&] { return !watched.records.empty(); }));
  EXPECT_EQ(watched.records, (std::vector<Record>{{OxbThreadFilesUpdating::ReadAgain, shown}}));
}

TEST(OxbThreadFilesUpdating, EndsWithOrWithoutAFolder) {
  PictureFolder folder;
  {
    // No thread runs until a folder is given, so this object must also be destroyed properly
    // without one.
    OxbThreadFilesUpdating idle(ShellFolder::Desktop());
    EXPECT_FALSE(idle.Started());
  }
  OxbFileController controller;
  const UniquePidl pidl = controller.GetPidlByName(folder.Path());
  controller.CheckDirectory(pidl.get());
  EXPECT_TRUE(controller.Watcher()->Started());
  // The destructor wakes the thread and joins it; a watcher that ignored the wake would hang the test run.
}

TEST(OxbFileController, EnumeratesEveryEntryByNameIncludingHiddenOnes) {
  PictureFolder folder;
  folder.AddPicture("b10.jpg");
  folder.AddPicture("b2.jpg");
  folder.AddFile(".hidden");
  folder.AddFolder("zfolder");
  OxbFileController controller;
  QStringList names;
  // The entries are delivered during CheckDirectory itself, so the handler must be set before, and
  // the names can be compared right after without waiting. Each list is handed over to the handler
  // and freed when it returns.
  controller.OnAddFile = [&](OxbFileController*, UniquePidl absolute) {
    names << QFileInfo(QFile::decodeName(controller.DesktopFolder()->PathOf(absolute.get()))).fileName();
  };
  const UniquePidl pidl = controller.GetPidlByName(folder.Path());
  controller.CheckDirectory(pidl.get());
  // The folder comes first despite its z, and the hidden file is included: the controller does not
  // filter.
  EXPECT_EQ(names, (QStringList{"zfolder", ".hidden", "b2.jpg", "b10.jpg"}));
  EXPECT_EQ(controller.GetPidlByName(folder.FilePath("missing")), nullptr);
}
