#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The stored-skin format: the skin's files (its ini text and the pictures and cursors it names) in one archive,
// compressed with zlib. Layout: the magic "VKSK", a version byte (1), then one zlib stream holding, little-endian,
// a 32-bit file count and per file a 16-bit name length, the UTF-8 name, a 32-bit data length and the data.
// Reading checks every length against what is left and caps the unpacked size, so a damaged archive fails
// cleanly.
struct StoredSkinFile {
  QString Name;
  QByteArray Data;
};

namespace StoredSkinArchive {

constexpr qint64 kMaxUnpackedSize = 64 * 1024 * 1024;

QByteArray Pack(const QList<StoredSkinFile>& files);
bool Unpack(const QByteArray& stored, QList<StoredSkinFile>& files, qint64 maxUnpackedSize = kMaxUnpackedSize);

// Packs the ini text iniName of a folder with every file it names. False, with the reason in error, when the ini
// or a named file is missing or a name leaves the folder.
bool PackFolder(const QString& folder, const QString& iniName, QByteArray& stored, QString* error = nullptr);

}  // namespace StoredSkinArchive
