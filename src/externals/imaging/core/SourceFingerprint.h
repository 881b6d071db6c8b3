#pragma once

#include <QByteArray>
#include <QString>

namespace vek::editor {

// Identifies the bytes of a picture file cheaply: its size, modification time and a hash of its first MiB. A stored
// edit is replayed only onto the file it was made on.
struct SourceFingerprint {
  qint64 size = -1;
  qint64 modifiedMs = 0;
  QByteArray headHash;  // hex SHA-1 of the first MiB

  static SourceFingerprint Of(const QString& path);
  bool IsValid() const { return size >= 0 && !headHash.isEmpty(); }
  friend bool operator==(const SourceFingerprint&, const SourceFingerprint&) = default;
};

}  // namespace vek::editor
