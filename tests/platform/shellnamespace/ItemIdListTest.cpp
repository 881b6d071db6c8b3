#include "platform/shellnamespace/ItemIdList.h"
#include "platform/shellnamespace/ShellAllocator.h"

#include <gtest/gtest.h>

namespace {

UniquePidl ListOf(std::initializer_list<int> payloadSizes) {
  QList<QByteArray> payloads;
  char fill = 'a';
  for (int size : payloadSizes) payloads.append(QByteArray(size, fill++));
  return ItemIDs::FromPayloads(payloads);
}

}  // namespace

TEST(ItemIdList, SizesCountTheTerminator) {
  EXPECT_EQ(ItemIDs::ListSize(ListOf({18}).get()), 22);  // one item of 20 bytes
  EXPECT_EQ(ItemIDs::ListSize(ItemIDs::Empty().get()), 2);
  EXPECT_EQ(ItemIDs::ListSize(nullptr), 0);
  EXPECT_EQ(ItemIDs::Count(ListOf({3, 1, 7}).get()), 3);
}

TEST(ItemIdList, LastItemOfOneItemListIsTheListAndCuttingThereLeavesTheDesktop) {
  UniquePidl one = ListOf({5});
  PItemIDList last = ItemIDs::Last(one.get());
  EXPECT_EQ(last, one.get());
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
  EXPECT_EQ(ItemIDs::ListSize(joined.get()), ItemIDs::ListSize(folder.get()) - 2 + ItemIDs::ListSize(item.get()));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Prefix(joined.get(), 2).get(), folder.get()));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::LastOnly(joined.get()).get(), item.get()));

  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Concat(nullptr, item.get()).get(), item.get()));
  EXPECT_FALSE(ItemIDs::Concat(folder.get(), nullptr));
}

TEST(ItemIdList, ItemsAtOddOffsetsKeepTheirBytes) {
  UniquePidl list = ListOf({1, 300, 2});  // the second item starts at byte 3
  PCItemIDList second = ItemIDs::Next(static_cast<PCItemIDList>(list.get()));
  EXPECT_EQ(ItemIDs::ItemSize(second), 302);
  EXPECT_EQ(ItemIDs::Payload(second), QByteArray(300, 'b'));
  EXPECT_TRUE(ItemIDs::Equal(ItemIDs::Copy(list.get()).get(), list.get()));
}

TEST(ItemIdList, DamagedSizeFieldEndsTheListInsteadOfRunningAway) {
  unsigned char bytes[] = {4, 0, 'a', 'b', 1, 0, 'x', 'y', 0, 0};  // a size of 1 cannot hold itself
  auto* list = reinterpret_cast<PCItemIDList>(bytes);
  EXPECT_EQ(ItemIDs::Count(list), 1);
  EXPECT_EQ(ItemIDs::ListSize(list), 6);
}

TEST(ItemIdList, ItemTooLargeForItsSizeFieldIsRefused) {
  EXPECT_FALSE(ItemIDs::FromPayloads({QByteArray(0xFFFF, 'x')}));
}

TEST(ShellAllocator, EveryListComesBackToIt) {
  auto& allocator = ShellAllocator::Instance();
  const long before = allocator.LiveBlocks();
  {
    UniquePidl a = ListOf({3});
    UniquePidl b = ItemIDs::Concat(a.get(), a.get());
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
