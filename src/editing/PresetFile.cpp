/*
 * Helpers for preset files: one refuses anything but a regular file of limited size before
 * parsing, the other finds a file's folder.
 */
#include "editing/PresetFile.h"

#include "shell/XMLWrapper.h"

#include <QFileInfo>

namespace Presets {

bool LoadSmallXmlDocument(XML::XMLDocumentWrapper& document, const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > MaxSmallXmlFileSize) return false;
  return document.Load(path);
}

QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  // "/a/b.xml" gives "/a/" with its slash; "b.xml" gives an empty text.
  return slash < 0 ? QString() : path.left(slash + 1);
}

}  // namespace Presets
