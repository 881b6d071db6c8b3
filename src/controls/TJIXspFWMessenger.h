#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TJIXspFolderWatcher;
class TJIXspFolderWatchers;

// Collects the folder browser's reporting watchers and has the browser re-read each reported folder once no
// further report has come for one timer period (500 ms): however many changes arrive, each folder is read once
// per flush, 500 ms to 1 s after the last report. GUI thread only.
class TJIXspFWMessenger : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 500;

  explicit TJIXspFWMessenger(TJIXspFolderWatchers* browser);

  // Queues a reporting watcher (each once). A report that comes while a flush runs (the flush's own re-reading
  // can let one in) waits for the next period instead of waiting for the flush, which could never end.
  void AddWatcher(TJIXspFolderWatcher* watcher);
  bool IsQueued(const TJIXspFolderWatcher* watcher) const;
  // The timer's tick: see the flush rules in the source.
  void TimerTick();

  bool Again() const { return m_again; }
  bool Flushing() const { return m_flushing; }
  int QueueCount() const { return static_cast<int>(m_queue.size()); }
  const QTimer& Timer() const { return m_timer; }

 private:
  bool m_again = false;
  bool m_flushing = false;
  TJIXspFolderWatchers* m_browser;
  QList<QPointer<TJIXspFolderWatcher>> m_queue;  // a watcher the browser destroys drops out by itself
  QList<QPointer<TJIXspFolderWatcher>> m_late;   // reports that came during a flush
  QTimer m_timer;
};
