/*
 * Checks how a free name is found for a file about to be written. The table test passes a lookup
 * over a fixed list of taken names, so it needs no disk; the last test leaves the lookup out and
 * works on a real temporary folder.
 */
#include "mainwindow/FreeFileName.h"

#include <QSet>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The set is captured by value because the returned function outlives this call.
FreeFileName::ExistsTest Existing(const QStringList& names) {
  const QSet<QString> set(names.begin(), names.end());
  return [set](const QString& path) { return set.contains(path); };
}

// Both ends are included: 1 to 10 gives ten names.
QStringList Numbered(const QString& stem, int from, int to, const QString& extension) {
  QStringList names;
  for (int i = from; i <= to; ++i) names.append(stem + QString::number(i) + extension);
  return names;
}

}  // namespace

TEST(FreeFileName, CountsOnOrAppendsACounter) {
  struct Case {
    const char* target;
    QStringList existing;
    const char* expected;
  };
  const QList<Case> cases = {
      {"/out/a.jpg", {"/out/a.jpg", "/out/a_1.jpg"}, "/out/a_2.jpg"},
      {"/out/b_7.jpg", {"/out/b_7.jpg"}, "/out/b_8.jpg"},
      {"/out/c.jpg", QStringList{"/out/c.jpg"} + Numbered("/out/c_", 1, 10, ".jpg"), "/out/c_11.jpg"},
      {"/out/name_x.jpg", {"/out/name_x.jpg"}, "/out/name_x_1.jpg"},
      {"/out/b_7.jpg", {"/out/b_7.jpg", "/out/b_8.jpg", "/out/b_9.jpg"}, "/out/b_10.jpg"},
      {"/out/c_10.jpg", {"/out/c_10.jpg"}, "/out/c_11.jpg"},
      // The counter must lie within the last three characters: a longer number is part of the name.
      {"/out/c_1000.jpg", {"/out/c_1000.jpg"}, "/out/c_1000_1.jpg"},
      {"/out/raw", {"/out/raw"}, "/out/raw_1"},
      {"/out/free.png", {}, "/out/free.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FreeFileName::For(QString::fromUtf8(c.target), Existing(c.existing)), QString::fromUtf8(c.expected))
        << c.target;
}

TEST(FreeFileName, MeetsFilesAndFoldersOnDisk) {
  QTemporaryDir dir;
  QFile(dir.filePath("p.jpg")).open(QIODevice::WriteOnly);
  // A folder takes a name just as a file does, so p_1.jpg is skipped and p_2.jpg comes out.
  QDir(dir.path()).mkdir("p_1.jpg");
  EXPECT_EQ(FreeFileName::For(dir.filePath("p.jpg")), dir.filePath("p_2.jpg"));
}
