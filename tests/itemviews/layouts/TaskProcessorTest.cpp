/*
 * Checks reference-counted tasks, the lists that hold them, the processor that runs them on the
 * caller's or a worker thread, and the notifier that carries reports between threads. Tasks enter
 * through the pending list; in worker mode Start sets a thread to work, finished tasks pass
 * through the done list, and the reports arrive while the GUI thread handles events. Tests
 * therefore wait with WaitUntil where events must flow and with a plain sleep loop where they must
 * not. A new task belongs to the test, which gives up its reference with Release.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhotoFolderTestSupport.h"
#include "itemviews/layouts/OxbTask.h"
#include "itemviews/layouts/OxbTaskList.h"
#include "itemviews/layouts/OxbTaskProcessor.h"

namespace {

// A task that records where it ran; it can be held at a gate and made to throw.
class ProbeTask : public OxbTask {
 public:
  explicit ProbeTask(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
  // ranOn is stored before the gate, so a test that sees it set knows the worker is inside this
  // task and held there. runs goes up last: a run that throws is not counted, one that returns
  // false is.
  bool Process() override {
    ranOn = QThread::currentThread();
    if (gate) gate->acquire();
    if (throws) throw std::runtime_error("task failure");
    ++runs;
    return result;
  }
  std::binary_semaphore* gate = nullptr;
  bool throws = false;
  bool result = true;
  std::atomic<int> runs{0};
  // Atomic because the test polls it while the worker writes.
  std::atomic<QThread*> ranOn{nullptr};
  // Points outside the task, since the value is read after the task is gone.
  std::atomic<QThread*>* diedOn = nullptr;

 protected:
  // Protected, so a test cannot delete a task or put one on the stack; it goes through Release.
  ~ProbeTask() override {
    if (m_destroyed) ++*m_destroyed;
    if (diedOn) *diedOn = QThread::currentThread();
  }

 private:
  std::atomic<int>* m_destroyed;
};

// Records the processor's reports as text, in the order they reach the GUI thread.
struct Recorder {
  // The callbacks capture this, so a recorder must stay where it was built. Its vectors have no
  // lock and rely on the reports coming in on one thread; threads keeps the evidence for that.
  explicit Recorder(OxbTaskProcessor& processor) {
    processor.OnStartProcessing = [this](OxbTaskProcessor*) { events.push_back("start"); };
    processor.OnTaskComplete = [this](OxbTaskProcessor*, OxbTask* task) {
      events.push_back("complete");
      completed.push_back(task);
      threads.push_back(QThread::currentThread());
    };
    processor.OnFinishProcessing = [this](OxbTaskProcessor*) { events.push_back("finish"); };
  }
  int Count(const std::string& what) const { return int(std::count(events.begin(), events.end(), what)); }
  std::vector<std::string> events;
  // Plain pointers without a reference, good for comparing as long as the test holds the tasks.
  std::vector<OxbTask*> completed;
  std::vector<QThread*> threads;
};

}  // namespace

TEST(OxbTaskList, HoldsAReferenceAndIgnoresWhatItDoesNotHold) {
  std::atomic<int> destroyed{0};
  auto* task = new ProbeTask(&destroyed);
  OxbTaskList list;
  // Add returns the index of the new entry, or -1 when it takes nothing.
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.Add(task), 0);
  EXPECT_EQ(task->RefCount(), 2);

  auto* stranger = new ProbeTask(&destroyed);
  // Removing a task the list does not hold must not touch its count: one Release too many would
  // free it under its owner.
  EXPECT_EQ(list.Remove(stranger), nullptr);
  EXPECT_EQ(stranger->RefCount(), 1);
  EXPECT_EQ(list.GetCount(), 1);
  stranger->Release();

  list.Move(0, 5);  // out of range: nothing
  EXPECT_EQ(list.GetTask(0), task);
  EXPECT_EQ(list.GetTask(1), nullptr);
  task->Release();  // the creator lets go; the list keeps it
  // The one destroyed so far is the stranger; the list's reference keeps the other alive until
  // Clear.
  EXPECT_EQ(destroyed, 1);
  list.Clear();
  EXPECT_EQ(destroyed, 2);
}

TEST(OxbTaskProcessor, CallerThreadAutoRunsEachTaskBeforeAddReturns) {
  OxbTaskProcessor processor;
  Recorder recorder(processor);
  auto* task = new ProbeTask;
  processor.PendingTasks()->Add(task);
  EXPECT_EQ(task->runs, 1);
  EXPECT_EQ(task->ranOn, QThread::currentThread());
  // No waiting is needed: start, complete and finish are all reported before Add returns.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "complete", "finish"}));
  EXPECT_EQ(processor.PendingTasks()->GetCount(), 0);
  EXPECT_EQ(processor.DoneTasks()->GetCount(), 0);  // only worker runs park tasks there
  EXPECT_EQ(task->RefCount(), 1);
  task->Release();
}

TEST(OxbTaskProcessor, WorkerModeWaitsForStartAndReportsOnTheGuiThread) {
  OxbTaskProcessor processor;
  processor.SetMode(tpmWorkerThread);
  Recorder recorder(processor);
  processor.Start();  // nothing queued: no thread
  EXPECT_EQ(processor.WorkersCreated(), 0);

  std::vector<ProbeTask*> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.push_back(new ProbeTask);
    processor.PendingTasks()->Add(tasks.back());
  }
  EXPECT_EQ(processor.PendingTasks()->GetCount(), 3);
  EXPECT_EQ(processor.WorkersCreated(), 0);
  processor.Start();
  // The reports reach this thread as events, so the wait has to handle events or finish would not
  // arrive.
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 1; }));
  EXPECT_EQ(processor.WorkersCreated(), 1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "complete", "complete", "complete", "finish"}));
  for (int i = 0; i < 3; ++i) {
    // Tasks complete in the order they were queued.
    EXPECT_EQ(recorder.completed[size_t(i)], tasks[size_t(i)]);
    EXPECT_NE(tasks[size_t(i)]->ranOn, QThread::currentThread());
    EXPECT_EQ(recorder.threads[size_t(i)], QThread::currentThread());
    EXPECT_EQ(tasks[size_t(i)]->RefCount(), 1);  // the done list let go once the GUI thread took it
    tasks[size_t(i)]->Release();
  }
  EXPECT_TRUE(processor.IdleTokenFree());
}

TEST(OxbTaskProcessor, ATaskOnlyTheListsHoldIsFreedOnTheGuiThread) {
  OxbTaskProcessor processor;
  processor.SetMode(tpmWorkerThread);
  Recorder recorder(processor);
  std::atomic<int> destroyed{0};
  std::atomic<QThread*> diedOn{nullptr};
  auto* task = new ProbeTask(&destroyed);
  task->diedOn = &diedOn;
  processor.PendingTasks()->Add(task);
  // The pending list now holds the sole reference. The pointer must not be used from here on,
  // which is why the destructor reports through variables of the test.
  task->Release();
  processor.Start();
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 1; }));
  EXPECT_EQ(destroyed, 1);
  // The last reference has to be dropped by the GUI thread, although the worker ran the task.
  EXPECT_EQ(diedOn, QThread::currentThread());
}

TEST(OxbTaskProcessor, ABusyWorkerTakesNewTasksAndNoSecondThreadStarts) {
  OxbTaskProcessor processor;
  processor.SetMode(tpmWorkerThread);
  Recorder recorder(processor);
  std::binary_semaphore gate{0};
  auto* first = new ProbeTask;
  first->gate = &gate;
  processor.PendingTasks()->Add(first);
  processor.Start();
  // Until the worker is known to be held inside the first task, what follows would not be sure to
  // happen during a run.
  ASSERT_TRUE(WaitUntil([&] { return first->ranOn.load() != nullptr; }));

  processor.SetMode(tpmCallerThread);  // ignored during a run
  EXPECT_EQ(processor.Mode(), tpmWorkerThread);
  auto* second = new ProbeTask;
  // Queued in mid-run, this task is taken by the same worker before it finishes, so there are two
  // completions but a single finish.
  processor.PendingTasks()->Add(second);
  processor.Start();
  processor.Start();
  EXPECT_EQ(processor.WorkersCreated(), 1);
  gate.release();
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 1; }));
  EXPECT_EQ(recorder.Count("complete"), 2);
  EXPECT_EQ(second->ranOn, first->ranOn);
  EXPECT_EQ(processor.WorkersCreated(), 1);
  first->Release();
  second->Release();
}

TEST(OxbTaskProcessor, StopReleasesAWaitingWorkerAndKeepsTheRestQueued) {
  OxbTaskProcessor processor;
  processor.SetMode(tpmWorkerThread);
  Recorder recorder(processor);
  std::vector<ProbeTask*> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.push_back(new ProbeTask);
    processor.PendingTasks()->Add(tasks.back());
  }
  std::binary_semaphore gate{0};
  tasks[0]->gate = &gate;
  processor.Start();
  // Waiting for the start report as well means it has been handled before events stop; the worker
  // can then be blocked on nothing but the completion.
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("start") == 1 && tasks[0]->ranOn.load() != nullptr; }));
  // From here on no events are handled: the worker finishes the first task and waits in its completion report.
  gate.release();
  // WaitUntil would handle events and so deliver the completion, which must stay undelivered here.
  // The done list is polled instead, with a limit of ten seconds.
  QDeadlineTimer deadline(10000);
  while (processor.DoneTasks()->GetCount() < 1 && !deadline.hasExpired()) QThread::msleep(1);
  ASSERT_EQ(processor.DoneTasks()->GetCount(), 1);
  // The worker is waiting for this very thread to take its report. Stop has to release it from
  // that wait, or the two would wait for each other for good.
  processor.Stop();
  EXPECT_FALSE(processor.Running());
  // Of three tasks one ran; the other two stay queued for the next Start.
  EXPECT_EQ(processor.PendingTasks()->GetCount(), 2);
  EXPECT_EQ(tasks[1]->runs, 0);

  // What was posted during the stop arrives afterwards, in order.
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 1; }));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "complete", "finish"}));
  EXPECT_EQ(recorder.completed.front(), tasks[0]);

  processor.Start();
  // The recorder keeps counting over both runs, so the second finish makes 2.
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 2; }));
  EXPECT_EQ(tasks[1]->runs, 1);
  EXPECT_EQ(tasks[2]->runs, 1);
  for (ProbeTask* task : tasks) task->Release();
}

TEST(OxbTaskProcessor, ATaskThatThrowsGivesTheIdleTokenBack) {
  OxbTaskProcessor processor;
  processor.SetMode(tpmWorkerThread);
  Recorder recorder(processor);
  auto* failing = new ProbeTask;
  failing->throws = true;
  auto* later = new ProbeTask;
  processor.PendingTasks()->Add(failing);
  processor.PendingTasks()->Add(later);
  processor.Start();
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 1; }));
  // A task that throws is not reported as complete, yet the run still ends with a finish.
  EXPECT_EQ(recorder.Count("complete"), 0);
  // Waited for rather than checked at once, since the token may come back a little after the
  // finish report.
  ASSERT_TRUE(WaitUntil([&] { return processor.IdleTokenFree(); }));

  processor.Start();  // the next run may begin: the token came back
  ASSERT_TRUE(WaitUntil([&] { return recorder.Count("finish") == 2; }));
  EXPECT_EQ(later->runs, 1);
  // The exception ended the first run with one task still queued, and the second Start made a new
  // worker for it.
  EXPECT_EQ(processor.WorkersCreated(), 2);
  EXPECT_EQ(failing->RefCount(), 1);  // the run's own reference went with the exception
  failing->Release();
  later->Release();
}

TEST(OxbTaskProcessor, ATaskHeldByBothListsAndItsCreatorLivesUntilAllLetGo) {
  std::atomic<int> destroyed{0};
  auto* task = new ProbeTask(&destroyed);
  {
    OxbTaskProcessor processor;
    // In this mode adding a task does not run it. The default mode would run it inside Add and
    // take it off the list, and the count of 3 (creator and two lists) would not be reached.
    processor.SetMode(tpmCallerThread);
    processor.PendingTasks()->Add(task);
    processor.DoneTasks()->Add(task);
    EXPECT_EQ(task->RefCount(), 3);
  }
  // Leaving the scope destroyed the processor and its two lists, which dropped their references
  // and no more.
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(task->RefCount(), 1);
  task->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(OxbTaskProcessor, AFailedTaskRunsAgainOnTheNextExecute) {
  auto* task = new ProbeTask;
  task->result = false;
  EXPECT_FALSE(task->Execute());
  task->result = true;
  EXPECT_TRUE(task->Execute());
  // After a success Execute answers true without calling Process again: three calls, of which the
  // first failed, make two runs.
  EXPECT_TRUE(task->Execute());
  EXPECT_EQ(task->runs, 2);
  task->Release();
}

TEST(OxbSafeNotifier, ARecordReleasedBeforeItsEventArrivesIsNeverDispatched) {
  struct Receiver : INotifyReceiver {
    void Notify(int code, OxbTask*) override { codes.push_back(code); }
    std::vector<int> codes;
  } receiver;
  OxbSafeNotifier notifier(&receiver);
  std::atomic<bool> answered{false};
  // Starts as true so that the false expected below can only come from SendNotification.
  std::atomic<bool> result{true};
  std::thread sender([&] {
    // Blocks its thread until the receiving side has dispatched the record or the wait is called
    // off.
    result = notifier.SendNotification(OxbSafeNotifier::ncStart, nullptr);
    answered = true;
  });
  // Again a sleep loop without events, so the record stays pending and the sender stays blocked.
  QDeadlineTimer deadline(10000);
  while (notifier.PendingRecords() == 0 && !deadline.hasExpired()) QThread::msleep(1);
  // Switching to non-blocking lets go of the waiting sender, whose call then returns false;
  // without it the join below would hang.
  notifier.SetNonBlocking(true);
  sender.join();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
  EXPECT_FALSE(notifier.SendNotification(OxbSafeNotifier::ncFinish, nullptr));  // refused at once
  // Posting does not wait for an answer and so still works in non-blocking mode. Its arrival also
  // shows that the receiver can be reached, so the absence of ncStart means that record was
  // dropped.
  notifier.PostNotification(OxbSafeNotifier::ncFinish, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !receiver.codes.empty(); }));
  EXPECT_EQ(receiver.codes, std::vector<int>{OxbSafeNotifier::ncFinish});
}
