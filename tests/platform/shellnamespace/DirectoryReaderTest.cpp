/*
 * Compares the entries that DirectoryReader hands out with those of opendir and readdir for the
 * same folder. Both listings become maps from name to d_type, so the order in which entries arrive
 * plays no part, while a missing, extra or wrongly typed entry shows as a difference. The folders
 * are filled with long names so that one read does not cover them.
 */
#include "platform/shellnamespace/DirectoryReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <map>
#include <string>

namespace {

using Listing = std::map<std::string, unsigned char>;  // name -> d_type

Listing ByCLibrary(const QString& path) {
  Listing listing;
  DIR* dir = ::opendir(QFile::encodeName(path).constData());
  if (!dir) return listing;
  while (const dirent* entry = ::readdir(dir)) listing[entry->d_name] = entry->d_type;
  ::closedir(dir);
  return listing;
}

Listing ByReader(const QString& path) {
  Listing listing;
  DirectoryReader reader(QFile::encodeName(path).constData());
  while (const dirent64* entry = reader.Next()) listing[entry->d_name] = entry->d_type;
  return listing;
}

// Long names, so that the folder spans more than one of the reader's blocks; a folder and a link among them.
QString FolderOfLongNames(const QTemporaryDir& dir, int count) {
  const QDir root(dir.path());
  for (int i = 0; i < count; ++i) {
    // For i = 7 the name is "00007_" and 240 times "n", 246 bytes in all, which stays under the
    // usual limit of 255 bytes for a name.
    QFile file(root.filePath(QStringLiteral("%1_%2").arg(i, 5, 10, QLatin1Char('0')).arg(QString(240, QLatin1Char('n')))));
    if (!file.open(QIODevice::WriteOnly)) return {};
  }
  root.mkdir(QStringLiteral("sub"));
  QFile::link(root.filePath(QStringLiteral("sub")), root.filePath(QStringLiteral("link")));
  return dir.path();
}

}  // namespace

TEST(DirectoryReader, HandsOutWhatTheCLibraryListsAcrossBlocks) {
  QTemporaryDir dir;
  // A dirent64 record with such a name takes more than 256 bytes, so kBlockBytes / 256 of them
  // already overfill one block; the 200 more carry the listing well into the next.
  const int count = int(DirectoryReader::kBlockBytes / 256) + 200;
  const QString path = FolderOfLongNames(dir, count);
  ASSERT_FALSE(path.isEmpty());
  const Listing expected = ByCLibrary(path);
  ASSERT_EQ(expected.size(), std::size_t(count) + 4);  // ".", "..", sub, link
  EXPECT_EQ(ByReader(path), expected);
  EXPECT_EQ(expected.at("sub"), DT_DIR);
}

TEST(DirectoryReader, ReadersOpenTogetherOnOneThreadEachReadTheirOwnFolder) {
  QTemporaryDir first, second;
  const QString a = FolderOfLongNames(first, 40), b = FolderOfLongNames(second, 1500);
  Listing outer, inner;
  {
    DirectoryReader reader(QFile::encodeName(a).constData());
    while (const dirent64* entry = reader.Next()) {
      outer[entry->d_name] = entry->d_type;
      // The outer entry was copied into the map before this, and the outer reader must go on
      // unharmed afterwards.
      if (inner.empty()) inner = ByReader(b);  // opened and closed while the outer one reads
    }
  }
  EXPECT_EQ(outer, ByCLibrary(a));
  EXPECT_EQ(inner, ByCLibrary(b));
  EXPECT_EQ(ByReader(a), ByCLibrary(a));  // the kept block serves the next folder
}

TEST(DirectoryReader, AFolderThatCannotBeOpenedHasNoEntries) {
  QTemporaryDir dir;
  QFile file(QDir(dir.path()).filePath(QStringLiteral("plain")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One path does not exist, the other exists but is a plain file; both must end in the same
  // closed state.
  for (const QString& path : {QDir(dir.path()).filePath(QStringLiteral("missing")), file.fileName()}) {
    DirectoryReader reader(QFile::encodeName(path).constData());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Descriptor(), -1);
    EXPECT_EQ(reader.Next(), nullptr);
  }
}
