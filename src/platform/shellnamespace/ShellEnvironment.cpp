/*
 * Holds one process-wide set of paths behind a single mutex. Each getter copies its value out
 * under the lock, and each setter replaces it there. The home and pictures folders are asked of Qt
 * on every call until they are set.
 */
#include "platform/shellnamespace/ShellEnvironment.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

// The flags tell "set to an empty path" from "never set": after SetHomeFolder with an empty
// string, HomeFolder returns the empty string.
struct Settings {
  QString fileSystemRoot, homeFolder, picturesFolder, mountTable, sysfsRoot;
  bool homeSet = false, picturesSet = false;
};

QMutex& Lock() {
  static QMutex mutex;
  return mutex;
}

// Hands out a reference to the shared state, so the caller must hold Lock for as long as it uses
// it.
Settings& Current() {
  static Settings settings{QStringLiteral("/"), {}, {}, QStringLiteral("/proc/self/mountinfo"), QStringLiteral("/sys")};
  return settings;
}

// Folds "/tmp/a/../b/" to "/tmp/b".
QString Cleaned(const QString& path) { return path.isEmpty() ? path : QDir::cleanPath(path); }

}  // namespace

QString ShellEnvironment::FileSystemRoot() {
  QMutexLocker lock(&Lock());
  return Current().fileSystemRoot;
}

void ShellEnvironment::SetFileSystemRoot(const QString& path) {
  QMutexLocker lock(&Lock());
  Current().fileSystemRoot = Cleaned(path);
}

QString ShellEnvironment::HomeFolder() {
  QMutexLocker lock(&Lock());
  return Current().homeSet ? Current().homeFolder : QDir::homePath();
}

void ShellEnvironment::SetHomeFolder(const QString& path) {
  QMutexLocker lock(&Lock());
  Current().homeFolder = Cleaned(path);
  Current().homeSet = true;
}

QString ShellEnvironment::PicturesFolder() {
  QMutexLocker lock(&Lock());
  if (Current().picturesSet) return Current().picturesFolder;
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void ShellEnvironment::SetPicturesFolder(const QString& path) {
  QMutexLocker lock(&Lock());
  Current().picturesFolder = Cleaned(path);
  Current().picturesSet = true;
}

QString ShellEnvironment::MountTablePath() {
  QMutexLocker lock(&Lock());
  return Current().mountTable;
}

void ShellEnvironment::SetMountTablePath(const QString& path) {
  QMutexLocker lock(&Lock());
  Current().mountTable = path;
}

QString ShellEnvironment::SysfsRoot() {
  QMutexLocker lock(&Lock());
  return Current().sysfsRoot;
}

void ShellEnvironment::SetSysfsRoot(const QString& path) {
  QMutexLocker lock(&Lock());
  Current().sysfsRoot = Cleaned(path);
}

// Clears the set flags along with the paths. The defaults are spelled out here and in Current, so
// a change to one must be made to the other.
void ShellEnvironment::Reset() {
  QMutexLocker lock(&Lock());
  Current() = Settings{QStringLiteral("/"), {}, {}, QStringLiteral("/proc/self/mountinfo"), QStringLiteral("/sys")};
}
