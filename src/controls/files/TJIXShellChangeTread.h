#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The shell change notifier's worker: one thread that sleeps in poll() on one inotify instance holding a watch
// for every folder (one instance for all, so the number of folders is bounded only by the user's watch limit,
// not by the much smaller limit on instances) and reports the folders that changed to the owner's thread. Each folder is one element; the
// element list is in the owner's folder order, and an element's index is worked out on the owner's thread when
// the report is delivered, so a folder removed meanwhile never shifts a report onto its neighbour.
//
// The worker never waits for the owner: reports are queued, and changes made while the owner handles them are
// reported again. It is stopped by a flag and a wake, and stopping it never deadlocks.
class TJIXShellChangeTread : public QObject {
  Q_OBJECT
 public:
  using TDirEvent = std::function<void(TJIXShellChangeTread* sender, int index)>;

  explicit TJIXShellChangeTread(QObject* parent = nullptr);
  ~TJIXShellChangeTread() override;

  // Watches a folder (itself, not its subfolders: new, deleted, renamed and written files) as the last element;
  // false when the folder cannot be watched.
  bool AddElement(const QString& path);
  // Stops watching the folder at the index; false for an index outside the list.
  bool DeleteElement(int index);
  int Count() const;
  // Ends the thread and waits for it; reports not yet delivered are dropped. Also done by the destructor.
  void Terminate();

  // A watched folder changed; the signalled index is the element's.
  TDirEvent OnEvent;
  // A watched folder was deleted, moved or unmounted: the element has been dropped (after its last OnEvent).
  TDirEvent OnElementLost;
  int SignalledIndex() const { return m_signalled; }

 private:
  // Two elements may share a watch when two paths name one folder; the watch goes with the last of them.
  struct Element {
    quint64 id = 0;
    int wd = -1;
  };

  void Execute();
  void ReadEvents();
  void Wake();
  void Post(quint64 id, bool gone);
  void Deliver();
  int IndexOf(quint64 id) const;
  void DoEvent();

  mutable QMutex m_mutex;  // guards the elements and the pending report
  QList<Element> m_elements;
  quint64 m_nextId = 1;
  QList<quint64> m_fired, m_gone;
  bool m_deliveryPosted = false;

  int m_signalled = -1;
  int m_wakeFd = -1;
  int m_inotifyFd = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
