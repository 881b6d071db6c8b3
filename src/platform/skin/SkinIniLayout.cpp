/*
 * Reads and writes the numbered file lists of a skin's ini text, gathers the files they name, and
 * tells whether a name is a bare file name.
 */
#include "platform/skin/SkinIniLayout.h"

#include "platform/skin/IniText.h"

namespace SkinIniLayout {

QStringList ReadFileList(const IniText& ini, const QString& section) {
  // A count of -3 becomes 0 and 10000 becomes 4096.
  const int count = qBound(0, ini.ReadInteger(section, kCount, 0), kMaxListCount);
  QStringList names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names << ini.ReadString(section, QString::number(i), QString()).trimmed();
  return names;
}

void WriteFileList(IniText& ini, const QString& section, const QStringList& names) {
  // Clears the old numbered keys first; otherwise shortening a list from five names to two would
  // leave "2" to "4" behind.
  ini.EraseSection(section);
  ini.WriteInteger(section, kCount, int(names.size()));
  for (int i = 0; i < names.size(); ++i) ini.WriteString(section, QString::number(i), names[i]);
}

QStringList ReferencedFiles(const IniText& ini) {
  QStringList files;
  // The comparison is case-sensitive, so names differing only in letter case are both kept.
  for (const QString& name : ReadFileList(ini, kPictures) + ReadFileList(ini, kCursors))
    if (!name.isEmpty() && !files.contains(name)) files << name;
  return files;
}

bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}  // namespace SkinIniLayout
