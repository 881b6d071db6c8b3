/*
 * Builds item lists from payloads and checks how they are measured, walked, cut, joined and
 * copied, then checks the allocator that holds them. An item is a two-byte size, which counts
 * itself, followed by its payload; a size of 0 ends the list. UniquePidl owns a list and gives its
 * block back to ShellAllocator, so LiveBlocks, taken before and after, tells whether something
 * leaked or was freed twice. The shared-allocation tests do the same for many blocks made in one
 * call.
 */
#include "platform/shellnamespace/ItemIdList.h"
#include "platform/shellnamespace/ShellAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Fills the first payload with 'a', the second with 'b' and so on, so mixed-up items show in their
// bytes: {3, 1} gives "aaa" and "b".
UniquePidl ListOf(std::initializer_list<int> payloadSizes) {
  QList<QByteArray> payloads;
  char fill = 'a';
  for (int size : payloadSizes) payloads.append(QByteArray(size, fill++));
  return ItemIDs::FromPayloads(payloads);
}

}  // namespace

TEST(ItemIdList, SizesCountTheTerminator) {
  // The payload of 18 and its size field of 2 make 20, and the terminator adds 2 more.
  EXPECT_EQ(ItemIDs::ListSize(ListOf({18}).get()), 22);  // one item of 20 bytes
  EXPECT_EQ(ItemIDs::ListSize(ItemIDs::Empty().get()), 2);
  EXPECT_EQ(ItemIDs::ListSize(nullptr), 0);
  EXPECT_EQ(ItemIDs::Count(ListOf({3, 1, 7}).get()), 3);
}

TEST(ItemIdList, LastItemOfOneItemListIsTheListAndCuttingThereLeavesTheDesktop) {
  UniquePidl one = ListOf({5});
  PItemIDList last = ItemIDs::Last(one.get());
  EXPECT_EQ(last, one.get());
  // The size has to be saved before the cut, since writing 0 over it destroys the only record of
  // where the item ends. Here it is 7, and putting it back restores the list.
  const int saved = ItemIDs::ItemSize(last);
  ItemIDs::SetItemSize(last, 0);
  EXPECT_TRUE(ItemIDs::IsEmpty(one.get()));
  ItemIDs::SetItemSize(last, saved);
  EXPECT_EQ(ItemIDs::Count(one.get()), 1);

  UniquePidl empty = ItemIDs::Empty();
  EXPECT_EQ(ItemIDs::Last(empty.get()), empty.get());
  EXPECT_EQ(ItemIDs::Last(static_cast<PItemIDList>(nullptr)), nullptr);
}

TEST(ItemIdList, ConcatJoinsItemsAndANullFirstListGivesACopy) {
  UniquePidl folder = ListOf({4, 6});
  UniquePidl item = ListOf({9});
  UniquePidl joined = ItemIDs::Concat(folder.get(), item.get());
  ASSERT_TRUE(joined);
  // One of the two terminators goes away in the join: the folder takes 6 + 8 + 2 = 16 bytes, the
  // item 11 + 2 = 13, and the result 16 - 2 + 13 = 27.
  EXPECT_EQ(ItemIDs::ListSize(joined.get()), ItemIDs::ListSize(folder.get()) - 2 + ItemIDs::ListSize(item.get()));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Prefix(joined.get(), 2).get(), folder.get()));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::LastOnly(joined.get()).get(), item.get()));

  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Concat(nullptr, item.get()).get(), item.get()));
  // A null first list stands for no prefix, but a null second list leaves nothing to append and
  // gives no list at all.
  EXPECT_FALSE(ItemIDs::Concat(folder.get(), nullptr));
}

TEST(ItemIdList, ItemsAtOddOffsetsKeepTheirBytes) {
  UniquePidl list = ListOf({1, 300, 2});  // the second item starts at byte 3
  // The first item takes 2 + 1 bytes, so the size field of the second is not aligned and cannot be
  // relied on to be readable as an ordinary 16-bit value.
  PCItemIDList second = ItemIDs::Next(static_cast<PCItemIDList>(list.get()));
  EXPECT_EQ(ItemIDs::ItemSize(second), 302);
  EXPECT_EQ(ItemIDs::Payload(second), QByteArray(300, 'b'));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Copy(list.get()).get(), list.get()));
}

