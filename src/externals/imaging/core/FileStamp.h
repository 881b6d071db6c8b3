#pragma once

#include <QString>

namespace vek::editor {

// What tells one file under a path from another without reading it: a picture saved again or copied over under the
// same name differs in at least one of these. For what this process keeps of a file it read (a prefetched decode, a
// watermark picture); stored edits, which outlive the process, use SourceFingerprint.
struct FileStamp {
  QString path;
  qint64 size = -1;  // -1: no such file
  qint64 modifiedNs = 0;
  quint64 inode = 0;

  static FileStamp Of(const QString& path);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace vek::editor
