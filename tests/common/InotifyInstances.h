#pragma once

#include <QDir>
#include <QFile>

// The inotify instances this process holds: the descriptors the kernel names anon_inode:inotify.
inline int InotifyInstanceCount() {
  int count = 0;
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
    if (QFile::symLinkTarget(fds.filePath(fd)).endsWith(QLatin1String("anon_inode:inotify"))) ++count;
  return count;
}
