#include "externals/imaging/core/SourceFingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace vek::editor {

SourceFingerprint SourceFingerprint::Of(const QString& path) {
  SourceFingerprint f;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return f;
  const QFileInfo info(path);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(file.read(1 << 20));
  f.size = info.size();
  f.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  f.headHash = hash.result().toHex();
  return f;
}

}  // namespace vek::editor
