/*
 * Checks the file, folder, version, drive and shutdown helpers of VEKUTILS on real files in a
 * temporary directory that is new for each test. MakeFile and ReadFile prepare and inspect the
 * disk through Qt, so results do not depend on the helpers under test. Where a helper would ask
 * the system, a static hook such as VersionInfo::SetProvider, MountTable::SetSourcePath or
 * SetShutdownLauncher replaces the source. Those hooks outlive a test, so a scope guard puts the
 * default back even when an ASSERT returns early.
 */
#include "shell/MountTable.h"
#include "shell/VEKShell.h"
#include "shell/VersionInfo.h"

#include "common/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace VEKUTILS;

namespace {

// Creates missing parent folders first, and truncates a file that already exists. A short write
// counts as failure, so callers wrap it in ASSERT_TRUE.
bool MakeFile(const QString& path, const QByteArray& bytes = "data") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that the file exists.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void MakeReadOnly(const QString& path) { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup); }

class VEKShellTest : public ::testing::Test {
 protected:
  QString Path(const QString& relative) const { return m_dir.filePath(relative); }
  QTemporaryDir m_dir;
};

TEST_F(VEKShellTest, FileExistsTellsFilesFromFolders) {
  ASSERT_TRUE(MakeFile(Path("photo.jpg"), "12345"));
  // The answer is 2 for a folder, 1 for a file and 0 for neither, with or without a trailing
  // slash. An empty path is neither.
  const std::pair<QString, short> cases[] = {
      {Path(""), 2}, {Path("") + "/", 2}, {Path("photo.jpg"), 1}, {Path("missing.jpg"), 0}, {"", 0}, {"/", 2},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(FileExists(path), expected) << path.toStdString();
  EXPECT_TRUE(DirectoryExists(m_dir.path()));
  EXPECT_FALSE(DirectoryExists(Path("photo.jpg")));
  EXPECT_EQ(FileSize(Path("photo.jpg")), 5u);
  // A folder has no size here, although the file system would report one for its entry.
  EXPECT_EQ(FileSize(m_dir.path()), 0u);
  EXPECT_EQ(FileSize(Path("missing.jpg")), 0u);
}

TEST_F(VEKShellTest, DeleteDirectoryKeepsReadOnlyFilesAndTheFolderHoldingThem) {
  const QString store = Path("Changed_Photos");
  ASSERT_TRUE(MakeFile(store + "/1_xml.xml"));
  ASSERT_TRUE(MakeFile(store + "/sub/2_wtm.xml"));
  ASSERT_TRUE(MakeFile(store + "/locked.xml"));
  // On Unix, deleting a file needs write permission on its folder, not on the file. Keeping
  // locked.xml must therefore be the decision of DeleteDirectory itself.
  MakeReadOnly(store + "/locked.xml");
  // One kept file makes the result false, but the walk goes on and removes everything else it can.
  EXPECT_FALSE(DeleteDirectory(store, false));
  EXPECT_TRUE(QFile::exists(store + "/locked.xml"));
  EXPECT_FALSE(QFile::exists(store + "/1_xml.xml"));
  EXPECT_FALSE(QFile::exists(store + "/sub"));
}

TEST_F(VEKShellTest, DeleteDirectoryEmptiesOrRemovesTheFolder) {
  // A folder that is already missing counts as deleted.
  EXPECT_TRUE(DeleteDirectory(Path("missing"), false));

  ASSERT_TRUE(MakeFile(Path("keep/a.jpg")));
  ASSERT_TRUE(MakeFile(Path("keep/deep/er/b.jpg")));
  // With true as the second argument the folder is emptied, subfolders included, but stays itself.
  EXPECT_TRUE(DeleteDirectory(Path("keep"), true));
  EXPECT_TRUE(DirectoryExists(Path("keep")));
  EXPECT_TRUE(IsDirectoryEmpty(Path("keep")));

  EXPECT_TRUE(DeleteDirectory(Path("keep"), false));  // an empty folder goes too
  EXPECT_FALSE(DirectoryExists(Path("keep")));

  ASSERT_TRUE(MakeFile(Path("plain.txt")));
  EXPECT_FALSE(DeleteDirectory(Path("plain.txt"), false));  // not a folder: nothing deleted
  EXPECT_TRUE(QFile::exists(Path("plain.txt")));
}

TEST_F(VEKShellTest, WalksSkipFoldersWhoseNamesBeginWithAFullStop) {
  ASSERT_TRUE(MakeFile(Path("tree/a.jpg"), "123"));
  ASSERT_TRUE(MakeFile(Path("tree/.hidden/b.jpg"), "4567"));
  ASSERT_TRUE(MakeFile(Path("tree/sub/.c.jpg"), "89"));
  // 3 bytes of a.jpg and 2 of sub/.c.jpg make 5. The 4 bytes under .hidden are left out, while a
  // file whose own name begins with a full stop does count.
  EXPECT_EQ(DirectorySize(Path("tree")), 5u);
  EXPECT_EQ(FileCount(Path("tree"), true), 2);
  EXPECT_EQ(FileCount(Path("tree"), false), 1);
  // The skipped .hidden folder stays behind, so the tree cannot be removed and the result is
  // false, although sub is gone.
  EXPECT_FALSE(DeleteDirectory(Path("tree"), false));
  EXPECT_TRUE(QFile::exists(Path("tree/.hidden/b.jpg")));
  EXPECT_FALSE(QFile::exists(Path("tree/sub")));
}

TEST_F(VEKShellTest, WalksNeverFollowLinksOutOfTheTree) {
  ASSERT_TRUE(MakeFile(Path("outside/precious.jpg"), "keep me"));
  ASSERT_TRUE(MakeFile(Path("tree/a.jpg")));
  ASSERT_TRUE(QFile::link(Path("outside"), Path("tree/link-to-outside")));
  ASSERT_TRUE(QFile::link(Path("outside/precious.jpg"), Path("tree/link-to-file.jpg")));
  // Only the 4 bytes of a.jpg count, neither link adding the size of its target.
  EXPECT_EQ(DirectorySize(Path("tree")), 4u);
  // The link to a file counts as an entry beside a.jpg; the link to a folder is neither counted
  // nor entered.
  EXPECT_EQ(FileCount(Path("tree"), true), 2);

  ASSERT_TRUE(CopyDirectory(Path("tree"), Path("copy"), nullptr, nullptr, 0));
  // The copy holds a link to the same target rather than a copy of the folder behind it.
  EXPECT_EQ(QFileInfo(Path("copy/link-to-outside")).symLinkTarget(), Path("outside"));

  EXPECT_TRUE(DeleteDirectory(Path("tree"), false));
  EXPECT_TRUE(DeleteDirectory(Path("copy"), false));
  EXPECT_FALSE(QFile::exists(Path("tree")));
  // Deleting both trees must have removed the links only, or the file they lead to would read as
  // empty.
  EXPECT_EQ(ReadFile(Path("outside/precious.jpg")), "keep me");
}

TEST_F(VEKShellTest, FoldersThatCannotBeListedAreReportedAsFailures) {
  ASSERT_TRUE(MakeFile(Path("tree/closed/a.jpg")));
  // Root is not held back by permission bits, so the calls go through RunUnprivileged; otherwise
  // the closed folder would be listed as usual when the tests run as root.
  ASSERT_TRUE(HandOverToUnprivileged(Path("")));
  // Without read and execute permission the folder can be neither listed nor entered. A failed
  // listing must not be mistaken for an empty folder.
  QFile::setPermissions(Path("tree/closed"), QFile::WriteOwner);
  EXPECT_TRUE(RunUnprivileged([this] { return !DeleteDirectory(Path("tree"), false); }));
  EXPECT_TRUE(RunUnprivileged([this] { return !IsDirectoryEmpty(Path("tree/closed")); }));
  EXPECT_TRUE(RunUnprivileged([this] { return !CopyDirectory(Path("tree"), Path("copy"), nullptr, nullptr, 0); }));
  // Gives access back, both for the check below, which has to look inside the folder, and for the
  // cleanup of the temporary directory.
  QFile::setPermissions(Path("tree/closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(QFile::exists(Path("tree/closed/a.jpg")));
}

TEST_F(VEKShellTest, IsDirectoryEmptyCountsRealEntries) {
  // A missing folder counts as empty, unlike one that cannot be listed.
  EXPECT_TRUE(IsDirectoryEmpty(Path("missing")));
  ASSERT_TRUE(QDir().mkpath(Path("empty")));
  EXPECT_TRUE(IsDirectoryEmpty(Path("empty")));
  ASSERT_TRUE(MakeFile(Path("two/a")));
  ASSERT_TRUE(MakeFile(Path("two/b")));
  EXPECT_FALSE(IsDirectoryEmpty(Path("two")));
}

TEST_F(VEKShellTest, CopyDirectoryCopiesTheTreeAndReportsItsProgress) {
  ASSERT_TRUE(MakeFile(Path("src/a.jpg"), QByteArray(3000, 'a')));
  ASSERT_TRUE(MakeFile(Path("src/sub/b.jpg"), QByteArray(2000, 'b')));
  ASSERT_TRUE(MakeFile(Path("src/.thumbs/c.jpg"), "c"));
  std::int64_t lastTotal = 0, lastDone = 0;
  auto progress = [&](std::int64_t total, std::int64_t done, std::int64_t, std::int64_t, std::uint32_t,
                      std::uint32_t, int, int, void*) -> std::uint32_t {
    // The bytes done are counted over the whole tree, so they must not fall back when the next
    // file begins.
    EXPECT_GE(done, lastDone);
    lastTotal = total;
    lastDone = done;
    return PROGRESS_CANCEL;  // the tree copy ignores the answer
  };
  // The missing parents out and deep have to be created as well.
  ASSERT_TRUE(CopyDirectory(Path("src"), Path("out/deep/target"), progress, nullptr, 0));
  EXPECT_EQ(ReadFile(Path("out/deep/target/a.jpg")), QByteArray(3000, 'a'));
  EXPECT_EQ(ReadFile(Path("out/deep/target/sub/b.jpg")), QByteArray(2000, 'b'));
  EXPECT_FALSE(QFile::exists(Path("out/deep/target/.thumbs")));
  // 3000 and 2000 bytes; the one byte under .thumbs is in neither the total nor the copy.
  EXPECT_EQ(lastTotal, 5000);
  EXPECT_EQ(lastDone, 5000);

  // The flag is already set when the copy starts, so not a single file may arrive. Unlike the
  // callback's answer, it does stop a tree copy.
  int cancel = 1;
  EXPECT_FALSE(CopyDirectory(Path("src"), Path("cancelled"), nullptr, &cancel, 0));
  EXPECT_EQ(FileCount(Path("cancelled"), true), 0);
  // A plain file is refused as the source of a folder copy.
  EXPECT_FALSE(CopyDirectory(Path("src/a.jpg"), Path("notafolder"), nullptr, nullptr, 0));
}

TEST_F(VEKShellTest, CopyFileReplacesTheTargetOnlyWhenTheCopyIsComplete) {
  const QByteArray big(3 << 20, 'x');  // several chunks
  ASSERT_TRUE(MakeFile(Path("big.raw"), big));
  ASSERT_TRUE(MakeFile(Path("old.raw"), "old"));
  int chunks = 0;
  auto stopAfterOneChunk = [&](std::int64_t total, std::int64_t done, std::int64_t, std::int64_t, std::uint32_t,
                               std::uint32_t reason, int, int, void*) -> std::uint32_t {
    EXPECT_EQ(total, big.size());
    // The callback is also called for reasons other than a finished chunk; those calls must
    // neither be counted nor cancel the copy.
    if (reason != CALLBACK_CHUNK_FINISHED) return PROGRESS_CONTINUE;
    ++chunks;
    // The first chunk leaves done below total, so the copy is cancelled there and chunks ends at
    // 1.
    return done < total ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
  };
  EXPECT_FALSE(CopyFileA(Path("big.raw"), Path("old.raw"), stopAfterOneChunk, nullptr, 0));
  EXPECT_EQ(chunks, 1);
  // The old content survives, so the new bytes cannot have been written straight into the target.
  EXPECT_EQ(ReadFile(Path("old.raw")), "old");
  // Just big.raw and old.raw may remain. Hidden files are listed too, so a temporary file with a
  // leading full stop would be noticed.
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no half-written file left

  EXPECT_FALSE(CopyFileA(Path("big.raw"), Path("old.raw"), nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
  // Copying a file onto itself is refused; the comparison two lines down shows that it was not
  // truncated on the way.
  EXPECT_FALSE(CopyFileA(Path("big.raw"), Path("big.raw"), nullptr, nullptr, 0));
  EXPECT_FALSE(CopyFileA(Path("missing"), Path("x"), nullptr, nullptr, 0));
  EXPECT_EQ(ReadFile(Path("big.raw")), big);

  ASSERT_TRUE(CopyFileA(Path("big.raw"), Path("old.raw"), nullptr, nullptr, 0));
  EXPECT_EQ(ReadFile(Path("old.raw")), big);
  // The copy takes over the modification time of its source.
  EXPECT_EQ(QFileInfo(Path("old.raw")).lastModified(), QFileInfo(Path("big.raw")).lastModified());

  // A read-only target is refused even though replacing it would only need write permission on the
  // folder.
  MakeReadOnly(Path("old.raw"));
  EXPECT_FALSE(CopyFileA(Path("big.raw"), Path("old.raw"), nullptr, nullptr, 0));
}

TEST_F(VEKShellTest, VersionInfoComesFromTheProgramsOwnBlock) {
  // The test program carries a version block of its own, which makes it the sample file.
  const QString program = QCoreApplication::applicationFilePath();
  EXPECT_EQ(GetVersionInfo(program, "ProductName"), "VEKKandra");
  EXPECT_EQ(GetVersionInfo(program, "CompanyName"), "MORVANE");
  EXPECT_EQ(GetVersionInfo(program, "Language"), "English");
  // Three full stops mean that all four numbers are present.
  EXPECT_EQ(FileVersion(program).count('.'), 3);
  ASSERT_TRUE(MakeFile(Path("plain.txt")));
  // A file without a block, a folder, a missing file and an unknown key share one fallback,
  // 0.0.0.0. The lookup is case-sensitive, so productname counts as unknown.
  for (const auto& [file, key] : std::initializer_list<std::pair<QString, QString>>{
           {Path("plain.txt"), "FileVersion"}, {m_dir.path(), "FileVersion"}, {Path("missing"), "FileVersion"},
           {program, "NoSuchKey"}, {program, "productname"}})
    EXPECT_EQ(GetVersionInfo(file, key), "0.0.0.0") << file.toStdString() << " " << key.toStdString();
}

TEST_F(VEKShellTest, FileVersionTakesTheFirstNumbers) {
  QString version;
  // The provider captures version by reference, so the loop below can change the answer without
  // installing a new one. The guard is declared after version and therefore runs before version is
  // destroyed.
  VersionInfo::SetProvider([&](const QString&) {
    return VersionInfo::Block{{"Translation", "040904b0"}, {"FileVersion", version}};
  });
  const auto restoreProvider = qScopeGuard([] { VersionInfo::SetProvider(nullptr); });
  ASSERT_TRUE(MakeFile(Path("app")));
  // Missing numbers are filled with zeros, so 1.30 asked for three parts gives 1.30.0 and an empty
  // text asked for two gives 0.0. Text that is not a number comes back as it is, and 0 parts means
  // the whole version.
  const std::tuple<QString, long, QString> cases[] = {
      {"1.30.2.7", 1, "1"},       {"1.30.2.7", 2, "1.30"}, {"1.30.2.7", 3, "1.30.2"}, {"1.30.2.7", 4, "1.30.2.7"},
      {"1.30", 3, "1.30.0"},      {"", 2, "0.0"},          {"beta", 2, "beta"},        {"1.30.2.7", 0, "1.30.2.7"},
  };
  for (const auto& [text, parts, expected] : cases) {
    version = text;
    EXPECT_EQ(FileVersion(Path("app"), parts), expected) << text.toStdString() << " " << parts;
  }
}

TEST_F(VEKShellTest, NamesAndSizes) {
  // Units change at powers of 1024, and only Mb and Gb carry two decimals: 1572864 / 1048576 is
  // 1.50, while 1024 bytes are plainly 1 kb.
  const std::pair<std::uint64_t, QString> sizes[] = {
      {1023, "1023 bytes"}, {1024, "1 kb"}, {1059062, "1.01 Mb"}, {1572864, "1.50 Mb"}, {2147483648u, "2.00 Gb"},
      {0, "0 bytes"},
  };
  for (const auto& [size, expected] : sizes) EXPECT_EQ(MinimizeFileSize(size), expected);

  for (const char* bad : {"a\\b", "a/b", "c:", "*.jpg", "what?", "\"q\"", "<x>", "a|b"}) EXPECT_FALSE(CheckFileName(bad));
  // The check looks for forbidden characters only, so an empty name passes.
  EXPECT_TRUE(CheckFileName(""));
  EXPECT_TRUE(CheckFileName("holiday 2006 (1).jpg"));

  // Bit 0 stands for A and the lowest set bit wins: 0b1100 has bit 2 lowest, which is C. With none
  // of the 26 letter bits set the answer is '[', the character after Z.
  EXPECT_EQ(FirstDriveFromMask(0), QChar('['));
  EXPECT_EQ(FirstDriveFromMask(1), QChar('A'));
  EXPECT_EQ(FirstDriveFromMask(0b1100), QChar('C'));
  EXPECT_EQ(FirstDriveFromMask(1u << 26), QChar('['));
  // Only a time with both parts zero is invalid.
  EXPECT_FALSE(ValidFileTime({}));
  EXPECT_TRUE(ValidFileTime({0, 1}));
}

TEST_F(VEKShellTest, GenerateFileNameFindsTheFirstFreeNumber) {
  const QString out = Path("Out");
  // The Out folder does not exist yet, and a name is offered all the same.
  EXPECT_EQ(GenerateFileName(out, "photo", ".jpg"), out + "/photo_001.jpg");
  ASSERT_TRUE(MakeFile(out + "/photo_001.jpg"));
  // A trailing slash on the folder must not be doubled in the result.
  EXPECT_EQ(GenerateFileName(out + "/", "photo", ".jpg"), out + "/photo_002.jpg");
  EXPECT_EQ(GenerateFileName(out, "my.photo", ".jpg"), out + "/my.photo_001.jpg");
  // Occupies 001 to 099. The search ends there and gives an empty string instead of trying 100.
  for (int n = 1; n <= 99; ++n) ASSERT_TRUE(MakeFile(out + QStringLiteral("/full_%1.png").arg(n, 3, 10, QChar('0'))));
  EXPECT_EQ(GenerateFileName(out, "full", ".png"), "");
}

TEST_F(VEKShellTest, ADrivesIsTheMountPointHoldingThePath) {
  // Resolves links in the temporary path, so the mount point written to the table below and the
  // paths asked about are spelled alike.
  const QString root = QFileInfo(m_dir.path()).canonicalFilePath();
  ASSERT_TRUE(QDir().mkpath(root + "/usb stick/photos"));
  // Written in the layout of Linux mountinfo, where a blank in a path is stored as \040 and has to
  // be decoded before comparing.
  ASSERT_TRUE(MakeFile(Path("mountinfo"),
                       "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                       "40 22 8:17 / " + QFile::encodeName(root) + "/usb\\040stick rw - vfat /dev/sdb1 rw\n"));
  MountTable::SetSourcePath(Path("mountinfo"));
  const auto restoreTable = qScopeGuard([] { MountTable::SetSourcePath(QString()); });
  EXPECT_EQ(ExtractDrive(root + "/usb stick/photos/new.jpg"), root + "/usb stick");
  EXPECT_EQ(ExcludeDrive(root + "/usb stick/photos/new.jpg"), "/photos/new.jpg");
  // The path begins with the text of the mount point but continues within the same name, so it
  // belongs to the root mount instead.
  EXPECT_EQ(ExtractDrive(root + "/usb sticky/a.jpg"), "/");
  EXPECT_EQ(ExcludeDrive(root + "/usb sticky/a.jpg"), root + "/usb sticky/a.jpg");
  // A relative path has no drive, and ExcludeDrive returns it whole.
  EXPECT_EQ(ExtractDrive("photo.jpg"), "");
  EXPECT_EQ(ExcludeDrive("photo.jpg"), "photo.jpg");
  // Back to the system's own table, whose content is unknown here, so the check asks only for some
  // answer.
  MountTable::SetSourcePath(QString());
  EXPECT_FALSE(ExtractDrive(root).isEmpty());
}

TEST_F(VEKShellTest, TemporaryFilesAndFreeSpace) {
  QString temp = "unchanged";
  ASSERT_TRUE(GetTempPathA(temp));
  EXPECT_TRUE(temp.endsWith('/'));
  QString file;
  ASSERT_TRUE(GetTempFileNameA(file));
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith("VEK"));
  EXPECT_EQ(QFileInfo(file).size(), 0);
  // The file must be readable by its owner alone, as temporary folders are commonly shared between
  // users.
  EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), 0);
  QFile::remove(file);

  EXPECT_EQ(DiskFree(""), 0);
  EXPECT_GT(DiskFree(m_dir.path()), 0);
  // Works for a path whose folders do not exist yet, so room can be checked before writing.
  // GetDiskFreeSpaceA below refuses a missing path.
  EXPECT_GT(DiskFree(Path("not/yet/written.jpg")), 0);
  std::uint64_t free = 0;
  EXPECT_TRUE(GetDiskFreeSpaceA(m_dir.path(), free));
  EXPECT_GT(free, 0u);
  EXPECT_FALSE(GetDiskFreeSpaceA(Path("missing"), free));
}

TEST_F(VEKShellTest, ShutdownAsksTheServiceManager) {
  QStringList seen;
  // Records the command instead of running it, so the test does not shut down the machine.
  SetShutdownLauncher([&](const QString& program, const QStringList& arguments) {
    seen = QStringList{program} + arguments;
    return true;
  });
  const auto restoreLauncher = qScopeGuard([] { SetShutdownLauncher(nullptr); });
  // The first argument chooses between reboot and poweroff; the second adds the switch that
  // overrides programs holding up the shutdown.
  EXPECT_TRUE(ShutdownWindows(true, false));
  EXPECT_EQ(seen, (QStringList{"systemctl", "reboot"}));
  EXPECT_TRUE(ShutdownWindows(false, true));
  EXPECT_EQ(seen, (QStringList{"systemctl", "poweroff", "--ignore-inhibitors"}));
}

}  // namespace
