#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <span>

// The one allocator of item-ID lists and of texts the shell layer hands out. Every block it gives must come back
// to it: a list from any function of the shell layer is freed with Free (or DisposePIDL). Each block carries a
// small header with its size and a tag, which catches a second free of the same block and most pointers from
// elsewhere (those are ignored rather than handed to free()). Thread-safe.
class ShellAllocator {
 public:
  static ShellAllocator& Instance();

  // A block of at least one byte, uninitialised; null when the size is negative or the memory is exhausted.
  void* Alloc(std::ptrdiff_t size);
  // One block of each size (none negative), all carved from a single allocation that goes back once the last of
  // them is freed: a folder's thousands of lists cost one allocation instead of one each. Each block is freed with
  // Free as any other. False, with nothing allocated, when memory is exhausted. fill, when given, is called with each
  // block's index and block as soon as the block is carved, while its memory is still in the cache.
  bool AllocEach(std::span<const std::ptrdiff_t> sizes, std::span<void*> blocks,
                 const std::function<void(std::size_t, void*)>& fill = {});
  // Frees a block of this allocator; null and foreign pointers are ignored.
  void Free(void* block);
  // The size asked for when the block was made; -1 for null or a foreign pointer.
  std::ptrdiff_t GetSize(const void* block) const;
  // Blocks given out and not yet freed, for tests that look for leaks. A shared allocation's blocks freed on
  // another thread may still count until that thread frees a block of another allocation or ends.
  long LiveBlocks() const;

 private:
  ShellAllocator() = default;
  // Blocks of their own; shared allocations count theirs.
  std::atomic<long> m_liveBlocks{0};
};
