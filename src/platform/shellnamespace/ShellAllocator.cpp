#include "platform/shellnamespace/ShellAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kLiveTag = 0x564B5348454C4C31ull;  // marks a block in use
constexpr std::uint64_t kFreedTag = 0x564B534845465245ull;

// Sixteen bytes keep the caller's part aligned as malloc's own blocks are.
struct alignas(16) BlockHeader {
  std::uint64_t tag;
  std::uint64_t size;
};

BlockHeader* HeaderOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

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

void ShellAllocator::Free(void* block) {
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  if (header->tag != kLiveTag) return;
  header->tag = kFreedTag;
  --m_liveBlocks;
  std::free(header);
}

std::ptrdiff_t ShellAllocator::GetSize(const void* block) const {
  if (!block) return -1;
  const BlockHeader* header = HeaderOf(block);
  return header->tag == kLiveTag ? static_cast<std::ptrdiff_t>(header->size) : -1;
}
