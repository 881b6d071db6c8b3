/*
 * Renames a path without overwriting an existing target and tests a path for being a symbolic
 * link.
 */
#include "controls/folderbrowser/FVFileOps.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace FVFileOps {

bool MoveWithoutReplacing(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
  // These two errors can mean that the flag is unsupported; any other, such as EEXIST, must not
  // reach the plain rename.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A plain rename would overwrite the target: refuse when there is one.
  struct stat info {};
  // lstat also finds a dangling link, which stat would report as absent.
  if (::lstat(target.constData(), &info) == 0) return false;
  return ::rename(source.constData(), target.constData()) == 0;
}

bool IsLink(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace FVFileOps
