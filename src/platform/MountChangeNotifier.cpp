/*
 * Holds the set of volume mount points last seen and emits the difference when the mount table
 * changes. The constructor takes the first snapshot without emitting, then sets up one of two
 * triggers depending on the path, and both lead to Recheck. That rereads the table, replaces the
 * snapshot and signals removals and arrivals.
 */
#include "platform/MountChangeNotifier.h"

#include "platform/FolderWatcher.h"
#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

MountChangeNotifier::MountChangeNotifier(const QString& mountTablePath, QObject* parent)
    : QObject(parent), m_path(mountTablePath.isEmpty() ? ShellEnvironment::MountTablePath() : mountTablePath) {
  m_volumes = ReadVolumes();
  if (m_path.startsWith(QLatin1String("/proc/"))) {
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) {
      m_kernelNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
      connect(m_kernelNotifier, &QSocketNotifier::activated, this, &MountChangeNotifier::Recheck);
    }
    return;
  }
  // A plain file is usually replaced rather than written in place, so watch its folder for both.
  m_fileWatcher = std::make_unique<FolderWatcher>();
  const QString fileName = QFileInfo(m_path).fileName();
  connect(m_fileWatcher.get(), &FolderWatcher::Changed, this, [this, fileName](const QList<FolderChange>& changes) {
    // One match is enough: Recheck compares the whole table, so further changes in the same batch
    // need no second read.
    for (const FolderChange& change : changes)
      if (change.name == fileName) {
        Recheck();
        return;
      }
  });
  FolderWatcher::Options options;
  options.notifyFilter = InotifyTree::FileName | InotifyTree::LastWrite;
  m_fileWatcher->Start(QFileInfo(m_path).absolutePath(), options);
}

MountChangeNotifier::~MountChangeNotifier() {
  // The notifier goes before the descriptor is closed, so that it does not watch a closed number
  // or one reused by another open.
  delete m_kernelNotifier;
  if (m_fd >= 0) ::close(m_fd);
}

MountChangeNotifier& MountChangeNotifier::Instance() {
  static MountChangeNotifier* notifier = new MountChangeNotifier();  // lives as long as the process
  return *notifier;
}

QSet<QByteArray> MountChangeNotifier::ReadVolumes(bool* readable) const {
  const MountInfo table = MountInfo::Read(m_path);
  if (readable) *readable = table.IsValid();
  const DriveInfo drives(table);
  QSet<QByteArray> volumes;
  for (const MountEntry& entry : table.Entries())
    if (drives.IsVolume(entry)) volumes.insert(entry.mountPoint);
  return volumes;
}

void MountChangeNotifier::Recheck() {
  bool readable = false;
  const QSet<QByteArray> now = ReadVolumes(&readable);
  if (!readable) return;  // a table that cannot be read says nothing about the drives
  const QSet<QByteArray> gone = m_volumes - now;
  const QSet<QByteArray> came = now - m_volumes;
  // The snapshot is replaced before the signals go out, so a receiver that calls Volumes or
  // Recheck works from the new state and the same change is not reported twice.
  m_volumes = now;
  QList<QByteArray> goneSorted(gone.cbegin(), gone.cend()), cameSorted(came.cbegin(), came.cend());
  // A QSet has no defined order; sorting makes the signal order repeatable, with removals first.
  std::sort(goneSorted.begin(), goneSorted.end());
  std::sort(cameSorted.begin(), cameSorted.end());
  for (const QByteArray& mountPoint : goneSorted) emit DeviceChange(DeviceRemoveComplete, QFile::decodeName(mountPoint));
  for (const QByteArray& mountPoint : cameSorted) emit DeviceChange(DeviceArrival, QFile::decodeName(mountPoint));
}
