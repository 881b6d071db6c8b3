#include "itemviews/layouts/OxbTaskProcessor.h"

#include "itemviews/layouts/OxbTask.h"

#include <utility>

// One worker run on a thread of its own. The processor keeps the object and joins the thread, so nothing of a run
// outlives the processor.
class OxbTaskProcessor::OxbTaskThread {
 public:
  explicit OxbTaskThread(OxbTaskProcessor* processor)
      : m_thread([this, processor] {
          try {
            processor->ProcessTasks(true);
          } catch (...) {
            // A task that throws ends its run; the run has already given the idle token back.
          }
          m_finished.store(true);
        }) {}
  ~OxbTaskThread() {
    if (m_thread.joinable()) m_thread.join();
  }
  bool Finished() const { return m_finished.load(); }

 private:
  std::atomic<bool> m_finished{false};
  std::thread m_thread;
};

OxbTaskProcessor::OxbTaskProcessor() : m_pending(&OxbTaskProcessor::TaskAdded, this), m_notifier(this) {}

OxbTaskProcessor::~OxbTaskProcessor() {
  // From here on every run leaves before its next task and nothing waits for the GUI thread.
  m_closing.store(true);
  m_stop.store(true);
  m_notifier.SetNonBlocking(true);
  { std::lock_guard lock(m_processorLock); }
  JoinFinishedWorkers(true);
  m_pending.Clear();
  m_done.Clear();
}

void OxbTaskProcessor::TaskAdded(void* processor, OxbTaskList*) {
  auto* self = static_cast<OxbTaskProcessor*>(processor);
  if (self->m_mode == tpmCallerThreadAuto || self->m_mode == tpmWorkerThreadAuto) self->Start();
}

void OxbTaskProcessor::SetMode(OxbTaskProcessorMode mode) {
  if (!m_running.load()) m_mode = mode;
}

bool OxbTaskProcessor::IdleTokenFree() {
  if (!m_idleToken.try_acquire()) return false;
  m_idleToken.release();
  return true;
}

namespace {

struct ListLock {
  explicit ListLock(const OxbTaskList& list) : list(list) { list.Lock(); }
  ~ListLock() { list.Unlock(); }
  const OxbTaskList& list;
};

}  // namespace

void OxbTaskProcessor::Start() {
  if (m_closing.load()) return;
  if (m_mode == tpmWorkerThreadAuto || m_mode == tpmWorkerThread) {
    ListLock lock(m_pending);
    // A run gives the token back only under this lock, so waiting for it here could only ever time out: it is
    // free now or not before this returns. A busy run takes the new tasks itself, since it loops until the list is
    // empty.
    if (m_pending.GetCount() > 0 && m_idleToken.try_acquire()) StartWorker();
    return;
  }
  if (!m_running.load()) ProcessTasks(false);
}

void OxbTaskProcessor::StartWorker() {
  JoinFinishedWorkers(false);
  try {
    m_workers.push_back(std::make_unique<OxbTaskThread>(this));
    ++m_workersCreated;
  } catch (...) {
    m_idleToken.release();  // no thread: nobody else would give it back
  }
}

void OxbTaskProcessor::JoinFinishedWorkers(bool all) {
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    if (all || (*it)->Finished()) {
      it = m_workers.erase(it);  // joins
    } else {
      ++it;
    }
  }
}

void OxbTaskProcessor::Report(bool onWorker, int code, OxbTask* task) {
  if (onWorker) {
    if (m_notifier.NonBlocking()) {
      m_notifier.PostNotification(code, task);
    } else if (!m_notifier.SendNotification(code, task) && m_notifier.NonBlocking()) {
      // Released by a stop between the test and the wait: the report still has to arrive.
      m_notifier.PostNotification(code, task);
    }
    return;
  }
  switch (code) {
    case OxbSafeNotifier::ncStart:
      if (OnStartProcessing) OnStartProcessing(this);
      break;
    case OxbSafeNotifier::ncTaskComplete:
      if (OnTaskComplete) OnTaskComplete(this, task);
      break;
    default:
      if (OnFinishProcessing) OnFinishProcessing(this);
  }
}

void OxbTaskProcessor::ProcessTasks(bool onWorker) {
  std::lock_guard processorLock(m_processorLock);
  // A worker run holds the idle token from Start on; whatever ends the run, the token goes back exactly once.
  bool holdsToken = onWorker;
  auto giveTokenBack = [&] {
    if (!holdsToken) return;
    holdsToken = false;
    m_idleToken.release();
  };
  struct RunEnd {
    OxbTaskProcessor* self;
    bool onWorker;
    std::function<void()> giveTokenBack;
    ~RunEnd() {
      {
        ListLock lock(self->m_pending);
        giveTokenBack();
      }
      self->m_running.store(false);
      try {
        self->Report(onWorker, OxbSafeNotifier::ncFinish, nullptr);
      } catch (...) {
      }
    }
  } runEnd{this, onWorker, giveTokenBack};

  m_running.store(true);
  Report(onWorker, OxbSafeNotifier::ncStart, nullptr);
  while (!(onWorker && m_stop.load())) {
    OxbTask* task = nullptr;
    {
      ListLock lock(m_pending);
      task = m_pending.GetTask(0);
      if (task) {
        task->AddRef();
        m_pending.Remove(task);
      } else {
        giveTokenBack();
      }
    }
    if (!task) break;
    struct RunReference {
      OxbTask* task;
      ~RunReference() {
        if (task) task->Release();
      }
    } reference{task};
    task->Execute();
    if (onWorker) {
      // The done list holds it now; letting go of the run's reference first leaves the last one to the GUI thread,
      // so a task and what it holds of the GUI's objects are freed there.
      m_done.Add(task);
      std::exchange(reference.task, nullptr)->Release();
    }
    Report(onWorker, OxbSafeNotifier::ncTaskComplete, task);
  }
}

void OxbTaskProcessor::Stop() {
  m_stop.store(true);
  m_notifier.SetNonBlocking(true);
  std::lock_guard lock(m_processorLock);
  if (m_closing.load()) return;
  m_notifier.SetNonBlocking(false);
  m_stop.store(false);
  JoinFinishedWorkers(false);
}

void OxbTaskProcessor::Notify(int code, OxbTask* task) {
  switch (code) {
    case OxbSafeNotifier::ncStart:
      if (OnStartProcessing) OnStartProcessing(this);
      break;
    case OxbSafeNotifier::ncTaskComplete: {
      if (!task) return;
      task->AddRef();
      struct Reference {
        OxbTask* task;
        ~Reference() { task->Release(); }
      } reference{task};
      m_done.Remove(task);
      if (OnTaskComplete) OnTaskComplete(this, task);
      break;
    }
    default:
      if (OnFinishProcessing) OnFinishProcessing(this);
  }
}
