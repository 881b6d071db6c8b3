/*
 * Provides file, folder, disk, version and shutdown helpers on top of POSIX calls and Qt. Folder
 * operations share ListFolder, which describes links instead of following them, so a walk cannot
 * leave the tree or run in circles through a link. Folders whose names start with a dot are not
 * entered, a rule that sizes, counts, copies and deletions have in common. A tree copy runs each
 * file through CopyFileA and turns per-file progress into progress over the whole tree with a
 * thread-local record. Failures come back as return values.
 */
#include "shell/VEKShell.h"

#include "shell/MountTable.h"
#include "shell/NumberScanner.h"
#include "shell/VersionInfo.h"
#include "platform/SaveFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace VEKUTILS {
namespace {

// One mebibyte; cancel flag and progress routine are consulted once per chunk, so this also sets
// how quickly a copy reacts.
constexpr qint64 kCopyChunk = 1 << 20;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString WithTrailingDelimiter(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Follows links, so a link whose target is gone counts as not existing.
bool StatPath(const QString& path, struct stat& info) { return ::stat(Native(path).constData(), &info) == 0; }

// Looks at the owner's write bit alone: mode 0444 is read-only, 0644 is not. It does not tell
// whether the current user may write.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// ---- listing ------------------------------------------------------------------------------------------------------

struct Entry {
  enum Kind { File, Folder, Link } kind = File;
  QString name;
  bool linkToFolder = false;
  std::uint64_t size = 0;
  bool readOnly = false;

  // Links have a kind of their own and are therefore never walked, even when they lead to a
  // folder.
  bool IsWalkedFolder() const { return kind == Folder && !name.startsWith(QLatin1Char('.')); }
};

// Lists a folder without "." and "..", looking at links rather than through them. False when it cannot be listed.
bool ListFolder(const QString& folder, std::vector<Entry>& entries) {
  entries.clear();
  DIR* directory = ::opendir(Native(folder).constData());
  if (!directory) return false;
  const int descriptor = ::dirfd(directory);
  bool ok = true;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it has
  // to be 0 before each call.
  errno = 0;
  while (const dirent* item = ::readdir(directory)) {
    const QByteArray rawName(item->d_name);
    if (rawName == "." || rawName == "..") continue;
    struct stat info {};
    // Looking the name up relative to the open directory keeps the result tied to this folder. An
    // entry that fails makes the answer false, but the others are still listed.
    if (::fstatat(descriptor, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    Entry entry;
    entry.name = QFile::decodeName(rawName);
    entry.readOnly = IsReadOnly(info);
    if (S_ISDIR(info.st_mode)) {
      entry.kind = Entry::Folder;
    } else if (S_ISLNK(info.st_mode)) {
      entry.kind = Entry::Link;
      struct stat target {};
      // The second lookup follows the link. A broken link fails here and is treated as a link to
      // something other than a folder.
      entry.linkToFolder = ::fstatat(descriptor, item->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    } else {
      // Filled in for neither folders nor links, so both add 0 to a size total.
      entry.size = std::uint64_t(info.st_size);
    }
    entries.push_back(entry);
    // The lookups above may have set errno, which would pass for a readdir error after the loop.
    errno = 0;
  }
  if (errno != 0) ok = false;
  ::closedir(directory);
  return ok;
}

// ---- copying ------------------------------------------------------------------------------------------------------

bool Cancelled(int* cancel) { return cancel && std::atomic_ref<int>(*cancel).load() != 0; }

// Device and inode together identify a file, so two paths joined by a link are recognised as one.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Copies the bytes; false when a read, a write, the cancel flag or the progress routine stops it.
bool CopyData(QFile& in, QSaveFile& out, std::int64_t size, const CopyProgressRoutine& progress, int* cancel) {
  bool quiet = !progress;
  const int inHandle = in.handle();
  const int outHandle = out.handle();
  auto report = [&](std::int64_t done, std::uint32_t reason) {
    if (quiet) return true;
    const std::uint32_t answer = progress(size, done, size, done, 1, reason, inHandle, outHandle, nullptr);
    // After this answer the routine is not called again, but the copy goes on and the cancel flag
    // still works.
    if (answer == PROGRESS_QUIET) quiet = true;
    return answer != PROGRESS_CANCEL && answer != PROGRESS_STOP;
  };
  if (Cancelled(cancel) || !report(0, CALLBACK_STREAM_SWITCH)) return false;
  std::int64_t done = 0;
  QByteArray buffer(kCopyChunk, Qt::Uninitialized);
  // The test comes last so that an empty file also gets one pass and one chunk report with 0
  // bytes.
  do {
    const qint64 read = in.read(buffer.data(), buffer.size());
    // A short write counts as a failure too, for example on a full disk.
    if (read < 0 || out.write(buffer.constData(), read) != read) return false;
    done += read;
    if (Cancelled(cancel) || !report(done, CALLBACK_CHUNK_FINISHED)) return false;
    if (read == 0) break;
  } while (!in.atEnd());
  return true;
}

struct TreeCopy {
  std::uint64_t totalSize = 0;
  std::uint64_t copiedSoFar = 0;
  CopyProgressRoutine callerRoutine;
};

// Carries the totals from CopyDirectory to TreeProgress, whose signature has no room for them. One
// record per thread keeps copies on different threads apart; within a thread it serves one tree
// copy at a time.
thread_local TreeCopy t_treeCopy;

std::uint32_t TreeProgress(std::int64_t, std::int64_t fileTransferred, std::int64_t streamSize,
                           std::int64_t streamTransferred, std::uint32_t streamNumber, std::uint32_t reason,
                           int sourceFile, int targetFile, void* data) {
  // Bytes of finished files plus those of the current one: after a 3 MiB file and the first 1 MiB
  // of a 2 MiB file, the caller sees 4 of 5 MiB.
  if (t_treeCopy.callerRoutine)
    t_treeCopy.callerRoutine(std::int64_t(t_treeCopy.totalSize),
                             std::int64_t(t_treeCopy.copiedSoFar) + fileTransferred, streamSize, streamTransferred,
                             streamNumber, reason, sourceFile, targetFile, data);
  return PROGRESS_CONTINUE;  // cancelling goes through the cancel flag
}

bool CopyLink(const QString& source, const QString& target) {
  char linkTarget[4096];
  // One byte is held back because readlink does not terminate the text.
  const ssize_t length = ::readlink(Native(source).constData(), linkTarget, sizeof linkTarget - 1);
  if (length < 0) return false;
  linkTarget[length] = '\0';
  // symlink fails when the name is taken, so an older entry goes first. The link text is copied
  // unchanged, and a relative link then resolves from its new place.
  QFile::remove(target);
  return ::symlink(linkTarget, Native(target).constData()) == 0;
}

// ---- shutdown -----------------------------------------------------------------------------------------------------

CommandLauncher& ShutdownLauncher() {
  static CommandLauncher launcher;
  return launcher;
}

}  // namespace

// ---- tests and sizes ----------------------------------------------------------------------------------------------

short FileExists(const QString& path) {
  QString trimmed = path;
  // stat rejects a file name with a slash behind it, so one slash is cut and "a.txt/" answers 1.
  // The length test keeps the root "/" whole.
  if (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  struct stat info {};
  if (trimmed.isEmpty() || !StatPath(trimmed, info)) return 0;
  return S_ISDIR(info.st_mode) ? 2 : 1;
}

bool DirectoryExists(const QString& path) {
  struct stat info {};
  return !path.isEmpty() && StatPath(path, info) && S_ISDIR(info.st_mode);
}

std::uint64_t FileSize(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || !StatPath(path, info) || S_ISDIR(info.st_mode)) return 0;
  return std::uint64_t(info.st_size);
}

// Adds up whatever could be listed; a folder that cannot be read contributes 0 instead of failing
// the total. Hidden files count, the contents of hidden folders do not.
std::uint64_t DirectorySize(const QString& folder) {
  std::vector<Entry> entries;
  ListFolder(folder, entries);
  std::uint64_t total = 0;
  for (const Entry& entry : entries) {
    if (entry.IsWalkedFolder()) total += DirectorySize(WithTrailingDelimiter(folder) + entry.name);
    else total += entry.size;
  }
  return total;
}

bool IsDirectoryEmpty(const QString& folder) {
  // A missing folder counts as empty, whereas one that exists but cannot be listed does not.
  if (!DirectoryExists(folder)) return true;
  std::vector<Entry> entries;
  return ListFolder(folder, entries) && entries.empty();
}

int FileCount(const QString& folder, bool recursive) {
  std::vector<Entry> entries;
  ListFolder(folder, entries);
  int count = 0;
  for (const Entry& entry : entries) {
    // A link to a file and a broken link count as files; a link to a folder is neither counted nor
    // entered.
    if (entry.kind == Entry::File || (entry.kind == Entry::Link && !entry.linkToFolder)) ++count;
    else if (recursive && entry.IsWalkedFolder()) count += FileCount(WithTrailingDelimiter(folder) + entry.name, true);
  }
  return count;
}

std::int64_t DiskFree(const QString& path) {
  if (path.isEmpty()) return 0;
  // The path may name a file still to be written: ask about the nearest folder that exists.
  QString existing = QFileInfo(path).absoluteFilePath();
  while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) existing = QFileInfo(existing).absolutePath();
  std::uint64_t free = 0;
  // A failed query gives -1, which keeps it apart from a full disk with 0 bytes free.
  return GetDiskFreeSpaceA(existing, free) ? std::int64_t(free) : -1;
}

bool GetDiskFreeSpaceA(const QString& folder, std::uint64_t& freeBytes) {
  struct statvfs info {};
  if (folder.isEmpty() || ::statvfs(Native(folder).constData(), &info) != 0) return false;
  // f_bavail counts the blocks open to ordinary users in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes.
  freeBytes = std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
  return true;
}

bool ValidFileTime(const FILETIME& time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; }

// ---- copying and deleting -----------------------------------------------------------------------------------------

bool CopyFileA(const QString& source, const QString& target, const CopyProgressRoutine& progress, int* cancel,
               unsigned long copyFlags) {
  struct stat sourceInfo {};
  if (!StatPath(source, sourceInfo) || S_ISDIR(sourceInfo.st_mode) || target.isEmpty()) return false;
  struct stat targetInfo {};
  if (StatPath(target, targetInfo)) {
    // An existing target is replaced only if the flags allow it and it is a writable file other
    // than the source. Without the last test a link could lead to copying a file onto itself.
    if ((copyFlags & COPY_FILE_FAIL_IF_EXISTS) || S_ISDIR(targetInfo.st_mode) || IsReadOnly(targetInfo) ||
        SameFile(sourceInfo, targetInfo))
      return false;
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(target);
  // Without the fallback the data has to go to a temporary file first, so a copy that fails or is
  // cancelled leaves the old target as it was.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (!CopyData(in, out, std::int64_t(sourceInfo.st_size), progress, cancel)) {
    out.cancelWriting();
    return false;
  }
  if (!CommitSaveFile(out)) return false;
  // The time first: a read-only source makes a read-only copy.
  QFile copied(target);
  // ReadWrite matters: opening with WriteOnly would truncate the finished copy. Failing to set the
  // time or the permissions does not change the result.
  if (copied.open(QIODevice::ReadWrite)) {
    copied.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    copied.close();
  }
  QFile::setPermissions(target, QFileInfo(source).permissions());
  return true;
}

// Copies a tree and stops at the first failure, leaving what was already copied in place. The
// outermost call needs depth 0, since that is where the shared totals are set; nested calls pass
// depth + 1. Hidden folders are skipped without counting as a failure.
bool CopyDirectory(const QString& source, const QString& target, const CopyProgressRoutine& progress, int* cancel,
                   unsigned long copyFlags, long depth) {
  const QString from = WithTrailingDelimiter(source);
  const QString to = WithTrailingDelimiter(target);
  if (!DirectoryExists(to) && !QDir().mkpath(to)) return false;
  if (depth == 0) {
    t_treeCopy.copiedSoFar = 0;
    // The whole tree is measured before the first file is copied, under the same rule for hidden
    // folders, so that the progress adds up to this total.
    t_treeCopy.totalSize = DirectorySize(from);
    t_treeCopy.callerRoutine = progress;
  }
  std::vector<Entry> entries;
  if (!ListFolder(from, entries)) return false;
  for (const Entry& entry : entries) {
    if (entry.kind == Entry::Folder) {
      if (entry.IsWalkedFolder() &&
          !CopyDirectory(from + entry.name, to + entry.name, progress, cancel, copyFlags, depth + 1))
        return false;
    } else if (entry.kind == Entry::Link) {
      if (!CopyLink(from + entry.name, to + entry.name)) return false;
    } else {
      if (!CopyFileA(from + entry.name, to + entry.name, TreeProgress, cancel, copyFlags)) return false;
      // Added after the file is done, because TreeProgress adds the bytes of the current file
      // itself.
      t_treeCopy.copiedSoFar += entry.size;
    }
  }
  return true;
}

// Deletes as much as it can and answers whether all of it went. Read-only files and hidden folders
// are left alone and turn the answer to false; with keepFolder the emptied folder itself stays.
bool DeleteDirectory(const QString& folder, bool keepFolder) {
  if (folder.isEmpty()) return false;
  struct stat info {};
  const QByteArray native = Native(folder);
  // lstat sees a link itself, so the contents of the folder behind it are not deleted.
  if (::lstat(native.constData(), &info) != 0) return errno == ENOENT;  // nothing there: nothing to do
  if (S_ISLNK(info.st_mode)) return !keepFolder && ::unlink(native.constData()) == 0;
  std::vector<Entry> entries;
  const bool listed = ListFolder(folder, entries);
  bool result = listed;
  const QString base = WithTrailingDelimiter(folder);
  for (const Entry& entry : entries) {
    bool deleted = false;
    if (entry.kind == Entry::Folder) {
      deleted = entry.IsWalkedFolder() && DeleteDirectory(base + entry.name, false);
    } else {
      deleted = !entry.readOnly && ::unlink(Native(base + entry.name).constData()) == 0;
    }
    // The deletion has already run at this point, so an earlier failure does not stop later
    // entries from being deleted.
    result = result && deleted;
  }
  if (listed && !keepFolder) {
    // rmdir removes empty folders only, so one that still holds a skipped entry survives.
    const bool removed = ::rmdir(native.constData()) == 0;
    result = result && removed;
  }
  return result;
}

// ---- version information, drives and names ------------------------------------------------------------------------

QString GetVersionInfo(const QString& file, const QString& key) {
  const QString unknown = QStringLiteral("0.0.0.0");
  static const QStringList knownKeys{
      QStringLiteral("LegalCopyright"),   QStringLiteral("ProductName"),      QStringLiteral("FileVersion"),
      QStringLiteral("FileDescription"),  QStringLiteral("CompanyName"),      QStringLiteral("InternalName"),
      QStringLiteral("LegalTrademarks"),  QStringLiteral("OriginalFileName"), QStringLiteral("ProductVersion"),
      QStringLiteral("Comments")};
  if (FileExists(file) == 0) return unknown;
  const std::optional<VersionInfo::Block> block = VersionInfo::Query(file);
  if (!block) return unknown;
  const QString translation = block->value(QStringLiteral("Translation"));
  // Eight hexadecimal digits, the first four being the language: "040904B0" gives 0x0409, or 1033.
  if (translation.size() != 8) return unknown;
  if (key == QLatin1String("Language")) {
    bool ok = false;
    const unsigned language = translation.left(4).toUInt(&ok, 16);
    return ok ? VersionInfo::LanguageName(language).left(7) : unknown;
  }
  if (!knownKeys.contains(key) || !block->contains(key)) return unknown;
  return block->value(key);
}

QString FileVersion(const QString& file) { return GetVersionInfo(file, QStringLiteral("FileVersion")); }

// Shortens the version to its first one to three numbers: with 1, 2 and 3 scanned and parts 2 the
// answer is "1.2". For other values of parts the full text is returned.
QString FileVersion(const QString& file, long parts) {
  const QString version = FileVersion(file);
  const ScannedNumbers scanned = ScanSeparatedNumbers(version, QStringLiteral("..."));
  if (scanned.count == 0 && !scanned.endOfText) return version;
  if (parts < 1 || parts > 3) return version;
  QStringList numbers;
  for (long i = 0; i < parts; ++i) numbers.append(QString::number(scanned.values[std::size_t(i)]));
  return numbers.join(QLatin1Char('.'));
}

QChar FirstDriveFromMask(unsigned long mask) {
  // The lowest set bit wins: mask 12 has bits 2 and 3 and gives C. An empty mask gives '[', the
  // character after 'Z'.
  for (int bit = 0; bit < 26; ++bit)
    if (mask & (1ul << bit)) return QChar(u'A' + bit);
  return QLatin1Char('[');
}

QString ExtractDrive(const QString& path) { return MountTable::MountPointOf(path); }

QString ExcludeDrive(const QString& path) {
  const QString drive = MountTable::MountPointOf(path);
  if (drive.isEmpty()) return path;
  // The mount point is cut from the resolved path, since the path as given need not begin with it.
  // With "/home" mounted, "/home/u/a" becomes "/u/a".
  const QString resolved = MountTable::ResolvedPath(path);
  // Cutting the root's single character would take away the leading slash.
  if (drive == QLatin1String("/")) return resolved;
  const QString rest = resolved.mid(drive.size());
  return rest.isEmpty() ? QStringLiteral("/") : rest;
}

bool CheckFileName(const QString& name) {
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  // Both slashes are forbidden, so this accepts a bare name and no path. An empty name passes.
  return std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); });
}