TEST(ItemIdList, DamagedSizeFieldEndsTheListInsteadOfRunningAway) {
  // The first item has size 4 and counts. The size of 1 is taken as the end, so the list measures
  // 4 bytes plus 2 for a terminator, and the bytes behind it are not walked.
  unsigned char bytes[] = {4, 0, 'a', 'b', 1, 0, 'x', 'y', 0, 0};  // a size of 1 cannot hold itself
  auto* list = reinterpret_cast<PCItemIDList>(bytes);
  EXPECT_EQ(ItemIDs::Count(list), 1);
  EXPECT_EQ(ItemIDs::ListSize(list), 6);
}

TEST(ItemIdList, ItemTooLargeForItsSizeFieldIsRefused) {
  // With its size field the item would need 65537 bytes, while two bytes can count to 65535 at
  // most.
  EXPECT_FALSE(ItemIDs::FromPayloads({QByteArray(0xFFFF, 'x')}));
}

TEST(ShellAllocator, EveryListComesBackToIt) {
  auto& allocator = ShellAllocator::Instance();
  const long before = allocator.LiveBlocks();
  {
    UniquePidl a = ListOf({3});
    UniquePidl b = ItemIDs::Concat(a.get(), a.get());
    // One block for each list; whatever was needed to build them is already gone.
    EXPECT_EQ(allocator.LiveBlocks(), before + 2);
    EXPECT_EQ(allocator.GetSize(b.get()), ItemIDs::ListSize(b.get()));
  }
  EXPECT_EQ(allocator.LiveBlocks(), before);

  void* block = allocator.Alloc(8);
  allocator.Free(block);
  allocator.Free(nullptr);
  EXPECT_EQ(allocator.LiveBlocks(), before);
  EXPECT_EQ(allocator.Alloc(-1), nullptr);
}

TEST(ShellAllocator, BlocksOfOneSharedAllocationAreEachTheirOwnAndFreedOneByOne) {
  auto& allocator = ShellAllocator::Instance();
  const long before = allocator.LiveBlocks();
  // The sizes lie on both sides of the 16-byte alignment checked below, and the 0 shows that an
  // empty block still gets an address of its own that can be freed.
  const std::ptrdiff_t sizes[] = {0, 1, 15, 16, 17, 40, 3};
  void* blocks[std::size(sizes)] = {};
  ASSERT_TRUE(allocator.AllocEach(sizes, blocks));
  EXPECT_EQ(allocator.LiveBlocks(), before + long(std::size(sizes)));
  // Every block holds its whole size without touching another's bytes.
  for (std::size_t i = 0; i < std::size(sizes); ++i) std::memset(blocks[i], int('a' + i), std::size_t(sizes[i]));
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(allocator.GetSize(blocks[i]), sizes[i]);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 16, 0u);
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    for (std::ptrdiff_t b = 0; b < sizes[i]; ++b) ASSERT_EQ(bytes[b], 'a' + i) << i;
  }
  // Out of order, each once; a second free of a block is ignored while the others still live.
  for (const std::size_t i : {3u, 0u, 6u, 1u, 5u, 2u}) allocator.Free(blocks[i]);
  // Six of the seven are free by now, and index 4 still keeps the shared allocation alive.
  // Counting this repeated free would release that memory too early and spoil the size read next.
  allocator.Free(blocks[2]);
  EXPECT_EQ(allocator.LiveBlocks(), before + 1);
  EXPECT_EQ(allocator.GetSize(blocks[4]), 17);
  allocator.Free(blocks[4]);
  EXPECT_EQ(allocator.LiveBlocks(), before);

  // One negative size refuses the whole call, the valid 4 included, so there is nothing for the
  // caller to free.
  const std::ptrdiff_t refused[] = {4, -1};
  void* none[2] = {};
  EXPECT_FALSE(allocator.AllocEach(refused, none));
  EXPECT_EQ(allocator.LiveBlocks(), before);
  EXPECT_TRUE(allocator.AllocEach({}, {}));

  // Each block is handed to the filler once, as it is made, before the call returns.
  std::vector<std::pair<std::size_t, void*>> filled;
  ASSERT_TRUE(allocator.AllocEach(sizes, blocks, [&](std::size_t i, void* block) { filled.emplace_back(i, block); }));
  ASSERT_EQ(filled.size(), std::size(sizes));
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(filled[i], std::make_pair(i, blocks[i]));
    allocator.Free(blocks[i]);
  }
  EXPECT_EQ(allocator.LiveBlocks(), before);
}

