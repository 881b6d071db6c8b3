#include "externals/imaging/pixels/PixelThreadPool.h"

#include <algorithm>

namespace vek {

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

bool PixelThreadPool::ParallelFor(int begin, int end, int grain, const std::function<void(int, int)>& body) {
  if (end <= begin) return true;
  grain = std::max(1, grain);
  const int count = end - begin;
  // A few chunks per thread even out uneven rows without much queue traffic.
  const int chunks = std::min((count + grain - 1) / grain, Concurrency() * 4);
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
    for (int i = next.fetch_add(1); i < chunks; i = next.fetch_add(1)) {
      const int from = begin + int(std::int64_t(count) * i / chunks);
      const int to = begin + int(std::int64_t(count) * (i + 1) / chunks);
      body(from, to);
    }
  };
  TaskGroup group(*this);
  const int helpers = std::min(chunks, Concurrency()) - 1;
  for (int i = 0; i < helpers; ++i) group.Run(claimChunks);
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
    ++m_pending;
  }
  m_pool.Enqueue({std::move(task), this});
}

void TaskGroup::Finished(bool threw) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failed = m_failed || threw;
  if (--m_pending == 0) m_done.notify_all();
}

bool TaskGroup::Wait() {
  // Help with our own queued tasks first: on a busy pool nobody else may get to them soon.
  PixelThreadPool::Task task;
  while (m_pool.TakeTaskOf(this, task)) PixelThreadPool::Execute(task);
  std::unique_lock<std::mutex> guard(m_lock);
  m_done.wait(guard, [this] { return m_pending == 0; });
  return !m_failed;
}

}  // namespace vek
