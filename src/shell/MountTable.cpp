/*
 * Finds the mount point that holds a path. The path is first made free of links, because the mount
 * table is searched by real locations, and parts that do not exist yet are carried along as text.
 * The table is read anew at each query, so mounts made meanwhile are seen.
 */
#include "shell/MountTable.h"

#include "platform/shellnamespace/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Empty: the shell environment's table, which is the kernel's unless a test redirected it.
QString& SourcePath() {
  static QString path;
  return path;
}

}  // namespace

QStringList MountTable::MountPoints() {
  QStringList points;
  const MountInfo table = MountInfo::Read(SourcePath());
  for (const MountEntry& entry : table.Entries())
    points.append(QFile::decodeName(entry.mountPoint));
  return points;
}

QString MountTable::ResolvedPath(const QString& path) {
  if (path.isEmpty() || QDir::isRelativePath(path)) return QString();
  QString existing = QDir::cleanPath(path);
  QString rest;
  // With only "/mnt/usb" existing, "/mnt/usb/a/b" leaves "/mnt/usb" here and "a/b" in the rest.
  // The test for "/" ends the walk.
  while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
    const QFileInfo info(existing);
    rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
    existing = info.absolutePath();
  }
  QString resolved = QFileInfo(existing).canonicalFilePath();
  if (resolved.isEmpty()) resolved = existing;
  if (rest.isEmpty()) return resolved;
  // The root already ends in a slash; joining it like other folders would give "//name".
  return resolved == QLatin1String("/") ? QLatin1Char('/') + rest : resolved + QLatin1Char('/') + rest;
}

QString MountTable::MountPointOf(const QString& path) {
  const QString resolved = ResolvedPath(path);
  if (resolved.isEmpty()) return QString();
  const MountInfo table = MountInfo::Read(SourcePath());
  const MountEntry* mount = table.EntryFor(QFile::encodeName(resolved));
  return mount ? QFile::decodeName(mount->mountPoint) : QStringLiteral("/");
}

void MountTable::SetSourcePath(const QString& mountInfoPath) { SourcePath() = mountInfoPath; }
