#include "externals/imaging/pixels/PixelThreadPool.h"

#include <algorithm>
#include <chrono>

namespace vek {

namespace {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

PixelThreadPool::PixelThreadPool(int workerCount) {
  workerCount = std::max(1, workerCount);
  m_workers.reserve(std::size_t(workerCount));
  for (int i = 0; i < workerCount; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

PixelThreadPool::~PixelThreadPool() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (auto& worker : m_workers) worker.join();
}

PixelThreadPool& PixelThreadPool::Instance() {
  // Never destroyed: joining threads during static destruction would race with other static objects.
  static PixelThreadPool* pool = new PixelThreadPool(int(std::thread::hardware_concurrency()) - 1);
  return *pool;
}

void PixelThreadPool::Enqueue(Task task) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back(std::move(task));
  }
  m_wake.notify_one();
}

void PixelThreadPool::EnqueueCopies(int copies, const Task& task) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < copies; ++i) m_queue.push_back(task);
  }
  // A wake-up per task, not one for all: threads woken together queue up on the lock, each woken again in turn by
  // the one before it, and the last starts long after the round began.
  for (int i = 0; i < copies; ++i) m_wake.notify_one();
}

bool PixelThreadPool::TakeTaskOf(TaskGroup* group, Task& out) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = std::find_if(m_queue.begin(), m_queue.end(), [group](const Task& t) { return t.group == group; });
  if (it == m_queue.end()) return false;
  out = std::move(*it);
  m_queue.erase(it);
  return true;
}

void PixelThreadPool::Execute(Task& task) {
  bool threw = false;
  try {
    task.run();
  } catch (...) {
    threw = true;
  }
  task.group->Finished(threw);
}

void PixelThreadPool::WorkerLoop() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> guard(m_lock);
      m_wake.wait(guard, [this] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;
      task = std::move(m_queue.front());
      m_queue.pop_front();
    }
    Execute(task);
  }
}

std::vector<int> PixelThreadPool::ChunkEnds(int count, int grain, int threads) {
  // Guided chunks: each takes half of an even share of what is left, down to the grain. The big first chunks keep
  // the claiming cheap; the small last ones let the threads finish together, so a round ends with its last
  // thread's slowest rows, not with a whole slow chunk.
  std::vector<int> ends;
  for (int done = 0; done < count;) {
    const int share = (count - done + 2 * threads - 1) / (2 * threads);
    done = std::min(count, done + std::max(grain, share));
    ends.push_back(done);
  }
  return ends;
}

bool PixelThreadPool::ParallelFor(int begin, int end, int grain, const std::function<void(int, int)>& body) {
  if (end <= begin) return true;
  grain = std::max(1, grain);
  const std::vector<int> ends = ChunkEnds(end - begin, grain, Concurrency());
  const int chunks = int(ends.size());
  if (chunks <= 1) {
    try {
      body(begin, end);
      return true;
    } catch (...) {
      return false;
    }
  }
  std::atomic<int> next{0};
  auto claimChunks = [&] {
    for (int i = next.fetch_add(1); i < chunks; i = next.fetch_add(1))
      body(begin + (i ? ends[size_t(i - 1)] : 0), begin + ends[size_t(i)]);
  };
  TaskGroup group(*this);
  group.RunCopies(std::min(chunks, Concurrency()) - 1, claimChunks);
  bool ok = true;
  try {
    claimChunks();
  } catch (...) {
    ok = false;
    next = chunks;  // let the helpers stop early
  }
  return group.Wait() && ok;
}

void TaskGroup::Run(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_unfinished.store(++m_pending, std::memory_order_relaxed);
  }
  m_pool.Enqueue({std::move(task), this});
}

void TaskGroup::RunCopies(int copies, const std::function<void()>& task) {
  if (copies <= 0) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending += copies;
    m_unfinished.store(m_pending, std::memory_order_relaxed);
  }
  m_pool.EnqueueCopies(copies, {task, this});
}

void TaskGroup::Finished(bool threw) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failed = m_failed || threw;
  m_unfinished.store(--m_pending, std::memory_order_release);
  if (m_pending == 0) m_done.notify_all();
}

void TaskGroup::AwaitBriefly() const {
  // The other threads are usually within their last small chunk by now, and a sleeping thread takes about as long
  // again to be woken on the virtual machines we measure: look for a short while before sleeping.
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(150);
  do {
    for (int i = 0; i < 32; ++i) {
      if (m_unfinished.load(std::memory_order_acquire) == 0) return;
      CpuRelax();
    }
  } while (std::chrono::steady_clock::now() < until);
}

bool TaskGroup::Wait() {
  // Help with our own queued tasks first: on a busy pool nobody else may get to them soon.
  PixelThreadPool::Task task;
  while (m_pool.TakeTaskOf(this, task)) PixelThreadPool::Execute(task);
  AwaitBriefly();
  std::unique_lock<std::mutex> guard(m_lock);
  m_done.wait(guard, [this] { return m_pending == 0; });
  return !m_failed;
}

}  // namespace vek
