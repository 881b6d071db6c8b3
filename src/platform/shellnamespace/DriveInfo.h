#pragma once

#include "platform/shellnamespace/MountInfo.h"

#include <QList>
#include <QString>

// Kinds of drive, numbered as the callers compare them.
enum class DriveType : int {
  Unknown = 0,    // no mount holds the path (or the table could not be read)
  NoRootDir = 1,  // the path does not exist
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CDROM = 5,
  RAMDisk = 6,
};

// Drives on Linux: a "drive" is the mount that holds a path (links resolved), its root is the mount point, and its
// type comes from the mount table (file system type, device) and the kernel's removable flag. A DriveInfo is a snapshot of the mount
// table taken when it is made: make one per operation, not one per process. Thread-safe once made.
class DriveInfo {
 public:
  DriveInfo();  // reads the table at ShellEnvironment::MountTablePath
  explicit DriveInfo(MountInfo table);

  // The type of the drive that holds the path.
  DriveType TypeOf(const QString& path) const;
  DriveType TypeOfEntry(const MountEntry& entry) const;
  // The mount point that holds the path (its drive root); empty when no mount holds it.
  QString DriveRootOf(const QString& path) const;
  // True when the path is itself a mount point.
  bool IsDriveRoot(const QString& path) const;
  // Mounted removable, optical and network volumes whose mount point is a folder, each mount point once, in table
  // order: what the desktop shows besides its fixed places.
  QList<MountEntry> Drives() const;
  // Those of Drives() whose mount point is a native absolute path or one of its parents (no links resolved), but
  // none whose mount point is in `taken`. Only these mounts are typed, so a path is placed without reading the
  // kernel's flags of every other device.
  QList<MountEntry> DrivesHolding(const QByteArray& nativePath, const QList<QByteArray>& taken = {}) const;
  // Whether a mount is a volume a user would call a drive (a block device or a network share), as opposed to the
  // kernel's own file systems and RAM disks. Arrival and removal are reported for these only.
  bool IsVolume(const MountEntry& entry) const;

  const MountInfo& Table() const { return m_table; }

 private:
  bool IsRemovableDevice(const MountEntry& entry) const;
  template <class Wanted>
  QList<MountEntry> DrivesWhere(Wanted wanted) const;

  MountInfo m_table;
  QString m_sysfsRoot;
};
