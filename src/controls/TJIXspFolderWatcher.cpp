#include "controls/TJIXspFolderWatcher.h"

#include "controls/TJIXspFolderWatchers.h"

#include <QPointer>

TJIXspFolderWatcher::TJIXspFolderWatcher(TJIXspFolderWatchers* window, const QString& path, PCItemIDList itemID,
                                         quint32 notifyFilter, bool createSuspended)
    : m_window(window), m_path(path), m_itemID(ItemIDs::Copy(itemID)), m_notifyFilter(notifyFilter),
      m_suspended(createSuspended) {
  connect(&m_watcher, &FolderWatcher::Changed, this, &TJIXspFolderWatcher::ReportChange);
  connect(&m_watcher, &FolderWatcher::Overflowed, this, &TJIXspFolderWatcher::ReportChange);
  connect(&m_watcher, &FolderWatcher::FolderGone, this, [this] {
    // The folder itself went: say so once more, so that the browser reads its parent again, and end.
    m_finished = true;
    ReportChange();
  });
  if (!createSuspended) Start();
}

TJIXspFolderWatcher::~TJIXspFolderWatcher() {
  EndSharedWatch();
  m_watcher.Stop();
}

void TJIXspFolderWatcher::Start() {
  if (!m_suspended) return;
  m_suspended = false;
  if (m_shared && !m_watchSubtree) {
    m_sharedId = m_shared->Add(m_path, [this](bool gone) { ReportShared(gone); });
    if (!m_sharedId) {
      m_finished = true;
      ReportFailure();
    }
    return;
  }
  FolderWatcher::Options options;
  options.notifyFilter = m_notifyFilter;
  options.watchSubtree = m_watchSubtree;
  if (!m_watcher.Start(m_path, options)) {
    m_finished = true;
    ReportFailure();
  }
}

void TJIXspFolderWatcher::Terminate() {
  m_terminated = true;
  EndSharedWatch();
  m_watcher.RequestStop();
}

void TJIXspFolderWatcher::WaitFor() { m_watcher.Stop(); }

int TJIXspFolderWatcher::WatchedFolderCount() const {
  if (!m_shared || m_watchSubtree) return m_watcher.WatchedFolderCount();
  return m_sharedId && !m_finished ? 1 : 0;
}

void TJIXspFolderWatcher::ReportShared(bool gone) {
  if (gone) {
    // The folder itself went: its watch has ended; say so once more, so that the browser reads its parent again.
    m_finished = true;
    m_sharedId = 0;
  }
  ReportChange();
}

void TJIXspFolderWatcher::EndSharedWatch() {
  if (!m_sharedId) return;
  m_shared->Remove(m_sharedId);
  m_sharedId = 0;
}

void TJIXspFolderWatcher::ReportChange() {
  if (m_terminated || !m_window) return;
  m_window->MSGFolderWatcher(this, false);
}

void TJIXspFolderWatcher::ReportFailure() {
  if (!m_window) return;
  // Posted, so that the browser removes the watcher after the call that started it has returned.
  QMetaObject::invokeMethod(
      m_window, [window = m_window, self = QPointer<TJIXspFolderWatcher>(this)] {
        if (self) window->MSGFolderWatcher(self, true);
      },
      Qt::QueuedConnection);
}
