#include "platform/SaveFileCommit.h"

#include <QSaveFile>

#include <cerrno>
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

}  // namespace

bool CommitSaveFile(QSaveFile& file) {
  if (!file.isOpen()) return false;
  if (!file.flush() || file.error() != QFileDevice::NoError || !Synced(file.handle())) {
    file.cancelWriting();
    return false;
  }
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
