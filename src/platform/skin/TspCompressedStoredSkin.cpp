/*
 * Fills CompressedData from a file, the built-in resource or a packed folder, and unpacks it on
 * demand through StoredSkinArchive. Each load replaces what was held before. Loading from a file
 * or the resource checks only that some bytes arrived; whether they form an archive shows in
 * Unpack.
 */
#include "platform/skin/TspCompressedStoredSkin.h"

#include <QFile>

// The built-in skin's resource lives in this static library; naming its initialiser here makes the linker keep it.
static void InitBuiltInSkinResource() { Q_INIT_RESOURCE(vek_builtin_skin); }

TspCompressedStoredSkin::TspCompressedStoredSkin(QObject* parent) : QObject(parent) {}

QString TspCompressedStoredSkin::BuiltInResource() { return QStringLiteral(":/skin/builtin.vekskin"); }

bool TspCompressedStoredSkin::LoadFromFile(const QString& fileName) {
  CompressedData.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  CompressedData = file.readAll();
  return !CompressedData.isEmpty();
}

QByteArray TspCompressedStoredSkin::BuiltInData() {
  // A local static registers the resource once, before the first open, even when several threads
  // arrive together.
  static const bool initialised = (InitBuiltInSkinResource(), true);
  Q_UNUSED(initialised);
  QFile file(BuiltInResource());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TspCompressedStoredSkin::LoadBuiltIn() {
  CompressedData = BuiltInData();
  return !CompressedData.isEmpty();
}

bool TspCompressedStoredSkin::LoadFromFolder(const QString& folder, QString* error) {
  CompressedData.clear();
  return StoredSkinArchive::PackFolder(folder, FileName, CompressedData, error);
}

bool TspCompressedStoredSkin::Unpack(QList<StoredSkinFile>& files) const {
  return StoredSkinArchive::Unpack(CompressedData, files);
}
