#pragma once

#include <atomic>
#include <cstddef>

// The one allocator of item-ID lists and of texts the shell layer hands out. Every block it gives must come back
// to it: a list from any function of the shell layer is freed with Free (or DisposePIDL). Each block carries a
// small header with its size and a tag, which catches a second free of the same block and most pointers from
// elsewhere (those are ignored rather than handed to free()). Thread-safe.
class ShellAllocator {
 public:
  static ShellAllocator& Instance();

  // A block of at least one byte, uninitialised; null when the size is negative or the memory is exhausted.
  void* Alloc(std::ptrdiff_t size);
  // Frees a block of this allocator; null and foreign pointers are ignored.
  void Free(void* block);
  // The size asked for when the block was made; -1 for null or a foreign pointer.
  std::ptrdiff_t GetSize(const void* block) const;
  // Blocks given out and not yet freed, for tests that look for leaks.
  long LiveBlocks() const { return m_liveBlocks.load(); }

 private:
  ShellAllocator() = default;
  std::atomic<long> m_liveBlocks{0};
};
