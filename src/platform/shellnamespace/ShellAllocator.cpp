#include "platform/shellnamespace/ShellAllocator.h"

#include "platform/PendingReleases.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

constexpr std::uint64_t kLiveTag = 0x564B5348454C4C31ull;  // marks a block in use
constexpr std::uint64_t kFreedTag = 0x564B534845465245ull;
// A block of a shared allocation: its size field holds the block's size in the low half and, in the high half, how
// many 16-byte steps back from its header the allocation's own header lies.
constexpr std::uint64_t kSharedLiveTag = 0x564B534845534831ull;
constexpr std::uint64_t kSharedFreedTag = 0x564B534845534846ull;

// Sixteen bytes keep the caller's part aligned as malloc's own blocks are.
struct alignas(16) BlockHeader {
  std::uint64_t tag;
  std::uint64_t size;
};

// Heads a shared allocation: the blocks in it not yet freed.
struct alignas(16) SharedHeader {
  std::atomic<std::size_t> liveBlocks;
};

constexpr std::size_t kStep = sizeof(BlockHeader);
static_assert(sizeof(SharedHeader) == kStep);

std::size_t Steps(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }

BlockHeader* HeaderOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

// The shared allocations alive, for LiveBlocks: counting each shared block in one global counter as well cost a
// second atomic operation for every freed list, and a folder frees thousands in a row.
std::mutex g_sharedLock;
std::unordered_set<const SharedHeader*>& SharedAllocations() {
  static std::unordered_set<const SharedHeader*> allocations;
  return allocations;
}

void GiveBack(SharedHeader* shared) {
  {
    const std::lock_guard<std::mutex> lock(g_sharedLock);
    SharedAllocations().erase(shared);
  }
  shared->~SharedHeader();
  std::free(shared);
}

// A folder's lists freed in a row are taken off their allocation's count in one step.
thread_local PendingReleases<SharedHeader, std::size_t, &SharedHeader::liveBlocks, GiveBack> t_pending;

}  // namespace

ShellAllocator& ShellAllocator::Instance() {
  static ShellAllocator allocator;
  return allocator;
}

void* ShellAllocator::Alloc(std::ptrdiff_t size) {
  if (size < 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(size == 0 ? 1 : size);
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
  if (!header) return nullptr;
  header->tag = kLiveTag;
  header->size = static_cast<std::uint64_t>(size);
  ++m_liveBlocks;
  return header + 1;
}

bool ShellAllocator::AllocEach(std::span<const std::ptrdiff_t> sizes, std::span<void*> blocks,
                               const std::function<void(std::size_t, void*)>& fill) {
  if (sizes.size() != blocks.size()) return false;
  if (sizes.empty()) return true;
  std::size_t steps = 1;
  for (const std::ptrdiff_t size : sizes) {
    if (size < 0 || static_cast<std::uint64_t>(size) > 0xFFFFFFFFu) return false;
    steps += 1 + Steps(static_cast<std::size_t>(size == 0 ? 1 : size));
  }
  if (steps > 0xFFFFFFFFu) return false;
  auto* shared = static_cast<SharedHeader*>(std::malloc(steps * kStep));
  if (!shared) return false;
  new (shared) SharedHeader{sizes.size()};
  {
    const std::lock_guard<std::mutex> lock(g_sharedLock);
    SharedAllocations().insert(shared);
  }
  std::size_t at = 1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    auto* header = reinterpret_cast<BlockHeader*>(shared) + at;
    header->tag = kSharedLiveTag;
    header->size = static_cast<std::uint64_t>(sizes[i]) | (static_cast<std::uint64_t>(at) << 32);
    blocks[i] = header + 1;
    if (fill) fill(i, blocks[i]);
    at += 1 + Steps(static_cast<std::size_t>(sizes[i] == 0 ? 1 : sizes[i]));
  }
  return true;
}

void ShellAllocator::Free(void* block) {
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  if (header->tag == kSharedLiveTag) {
    header->tag = kSharedFreedTag;
    t_pending.Add(reinterpret_cast<SharedHeader*>(header - (header->size >> 32)));
    return;
  }
  if (header->tag != kLiveTag) return;
  header->tag = kFreedTag;
  --m_liveBlocks;
  std::free(header);
}

long ShellAllocator::LiveBlocks() const {
  long live = m_liveBlocks.load();
  const std::lock_guard<std::mutex> lock(g_sharedLock);
  for (const SharedHeader* shared : SharedAllocations()) live += static_cast<long>(shared->liveBlocks.load());
  return live - static_cast<long>(t_pending.Pending());
}

std::ptrdiff_t ShellAllocator::GetSize(const void* block) const {
  if (!block) return -1;
  const BlockHeader* header = HeaderOf(block);
  if (header->tag == kSharedLiveTag) return static_cast<std::ptrdiff_t>(header->size & 0xFFFFFFFFu);
  return header->tag == kLiveTag ? static_cast<std::ptrdiff_t>(header->size) : -1;
}
