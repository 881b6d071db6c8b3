#pragma once

#include "platform/InotifyTree.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// Watches many single folders (no subfolders) with one inotify instance and one thread, however many there are: the
// user's inotify instances are few and shared by all of the user's programs, so a watcher per folder soon starved
// them and then failed itself. Each added folder gets an id and a report function, called on the owner's thread with
// the folder's changes batched: gone false for changes inside it, gone true, once and last, when the folder itself
// was removed, moved or unmounted (its watch has ended then). A kernel overflow reports every folder as changed.
//
// The instance is made at the first Add, the thread at the first folder watched; both end with the set. The thread
// never waits for the owner's thread, so the set can be destroyed from it at any time. Add, Remove and the getters
// are for the owner's thread.
class FolderWatchSet : public QObject {
 public:
  using Report = std::function<void(bool gone)>;

  explicit FolderWatchSet(quint32 notifyFilter = InotifyTree::FileName | InotifyTree::DirName,
                          QObject* parent = nullptr);
  ~FolderWatchSet() override;

  // Starts watching a folder: its id, or 0 (and nothing watched) when it is not an absolute path of a folder that
  // can be watched (no permission, the user's inotify limits). One folder added twice is watched once and reported
  // to both.
  quint64 Add(const QString& folder, Report report);
  // Ends a folder's watch; its report is not called again. Unknown and ended ids are ignored.
  void Remove(quint64 id);

  // Folders being watched (added, not removed and not gone).
  int WatchCount() const;
  bool IsRunning() const { return m_thread.joinable(); }

 private:
  bool Open();  // the instance and the thread's wake-up
  void Run();
  void ReadEvents();
  void HandleEvent(int wd, quint32 mask);  // with m_mutex held
  void MarkGone(int wd);                   // with m_mutex held
  void PostPending();
  void Deliver();

  quint32 m_filter;
  quint32 m_mask;
  int m_fd = -1;
  int m_wakeFd = -1;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  quint64 m_nextId = 1;
  QHash<quint64, Report> m_reports;  // owner's thread only

  mutable std::mutex m_mutex;  // guards everything below: the thread reads the watches, the owner changes them
  QHash<int, QList<quint64>> m_folders;  // watch descriptor -> ids of the folder
  QHash<quint64, int> m_watches;         // id -> watch descriptor, while it lasts
  QSet<quint64> m_changed;
  QSet<quint64> m_gone;
  bool m_deliveryPosted = false;
};
