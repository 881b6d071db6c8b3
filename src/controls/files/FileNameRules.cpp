/*
 * Decides whether a text may stand as a file name or path, and can clean one up. Check() looks at
 * the text in a fixed order, drive, characters, reserved words and path form, and the first step
 * that finds a fault ends it. FileNameType set to bare names leaves out the drive and path steps
 * and forbids the delimiter, while WindowsNames adds the refused characters and reserved words.
 * CorrectingName() works apart from this: it rewrites the text in place and looks at neither
 * drives nor reserved words.
 */
#include "controls/files/FileNameRules.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kDelimiter = QLatin1Char('/');
const QString kNetworkPrefix = QStringLiteral("//");

bool IsWindowsRefused(QChar c) {
  static const QString refused = QStringLiteral("\\:*?\"<>|");
  return refused.contains(c);
}

// The mount table's answer for the nearest folder of the path that exists: a name still to be made lies on the
// drive of the folder that will hold it.
DriveType MountTableTypeOf(const QString& path) {
  QString existing = QDir::cleanPath(path);
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const QString parent = QFileInfo(existing).path();
    // The parent of a root is the root itself; without this stop, one that does not exist would
    // loop forever.
    if (parent == existing) break;
    existing = parent;
  }
  return DriveInfo().TypeOf(existing.isEmpty() ? QStringLiteral("/") : existing);
}

}  // namespace

const QStringList& FileNameRules::ReservedNames() {
  static const QStringList names = {"CON",  "PRN",  "AUX",  "CLOCK$", "NUL",  "COM1", "COM2", "COM3",
                                    "COM4", "COM5", "COM6", "COM7",   "COM8", "COM9", "LPT1", "LPT2",
                                    "LPT3", "LPT4", "LPT5", "LPT6",   "LPT7", "LPT8", "LPT9"};
  return names;
}

bool FileNameRules::IsValidKey(QChar c) const {
  if (c == QChar(0)) return false;
  return !(WindowsNames && IsWindowsRefused(c));
}

bool FileNameRules::AcceptsTyped(QChar c) const {
  if (c == kDelimiter && FileNameType == fntFileNameOnly) return false;
  return IsValidKey(c);
}

FileNameFault FileNameRules::Check(const QString& text) const {
  if (text.size() < 2) return FileNameFault::None;
  if (FileNameType != fntFileNameOnly) {
    if (const FileNameFault drive = CheckDriveName(text); drive != FileNameFault::None) return drive;
  }
  // Text set by code never passed the typing filter.
  for (QChar c : text) {
    if (!AcceptsTyped(c) && c != kDelimiter) return FileNameFault::FollowingCharacters;
  }
  if (FileNameType == fntFileNameOnly && text.contains(kDelimiter)) return FileNameFault::FollowingCharacters;
  if (!CheckReservedWord(text)) return FileNameFault::ReservedWord;
  return CheckPath(text);
}

FileNameFault FileNameRules::CheckDriveName(const QString& text) const {
  if (text.size() < 2) return FileNameFault::CheckDrive;
  if (text.startsWith(kNetworkPrefix)) return FileNameFault::None;
  if (!text.startsWith(kDelimiter)) return FileNameFault::CheckDrive;
  switch (DriveTypeOf ? DriveTypeOf(text) : MountTableTypeOf(text)) {
    case DriveType::Fixed:
    case DriveType::Removable:
    case DriveType::RAMDisk:
    case DriveType::Remote:
      return FileNameFault::None;
    case DriveType::CDROM:
      return AllowSelectCd ? FileNameFault::None : FileNameFault::ErrorDriveName;
    default:
      return FileNameFault::ErrorDriveName;
  }
}

bool FileNameRules::CheckReservedWord(const QString& text) const {
  if (!WindowsNames) return true;
  for (const QString& component : text.split(kDelimiter)) {
    const QString upper = component.toUpper();
    for (const QString& name : ReservedNames()) {
      // An extension does not help: con.txt becomes CON.TXT and matches the name with its dot,
      // while console passes.
      if (upper == name || upper.startsWith(name + QLatin1Char('.'))) return false;
    }
  }
  return true;
}

FileNameFault FileNameRules::CheckPath(const QString& text) const {
  if (FileNameType == fntFileNameOnly) return FileNameFault::None;
  bool doubled = false;
  if (text.startsWith(kNetworkPrefix)) {
    const QString rest = text.mid(2);
    if (rest.contains(kNetworkPrefix) || rest.startsWith(kDelimiter)) {
      doubled = true;
    } else {
      const int first = rest.indexOf(kDelimiter);
      // A network path needs something after the host: //host and //host/ are refused,
      // //host/share passes.
      if (first < 0 || first == rest.size() - 1) return FileNameFault::ErrorNetName;
    }
  } else if (text.contains(kNetworkPrefix)) {
    doubled = true;
  }
  // A space beside a delimiter is reported ahead of a doubled delimiter, which is why doubled is
  // only remembered until the loop is over.
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != kDelimiter) continue;
    if ((i > 0 && text[i - 1] == QLatin1Char(' ')) || (i + 1 < text.size() && text[i + 1] == QLatin1Char(' ')))
      return FileNameFault::Spacings;
  }
  return doubled ? FileNameFault::ErrorDelimiter : FileNameFault::None;
}

bool FileNameRules::CorrectingName(QString& text) const {
  const QString original = text;
  QString kept;
  kept.reserve(text.size());
  // Refused characters go first, because dropping one can bring two delimiters together: with
  // WindowsNames, a/:/b becomes a//b here and a/b in the next loop.
  for (QChar c : text) {
    if (IsValidKey(c)) kept += c;
  }
  // The leading pair marks a network path and is kept, so //host//share ends as //host/share.
  const bool network = kept.startsWith(kNetworkPrefix);
  QString joined = network ? kNetworkPrefix : QString();
  for (int i = network ? 2 : 0; i < kept.size(); ++i) {
    if (kept[i] == kDelimiter && joined.endsWith(kDelimiter)) continue;
    joined += kept[i];
  }
  if (FileNameType == fntFileNameOnly) joined = joined.mid(joined.lastIndexOf(kDelimiter) + 1);
  text = joined;
  return text != original;
}
