/*
 * Turns folder changes into two browser callbacks, one for items to show or read again and one for
 * items to drop. SetFolder resolves the item list to a path and starts the watch; the watcher's
 * signals then lead to Deliver for named changes, or to RequestRefresh when single changes no
 * longer tell the whole story.
 */
#include "controls/files/TJIXFolderWatcher.h"

#include "platform/shellnamespace/ShellFolder.h"

#include <QFile>

TJIXFolderWatcher::TJIXFolderWatcher(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &FolderWatcher::Changed, this, &TJIXFolderWatcher::Deliver);
  connect(&m_watcher, &FolderWatcher::Overflowed, this, &TJIXFolderWatcher::RequestRefresh);
  connect(&m_watcher, &FolderWatcher::FolderGone, this, &TJIXFolderWatcher::RequestRefresh);
}

TJIXFolderWatcher::~TJIXFolderWatcher() { m_watcher.Stop(); }

void TJIXFolderWatcher::SetFolder(PCItemIDList folder) {
  m_watcher.Stop();
  if (!folder) return;
  const QByteArray path = ShellFolder::Desktop()->PathOf(folder);
  if (path.isEmpty()) return;  // virtual places have nothing to watch
  FolderWatcher::Options options;
  options.notifyFilter = InotifyTree::FileName | InotifyTree::DirName | InotifyTree::Size;
  options.watchSubtree = false;
  m_watcher.Start(QFile::decodeName(path), options);
}

void TJIXFolderWatcher::Deliver(const QList<FolderChange>& changes) {
  for (const FolderChange& change : changes) {
    // A change without a name is skipped, because the handler would take the empty name as a
    // request for a full refresh.
    if (change.name.isEmpty()) continue;
    switch (change.action) {
      case FolderChange::Added:
      case FolderChange::Modified:
      case FolderChange::RenamedNewName:
        if (OnFolderItemAdded) OnFolderItemAdded(change.name);
        break;
      case FolderChange::Removed:
      case FolderChange::RenamedOldName:
        if (OnFolderItemRemoved) OnFolderItemRemoved(change.name);
        break;
    }
  }
}

void TJIXFolderWatcher::RequestRefresh() {
  if (OnFolderItemAdded) OnFolderItemAdded(QString());
}
