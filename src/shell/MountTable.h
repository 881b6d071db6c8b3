#pragma once

#include <QString>
#include <QStringList>

// The mount points of the system, read from the kernel's mount table. What other systems call a path's drive is
// the mount point that holds it. Tests point the table at a fixture file.
class MountTable {
 public:
  // Mount points in the table's order; empty when the table cannot be read.
  static QStringList MountPoints();
  // The mount point holding the absolute path ("/" when nothing more specific holds it); empty for a relative path.
  // An existing path is resolved through its links first, a missing one through its nearest existing folder.
  static QString MountPointOf(const QString& path);
  // The path as MountPointOf resolved it.
  static QString ResolvedPath(const QString& path);

  // An empty path restores the system's table.
  static void SetSourcePath(const QString& mountInfoPath);
};
