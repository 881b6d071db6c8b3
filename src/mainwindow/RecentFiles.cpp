/*
 * Caps a caller's path list, shrinking even an overlong one before appending.
 */
#include "mainwindow/RecentFiles.h"

void RecentFiles::Add(QStringList& recentFiles, const QString& path) {
  while (recentFiles.size() >= kMaxCount) recentFiles.removeFirst();
  recentFiles.append(path);
}
