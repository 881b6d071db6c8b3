#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/skin/StoredSkinArchive.h"

// A whole skin kept in memory as one compressed archive (StoredSkinArchive): the ini text named FileName and the
// files it names. The program's own skin is compiled in as a Qt resource by the build.
class TspCompressedStoredSkin : public QObject {
  Q_OBJECT
 public:
  explicit TspCompressedStoredSkin(QObject* parent = nullptr);

  // The resource that holds the program's built-in skin.
  static QString BuiltInResource();
  // The built-in skin's stored bytes.
  static QByteArray BuiltInData();

  QString FileName = QStringLiteral("skin.ini");
  QByteArray CompressedData;

  bool IsEmpty() const { return CompressedData.isEmpty(); }
  // Takes the stored skin from a file or a resource path; false (and no data) when it cannot be read.
  bool LoadFromFile(const QString& fileName);
  bool LoadBuiltIn();
  // Packs a skin folder: FileName in it and every file that it names.
  bool LoadFromFolder(const QString& folder, QString* error = nullptr);

  // The files of the archive; false when the data is not a readable stored skin.
  bool Unpack(QList<StoredSkinFile>& files) const;
};
