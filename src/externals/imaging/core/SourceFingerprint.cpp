#include "externals/imaging/core/SourceFingerprint.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <mutex>
#include <vector>

#include <openssl/sha.h>

namespace vek::editor {

SourceFingerprint SourceFingerprint::Of(const QString& path) {
  SourceFingerprint f;
  // Only a regular file: a named pipe under a picture's name would block the read.
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return f;
  unsigned char digest[SHA_DIGEST_LENGTH];
  {
    // One buffer for the process, kept: a fresh MiB is paged in anew at every call, which costs several times the
    // read and the hash together. The callers (an open, a compare switch, a stored edit) rarely meet.
    static std::mutex lock;
    static std::vector<char> head(std::size_t(1) << 20);
    std::lock_guard<std::mutex> hold(lock);
    const qint64 read = file.read(head.data(), qint64(head.size()));
    if (read < 0) return f;
    // The library's SHA-1 uses the processor's hashing instructions where there are any: a third of the time of
    // Qt's.
    SHA1(reinterpret_cast<const unsigned char*>(head.data()), std::size_t(read), digest);
  }
  f.size = info.size();
  f.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  f.headHash = QByteArray(reinterpret_cast<const char*>(digest), SHA_DIGEST_LENGTH).toHex();
  return f;
}

}  // namespace vek::editor
