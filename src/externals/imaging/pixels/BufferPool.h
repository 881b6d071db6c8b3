#pragma once

// BufferPool: a process-wide, thread-safe pool of large pixel buffers behind cv::Mat.
//
//   cv::Mat m = vek::BufferPool::Instance().Allocate(rows, cols, CV_32FC3);
//   QImage q = vek::BufferPool::Instance().AllocateImage(width, height, QImage::Format_RGB32);
//
// The Mat behaves like any other: copies share the data, and when the last reference goes the block returns to the
// pool instead of to the system. The next Allocate of a similar size gets it back, already paged in. On these
// machines the first touch of fresh memory costs more than a whole processing pass, so every full-size buffer of
// the engine (working buffers, stage caches, output images) should come from here.
//
// - Contents of a returned Mat are unspecified (not zeroed), like cv::Mat::create.
// - Small requests (below MinPooledBytes) are plain allocations; they are cheap and would only clutter the pool.
// - Idle blocks are kept up to IdleLimit bytes (oldest dropped first); Trim() gives them all back.
// - A block left idle for IdleMsecs goes back to the system (checked whenever a block returns, and by TrimStale(),
//   which the engine calls on a timer): a program left open after one big picture should not keep its buffers.
// - OpenCV functions reuse a destination Mat that already has the right size and type, so pass pooled Mats as
//   destinations (allocate them first) to keep results in the pool.
// - The pool must outlive its Mats: Instance() is never destroyed; a local pool (tests) must be destroyed last.

#include <opencv2/core.hpp>

#include <QImage>

#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <mutex>

namespace vek {

class BufferPool : public cv::MatAllocator {
 public:
  struct Stats {
    std::size_t idleBytes = 0;      // held for reuse
    std::size_t liveBytes = 0;      // pooled-size blocks handed out and not yet returned
    std::size_t peakLiveBytes = 0;  // highest liveBytes since the last ResetPeak
    std::size_t reuses = 0;         // allocations served from idle blocks
    std::size_t fresh = 0;          // allocations that had to ask the system
  };

  static constexpr std::size_t MinPooledBytes = 1 << 20;
  // Long enough to span the time a photographer spends looking at one picture before the next, whose open then
  // finds its buffers already paged in; short enough that a program left alone gives its memory back soon.
  static constexpr qint64 IdleMsecs = 120'000;

  explicit BufferPool(std::size_t idleLimit = DefaultIdleLimit());
  ~BufferPool() override;
  BufferPool(const BufferPool&) = delete;
  BufferPool& operator=(const BufferPool&) = delete;

  static BufferPool& Instance();

  // An uninitialised rows × cols Mat of the given type whose data belongs to this pool. An empty Mat when the
  // system refuses the memory (never throws).
  cv::Mat Allocate(int rows, int cols, int type);
  // A QImage whose pixels live in a pooled block (returned when the last copy of the image goes). A null image
  // when the memory is not there. Painting on it and converting it work as on any QImage.
  QImage AllocateImage(int width, int height, QImage::Format format);

  // The machine's physical memory in bytes (a terabyte when the system does not say).
  static std::size_t PhysicalMemory();

  // Makes sure an idle block for a rows × cols Mat of the type waits in the pool, paged in: one is mapped and
  // touched unless an idle one already fits. For idle moments ahead of an allocation that must be quick.
  void KeepReady(int rows, int cols, int type);

  void SetIdleLimit(std::size_t bytes);
  void Trim();
  // Gives back the blocks idle for IdleMsecs or longer.
  void TrimStale();
  // Milliseconds from any fixed start; a steady clock unless a test sets its own.
  void SetClock(std::function<qint64()> clock);
  Stats GetStats() const;
  void ResetPeak();

  // cv::MatAllocator
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, std::size_t* step, cv::AccessFlag flags,
                         cv::UMatUsageFlags usageFlags) const override;
  bool allocate(cv::UMatData* data, cv::AccessFlag accessflags, cv::UMatUsageFlags usageFlags) const override;
  void deallocate(cv::UMatData* data) const override;

 private:
  struct Block {
    void* data;
    std::size_t size;
    qint64 idleSince;
  };
  static std::size_t DefaultIdleLimit();
  void* TakeIdle(std::size_t size, std::size_t& blockSize) const;
  bool HasIdleFor(std::size_t size) const;
  void GiveBack(void* data, std::size_t size) const;
  void Evict(std::size_t limit, qint64 idleBefore = std::numeric_limits<qint64>::min()) const;

  mutable std::mutex m_lock;
  mutable std::list<Block> m_idle; // most recently returned first
  mutable Stats m_stats;
  std::size_t m_idleLimit;
  std::function<qint64()> m_clock;
};

}  // namespace vek
