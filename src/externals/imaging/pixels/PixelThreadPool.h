#pragma once

// PixelThreadPool: the one pool of threads for pixel work (decoding, conversions, adjustments, encoders).
//
//   vek::ParallelFor(0, rows, 64, [&](int y0, int y1) { ...rows y0..y1-1... });
//
//   vek::TaskGroup group;            // asynchronous pieces, e.g. converting strips while a decoder reads on
//   group.Run([=] { convert(strip); });
//   group.Wait();                    // the waiting thread helps with the group's queued tasks
//
// - The calling thread takes part in the work, so nested calls (ParallelFor inside a task) and concurrent calls
//   from several threads (the GUI, the photo collection's workers) never deadlock and never oversubscribe much.
// - Bodies must not throw; if one does, the exception is swallowed and the call reports false.
// - Threads: the number of cores minus one worker (the caller is the last one); at least one worker.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vek {

class TaskGroup;

class PixelThreadPool {
 public:
  explicit PixelThreadPool(int workerCount);
  ~PixelThreadPool();
  PixelThreadPool(const PixelThreadPool&) = delete;
  PixelThreadPool& operator=(const PixelThreadPool&) = delete;

  static PixelThreadPool& Instance();

  // Workers plus the calling thread.
  int Concurrency() const { return int(m_workers.size()) + 1; }

  // Runs body(chunkBegin, chunkEnd) over [begin, end) in chunks of at least `grain` items; returns when every chunk
  // has run. False when a body threw.
  bool ParallelFor(int begin, int end, int grain, const std::function<void(int, int)>& body);

  // Where ParallelFor's chunks of [0, count) end, for `threads` threads: large first, down to `grain` at the end.
  static std::vector<int> ChunkEnds(int count, int grain, int threads);

 private:
  friend class TaskGroup;
  struct Task {
    std::function<void()> run;
    TaskGroup* group;
  };
  void Enqueue(Task task);
  void EnqueueCopies(int copies, const Task& task);
  bool TakeTaskOf(TaskGroup* group, Task& out);
  void WorkerLoop();
  static void Execute(Task& task);

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<Task> m_queue;
  std::vector<std::thread> m_workers;
  bool m_stopping = false;
};

// A set of tasks whose completion one thread waits for. Not copyable; Wait() before destruction (the destructor
// waits too).
class TaskGroup {
 public:
  explicit TaskGroup(PixelThreadPool& pool = PixelThreadPool::Instance()) : m_pool(pool) {}
  ~TaskGroup() { Wait(); }
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  void Run(std::function<void()> task);
  // Runs `copies` copies of one task, woken together.
  void RunCopies(int copies, const std::function<void()>& task);
  // Returns when every task run so far has finished; false when one of them threw.
  bool Wait();

 private:
  friend class PixelThreadPool;
  void Finished(bool threw);
  void AwaitBriefly() const;

  PixelThreadPool& m_pool;
  std::mutex m_lock;
  std::condition_variable m_done;
  int m_pending = 0;
  std::atomic<int> m_unfinished{0};  // m_pending, for a waiter that looks without the lock
  bool m_failed = false;
};

inline bool ParallelFor(int begin, int end, int grain, const std::function<void(int, int)>& body) {
  return PixelThreadPool::Instance().ParallelFor(begin, end, grain, body);
}

}  // namespace vek
