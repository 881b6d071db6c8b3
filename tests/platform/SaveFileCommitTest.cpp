#include "platform/RegistryStore.h"
#include "platform/SaveFileCommit.h"

#include "common/FullDisk.h"
#include "common/Unprivileged.h"

#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList NamesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SaveFileCommit, ReplacesTheTargetWhenEverythingWasWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_FALSE(WriteFileAtomically(dir.filePath("missing/a.txt"), "x"));
}

// An overwrite leaves the file as its user had it: its permissions, and its owner and group where the saver may give
// them (root may; the tests run as root in CI).
TEST(SaveFileCommit, AReplacementKeepsThePermissionsAndTheOwnerOfTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.jpg");
  const QByteArray native = QFile::encodeName(path);
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_EQ(::chmod(native.constData(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(native.constData(), kUnprivilegedId, kUnprivilegedId), 0);
  }

  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  struct stat replaced{};
  ASSERT_EQ(::stat(native.constData(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(replaced.st_uid, kUnprivilegedId);
    EXPECT_EQ(replaced.st_gid, kUnprivilegedId);
  }
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(NamesIn(dir.path()), QStringList{"picture.jpg"});
}

// A small write stays in QSaveFile's buffer until the commit: on a full disk it fails only there.
TEST(SaveFileCommit, AFullDiskKeepsTheOldFileAndFails) {
  FullDisk disk;
  if (!disk.IsMounted()) GTEST_SKIP() << "mounting a RAM disk needs root";
  const QString path = disk.FilePath("settings.json");
  ASSERT_TRUE(WriteFileAtomically(path, "old contents"));
  ASSERT_TRUE(disk.Fill());

  EXPECT_FALSE(WriteFileAtomically(path, QByteArray(900, 'n')));
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(900, 'n'));
  EXPECT_FALSE(CommitSaveFile(file));

  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_EQ(NamesIn(disk.FilePath(".")), (QStringList{".filler", "settings.json"}));  // no temporary left behind
}

// A network share or a quota can take every write and refuse the data only when it is synced.
TEST(SaveFileCommit, DataRefusedAtTheSyncKeepsTheOldFileAndFails) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.jpg");
  ASSERT_TRUE(WriteFileAtomically(path, "old contents"));
  const SaveFileSync previous = SetSaveFileSync([](int) {
    errno = EDQUOT;
    return -1;
  });
  const auto restore = qScopeGuard([previous] { SetSaveFileSync(previous); });

  EXPECT_FALSE(WriteFileAtomically(path, QByteArray(900, 'n')));
  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_EQ(NamesIn(dir.path()), QStringList{"picture.jpg"});  // no temporary left behind

  // A file system that cannot sync at all is no reason to refuse the save.
  SetSaveFileSync([](int) {
    errno = EINVAL;
    return -1;
  });
  EXPECT_TRUE(WriteFileAtomically(path, "new contents"));
  EXPECT_EQ(ReadAll(path), "new contents");
}

TEST(SaveFileCommit, ARegistryWriteOnAFullDiskChangesNothing) {
  FullDisk disk;
  if (!disk.IsMounted()) GTEST_SKIP() << "mounting a RAM disk needs root";
  RegistryStore::SetFolder(disk.FilePath("registry"));
  const auto restore = qScopeGuard([] { RegistryStore::SetFolder(QString()); });
  RegistryStore store(HKEY_CURRENT_USER);
  ASSERT_TRUE(store.WriteValue("Software\\K", "v", RegistryStore::Value::FromDWord(1)));
  ASSERT_TRUE(disk.Fill());

  EXPECT_FALSE(store.WriteValue("Software\\K", "w", RegistryStore::Value::FromString(QString(300, 'w'))));
  EXPECT_EQ(store.ValueNames("Software\\K"), QStringList{"v"});
  EXPECT_EQ(store.ReadValue("Software\\K", "v"), RegistryStore::Value::FromDWord(1));
}

}  // namespace
