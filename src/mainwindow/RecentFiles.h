#pragma once

#include <QString>
#include <QStringList>

// The Open Recent list: the paths opened last, oldest first, at most five, kept for one run. A path opened again
// is listed again, so the same picture may stand in the list more than once.
class RecentFiles {
 public:
  static constexpr int kMaxCount = 5;

  // Drops the oldest entry when the list is full, then appends the path.
  static void Add(QStringList& recentFiles, const QString& path);
};
