#include "controls/TJIXspFWMessenger.h"

#include "controls/TJIXspFolderWatcher.h"
#include "controls/TJIXspFolderWatchers.h"

TJIXspFWMessenger::TJIXspFWMessenger(TJIXspFolderWatchers* browser) : QObject(browser), m_browser(browser) {
  m_timer.setInterval(kIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, &TJIXspFWMessenger::TimerTick);
}

bool TJIXspFWMessenger::IsQueued(const TJIXspFolderWatcher* watcher) const {
  for (const auto& queued : m_queue)
    if (queued == watcher) return true;
  return false;
}

void TJIXspFWMessenger::AddWatcher(TJIXspFolderWatcher* watcher) {
  if (!watcher) return;
  if (m_flushing) {
    if (!m_late.contains(watcher)) m_late.append(watcher);
    return;
  }
  if (m_timer.isActive()) m_again = true;
  if (!IsQueued(watcher)) m_queue.append(watcher);
  if (!m_timer.isActive()) m_timer.start();  // a running timer keeps its phase
}

void TJIXspFWMessenger::TimerTick() {
  // A tick after a period with a report only clears the mark: a steady stream of changes postpones the flush.
  if (m_again) {
    m_again = false;
    return;
  }
  m_timer.stop();
  m_flushing = true;
  const QList<QPointer<TJIXspFolderWatcher>> queue = m_queue;
  // Re-reading may destroy watchers (nodes that vanished take theirs along): each is checked before use, and its
  // list is copied before the browser sees it.
  for (const auto& watcher : queue)
    if (watcher && m_browser->TreeWatcherIndex(watcher) >= 0)
      m_browser->ReloadDir(ItemIDs::Copy(watcher->ItemID()).get());
  for (const auto& watcher : queue) {
    if (watcher && watcher == m_browser->ListWatcher()) {
      m_browser->ReloadDir(ItemIDs::Copy(watcher->ItemID()).get());
      break;
    }
  }
  m_flushing = false;
  m_queue.clear();
  if (!m_late.isEmpty()) {
    for (const auto& watcher : m_late)
      if (watcher) m_queue.append(watcher);
    m_late.clear();
    if (!m_queue.isEmpty()) m_timer.start();
  }
}
