#pragma once

#include "controls/TJIXspFWMessenger.h"
#include "controls/TJIXspFolderWatcher.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The folder browser's watching: the watchers of its expanded tree nodes, the watcher of the folder its list
// shows, the drive its own last change touched, and the messenger that turns reports into re-reading. The browser
// owns one, sets OnReloadDir, and adds or removes watchers as nodes expand and collapse and the list moves.
// GUI thread only.
class TJIXspFolderWatchers : public QObject {
  Q_OBJECT
 public:
  explicit TJIXspFolderWatchers(QObject* parent = nullptr);
  // Ends every watcher (all are asked at once, then each is waited for) before the messenger goes.
  ~TJIXspFolderWatchers() override;

  // The browser's reaction to a change: re-read the folder this absolute list names. The list is the caller's.
  std::function<void(PCItemIDList)> OnReloadDir;
  void ReloadDir(PCItemIDList itemID);

  // A watcher of an expanded node, watching the folder's whole subtree or the folder alone; made, listed and
  // started. The watchers of folders alone share one thread and inotify instance (SharedWatch).
  TJIXspFolderWatcher* AddTreeWatcher(const QString& path, PCItemIDList itemID, bool watchSubtree = true);
  // The index of the tree watcher whose list equals this one; -1 when none.
  int FindWatch(PCItemIDList itemID) const;
  int TreeWatcherIndex(const TJIXspFolderWatcher* watcher) const;
  int TreeWatcherCount() const { return static_cast<int>(m_treeWatchers.size()); }
  TJIXspFolderWatcher* TreeWatcher(int index) const;
  // Terminates the watcher at an index, waits for it unless suspended, destroys it and drops it from the list.
  void RemoveTreeWatcher(int index);

  // Replaces the list's watcher with a new one for this folder (its own folder only, no subtree).
  TJIXspFolderWatcher* SetListWatcher(const QString& path, PCItemIDList itemID);
  void ClearListWatcher();
  TJIXspFolderWatcher* ListWatcher() const { return m_listWatcher.get(); }

  // A report of a watcher: a failure to start drops it; a change goes to the messenger unless it is the first
  // report of the drive marked by SetChangedItem, which is dropped with the mark. A reporting list watcher is
  // terminated: the list makes a new one when it reads its folder again.
  void MSGFolderWatcher(TJIXspFolderWatcher* watcher, bool failed);
  // Marks the drive (mount point) holding a path the browser is about to change, so that the report its own
  // change causes on that drive's watcher is dropped once. A path on no drive changes nothing.
  void SetChangedItem(const QString& path);
  PCItemIDList ChangedItem() const { return m_changedItem.get(); }

  const FolderWatchSet& SharedWatch() const { return m_sharedWatch; }
  TJIXspFWMessenger* Messenger() const { return m_messenger; }
  const ShellFolderPtr& DesktopFolder() const { return m_desktop; }

 private:
  void DestroyWatcher(TJIXspFolderWatcher* watcher);

  ShellFolderPtr m_desktop;
  FolderWatchSet m_sharedWatch{TJIXspFolderWatcher::kNameChanges};  // outlives the watchers below
  std::vector<std::unique_ptr<TJIXspFolderWatcher>> m_treeWatchers;
  std::unique_ptr<TJIXspFolderWatcher> m_listWatcher;
  UniquePidl m_changedItem;
  TJIXspFWMessenger* m_messenger;
};
