#pragma once

#include <QString>
#include <QStringList>

class IniText;

// The sections of a skin's ini text that the skin data reads itself (README.md beside this file describes them).
namespace SkinIniLayout {

inline const QString kPictures = QStringLiteral("PICTURES");
inline const QString kColors = QStringLiteral("COLORS");
inline const QString kCursors = QStringLiteral("CURSORS");
inline const QString kControls = QStringLiteral("SKINCONTROLS");
inline const QString kCount = QStringLiteral("count");

// Lists are bounded so that a damaged count cannot make a load run away.
constexpr int kMaxListCount = 4096;

// A numbered file list: "count" and the keys "0".."count-1", each a file name. A missing key gives an empty
// name at its place, so positions (the indexes entries use) never shift.
QStringList ReadFileList(const IniText& ini, const QString& section);
void WriteFileList(IniText& ini, const QString& section, const QStringList& names);

// Every file a skin names: its pictures, then its cursors, without empty names and repeats.
QStringList ReferencedFiles(const IniText& ini);

// A name that stays inside the skin's folder: no path separators, not "." or "..", not empty.
bool IsPlainFileName(const QString& name);

}  // namespace SkinIniLayout
