#pragma once

#include "platform/FolderChange.h"
#include "platform/InotifyTree.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// Watches one folder (and, when asked, its subfolders) for changes on a thread of its own and reports them on the
// thread that owns the watcher, by queued invocation. The watcher's thread never waits for the owner's thread, so
// stopping it from the GUI thread cannot deadlock, and it sleeps in poll() between events (no busy waiting).
//
// Reports are batched: what arrives while the owner is busy is delivered in one Changed signal. When changes pile
// up beyond kMaxPendingChanges, or the kernel drops events, they are replaced by one Overflowed signal: the owner
// must then read the folder again. When the watched folder itself is deleted, moved or unmounted, FolderGone comes
// after the last changes and the watcher stops.
//
// Start, Stop and the getters are for the owner's thread only.
class FolderWatcher : public QObject {
  Q_OBJECT
 public:
  using Filter = InotifyTree::Filter;
  struct Options {
    quint32 notifyFilter = InotifyTree::FileName | InotifyTree::DirName;  // Windows-style notify filter bits
    bool watchSubtree = false;
    int maxFolders = 4096;             // folders watched at most in subtree mode, the root included
    bool skipHiddenSubfolders = true;  // subtree mode does not descend into folders named ".something"
  };
  static constexpr int kMaxPendingChanges = 8192;

  explicit FolderWatcher(QObject* parent = nullptr);
  ~FolderWatcher() override;

  // Starts watching (stopping any earlier watch first). False, and nothing running, when the folder does not
  // exist, is not a folder or cannot be watched (no permission, the user's inotify limits). Subfolders are added
  // on the watcher's thread; Ready tells when they are all watched.
  bool Start(const QString& folder, const Options& options);
  bool Start(const QString& folder) { return Start(folder, Options{}); }
  // Asks the thread to end and returns at once.
  void RequestStop();
  // Ends the thread and waits for it (briefly: it never waits for this thread). Reports not yet delivered are
  // dropped. Safe to call at any time, also twice.
  void Stop();
  // Running and not asked to stop.
  bool IsRunning() const;
  QString Folder() const { return m_folder; }
  // Folders watched so far, and whether the cap or the user's watch limit left some out. Any thread.
  int WatchedFolderCount() const { return m_watchCount.load(); }
  bool IsCapped() const { return m_capped.load(); }

 signals:
  void Ready();
  void Changed(const QList<FolderChange>& changes);
  void Overflowed();
  void FolderGone();

 private:
  void Run(std::unique_ptr<InotifyTree> tree);
  void Post(QList<FolderChange>&& changes, bool overflow, bool gone, bool ready);
  void Deliver();

  QString m_folder;
  std::thread m_thread;
  int m_wakeFd = -1;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{true};
  std::atomic<int> m_watchCount{0};
  std::atomic<bool> m_capped{false};

  QMutex m_mutex;  // guards the pending report below
  QList<FolderChange> m_pending;
  bool m_pendingOverflow = false;
  bool m_pendingGone = false;
  bool m_pendingReady = false;
  bool m_deliveryPosted = false;
};
