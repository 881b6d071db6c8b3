/*
 * Decides whether a path lies on a disc that needs redirecting, and builds the staging folder and
 * file path used instead.
 */
#include "mainwindow/CDBurning.h"

#include "platform/shellnamespace/DriveInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

bool CDBurning::IsOpticalDrive(const QString& path) {
  const DriveInfo drives;
  if (drives.TypeOf(path) != DriveType::CDROM) return false;
  const QStorageInfo storage(drives.DriveRootOf(path));
  // A disc mounted writable is not redirected; one without valid storage information is.
  return !storage.isValid() || storage.isReadOnly();
}

QString CDBurning::StagingFolder(const QString& perUserFolder) {
  if (perUserFolder.isEmpty()) return {};
  QString folder = QDir::cleanPath(perUserFolder + QStringLiteral("/CD Burning"));
  if (!QDir().mkpath(folder)) return {};
  // cleanPath drops a trailing slash, so it is added back here.
  return folder + QLatin1Char('/');
}

QString CDBurning::RedirectedTarget(const QString& stagingFolder, const QString& target) {
  QString folder = stagingFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QFileInfo(target).fileName();
}
