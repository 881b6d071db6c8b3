#pragma once

#include "platform/FolderWatchSet.h"
#include "platform/FolderWatcher.h"
#include "platform/shellnamespace/ItemIdList.h"

#include <QObject>
#include <QString>

class TJIXspFolderWatchers;

// Watches one folder of the folder browser (an expanded tree node or the folder the list shows) and reports to the
// browser's watch set: a change report for every batch of changes, a failure report, posted, when the folder
// cannot be watched at all (virtual items, a path that is gone). The watching runs on a thread of its own
// (FolderWatcher), which never waits for the GUI thread, so terminating and waiting for a watcher on the GUI
// thread cannot deadlock. Keeps its own copy of the folder's item-ID list. A watcher of its folder alone may share
// one thread and inotify instance with others (SetSharedWatch), as the tree's many open folders do.
class TJIXspFolderWatcher : public QObject {
  Q_OBJECT
 public:
  // File-name and folder-name changes: all the browser asks for.
  static constexpr quint32 kNameChanges = 3;

  TJIXspFolderWatcher(TJIXspFolderWatchers* window, const QString& path, PCItemIDList itemID,
                      quint32 notifyFilter = kNameChanges, bool createSuspended = true);
  ~TJIXspFolderWatcher() override;

  // Starts a watcher made suspended.
  void Start();
  // Asks the watching to end and returns at once; no report follows.
  void Terminate();
  // Waits until the watching has ended (a short wait: the thread only sleeps in poll()).
  void WaitFor();
  bool Terminated() const { return m_terminated; }
  bool Suspended() const { return m_suspended; }
  // Ended by itself: the folder went away or could not be watched.
  bool Finished() const { return m_finished; }

  const QString& Path() const { return m_path; }
  PCItemIDList ItemID() const { return m_itemID.get(); }
  quint32 NotifyFilter() const { return m_notifyFilter; }
  bool WatchSubtree() const { return m_watchSubtree; }
  // Folders being watched so far (subfolders are added on the watching thread).
  int WatchedFolderCount() const;
  void SetWatchSubtree(bool watchSubtree) { m_watchSubtree = watchSubtree; }
  // Watches through this set when it watches its folder alone; set before Start. The set outlives the watcher.
  void SetSharedWatch(FolderWatchSet* shared) { m_shared = shared; }

 private:
  void ReportChange();
  void ReportFailure();
  void ReportShared(bool gone);
  void EndSharedWatch();

  TJIXspFolderWatchers* m_window;
  QString m_path;
  UniquePidl m_itemID;
  quint32 m_notifyFilter;
  bool m_watchSubtree = true;
  bool m_suspended;
  bool m_terminated = false;
  bool m_finished = false;
  FolderWatcher m_watcher;
  FolderWatchSet* m_shared = nullptr;
  quint64 m_sharedId = 0;
};
