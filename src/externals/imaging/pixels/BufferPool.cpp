#include "externals/imaging/pixels/BufferPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace vek {
namespace {

constexpr std::size_t kAlignment = 64;

// A block may serve a request up to this much smaller than itself; beyond that the waste outweighs the page faults.
bool FitsRequest(std::size_t blockSize, std::size_t request) {
  return blockSize >= request && blockSize - request <= request / 2;
}

constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* SystemAllocate(std::size_t size) {
  void* data = nullptr;
  if (posix_memalign(&data, kAlignment, size) != 0) return nullptr;
  return data;
}

std::size_t RoundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

std::size_t PageSize() {
  static const std::size_t pageSize = std::size_t(sysconf(_SC_PAGESIZE));
  return pageSize;
}

std::size_t MappedLength(std::size_t size) { return RoundUp(size, PageSize()); }

// Faults every page of a block in: in one call where the kernel can, else by a write to each page.
void PageIn(uchar* data, std::size_t size) {
  if (madvise(data, MappedLength(size), MADV_POPULATE_WRITE) == 0) return;
  for (std::size_t offset = 0; offset < size; offset += PageSize()) data[offset] = 0;
}

// Pooled blocks are mapped on their own, aligned to and advised for huge pages. Each fresh small page costs a fault
// on its first touch (about 12 us on the virtual machines we measure, the time of a memcpy of a whole megabyte),
// and a full-size float buffer has tens of thousands of them; a huge page takes one fault for 512 of them. Where
// the system gives no huge pages the advice is ignored and the block behaves as a plain mapping.
void* MapBlock(std::size_t size) {
  const std::size_t length = MappedLength(size);
  const std::size_t slack = length >= kHugePage ? kHugePage : 0;
  void* mapped = mmap(nullptr, length + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<char*>(mapped);
  if (!slack) return start;
  auto* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  if (aligned != start) munmap(start, std::size_t(aligned - start));
  char* const end = start + length + slack;
  if (end != aligned + length) munmap(aligned + length, std::size_t(end - (aligned + length)));
  madvise(aligned, length / kHugePage * kHugePage, MADV_HUGEPAGE);
  return aligned;
}

void UnmapBlock(void* data, std::size_t size) { munmap(data, MappedLength(size)); }

}  // namespace

std::size_t BufferPool::PhysicalMemory() {
  static const std::size_t bytes = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : std::size_t(1) << 40;
  }();
  return bytes;
}

BufferPool::BufferPool(std::size_t idleLimit)
    : m_idleLimit(idleLimit), m_clock([] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
      }) {}

BufferPool::~BufferPool() { Trim(); }

BufferPool& BufferPool::Instance() {
  // Never destroyed: Mats held by static objects may be released after main returns.
  static BufferPool* pool = new BufferPool();
  return *pool;
}

std::size_t BufferPool::DefaultIdleLimit() {
  return std::min(std::size_t(1536) << 20, PhysicalMemory() / 4);
}

cv::Mat BufferPool::Allocate(int rows, int cols, int type) {
  if (rows <= 0 || cols <= 0) return {};
  // OpenCV retries a refused allocation with its own allocator: refuse the impossible before it gets the chance.
  if (std::size_t(rows) * std::size_t(cols) * CV_ELEM_SIZE(type) > PhysicalMemory()) return {};
  try {
    cv::Mat mat;
    mat.allocator = this;
    mat.create(rows, cols, type);
    return mat;
  } catch (const cv::Exception&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

QImage BufferPool::AllocateImage(int width, int height, QImage::Format format) {
  if (width <= 0 || height <= 0 || format == QImage::Format_Invalid) return {};
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Rows aligned to 32 bits, as QImage lays them out itself.
  const qint64 bytesPerLine = ((qint64(width) * depth + 31) / 32) * 4;
  if (bytesPerLine > std::numeric_limits<int>::max()) return {};
  auto* block = new cv::Mat(Allocate(height, int(bytesPerLine), CV_8UC1));
  if (block->empty()) {
    delete block;
    return {};
  }
  QImage image(block->data, width, height, qsizetype(bytesPerLine), format,
               [](void* holder) { delete static_cast<cv::Mat*>(holder); }, block);
  if (image.isNull()) {
    delete block;
    return {};
  }
  if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
    image.setColorCount(depth == 1 ? 2 : 256);
  return image;
}

void BufferPool::KeepReady(int rows, int cols, int type) {
  if (rows <= 0 || cols <= 0) return;
  const std::size_t bytes = std::size_t(rows) * std::size_t(cols) * CV_ELEM_SIZE(type);
  if (bytes < MinPooledBytes || HasIdleFor(bytes)) return;
  cv::Mat block = Allocate(rows, cols, type);
  if (block.empty()) return;
  PageIn(block.data, bytes);  // the block then goes back idle when `block` goes
}

void BufferPool::SetIdleLimit(std::size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_idleLimit = bytes;
  }
  Evict(bytes);
}

void BufferPool::Trim() { Evict(0); }

void BufferPool::TrimStale() {
  qint64 now;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    now = m_clock();
  }
  Evict(std::numeric_limits<std::size_t>::max(), now - IdleMsecs);
}

