#include "platform/crash/PrivateFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

bool EnsureFolder(const char* path) {
  if (!path || !*path) return false;
  if (::mkdir(path, 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(path, &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

int Create(const char* path) {
  if (!path || !*path) return -1;
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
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
