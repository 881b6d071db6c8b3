/*
 * Checks a set of folder watches that share one inotify instance and report through a callback
 * given for each folder. The fixture counts the reports by folder name in a map; a test makes a
 * change, waits with qWaitFor, which keeps the event loop running, and then looks at the map. To
 * show that something was not reported, a test makes a later change that must be reported and
 * waits for that one first.
 */
#include "platform/FolderWatchSet.h"

#include "common/InotifyInstances.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

// An upper limit: a wait ends as soon as its condition holds, so a passing test does not take this
// long.
constexpr int kWaitMs = 30000;

class FolderWatchSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString Path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
  bool Make(const QString& rel) const { return QDir().mkpath(Path(rel)); }
  bool Rename(const QString& from, const QString& to) const { return QDir().rename(Path(from), Path(to)); }
  // Watches a folder, counting its reports under its name ("name gone" for the last).
  quint64 Watch(const QString& rel) {
    // The name is captured by value because the callback outlives this call.
    return set.Add(Path(rel), [this, rel](bool gone) { ++reports[gone ? rel + QStringLiteral(" gone") : rel]; });
  }
  bool WaitForReport(const QString& key) {
    return QTest::qWaitFor([&] { return reports.count(key) > 0; }, kWaitMs);
  }

  QTemporaryDir dir;
  FolderWatchSet set;
  std::map<QString, int> reports;
};

TEST_F(FolderWatchSetTest, ManyFoldersShareOneInstanceAndEachHearsOfItsOwnChanges) {
  const int before = InotifyInstanceCount();
  QStringList folders;
  for (int i = 0; i < 40; ++i) {
    folders << QStringLiteral("f%1").arg(i);
    // "old" is made before the watch starts, so its creation goes unreported and the later rename
    // is the first change the watch can see.
    ASSERT_TRUE(Make(folders.back() + QStringLiteral("/old")));
    ASSERT_NE(Watch(folders.back()), 0u);
  }
  EXPECT_EQ(InotifyInstanceCount(), before + 1);
  EXPECT_EQ(set.WatchCount(), 40);

  for (int i : {3, 17, 39})
    ASSERT_TRUE(Rename(folders[i] + QStringLiteral("/old"), folders[i] + QStringLiteral("/new")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 3; }, kWaitMs));
  // The map has just three keys at this point, so finding these three shows that no other folder
  // reported.
  for (int i : {3, 17, 39}) EXPECT_EQ(reports.count(folders[i]), 1u) << folders[i].toStdString();
}

TEST_F(FolderWatchSetTest, RemovedFolderIsHeardNoMoreWhileTheSameFolderAddedTwiceStaysWatched) {
  for (const char* rel : {"a", "b"}) ASSERT_TRUE(Make(QString::fromLatin1(rel)));
  const quint64 a = Watch(QStringLiteral("a"));
  // The trailing slash still names the same folder, yet this Add gets an id of its own. Inotify
  // keeps one watch per folder within an instance, so removing the first entry must not end the
  // watch that this one still needs.
  const quint64 again = set.Add(Path(QStringLiteral("a/")), [this](bool) { ++reports[QStringLiteral("again")]; });
  const quint64 b = Watch(QStringLiteral("b"));
  ASSERT_TRUE(a && again && b);
  set.Remove(a);
  set.Remove(b);
  set.Remove(b);  // twice: nothing more
  EXPECT_EQ(set.WatchCount(), 1);

  ASSERT_TRUE(Make(QStringLiteral("b/new")));
  ASSERT_TRUE(Make(QStringLiteral("a/new")));
  ASSERT_TRUE(WaitForReport(QStringLiteral("again")));  // came after b's would have
  QCoreApplication::processEvents();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FolderWatchSetTest, FolderThatGoesIsReportedGoneOnceAndItsWatchEnds) {
  for (const char* rel : {"moved", "removed", "stays"}) ASSERT_TRUE(Make(QString::fromLatin1(rel)));
  for (const char* rel : {"moved", "removed", "stays"}) ASSERT_NE(Watch(QString::fromLatin1(rel)), 0u);
  ASSERT_TRUE(Rename(QStringLiteral("moved"), QStringLiteral("elsewhere")));
  ASSERT_TRUE(QDir().rmdir(Path(QStringLiteral("removed"))));
  ASSERT_TRUE(WaitForReport(QStringLiteral("moved gone")));
  ASSERT_TRUE(WaitForReport(QStringLiteral("removed gone")));
  EXPECT_EQ(set.WatchCount(), 1);

  // The moved folder is watched no more where it went.
  ASSERT_TRUE(Make(QStringLiteral("elsewhere/new")));
  ASSERT_TRUE(Make(QStringLiteral("stays/new")));
  ASSERT_TRUE(WaitForReport(QStringLiteral("stays")));
  QCoreApplication::processEvents();
  // The whole map is compared: one "gone" for each lost folder, and no plain report for either of
  // them.
  EXPECT_EQ(reports, (std::map<QString, int>{{QStringLiteral("moved gone"), 1},
                                              {QStringLiteral("removed gone"), 1},
                                              {QStringLiteral("stays"), 1}}));
}

TEST_F(FolderWatchSetTest, WhatCannotBeWatchedIsRefusedWithoutAThread) {
  ASSERT_TRUE(Make(QStringLiteral("folder")));
  QFile file(Path(QStringLiteral("file")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  for (const QString& path : {QString(), QStringLiteral("relative"), QStringLiteral("::Network")})
    EXPECT_EQ(set.Add(path, [](bool) {}), 0u) << path.toStdString();
  // The paths above are refused before a thread starts. For the missing folder and the plain file
  // below, the result 0 and the empty set are what counts.
  EXPECT_FALSE(set.IsRunning());
  for (const QString& rel : {QStringLiteral("missing"), QStringLiteral("file")})
    EXPECT_EQ(set.Add(Path(rel), [](bool) {}), 0u) << rel.toStdString();
  EXPECT_EQ(set.WatchCount(), 0);
}

TEST_F(FolderWatchSetTest, AReportMayEndItsOwnWatchOrAnother) {
  for (const char* rel : {"a", "b"}) ASSERT_TRUE(Make(QString::fromLatin1(rel)));
  quint64 a = 0, b = 0;
  int heard = 0;
  // The ids are captured by reference, since they are known only once Add has returned.
  const auto endBoth = [&](bool) {
    ++heard;
    set.Remove(a);
    set.Remove(b);
  };
  a = set.Add(Path(QStringLiteral("a")), endBoth);
  b = set.Add(Path(QStringLiteral("b")), endBoth);
  ASSERT_TRUE(Make(QStringLiteral("a/new")));
  ASSERT_TRUE(Make(QStringLiteral("b/new")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard > 0; }, kWaitMs));
  QCoreApplication::processEvents();
  // Both folders changed, but the first report ended both watches, so the second must be dropped
  // even if it was already on its way.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(set.WatchCount(), 0);
}

}  // namespace