void BufferPool::SetClock(std::function<qint64()> clock) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_clock = std::move(clock);
}

BufferPool::Stats BufferPool::GetStats() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stats;
}

void BufferPool::ResetPeak() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_stats.peakLiveBytes = m_stats.liveBytes;
}

void* BufferPool::TakeIdle(std::size_t size, std::size_t& blockSize) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto best = m_idle.end();
  for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
    if (FitsRequest(it->size, size) && (best == m_idle.end() || it->size < best->size)) best = it;
  }
  if (best == m_idle.end()) return nullptr;
  void* data = best->data;
  blockSize = best->size;
  m_stats.idleBytes -= best->size;
  m_stats.liveBytes += best->size;
  m_stats.peakLiveBytes = std::max(m_stats.peakLiveBytes, m_stats.liveBytes);
  ++m_stats.reuses;
  m_idle.erase(best);
  return data;
}

bool BufferPool::HasIdleFor(std::size_t size) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const Block& block : m_idle)
    if (FitsRequest(block.size, size)) return true;
  return false;
}

void BufferPool::GiveBack(void* data, std::size_t size) const {
  std::size_t limit;
  qint64 now;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stats.liveBytes -= size;
    limit = m_idleLimit;
    now = m_clock();
    if (size <= limit) {
      m_idle.push_front({data, size, now});
      m_stats.idleBytes += size;
      data = nullptr;
    }
  }
  if (data) UnmapBlock(data, size);
  Evict(limit, now - IdleMsecs);
}

// Frees the oldest idle blocks until at most `limit` bytes stay idle and none went idle at or before `idleBefore`.
// The system calls run outside the lock.
void BufferPool::Evict(std::size_t limit, qint64 idleBefore) const {
  std::vector<Block> dropped;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    while (!m_idle.empty() && (m_stats.idleBytes > limit || m_idle.back().idleSince <= idleBefore)) {
      dropped.push_back(m_idle.back());
      m_stats.idleBytes -= m_idle.back().size;
      m_idle.pop_back();
    }
  }
  for (const Block& block : dropped) UnmapBlock(block.data, block.size);
}

cv::UMatData* BufferPool::allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step,
                                   cv::AccessFlag, cv::UMatUsageFlags) const {
  std::size_t total = CV_ELEM_SIZE(type);
  for (int i = dims - 1; i >= 0; --i) {
    if (step) {
      if (data0 && step[i] != cv::Mat::AUTO_STEP) {
        total = step[i] * std::size_t(sizes[i]);
        continue;
      }
      step[i] = total;
    }
    total *= std::size_t(sizes[i]);
  }

  void* data = data0;
  std::size_t blockSize = 0;
  // More than the machine has can never succeed; refuse before the system (or a sanitizer) gets to.
  if (!data && total > PhysicalMemory()) CV_Error(cv::Error::StsNoMem, "pixel buffer larger than the memory");
  if (!data) {
    if (total >= MinPooledBytes) {
      data = TakeIdle(total, blockSize);
      if (!data) {
        data = MapBlock(total);
        if (data) {
          blockSize = total;
          std::lock_guard<std::mutex> guard(m_lock);
          m_stats.liveBytes += total;
          m_stats.peakLiveBytes = std::max(m_stats.peakLiveBytes, m_stats.liveBytes);
          ++m_stats.fresh;
        }
      }
    } else {
      data = SystemAllocate(std::max<std::size_t>(total, 1));
    }
    if (!data) CV_Error(cv::Error::StsNoMem, "pixel buffer allocation failed");
  }

  auto* u = new cv::UMatData(this);
  u->data = u->origdata = static_cast<uchar*>(data);
  u->size = total;
  if (data0) u->flags |= cv::UMatData::USER_ALLOCATED;
  // Pooled blocks remember their real size here; a reused block may be a little larger than the request.
  u->userdata = reinterpret_cast<void*>(blockSize);
  return u;
}

bool BufferPool::allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const { return u != nullptr; }

void BufferPool::deallocate(cv::UMatData* u) const {
  if (!u) return;
  if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
    const auto blockSize = reinterpret_cast<std::size_t>(u->userdata);
    if (blockSize) {
      GiveBack(u->origdata, blockSize);
    } else {
      std::free(u->origdata);
    }
    u->origdata = nullptr;
  }
  u->userdata = nullptr;
  delete u;
}

}  // namespace vek