// Tries base_001 to base_099 and returns the first free name, or an empty string when all are
// taken. The extension has to bring its own dot, as in ".jpg".
QString GenerateFileName(const QString& folder, const QString& base, const QString& extension) {
  const QString prefix = folder.isEmpty() ? QString() : WithTrailingDelimiter(folder);
  for (int n = 1; n <= 99; ++n) {
    // The number is part of the name: a full stop inside the base does not start the extension.
    const QString candidate =
        prefix + base + QLatin1Char('_') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + extension;
    if (FileExists(candidate) == 0) return candidate;
  }
  return QString();
}

QString MinimizeFileSize(std::uint64_t size) {
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  auto withHundredths = [](std::uint64_t value, std::uint64_t unit, const char* suffix) {
    // Cut off, not rounded: 1572864 leaves 524288 over one mebibyte, times 100 / 1048576 is 50,
    // which reads "1.50 Mb". The padding turns 5 hundredths into "05".
    const std::uint64_t hundredths = value % unit * 100 / unit;
    return QString::number(value / unit) + QLatin1Char('.') + QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0')) +
           QLatin1String(suffix);
  };
  if (size < kKiB) return QString::number(size) + QLatin1String(" bytes");
  if (size < kMiB) return QString::number(size / kKiB) + QLatin1String(" kb");
  if (size < kGiB) return withHundredths(size, kMiB, " Mb");
  return withHundredths(size, kGiB, " Gb");
}

