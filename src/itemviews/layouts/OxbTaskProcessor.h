#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

#include "itemviews/layouts/OxbSafeNotifier.h"
#include "itemviews/layouts/OxbTaskList.h"

enum OxbTaskProcessorMode : std::uint8_t {
  tpmCallerThreadAuto = 0,  // every Add runs the pending tasks on the adding thread
  tpmCallerThread = 1,      // Start runs them on the calling thread
  tpmWorkerThreadAuto = 2,  // every Add starts a worker
  tpmWorkerThread = 3,      // Start starts a worker
};

// Runs queued tasks one after another, on the calling thread or on one worker thread at a time. A worker run holds
// the idle token from the Start that made it until it finds the pending list empty, is stopped, or ends by an
// exception; it hands every finished task to the GUI thread through the notifier and waits until it is taken.
// Start, Stop, SetMode and the destructor belong to the GUI thread.
class OxbTaskProcessor : public INotifyReceiver {
 public:
  class OxbTaskThread;

  OxbTaskProcessor();
  ~OxbTaskProcessor() override;
  OxbTaskProcessor(const OxbTaskProcessor&) = delete;
  OxbTaskProcessor& operator=(const OxbTaskProcessor&) = delete;

  void Notify(int code, OxbTask* task) override;
  // Ignored while a run is in progress.
  virtual void SetMode(OxbTaskProcessorMode mode);
  virtual void Start();
  // Lets the active run finish its current task and waits for it; the pending tasks stay queued.
  void Stop();

  OxbTaskProcessorMode Mode() const { return m_mode; }
  bool Running() const { return m_running.load(); }
  OxbTaskList* PendingTasks() { return &m_pending; }
  OxbTaskList* DoneTasks() { return &m_done; }
  OxbSafeNotifier* Notifier() { return &m_notifier; }
  // Worker threads made so far.
  int WorkersCreated() const { return m_workersCreated.load(); }
  // Whether the idle token is free: no worker run holds it.
  bool IdleTokenFree();

  std::function<void(OxbTaskProcessor* Sender)> OnStartProcessing;
  std::function<void(OxbTaskProcessor* Sender, OxbTask* Task)> OnTaskComplete;
  std::function<void(OxbTaskProcessor* Sender)> OnFinishProcessing;

 private:
  static void TaskAdded(void* processor, OxbTaskList* list);
  void ProcessTasks(bool onWorker);
  void Report(bool onWorker, int code, OxbTask* task);
  void StartWorker();
  void JoinFinishedWorkers(bool all);

  OxbTaskList m_pending;
  OxbTaskList m_done;
  OxbTaskProcessorMode m_mode = tpmCallerThreadAuto;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_closing{false};
  std::recursive_mutex m_processorLock;
  std::binary_semaphore m_idleToken{1};
  OxbSafeNotifier m_notifier;
  std::list<std::unique_ptr<OxbTaskThread>> m_workers;
  std::atomic<int> m_workersCreated{0};
};
