#pragma once

#include <QString>

// Where the shell layer finds the places it shows and the system tables it reads. Production code never sets
// these; tests point them at a temporary tree and fixture files. Read and written under a lock, so a worker thread
// that enumerates while a test resets them sees one value or the other, never a torn one.
class ShellEnvironment {
 public:
  // The folder shown as the file system's root ("/" unless redirected).
  static QString FileSystemRoot();
  static void SetFileSystemRoot(const QString& path);
  // The user's home folder (QDir::homePath unless redirected).
  static QString HomeFolder();
  static void SetHomeFolder(const QString& path);
  // The user's pictures folder (QStandardPaths' pictures location unless redirected).
  static QString PicturesFolder();
  static void SetPicturesFolder(const QString& path);
  // The mount table, in the kernel's mountinfo format (/proc/self/mountinfo unless redirected).
  static QString MountTablePath();
  static void SetMountTablePath(const QString& path);
  // Where the block devices' "removable" flags live (/sys unless redirected).
  static QString SysfsRoot();
  static void SetSysfsRoot(const QString& path);

  // Back to the system's own values.
  static void Reset();
};
