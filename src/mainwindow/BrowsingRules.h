#pragma once

#include <QString>

struct CopyData;

// Small rules of moving between pictures that the main window applies as they stand.
class BrowsingRules {
 public:
  // The picture Previous (step -1) or Next (step +1) goes to: the neighbour of the first selected index, wrapping
  // around the ends; the first picture when nothing is selected (-1). -1 for an empty folder.
  static int NeighbourIndex(int selectedIndex, int count, int step);

  // A later start's path: the text up to its first zero byte, never beyond the bytes that were sent.
  static QString HandedOverPath(const CopyData& data);

  // Where the folder tree goes after a device was removed: My Pictures when the open picture's path names nothing
  // any more (also when no picture is open); empty when the tree stays or My Pictures is unknown.
  static QString FolderAfterDeviceRemoval(const QString& openPicture, const QString& myPictures);

  // The folder of a path, without a trailing delimiter.
  static QString FolderOf(const QString& path);

  // Folder paths compared as the file system names them, with or without a trailing separator.
  static bool SameFolder(const QString& a, const QString& b);
};
