#pragma once

#include <cstddef>

// Memory for file items made in a row. A folder's listing makes thousands of items that are freed together by the
// next listing; one heap chunk each makes both slow (the heap sorts every freed chunk back into its bins). While a
// batch is open on a thread, items made there are carved from shared blocks; each block goes back to the heap
// with the last of its items, so an item kept after its folder was cleared stays valid for as long as it lives.
//
//   void* OxbFileItem::operator new(std::size_t size) { return OxbItemBatch::Allocate(size); }
//   void OxbFileItem::operator delete(void* item) { OxbItemBatch::Free(item); }
//   {
//     const OxbItemBatch batch;
//     for (...) collection->Add(new OxbFileItem(...));   // shared blocks
//   }
//   delete extracted;                                     // any thread, any time
//
// Allocate and Free may be called on any thread; a batch serves only the thread that opened it. Batches nest: the
// outermost one decides.
class OxbItemBatch {
 public:
  OxbItemBatch();
  ~OxbItemBatch();
  OxbItemBatch(const OxbItemBatch&) = delete;
  OxbItemBatch& operator=(const OxbItemBatch&) = delete;

  // From the open batch's block when one is open and the size is small enough, else from the heap. Throws
  // std::bad_alloc like operator new.
  static void* Allocate(std::size_t size);
  // Memory from Allocate; null is ignored.
  static void Free(void* memory) noexcept;
  // Whether Allocate carves pieces from shared blocks: not in a build with the address sanitizer, which must see
  // each item's memory apart to catch a freed item's later use.
  static constexpr bool Carves() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
  }
  // Blocks carved and not yet given back (for tests), once the calling thread's own frees are settled. A block
  // whose last pieces were freed on a thread still running may count until that thread frees a piece of another
  // block or ends.
  static long LiveBlocks();
};
