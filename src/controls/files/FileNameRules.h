#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/shellnamespace/DriveInfo.h"

// What the file-name edit holds: a full path, a bare name or a folder path.
enum TFileNameType { fntFullName = 0, fntFileNameOnly = 1, fntDirectoryName = 2 };

// The warning a failed check ends with; None when the name passed.
enum class FileNameFault { None, CheckDrive, ErrorDriveName, ErrorNetName, ErrorDelimiter, ReservedWord, Spacings, FollowingCharacters };

// The rules a typed file name must keep, as plain functions of the text. Paths are native: "/" is the delimiter, a
// full path starts at "/" (its drive is the mount that holds it) or is a network name "//server/share". The Linux
// file system refuses only "/" inside a name and NUL; names that must also survive on the other system's disks
// (`WindowsNames`, on by default) refuse its reserved device names and the characters \ : * ? " < > |.
struct FileNameRules {
  TFileNameType FileNameType = fntFullName;
  bool AllowSelectCd = false;
  bool WindowsNames = true;
  // The type of the drive that would hold the path; empty asks the mount table about the nearest existing folder.
  std::function<DriveType(const QString& path)> DriveTypeOf;

  // False for a character no name may hold; the delimiter "/" is a valid key.
  bool IsValidKey(QChar c) const;
  // Whether a character typed into the name is let through.
  bool AcceptsTyped(QChar c) const;
  // The whole check, in the order drive, characters, reserved names, delimiters; texts of one character pass.
  FileNameFault Check(const QString& text) const;
  FileNameFault CheckDriveName(const QString& text) const;
  bool CheckReservedWord(const QString& text) const;
  FileNameFault CheckPath(const QString& text) const;
  // Repairs a pasted name: drops refused characters, joins doubled delimiters (keeping the "//" of a network
  // name) and, for a bare name, keeps only what follows the last delimiter. True when the text changed.
  bool CorrectingName(QString& text) const;

  static const QStringList& ReservedNames();
};
