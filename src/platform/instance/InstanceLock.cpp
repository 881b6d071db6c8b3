/*
 * Holds an exclusive flock on a named file through one descriptor, and an open descriptor is what
 * marks the lock as held. Both public attempts go through Acquire and differ only in whether a
 * missing file may be created. The path comes from the caller's folder or, when that is empty,
 * from RuntimeFolder; closing the descriptor in the destructor lets the lock go.
 */
#include "platform/instance/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPrivateFolderOfThisUser(const QByteArray& path, bool requireNoAccessForOthers) {
  struct stat info {};
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
  if (::lstat(path.constData(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return !requireNoAccessForOthers || (info.st_mode & 077) == 0;
}

}  // namespace

InstanceLock::InstanceLock(const QString& name) : m_name(name) {}

InstanceLock::InstanceLock(const QString& name, const QString& folder) : m_name(name), m_folder(folder) {}

InstanceLock::~InstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}

QString InstanceLock::RuntimeFolder() {
  const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
  if (!xdg.isEmpty() && IsPrivateFolderOfThisUser(xdg, false)) return QFile::decodeName(xdg);
  const QByteArray own =
      QFile::encodeName(QDir::tempPath() + QStringLiteral("/VEKKandra-%1").arg(::geteuid()));
  // A folder that already exists passes here because the owner and mode check below decides on it.
  if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolderOfThisUser(own, true) ? QFile::decodeName(own) : QString();
}

QString InstanceLock::LockFilePath() const {
  const QString folder = m_folder.isEmpty() ? RuntimeFolder() : m_folder;
  return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

InstanceLock::Result InstanceLock::TryAcquire() { return Acquire(O_CREAT); }

InstanceLock::Result InstanceLock::TryAcquireExisting() { return Acquire(0); }

InstanceLock::Result InstanceLock::Acquire(int openFlags) {
  // A second open would conflict with this object's own flock and report HeldByOther.
  if (m_fd >= 0) return Result::Acquired;
  const QString path = LockFilePath();
  if (path.isEmpty()) return Result::Error;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | openFlags, 0600);
  if (fd < 0) return Result::Error;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close can change it.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::HeldByOther : Result::Error;
  }
  m_fd = fd;
  return Result::Acquired;
}
