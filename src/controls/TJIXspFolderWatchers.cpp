/*
 * Owns a list of watchers for tree nodes and at most one watcher for the list, and sorts their
 * reports. A watcher is created suspended, configured and only then started; to remove one, its
 * pointer is first taken out of the member that owns it, then the watcher is terminated and waited
 * for. Reports arrive in MSGFolderWatcher, which either drops the watcher, swallows the report or
 * passes the watcher to the messenger. ReloadDir leads back out to the browser.
 */
#include "controls/TJIXspFolderWatchers.h"

#include "platform/shellnamespace/DriveInfo.h"

TJIXspFolderWatchers::TJIXspFolderWatchers(QObject* parent)
    : QObject(parent), m_desktop(ShellFolder::Desktop()), m_messenger(new TJIXspFWMessenger(this)) {}

TJIXspFolderWatchers::~TJIXspFolderWatchers() {
  for (const auto& watcher : m_treeWatchers) watcher->Terminate();
  if (m_listWatcher) m_listWatcher->Terminate();
  for (const auto& watcher : m_treeWatchers) DestroyWatcher(watcher.get());
  m_treeWatchers.clear();
  if (m_listWatcher) DestroyWatcher(m_listWatcher.get());
  m_listWatcher.reset();
  delete m_messenger;
  m_messenger = nullptr;
}

void TJIXspFolderWatchers::ReloadDir(PCItemIDList itemID) {
  if (OnReloadDir) OnReloadDir(itemID);
}

void TJIXspFolderWatchers::DestroyWatcher(TJIXspFolderWatcher* watcher) {
  watcher->Terminate();
  // A suspended watcher was never started, so there is no end to wait for.
  if (!watcher->Suspended()) watcher->WaitFor();
}

TJIXspFolderWatcher* TJIXspFolderWatchers::AddTreeWatcher(const QString& path, PCItemIDList itemID,
                                                          bool watchSubtree) {
  // Left suspended by the default argument, so that the subtree flag and the shared set are in
  // place before Start.
  m_treeWatchers.push_back(std::make_unique<TJIXspFolderWatcher>(this, path, itemID));
  TJIXspFolderWatcher* watcher = m_treeWatchers.back().get();
  watcher->SetWatchSubtree(watchSubtree);
  watcher->SetSharedWatch(&m_sharedWatch);
  watcher->Start();
  return watcher;
}

int TJIXspFolderWatchers::FindWatch(PCItemIDList itemID) const {
  for (std::size_t i = 0; i < m_treeWatchers.size(); ++i)
    if (m_desktop->CompareIDs(0, m_treeWatchers[i]->ItemID(), itemID) == 0) return static_cast<int>(i);
  return -1;
}

int TJIXspFolderWatchers::TreeWatcherIndex(const TJIXspFolderWatcher* watcher) const {
  for (std::size_t i = 0; i < m_treeWatchers.size(); ++i)
    if (m_treeWatchers[i].get() == watcher) return static_cast<int>(i);
  return -1;
}

TJIXspFolderWatcher* TJIXspFolderWatchers::TreeWatcher(int index) const {
  return index >= 0 && index < TreeWatcherCount() ? m_treeWatchers[static_cast<std::size_t>(index)].get() : nullptr;
}

void TJIXspFolderWatchers::RemoveTreeWatcher(int index) {
  if (index < 0 || index >= TreeWatcherCount()) return;
  auto owned = std::move(m_treeWatchers[static_cast<std::size_t>(index)]);
  // Later watchers move down by one, so indexes taken earlier are stale after this.
  m_treeWatchers.erase(m_treeWatchers.begin() + index);
  DestroyWatcher(owned.get());
}

TJIXspFolderWatcher* TJIXspFolderWatchers::SetListWatcher(const QString& path, PCItemIDList itemID) {
  ClearListWatcher();
  m_listWatcher = std::make_unique<TJIXspFolderWatcher>(this, path, itemID);
  m_listWatcher->SetWatchSubtree(false);
  m_listWatcher->Start();
  return m_listWatcher.get();
}

void TJIXspFolderWatchers::ClearListWatcher() {
  if (!m_listWatcher) return;
  auto owned = std::move(m_listWatcher);
  DestroyWatcher(owned.get());
}

void TJIXspFolderWatchers::MSGFolderWatcher(TJIXspFolderWatcher* watcher, bool failed) {
  if (!watcher) return;
  if (failed) {
    // A pointer that matches neither owner is ignored. After a match the watcher is destroyed, so
    // the caller must not use it again.
    const int index = TreeWatcherIndex(watcher);
    if (index >= 0) RemoveTreeWatcher(index);
    else if (watcher == m_listWatcher.get()) ClearListWatcher();
    return;
  }
  if (m_changedItem && m_desktop->CompareIDs(0, m_changedItem.get(), watcher->ItemID()) == 0) {
    m_changedItem.reset();
    return;
  }
  // Terminate only asks and returns, so the watcher still exists when the messenger gets it.
  if (watcher == m_listWatcher.get()) watcher->Terminate();
  m_messenger->AddWatcher(watcher);
}

void TJIXspFolderWatchers::SetChangedItem(const QString& path) {
  const QString drive = DriveInfo().DriveRootOf(path);
  if (drive.isEmpty()) return;
  // A new mark replaces one not yet used up; the early return above leaves an older mark standing.
  m_changedItem = m_desktop->ParseDisplayName(drive);
}
