#include "platform/RegistryStore.h"
#include "platform/SaveFileCommit.h"

#include "common/FullDisk.h"
#include "common/Unprivileged.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

int g_syncsBeforeDeath = 1;

// How a save cut short in a child process ended.
enum class CutShort { Died, CannotHideProc, Failed };

// Saves `path` in a child process that dies at its `syncs`th sync, once new content is written but before it takes
// the old file's place, as a program killed mid-save does. Without /proc the file written without a name cannot be
// named, and the save goes on through a named temporary, as on a file system without unnamed files.
CutShort SaveCutShort(const QString& path, int syncs, bool hideProc) {
  const pid_t child = ::fork();
  if (child < 0) return CutShort::Failed;
  if (child == 0) {
    if (hideProc && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                     ::mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0))
      ::_exit(4);
    g_syncsBeforeDeath = syncs;
    SetSaveFileSync([](int) -> int {
      if (--g_syncsBeforeDeath == 0) ::_exit(3);
      return 0;
    });
    WriteFileAtomically(path, "never finished");
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return CutShort::Failed;
  if (!WIFEXITED(status)) return CutShort::Failed;
  if (WEXITSTATUS(status) == 4) return CutShort::CannotHideProc;
  return WEXITSTATUS(status) == 3 ? CutShort::Died : CutShort::Failed;
}

// Names near the length limit get a temporary name that still fits.
const QString kTargetNames[] = {QStringLiteral("picture.jpg"), QString(120, QChar(0xE4)) + QStringLiteral(".jpg")};

// A save killed while it writes into a file without a name leaves nothing; one that writes into a named temporary
// (a file system without unnamed files) leaves that hidden temporary, which the next save of the target removes.
TEST(SaveFileCommit, AKilledSaveLeavesAtMostAHiddenTemporaryThatTheNextSaveOfItsTargetRemoves) {
  for (const bool named : {false, true}) {
    for (const QString& name : kTargetNames) {
      SCOPED_TRACE(testing::Message() << (named ? "named " : "unnamed ") << name.size());
      QTemporaryDir dir;
      const QString path = dir.filePath(name);
      ASSERT_TRUE(WriteFileAtomically(path, "old"));
      const CutShort cut = SaveCutShort(path, named ? 2 : 1, named);
      if (cut == CutShort::CannotHideProc) GTEST_SKIP() << "hiding /proc needs root";
      ASSERT_EQ(cut, CutShort::Died);
      EXPECT_EQ(ReadAll(path), "old");
      QStringList left = NamesIn(dir.path());
      left.removeOne(name);
      // Nothing at all where the file system has unnamed files (the ones tests run on mostly do).
      EXPECT_EQ(left.size(), named ? 1 : std::min<qsizetype>(left.size(), 1)) << left.join(' ').toStdString();
      for (const QString& temporary : left) {
        EXPECT_TRUE(temporary.startsWith('.')) << "hidden: " << temporary.toStdString();
        EXPECT_TRUE(temporary.contains(QRegularExpression(QStringLiteral("\\.vek-save-[A-Za-z0-9]{6}$"))))
            << temporary.toStdString();
        EXPECT_LE(QFile::encodeName(temporary).size(), 255);
      }
      ASSERT_TRUE(WriteFileAtomically(path, "new"));
      EXPECT_EQ(ReadAll(path), "new");
      EXPECT_EQ(NamesIn(dir.path()), QStringList{name});
    }
  }
}

// What lies beside the target under a name like a temporary's but is not a leftover of a save of this target stays.
TEST(SaveFileCommit, OnlyALeftoverOfThisTargetThatNoSaveHoldsIsRemoved) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.jpg");
  const auto make = [&](const QString& name, const QByteArray& content = "left") {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
  };
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_TRUE(make(".picture.jpg.vek-save-Stale1"));
  ASSERT_TRUE(make(".other.jpg.vek-save-AbC123"));    // another picture's
  ASSERT_TRUE(make("picture.jpg.AbC123"));             // not recognisably ours
  ASSERT_TRUE(make(".picture.jpg.vek-save-AbC12"));   // not our form
  ASSERT_TRUE(make(".picture.jpg.vek-save-Held12"));  // a save still writing it
  ASSERT_TRUE(make("elsewhere.txt", "precious"));
  ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("elsewhere.txt")).constData(),
                      QFile::encodeName(dir.filePath(".picture.jpg.vek-save-Link12")).constData()),
            0);
  ASSERT_TRUE(make(".picture.jpg.vek-save-Twice1"));
  ASSERT_EQ(::link(QFile::encodeName(dir.filePath(".picture.jpg.vek-save-Twice1")).constData(),
                   QFile::encodeName(dir.filePath("second-name")).constData()),
            0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(".picture.jpg.vek-save-Folder"));
  const int held = ::open(QFile::encodeName(dir.filePath(".picture.jpg.vek-save-Held12")).constData(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto release = qScopeGuard([held] { ::close(held); });
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(make(".picture.jpg.vek-save-Theirs"));  // another user's, where the target is not theirs
    ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(".picture.jpg.vek-save-Theirs")).constData(), kUnprivilegedId,
                      kUnprivilegedId),
              0);
  }
  QStringList expected = NamesIn(dir.path());
  expected.removeOne(".picture.jpg.vek-save-Stale1");

  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(NamesIn(dir.path()), expected);
  EXPECT_TRUE(QFileInfo(dir.filePath(".picture.jpg.vek-save-Folder")).isDir());
  EXPECT_EQ(ReadAll(dir.filePath("elsewhere.txt")), "precious");
  EXPECT_EQ(ReadAll(path), "new");
}

// Tags and comments kept as extended attributes, and the access control list, stay with the picture.
TEST(SaveFileCommit, AReplacementKeepsTheExtendedAttributesAndTheAccessControlList) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.jpg");
  const QByteArray native = QFile::encodeName(path);
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  if (::setxattr(native.constData(), "user.xdg.tags", "holiday", 7, 0) != 0)
    GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
  // user::rw- user:1234:r-- group::r-- mask::r-- other::---, in the kernel's form of an access control list.
  struct Entry {
    quint16 tag, perm;
    quint32 id;
  };
  const quint32 version = 2;
  const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, 1234}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  QByteArray acl(reinterpret_cast<const char*>(&version), sizeof version);
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  const bool withAcl = ::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) == 0;

  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  char value[64] = {};
  EXPECT_EQ(::getxattr(native.constData(), "user.xdg.tags", value, sizeof value), 7);
  EXPECT_STREQ(value, "holiday");
  if (withAcl) {
    QByteArray kept(128, '\0');
    const ssize_t size = ::getxattr(native.constData(), "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GT(size, 0);
    EXPECT_EQ(kept.left(size), acl);
  }
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(NamesIn(dir.path()), QStringList{"picture.jpg"});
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
