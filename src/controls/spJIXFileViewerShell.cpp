#include "controls/spJIXFileViewerShell.h"

#include "shell/VEKShellItems.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ShellFolderPtr& SortFolder() {
  static ShellFolderPtr folder;
  return folder;
}

// Deeper trees than this are left as they are: each level holds a descriptor open.
constexpr int kMaxDepth = 200;

// Empties the folder open as `dirFd` (the descriptor is consumed). Works relative to descriptors opened with
// O_NOFOLLOW, so a folder swapped for a link halfway through is never entered.
bool EmptyFolder(int dirFd, int depth) {
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return false;
  }
  bool result = true;
  std::vector<QByteArray> names;
  while (dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  for (const QByteArray& name : names) {
    struct stat info {};
    if (::fstatat(::dirfd(dir), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      result = false;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      if (name.startsWith('.')) {  // kept on purpose; its parent then stays too
        result = false;
        continue;
      }
      const int child = ::openat(::dirfd(dir), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 || depth >= kMaxDepth) {
        if (child >= 0) ::close(child);
        result = false;
        continue;
      }
      if (!EmptyFolder(child, depth + 1)) result = false;
      if (::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR) != 0) result = false;
      continue;
    }
    if (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR)) {  // read-only
      result = false;
      continue;
    }
    if (::unlinkat(::dirfd(dir), name.constData(), 0) != 0) result = false;  // files and links alike
  }
  ::closedir(dir);
  return result;
}

}  // namespace

QString FVDisplayName(const ShellFolder* folder, PCItemIDList relative, bool forParsing) {
  return VEKUTILS::DisplayNameOf(folder, relative, forParsing ? ShellName::ForParsing : ShellName::InFolder);
}

QString FVDisplayNameABS(const ShellFolder* desktop, PCItemIDList absolute, bool forParsing) {
  return VEKUTILS::DisplayNameABSOf(desktop, absolute, forParsing ? ShellName::ForParsing : ShellName::InFolder);
}

QString NormalizeSlashes(const QString& path) {
  QString result = path;
  for (qsizetype i = result.size() - 2; i >= 0; --i)
    if (result[i] == QLatin1Char('/') && result[i + 1] == QLatin1Char('/')) result.remove(i, 1);
  return result;
}

bool DeleteFolderTree(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
  struct stat info {};
  if (::lstat(native.constData(), &info) != 0) return false;
  if (S_ISLNK(info.st_mode)) return ::unlink(native.constData()) == 0;  // the link goes, never its target
  const int dirFd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  bool result = EmptyFolder(dirFd, 0);
  if (::rmdir(native.constData()) != 0) result = false;
  return result;
}

void SetShellItemsSortFolder(ShellFolderPtr folder) { SortFolder() = std::move(folder); }

int CompareShellItems(const TspFVShellItem* a, const TspFVShellItem* b) {
  if (!SortFolder() || !a || !b) return 0;
  return SortFolder()->CompareIDs(0, a->ItemID, b->ItemID);
}

int CompareIndexesDescending(int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); }
