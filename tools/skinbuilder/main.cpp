// vek_skinbuilder <skin folder> <ini name> <output file>
// Packs the ini text and every picture and cursor it names into one stored skin. Fails, naming the file, when a
// named file is missing or is not a picture, so a broken skin stops the build instead of shipping.

#include <QFile>
#include <QImage>
#include <QTextStream>

#include "platform/SaveFileCommit.h"
#include "platform/skin/StoredSkinArchive.h"

int main(int argc, char** argv) {
  QTextStream err(stderr);
  if (argc != 4) {
    err << "usage: vek_skinbuilder <skin folder> <ini name> <output file>\n";
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString iniName = QString::fromLocal8Bit(argv[2]);
  const QString output = QString::fromLocal8Bit(argv[3]);

  QByteArray stored;
  QString error;
  if (!StoredSkinArchive::PackFolder(folder, iniName, stored, &error)) {
    err << "vek_skinbuilder: " << error << "\n";
    return 1;
  }
  QList<StoredSkinFile> files;
  StoredSkinArchive::Unpack(stored, files);
  for (const StoredSkinFile& file : files) {
    if (file.Name == iniName) continue;
    if (QImage::fromData(file.Data).isNull()) {
      err << "vek_skinbuilder: not a picture: " << file.Name << "\n";
      return 1;
    }
  }

  if (!WriteFileAtomically(output, stored)) {
    err << "vek_skinbuilder: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
