#pragma once

#include "platform/FolderWatcher.h"
#include "platform/shellnamespace/ItemIdList.h"

#include <QObject>

#include <functional>

// Watches the folder the browser lists (not its subfolders) and tells the browser, on the GUI thread, which item
// appeared or changed (OnFolderItemAdded) and which went away (OnFolderItemRemoved), by its name in the folder.
// A rename gives the old name's removal first, then the new name's addition. An empty name asks for a full
// refresh: it is sent when changes were lost (the kernel's queue overflowed) or the folder itself went away, so
// the browser never silently stops hearing about its folder.
class TJIXFolderWatcher : public QObject {
  Q_OBJECT
 public:
  explicit TJIXFolderWatcher(QObject* parent = nullptr);
  ~TJIXFolderWatcher() override;

  // Switches to the folder of an absolute list; none (or a folder that cannot be watched) leaves it idle.
  void SetFolder(PCItemIDList folder);
  bool IsWatching() const { return m_watcher.IsRunning(); }
  QString Folder() const { return m_watcher.Folder(); }

  // The browser's handlers; while unset, changes are read and discarded.
  std::function<void(const QString& name)> OnFolderItemAdded;
  std::function<void(const QString& name)> OnFolderItemRemoved;

 private:
  void Deliver(const QList<FolderChange>& changes);
  void RequestRefresh();

  FolderWatcher m_watcher;
};
