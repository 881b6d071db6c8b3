/*
 * Checks an allocator that carves item memory out of shared blocks while a batch object is alive
 * on the calling thread. Pieces come from Allocate and go back through Free, and LiveBlocks shows
 * whether the blocks behind them are still held. Each test notes that count before it allocates
 * and compares with it at the end, so blocks held elsewhere do not disturb the result. Where
 * Carves is false no block is shared, and expectations that need several blocks or a kept one are
 * skipped or adjusted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "PhotoFolderTestSupport.h"
#include "itemviews/layouts/OxbFileFilters.h"
#include "itemviews/layouts/OxbItemBatch.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"

namespace {

// The size travels with the memory so that a test can fill and check a piece up to its last byte.
struct Piece {
  void* memory;
  std::size_t size;
};

void FillWith(const Piece& piece, unsigned char byte) { std::memset(piece.memory, byte, piece.size); }

// Stops at the first foreign byte, which is how a piece overwritten by a neighbour or by the
// allocator's own bookkeeping shows up.
bool HoldsOnly(const Piece& piece, unsigned char byte) {
  const auto* bytes = static_cast<const unsigned char*>(piece.memory);
  for (std::size_t i = 0; i < piece.size; ++i)
    if (bytes[i] != byte) return false;
  return true;
}

}  // namespace

TEST(OxbItemBatch, PiecesAreAlignedAndKeepTheirWholeSizeApart) {
  const long before = OxbItemBatch::LiveBlocks();
  std::vector<Piece> pieces;
  {
    const OxbItemBatch batch;
    // Enough of them to fill several blocks, in sizes that do not round evenly.
    for (int i = 0; i < 600; ++i) {
      // Since 37 and 200 share no factor, the sizes run through 1 to 200 without a repeat in any
      // 200 steps: 1, 38, 75 and so on, with i = 6 giving 1 + 222 % 200 = 23.
      const std::size_t size = std::size_t(1 + (i * 37) % 200);
      pieces.push_back({OxbItemBatch::Allocate(size), size});
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pieces.back().memory) % alignof(std::max_align_t), 0u);
      // The pattern wraps at 256, so piece 300 is filled with 44. Pieces carved one after the
      // other still differ, which is what reveals an overlap.
      FillWith(pieces.back(), static_cast<unsigned char>(i));
    }
    if (OxbItemBatch::Carves()) {
      EXPECT_GT(OxbItemBatch::LiveBlocks(), before + 1);
    }
  }
  // The batch has ended by now, so this also shows that the pieces keep their contents without it.
  for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_TRUE(HoldsOnly(pieces[i], static_cast<unsigned char>(i))) << i;
  for (const Piece& piece : pieces) OxbItemBatch::Free(piece.memory);
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
}

TEST(OxbItemBatch, ABlockLivesUntilItsLastPieceIsFreedWhereverThatHappens) {
  if (!OxbItemBatch::Carves()) GTEST_SKIP() << "items are allocated one by one under the address sanitizer";
  const long before = OxbItemBatch::LiveBlocks();
  void* first = nullptr;
  void* second = nullptr;
  void* third = nullptr;
  {
    const OxbItemBatch outer;
    first = OxbItemBatch::Allocate(64);
    {
      const OxbItemBatch inner;  // nested: the outer batch still carves from the same block
    }
    // Freed while the batch still carves: the block must survive for what is carved next.
    OxbItemBatch::Free(first);
    second = OxbItemBatch::Allocate(64);
    third = OxbItemBatch::Allocate(64);
    // Three pieces were carved and one of them freed, all within a single block. A second block
    // here would mean that the end of the inner batch or the early free had cut the outer one off
    // from its block.
    EXPECT_EQ(OxbItemBatch::LiveBlocks(), before + 1);
  }
  // With the batch gone, the second and third pieces alone hold the block.
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before + 1);
  OxbItemBatch::Free(second);
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before + 1);
  std::memset(third, 0x5A, 64);  // still the item's own memory
  // Joining before the count is read makes sure the free on the other thread has finished.
  std::thread([third] { OxbItemBatch::Free(third); }).join();
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
  OxbItemBatch::Free(nullptr);
}

TEST(OxbItemBatch, OutsideABatchOrTooLargeAPieceIsItsOwn) {
  const long before = OxbItemBatch::LiveBlocks();
  // Allocated with no batch alive, so it adds nothing to the block count, and it may be freed long
  // after a batch has come and gone.
  void* alone = OxbItemBatch::Allocate(64);
  void* large = nullptr;
  {
    const OxbItemBatch batch;
    // Too large to be carved: the count stays at its old value although a batch is alive.
    large = OxbItemBatch::Allocate(64 * 1024);
    std::memset(large, 0x11, 64 * 1024);
    std::thread([before] {
      void* elsewhere = OxbItemBatch::Allocate(64);  // the batch serves its own thread only
      EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
      OxbItemBatch::Free(elsewhere);
    }).join();
    EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
  }
  OxbItemBatch::Free(large);
  OxbItemBatch::Free(alone);
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
}

TEST(OxbItemBatch, AnItemTakenFromAListedFolderOutlivesTheFoldersItems) {
  PictureFolder folder;
  // Padding to four digits makes name order equal number order, IMG_0000.jpg to IMG_0299.jpg, so
  // index 150 is IMG_0150.jpg.
  for (int i = 0; i < 300; ++i) folder.AddFile(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
  const long before = OxbItemBatch::LiveBlocks();
  OxbPhotoFileCollection collection;
  collection.Filters()->SetShowFolders(false);
  collection.SetDirectory(folder.Path());
  ASSERT_EQ(collection.GetCount(), 300);
  if (OxbItemBatch::Carves()) {
    EXPECT_GT(OxbItemBatch::LiveBlocks(), before + 1);  // carved, not one heap chunk each
  }
  // Extract hands the item over to the caller, so clearing the directory no longer destroys it and
  // the test deletes it itself.
  auto* kept = dynamic_cast<OxbPhotoFileItem*>(collection.Extract(150));
  ASSERT_NE(kept, nullptr);
  collection.SetDirectory(QString());
  collection.SetDirectory(folder.Path());  // the new items may take the freed memory, never the kept item's
  ASSERT_EQ(collection.GetCount(), 300);
  // Writes into the kept item after the folder was listed anew. If a new item shared its memory,
  // the caption or one of the edited flags checked next would give it away.
  kept->SetIsEdited(true);
  EXPECT_EQ(kept->Caption(), QStringLiteral("IMG_0150.jpg"));
  for (int i = 0; i < collection.GetCount(); ++i)
    EXPECT_FALSE(static_cast<OxbPhotoFileItem*>(collection.GetItem(i))->IsEdited()) << i;
  collection.SetDirectory(QString());
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before + (OxbItemBatch::Carves() ? 1 : 0));  // the kept item's block
  delete kept;
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
}

TEST(OxbItemBatch, PiecesFreedInAnyOrderOnTwoThreadsLeaveTheOthersIntact) {
  const long before = OxbItemBatch::LiveBlocks();
  std::vector<Piece> pieces;
  {
    const OxbItemBatch batch;
    for (int i = 0; i < 500; ++i) {
      pieces.push_back({OxbItemBatch::Allocate(100), 100});
      FillWith(pieces.back(), static_cast<unsigned char>(i));
    }
  }
  // Every third piece on another thread, the rest here, hopping between blocks.
  std::vector<int> order;
  // As 211 and 500 share no factor, this visits each index once in a scattered order: 0, 211, 422,
  // 133 and so on.
  for (int i = 0; i < 500; ++i) order.push_back((i * 211) % 500);
  std::vector<bool> freed(500, false);
  std::thread other([&] {
    for (const int i : order)
      if (i % 3 == 0) OxbItemBatch::Free(pieces[std::size_t(i)].memory);
  });
  // The other thread is done before the loop below starts, so the pieces change threads but are
  // never freed by both at once.
  other.join();
  for (std::size_t n = 0; n < order.size(); ++n) {
    const int i = order[n];
    if (i % 3 == 0) continue;
    OxbItemBatch::Free(pieces[std::size_t(i)].memory);
    freed[std::size_t(i)] = true;
    // Scanning all pieces at each step would be slow. At multiples of 50 the index equals n, so
    // scans happen at 50, 100, 200, 250, 350 and 400; the others are multiples of three and have
    // already been passed over.
    if (n % 50 != 0) continue;
    for (int k = 0; k < 500; ++k) {
      // Freed memory must not be read, neither the pieces the other thread returned nor those
      // already returned here.
      if (k % 3 == 0 || freed[std::size_t(k)]) continue;
      ASSERT_TRUE(HoldsOnly(pieces[std::size_t(k)], static_cast<unsigned char>(k))) << k;
    }
  }
  EXPECT_EQ(OxbItemBatch::LiveBlocks(), before);
}
