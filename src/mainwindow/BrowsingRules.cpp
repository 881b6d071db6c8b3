/*
 * Stateless helpers that work out a picture index, a path or a folder comparison and leave acting
 * on it to the caller.
 */
#include "mainwindow/BrowsingRules.h"

#include "mainwindow/CommandLine.h"
#include "platform/instance/CopyData.h"
#include "shell/VEKShell.h"

#include <QDir>

int BrowsingRules::NeighbourIndex(int selectedIndex, int count, int step) {
  if (count <= 0) return -1;
  if (selectedIndex < 0) return 0;
  int index = selectedIndex + step;
  // One correction is enough for single steps: with 5 pictures, 0 - 1 becomes 4 and 4 + 1 becomes
  // 0.
  if (index < 0) index += count;
  if (index >= count) index -= count;
  return index;
}

QString BrowsingRules::HandedOverPath(const CopyData& data) {
  const QByteArray& bytes = data.lpData;
  const qsizetype end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

QString BrowsingRules::FolderAfterDeviceRemoval(const QString& openPicture, const QString& myPictures) {
  if (VEKUTILS::FileExists(openPicture) != 0 || myPictures.isEmpty()) return QString();
  return myPictures;
}

QString BrowsingRules::FolderOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QString();
  // For "/a.jpg" cutting at the slash would give an empty string, which means no folder.
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

bool BrowsingRules::SameFolder(const QString& a, const QString& b) {
  return QDir::cleanPath(CommandLine::LongForm(a)) == QDir::cleanPath(CommandLine::LongForm(b));
}
