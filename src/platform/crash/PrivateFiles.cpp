#include "platform/crash/PrivateFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

// A folder of ours left wider open (by an older run or by hand) is closed again rather than refused: refusing it
// would lose every later report. The checks and the change go through one opened descriptor, so a folder swapped
// for a link or another user's folder in between is never touched.
bool EnsureFolder(const char* path) {
  if (!path || !*path) return false;
  // A trailing slash would make the system follow a link in the folder's place.
  char name[PATH_MAX];
  std::size_t length = ::strnlen(path, sizeof name);
  if (length == sizeof name) return false;
  while (length > 1 && path[length - 1] == '/') --length;
  ::memcpy(name, path, length);
  name[length] = '\0';
  if (::mkdir(name, 0700) != 0 && errno != EEXIST) return false;
  const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
  if (ours && (info.st_mode & 077) != 0) ours = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ours;
}

int Create(const char* path) {
  if (!path || !*path) return -1;
  // Made anew: a file left in the folder while it was open to others (another user's, readable by them) is
  // removed, not written into.
  if (::unlink(path) != 0 && errno != ENOENT) return -1;
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WriteAll(int fd, const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteFile(const char* path, const void* data, std::size_t length) {
  const int fd = Create(path);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, length);
  return ::close(fd) == 0 && written;
}

}  // namespace PrivateFiles