TEST(ShellAllocator, SharedBlocksFreedOnSeveralThreadsAndInterleavedGoBackOnce) {
  auto& allocator = ShellAllocator::Instance();
  const long before = allocator.LiveBlocks();
  // Two allocations of 600 blocks make 1200. The thread frees the 300 odd ones of the first, which
  // leaves 900: 300 even ones and all 600 of the second.
  std::vector<std::ptrdiff_t> sizes(600, 24);
  std::vector<void*> first(sizes.size()), second(sizes.size());
  ASSERT_TRUE(allocator.AllocEach(sizes, first));
  ASSERT_TRUE(allocator.AllocEach(sizes, second));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::memset(first[i], 1, 24);
    std::memset(second[i], 2, 24);
  }
  EXPECT_EQ(allocator.LiveBlocks(), before + 1200);
  // Odd blocks of the first on another thread; here, the rest of both alternately.
  std::thread([&] {
    for (std::size_t i = 1; i < sizes.size(); i += 2) allocator.Free(first[i]);
  }).join();
  EXPECT_EQ(allocator.LiveBlocks(), before + 900);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i % 2 == 0) allocator.Free(first[i]);
    EXPECT_EQ(allocator.GetSize(second[i]), 24);
    allocator.Free(second[i]);
    // The last round skips the repeated free, because the free before it ended the second
    // allocation and the address no longer belongs to a block.
    if (i + 1 < sizes.size()) allocator.Free(second[i]);  // ignored while the allocation lives
  }
  EXPECT_EQ(allocator.LiveBlocks(), before);
}

TEST(ItemIdList, ListsAppendedTogetherEqualThoseAppendedOneByOne) {
  const UniquePidl folder = ListOf({6, 9});
  const QByteArray tooLarge(0xFFFF, 'x');
  // The explicit lengths keep the zero bytes, which would otherwise end the text. The third entry
  // has an empty payload and still makes an item, of its size field alone.
  const ItemIDs::PayloadPieces payloads[] = {
      {QByteArrayView("\x32\x00", 2), QByteArrayView("IMG_0001.jpg"), QByteArrayView("\0", 1)},
      {QByteArrayView("\x31\x01", 2), QByteArrayView(".hidden folder"), QByteArrayView("\0", 1)},
      {QByteArrayView(), QByteArrayView(), QByteArrayView()},
      {QByteArrayView("\x32\x00", 2), QByteArrayView(tooLarge), QByteArrayView("\0", 1)},
      {QByteArrayView("a"), QByteArrayView("bcd"), QByteArrayView("e")},
  };
  // With a null prefix the lists consist of the new item only.
  for (PCItemIDList prefix : {static_cast<PCItemIDList>(folder.get()), static_cast<PCItemIDList>(nullptr)}) {
    const long before = ShellAllocator::Instance().LiveBlocks();
    {
      const std::vector<UniquePidl> lists =
          ItemIDs::AppendEach(prefix, std::size(payloads), [&](std::size_t i) { return payloads[i]; });
      ASSERT_EQ(lists.size(), std::size(payloads));
      for (std::size_t i = 0; i < std::size(payloads); ++i) {
        const ItemIDs::PayloadPieces& p = payloads[i];
        // Serves as the yardstick and is freed at the end of each round, so it does not enter the
        // block count below.
        const UniquePidl single = ItemIDs::AppendItem(prefix, {p[0], p[1], p[2]});
        ASSERT_EQ(bool(lists[i]), bool(single)) << i;
        if (single) {
          EXPECT_TRUE(ItemIDs::Equal(lists[i].get(), single.get())) << i;
        }
      }
      EXPECT_FALSE(lists[3]);  // too large for an item, in its place; the others are made
      // Five payloads give four lists, as the refused one holds no block.
      EXPECT_EQ(ShellAllocator::Instance().LiveBlocks(), before + long(std::size(payloads)) - 1);
    }
    EXPECT_EQ(ShellAllocator::Instance().LiveBlocks(), before);
  }
}
