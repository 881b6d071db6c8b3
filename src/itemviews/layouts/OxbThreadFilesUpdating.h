#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/shellnamespace/ShellFolder.h"

class InotifyTree;
class QObject;

// Watches one folder (not its subfolders) for entries that are added (1), removed (2), change size (3) or are
// renamed (4 with the old name, then 5 with the new) and hands each change to the GUI thread, one at a time: it
// posts the record to its receiver object ("ThreadFilesUpdatingWindow") and waits until the GUI thread has handled
// it. An entry moved in from elsewhere is reported as added, one moved out as removed. Folder switches and the end
// wake the thread at once; a record of a folder that is no longer watched is dropped, never delivered. When the
// folder itself is deleted, moved away or unmounted, or the kernel dropped changes, one record of ReadAgain with the
// folder's path says that what was listed of it no longer holds.
// Made, switched and destroyed on the GUI thread.
class OxbThreadFilesUpdating {
 public:
  static constexpr int ReadAgain = 0;

  explicit OxbThreadFilesUpdating(ShellFolderPtr desktop);
  virtual ~OxbThreadFilesUpdating();
  OxbThreadFilesUpdating(const OxbThreadFilesUpdating&) = delete;
  OxbThreadFilesUpdating& operator=(const OxbThreadFilesUpdating&) = delete;

  // Watches the folder the absolute list names from now on; null (or a folder that cannot be watched) stops
  // watching. The watch is in place when this returns, so that nothing made after it goes unseen; the first call
  // starts the thread.
  void SetPidl(PCItemIDList absolute);
  void SetEnabled(bool value) { m_enabled = value; }
  bool Enabled() const { return m_enabled; }
  // The watched folder's full path; empty when none.
  QString FolderPath() const;
  bool Started() const { return m_thread.joinable(); }
  // Whether the folder given last is being watched (the thread has opened it).
  bool Watching() const { return m_watching.load(); }

  // GUI thread: raises OnFileChange for one record of the current folder, then lets the thread go on.
  virtual void DoOnFileChange(int action, const QString& fullPath, quint64 folderGeneration);
  static int ThreadFilesUpdatingNotification();
  QObject* Window() const;

  std::function<void(OxbThreadFilesUpdating* Sender, int Action, const QString& FullPath)> OnFileChange;

 private:
  friend class OxbWatcherWindow;
  void Run();
  void Wake();
  void Acknowledge();
  bool WaitForAcknowledge();
  bool Deliver(int action, const QString& fullPath, quint64 generation);

  ShellFolderPtr m_desktop;
  std::unique_ptr<QObject> m_window;
  std::thread m_thread;
  int m_wakeFd = -1;
  std::atomic<bool> m_terminated{false};
  std::atomic<bool> m_watching{false};
  bool m_enabled = true;

  mutable std::mutex m_lock;  // guards the folder, its generation and the acknowledgement
  std::condition_variable m_ackChanged;
  bool m_ack = false;
  QString m_folderPath;
  quint64 m_generation = 0;  // counts folder switches; records carry the one they were read under
  std::unique_ptr<InotifyTree> m_handOver;  // the new folder's watch, until the thread takes it
};
