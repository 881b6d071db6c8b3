/*
 * Fills the stamp from one stat call; an empty path or a failed call leaves size at -1, with the
 * path set.
 */
#include "externals/imaging/core/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace vek::editor {

FileStamp FileStamp::Of(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return {path};
  return {path, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          quint64(info.st_ino)};
}

}  // namespace vek::editor
