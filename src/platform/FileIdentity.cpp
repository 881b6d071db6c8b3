/*
 * Builds a file's identity from one stat call, which follows links; an empty path or a failed call
 * gives the default value.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::Of(const QString& path) {
  struct stat info{};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
  return {true, S_ISREG(info.st_mode), quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
          qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}
