#include "shell/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString& SourcePath() {
  static QString path;
  return path;
}

// The table escapes blanks, tabs, line feeds and backslashes in paths as three octal digits ("\040").
QString Unescape(const QByteArray& field) {
  QByteArray out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        out += char(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return QFile::decodeName(out);
}

bool IsUnder(const QString& path, const QString& mountPoint) {
  if (mountPoint == QLatin1String("/")) return true;
  return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

}  // namespace

QStringList MountTable::MountPoints() {
  QFile file(SourcePath().isEmpty() ? QStringLiteral("/proc/self/mountinfo") : SourcePath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList points;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 4) points.append(Unescape(fields[4]));
  }
  return points;
}

QString MountTable::ResolvedPath(const QString& path) {
  if (path.isEmpty() || QDir::isRelativePath(path)) return QString();
  QString existing = QDir::cleanPath(path);
  QString rest;
  while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
    const QFileInfo info(existing);
    rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
    existing = info.absolutePath();
  }
  QString resolved = QFileInfo(existing).canonicalFilePath();
  if (resolved.isEmpty()) resolved = existing;
  if (rest.isEmpty()) return resolved;
  return resolved == QLatin1String("/") ? QLatin1Char('/') + rest : resolved + QLatin1Char('/') + rest;
}

QString MountTable::MountPointOf(const QString& path) {
  const QString resolved = ResolvedPath(path);
  if (resolved.isEmpty()) return QString();
  QString best = QStringLiteral("/");
  for (const QString& point : MountPoints())
    if (point.startsWith(QLatin1Char('/')) && point.size() > best.size() && IsUnder(resolved, point)) best = point;
  return best;
}

void MountTable::SetSourcePath(const QString& mountInfoPath) { SourcePath() = mountInfoPath; }
