#include "externals/imaging/core/SourceFingerprint.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>

#include <openssl/sha.h>

namespace vek::editor {

SourceFingerprint SourceFingerprint::Of(const QString& path) {
  SourceFingerprint f;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return f;
  const QFileInfo info(path);
  const QByteArray head = file.read(1 << 20);
  // The library's SHA-1 uses the processor's hashing instructions where there are any: a third of the time of
  // Qt's, and it is asked at every open, compare switch and stored edit.
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(head.constData()), std::size_t(head.size()), digest);
  f.size = info.size();
  f.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  f.headHash = QByteArray(reinterpret_cast<const char*>(digest), SHA_DIGEST_LENGTH).toHex();
  return f;
}

}  // namespace vek::editor
