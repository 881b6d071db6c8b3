#pragma once

#include <QString>
#include <QtGlobal>

// What tells a file under a path from another one put there, or from itself rewritten since it was looked at,
// without reading it: the device and inode name the file, the size and the modification time change with every
// write. The inode's change time is left out: new permissions, tags kept as attributes or another hard link move it
// without touching a byte of the content.
struct FileIdentity {
  bool exists = false;
  bool regular = false;  // a plain file, not a folder or a device
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = -1;
  qint64 modifiedNs = 0;

  // The file a link at `path` names; one that does not exist when there is none.
  static FileIdentity Of(const QString& path);
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
