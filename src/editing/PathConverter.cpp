#include "editing/PathConverter.h"

#include <QDir>
#include <QFileInfo>

namespace EditorBase {
namespace {

bool Converts(std::uint8_t mode) {
  return mode == PathConverter::ModeConvert || mode == PathConverter::ModeConvertAndCopy;
}

bool IsWithin(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
  return path == folder || path.startsWith(prefix);
}

}  // namespace

PathConverter::PathConverter(const QString& basePath) : FBasePath(basePath) {}

void PathConverter::SetBasePath(const QString& path) { FBasePath = path; }

void PathConverter::SetMode(std::uint8_t mode) { FMode = mode; }

QString PathConverter::BaseFolder() const {
  const qsizetype slash = FBasePath.lastIndexOf(u'/');
  if (slash < 0) return {};
  return QDir::cleanPath(QDir::current().absoluteFilePath(FBasePath.left(slash + 1)));
}

bool PathConverter::IsInsideBase(const QString& path) const {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  const QString folder = BaseFolder();
  if (!IsWithin(QDir::cleanPath(path), folder)) return false;
  // A link inside the folder may still point out of it.
  const QString realPath = QFileInfo(path).canonicalFilePath();
  if (realPath.isEmpty()) return true;
  const QString realFolder = QFileInfo(folder).canonicalFilePath();
  return IsWithin(realPath, realFolder.isEmpty() ? folder : realFolder);
}

QString PathConverter::ToAbsolute(const QString& path) const {
  // Only the plain converting mode expands: the copying mode makes paths relative and leaves stored ones alone.
  if (FMode != ModeConvert) return path;
  const qsizetype marker = path.indexOf(QLatin1String(BasePathMarker));
  if (marker < 0) return path;
  QString rest = path;
  rest.remove(marker, qsizetype(sizeof(BasePathMarker) - 1));
  // Files written on other systems separate folders with backslashes.
  rest.replace(u'\\', u'/');
  const QString expanded = QDir::cleanPath(QDir::current().absoluteFilePath(FBasePath + rest));
  return IsInsideBase(expanded) ? expanded : QString();
}

QString PathConverter::ToRelative(const QString& path) const {
  if (!Converts(FMode)) return path;
  // Mode 2 converts exactly as mode 1: a path function does not copy files behind its caller's back.
  if (!IsInsideBase(path)) return path;
  const QString relative = QDir(BaseFolder()).relativeFilePath(QDir::cleanPath(path));
  if (relative == path) return path;
  return QLatin1String(BasePathMarker) + relative;
}

}  // namespace EditorBase