bool GetTempPathA(QString& path) {
  const QString folder = QDir::tempPath();
  if (folder.isEmpty() || !DirectoryExists(folder)) return false;
  // GetTempFileNameA appends its pattern directly and relies on this closing slash.
  path = WithTrailingDelimiter(folder);
  return true;
}

bool GetTempFileNameA(QString& path) {
  QString folder;
  if (!GetTempPathA(folder)) return false;
  QByteArray pattern = Native(folder + QStringLiteral("VEKXXXXXX.tmp"));
  // Replaces the X's in place and creates the file, so the name is already taken when it is
  // returned. The 4 is the length of ".tmp"; the empty file is left for the caller.
  const int descriptor = ::mkstemps(pattern.data(), 4);
  if (descriptor < 0) return false;
  ::close(descriptor);
  path = QFile::decodeName(pattern);
  return true;
}

bool ShutdownWindows(bool reboot, bool force) {
  QStringList arguments{reboot ? QStringLiteral("reboot") : QStringLiteral("poweroff")};
  if (force) arguments.append(QStringLiteral("--ignore-inhibitors"));
  const CommandLauncher& launcher = ShutdownLauncher();
  // A launcher that has been set replaces the real command completely, and its answer is passed
  // on.
  if (launcher) return launcher(QStringLiteral("systemctl"), arguments);
  // Waits for the command and succeeds only on exit code 0.
  return QProcess::execute(QStringLiteral("systemctl"), arguments) == 0;
}

// An empty launcher brings back the real command. The setting holds for the whole process.
void SetShutdownLauncher(CommandLauncher launcher) { ShutdownLauncher() = std::move(launcher); }

}  // namespace VEKUTILS
