#pragma once

#include "platform/shellnamespace/MountInfo.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class FolderWatcher;
class QSocketNotifier;

// Tells when a drive is mounted or unmounted, as the system's device-change broadcast does on other platforms. It
// watches the mount table: the kernel's /proc/self/mountinfo flags every change to poll() (an exception
// condition), and any other file (a fixture in tests) is watched for being rewritten. Each change is compared with
// the table as last seen, and every volume (a block device, a network share; not the kernel's own file systems)
// that came or went is reported once. A fixture file should be replaced in one step (written aside, then renamed),
// or a reader may catch it half written. Lives on the GUI thread.
class MountChangeNotifier : public QObject {
  Q_OBJECT
 public:
  // The event codes receivers compare.
  static constexpr quint32 DeviceArrival = 0x8000;
  static constexpr quint32 DeviceRemoveComplete = 0x8004;

  // Watches the given table, or ShellEnvironment::MountTablePath when empty.
  explicit MountChangeNotifier(const QString& mountTablePath = {}, QObject* parent = nullptr);
  ~MountChangeNotifier() override;

  // The process-wide notifier on the default table; made on first use, on the GUI thread.
  static MountChangeNotifier& Instance();

  // Reads the table again and reports what changed; the watching calls it, and so may anyone who knows better.
  void Recheck();
  QString MountTablePath() const { return m_path; }
  // Mount points of the volumes as last seen.
  QSet<QByteArray> Volumes() const { return m_volumes; }

 signals:
  void DeviceChange(quint32 event, const QString& mountPoint);

 private:
  QSet<QByteArray> ReadVolumes(bool* readable = nullptr) const;

  QString m_path;
  QSet<QByteArray> m_volumes;
  int m_fd = -1;
  QSocketNotifier* m_kernelNotifier = nullptr;
  std::unique_ptr<FolderWatcher> m_fileWatcher;
};
