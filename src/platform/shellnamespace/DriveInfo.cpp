/*
 * Tells what kind of drive holds a path, using a mount table fixed when the object is made. Path
 * queries resolve the path's links, pick the mount entry that holds the result and classify it by
 * file system type, device name, mount point and finally the kernel's removable flag. The listing
 * queries share DrivesWhere, which filters the whole table. Only the table is a snapshot:
 * removable flags and folder checks are read from the live system on each call.
 */
#include "platform/shellnamespace/DriveInfo.h"

#include "platform/shellnamespace/ShellEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsOneOf(const QByteArray& value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (value == name) return true;
  return false;
}

bool IsRemoteType(const QByteArray& type) {
  return IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "davfs", "fuse.davfs2",
                        "afs", "ceph", "glusterfs", "fuse.glusterfs", "fuse.rclone", "ncpfs", "coda"});
}

bool IsOpticalDevice(const MountEntry& entry) {
  if (IsOneOf(entry.fsType, {"iso9660", "udf"})) return true;
  return entry.source.startsWith("/dev/sr") || entry.source.startsWith("/dev/cdrom");
}

// Desktop environments mount what the user plugs in below these folders.
bool IsUserMediaPath(const QByteArray& mountPoint) {
  return mountPoint.startsWith("/media/") || mountPoint.startsWith("/run/media/");
}

QByteArray Native(const QString& path) { return QFile::encodeName(QDir::cleanPath(path)); }

// The path with its links resolved, so that a link into a mounted stick counts as being on the stick. A missing
// path is resolved through its nearest existing parent.
QByteArray Resolved(const QString& path) {
  QByteArray existing = Native(path);
  QByteArray rest;
  // Each failed round moves the last name from existing to rest. With only /media/stick present,
  // /media/stick/new/a.txt leaves "a.txt", then "new/a.txt" in rest, which is put back behind the
  // resolved /media/stick.
  for (;;) {
    char buffer[PATH_MAX];
    if (::realpath(existing.constData(), buffer)) {
      QByteArray resolved(buffer);
      if (rest.isEmpty()) return resolved;
      return resolved == "/" ? "/" + rest : resolved + '/' + rest;
    }
    const int slash = existing.lastIndexOf('/');
    // Not even the topmost name resolves, so the cleaned path is returned with no links resolved.
    if (slash <= 0) return Native(path);
    rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + '/' + rest;
    existing = existing.left(slash);
  }
}

bool IsFolder(const QByteArray& nativePath) {
  struct stat info {};
  return ::stat(nativePath.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadFlag(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The kernel ends the flag with a line feed, which trimmed removes before the comparison.
  return file.read(4).trimmed() == "1";
}

}  // namespace

DriveInfo::DriveInfo() : DriveInfo(MountInfo::Read()) {}

DriveInfo::DriveInfo(MountInfo table) : m_table(std::move(table)), m_sysfsRoot(ShellEnvironment::SysfsRoot()) {}

DriveType DriveInfo::TypeOf(const QString& path) const {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return DriveType::NoRootDir;
  struct stat info {};
  // Resolved also answers for missing paths, so without this check a missing path would get the
  // type of its parent's drive.
  if (::stat(Native(path).constData(), &info) != 0) return DriveType::NoRootDir;
  const MountEntry* entry = m_table.EntryFor(Resolved(path));
  return entry ? TypeOfEntry(*entry) : DriveType::Unknown;
}

DriveType DriveInfo::TypeOfEntry(const MountEntry& entry) const {
  // The order matters: a disc mounted below /media is CDROM and a tmpfs there is RAMDisk, because
  // both are tested before the mount point makes an entry Removable. Fixed is what remains, kernel
  // file systems such as proc included.
  if (IsRemoteType(entry.fsType)) return DriveType::Remote;
  if (IsOpticalDevice(entry)) return DriveType::CDROM;
  if (IsOneOf(entry.fsType, {"tmpfs", "ramfs"})) return DriveType::RAMDisk;
  if (IsRemovableDevice(entry)) return DriveType::Removable;
  return DriveType::Fixed;
}

bool DriveInfo::IsRemovableDevice(const MountEntry& entry) const {
  if (IsUserMediaPath(entry.mountPoint)) return true;
  // Major number 0 marks a device without a block device of its own, so sysfs has no flag to look
  // up.
  if (!entry.source.startsWith("/dev/") || entry.major == 0) return false;
  // A whole disk has the flag itself; a partition's flag is its disk's, one folder up.
  const QString device = QStringLiteral("%1/dev/block/%2:%3").arg(m_sysfsRoot).arg(entry.major).arg(entry.minor);
  // For partition 8:1, dev/block/8:1 is a link to the partition's folder; ".." counts from the
  // link's target and so reaches the disk.
  if (QFile::exists(device + QStringLiteral("/removable"))) return ReadFlag(device + QStringLiteral("/removable"));
  return ReadFlag(device + QStringLiteral("/../removable"));
}

QString DriveInfo::DriveRootOf(const QString& path) const {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return {};
  // Unlike TypeOf, this also answers for a missing path, with the drive of its nearest existing
  // parent.
  const MountEntry* entry = m_table.EntryFor(Resolved(path));
  return entry ? QFile::decodeName(entry->mountPoint) : QString();
}

bool DriveInfo::IsDriveRoot(const QString& path) const {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  const QByteArray resolved = Resolved(path);
  const MountEntry* entry = m_table.EntryFor(resolved);
  return entry && entry->mountPoint == resolved;
}

template <class Wanted>
QList<MountEntry> DriveInfo::DrivesWhere(Wanted wanted) const {
  QList<MountEntry> drives;
  QSet<QByteArray> seen;
  // Walk from the end so that of two mounts on one point the covering (later) one is kept.
  for (auto it = m_table.Entries().crbegin(); it != m_table.Entries().crend(); ++it) {
    // The caller's test runs first, so unwanted mounts are never classified.
    if (!wanted(it->mountPoint) || seen.contains(it->mountPoint)) continue;
    // Marked before the type is known, so a stick covered by a later tmpfs on the same point is
    // not listed.
    seen.insert(it->mountPoint);
    const DriveType type = TypeOfEntry(*it);
    if (type != DriveType::Removable && type != DriveType::CDROM && type != DriveType::Remote) continue;
    // The walk runs backwards, so prepending restores table order.
    if (IsFolder(it->mountPoint)) drives.prepend(*it);
  }
  return drives;
}

QList<MountEntry> DriveInfo::Drives() const {
  return DrivesWhere([](const QByteArray&) { return true; });
}

QList<MountEntry> DriveInfo::DrivesHolding(const QByteArray& nativePath, const QList<QByteArray>& taken) const {
  return DrivesWhere([&](const QByteArray& mountPoint) {
    return MountInfo::Holds(mountPoint, nativePath) && !taken.contains(mountPoint);
  });
}

bool DriveInfo::IsVolume(const MountEntry& entry) const {
  const DriveType type = TypeOfEntry(entry);
  if (type == DriveType::Remote || type == DriveType::CDROM || type == DriveType::Removable) return true;
  // Fixed is also the fallback for kernel file systems; a source below /dev/ tells real disks from
  // them.
  return type == DriveType::Fixed && entry.source.startsWith("/dev/");
}
