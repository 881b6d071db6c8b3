#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SaveFileSync g_sync = &::fsync;

// True when the data is on the disk, or when the file system has no way to say (it cannot sync at all).
bool Synced(int fd) {
  int result = 0;
  do {
    result = g_sync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
}

// The replacement is a new file and would belong to whoever saves: a picture that root edits for another user would
// no longer be that user's to change. It takes the old file's owner and group where the system allows (root may give
// both, others only a group they belong to); QSaveFile copies the permissions itself. True when they were kept.
bool KeepOwner(QSaveFile& file) {
  struct stat old{};
  struct stat fresh{};
  if (::stat(QFile::encodeName(file.fileName()).constData(), &old) != 0 || ::fstat(file.handle(), &fresh) != 0)
    return false;
  if (old.st_uid == fresh.st_uid && old.st_gid == fresh.st_gid) return true;
  return ::fchown(file.handle(), old.st_uid, old.st_gid) == 0 || ::fchown(file.handle(), uid_t(-1), old.st_gid) == 0;
}

}  // namespace

bool CommitSaveFile(QSaveFile& file) {
  if (!file.isOpen()) return false;
  if (!file.flush() || file.error() != QFileDevice::NoError || !Synced(file.handle())) {
    file.cancelWriting();
    return false;
  }
  KeepOwner(file);  // a replacement that stays the saver's is no reason to refuse the save
  return file.commit();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return CommitSaveFile(file);
}

SaveFileSync SetSaveFileSync(SaveFileSync sync) {
  const SaveFileSync previous = g_sync;
  g_sync = sync ? sync : &::fsync;
  return previous;
}
