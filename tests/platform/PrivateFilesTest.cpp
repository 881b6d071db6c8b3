#include "platform/crash/PrivateFiles.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Mode(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The report folder takes process memory: one of ours is made private, anything else is left alone and refused.
TEST(PrivateFilesTest, TheReportFolderIsOursAndPrivateOrRefused) {
  enum Kind { Missing, OwnFolder, LinkToOwnFolder, PlainFile, OthersFolder };
  const struct {
    const char* name;
    Kind kind;
    int mode;
    const char* suffix;
    bool accepted;
    int modeAfter;  // of the folder or the link's target
  } cases[] = {
      {"missing", Missing, 0, "", true, 0700},
      {"missing, named with a slash", Missing, 0, "/", true, 0700},
      {"private already", OwnFolder, 0700, "", true, 0700},
      {"left open by an earlier run", OwnFolder, 0755, "", true, 0700},
      {"left open, named with a slash", OwnFolder, 0755, "/", true, 0700},
      {"writable by all", OwnFolder, 0777, "", true, 0700},
      {"a link to a private folder", LinkToOwnFolder, 0700, "", false, 0700},
      {"a link named with a slash", LinkToOwnFolder, 0700, "/", false, 0700},
      {"a link to an open folder", LinkToOwnFolder, 0755, "/", false, 0755},
      {"a file", PlainFile, 0600, "", false, 0600},
      {"another user's folder", OthersFolder, 0755, "", false, 0755},
  };
  for (const auto& c : cases) {
    // Only the superuser can make a folder that belongs to someone else.
    if (c.kind == OthersFolder && ::geteuid() != 0) continue;
    QTemporaryDir temp;
    const QByteArray folder = QFile::encodeName(temp.filePath("reports"));
    const QByteArray target = QFile::encodeName(temp.filePath("elsewhere"));
    QByteArray checked = folder;
    switch (c.kind) {
      case Missing:
        break;
      case OwnFolder:
      case OthersFolder:
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        ASSERT_EQ(::chmod(folder.constData(), mode_t(c.mode)), 0);
        if (c.kind == OthersFolder) {
          ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        }
        break;
      case LinkToOwnFolder:
        ASSERT_EQ(::mkdir(target.constData(), 0700), 0);
        ASSERT_EQ(::chmod(target.constData(), mode_t(c.mode)), 0);
        ASSERT_EQ(::symlink(target.constData(), folder.constData()), 0);
        checked = target;
        break;
      case PlainFile:
        ASSERT_TRUE(PrivateFiles::WriteFile(folder.constData(), "x", 1));
        break;
    }
    EXPECT_EQ(PrivateFiles::EnsureFolder((folder + c.suffix).constData()), c.accepted) << c.name;
    EXPECT_EQ(Mode(checked), c.modeAfter) << c.name;
  }
}

// A folder that was open to others may hold a file someone else left there, readable by them: a report goes into a
// file of its own, never into that one.
TEST(PrivateFilesTest, AReportFileIsMadeAnewNotWrittenIntoAFileLeftThere) {
  QTemporaryDir temp;
  const QByteArray folder = QFile::encodeName(temp.filePath("reports"));
  ASSERT_EQ(::mkdir(folder.constData(), 0777), 0);
  ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
  const QByteArray left = folder + "/Dump.dmp";
  ASSERT_TRUE(PrivateFiles::WriteFile(left.constData(), "left", 4));
  ASSERT_EQ(::chmod(left.constData(), 0666), 0);
  // Held open, as its owner may: its inode then cannot be given to the new file.
  const int leftFd = ::open(left.constData(), O_RDONLY);
  ASSERT_GE(leftFd, 0);
  struct stat before {};
  ASSERT_EQ(::fstat(leftFd, &before), 0);

  ASSERT_TRUE(PrivateFiles::EnsureFolder(folder.constData()));
  const int fd = PrivateFiles::Create(left.constData());
  ASSERT_GE(fd, 0);
  struct stat made {};
  ASSERT_EQ(::fstat(fd, &made), 0);
  ::close(fd);
  EXPECT_NE(made.st_ino, before.st_ino) << "a file of its own";
  EXPECT_EQ(int(made.st_mode & 0777), 0600);
  struct stat after {};
  ASSERT_EQ(::fstat(leftFd, &after), 0);
  ::close(leftFd);
  EXPECT_EQ(after.st_size, 4) << "the file left there is not written into";
}

}  // namespace
