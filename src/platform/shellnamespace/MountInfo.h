#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of the kernel's mount table.
struct MountEntry {
  QByteArray mountPoint;  // native path, escapes decoded
  QByteArray fsType;
  QByteArray source;      // the device or share ("/dev/sdb1", "server:/export")
  int major = 0;
  int minor = 0;
};

// A snapshot of the mount table, read from a file in the mountinfo format (ShellEnvironment::MountTablePath by
// default). Immutable once read, so it can be shared between threads.
class MountInfo {
 public:
  MountInfo() = default;
  // Reads the table; an unreadable file gives an empty, invalid table. Malformed lines are skipped.
  static MountInfo Read(const QString& path = {});
  static MountInfo Parse(const QByteArray& text);

  bool IsValid() const { return m_valid; }
  const QList<MountEntry>& Entries() const& { return m_entries; }
  // A table read only to be looped over hands its list over: a reference into it would not outlive the loop's start.
  QList<MountEntry> Entries() && { return std::move(m_entries); }
  // The mount that holds a native absolute path: the longest mount point that is the path or one of its parents;
  // of two mounts on the same point the later one (it covers the earlier). Null when none holds it.
  const MountEntry* EntryFor(const QByteArray& nativePath) const;
  // Whether a mount point is the native absolute path or one of its parents.
  static bool Holds(const QByteArray& mountPoint, const QByteArray& nativePath);

 private:
  QList<MountEntry> m_entries;
  bool m_valid = false;
};
