/*
 * Measures, walks and builds item lists as raw bytes in blocks from the shared ShellAllocator.
 * Readers step from one size field to the next until a zero size or the length limit. Builders
 * work out the full size first, allocate once, copy the items without their old terminator and
 * write a new one, so that a copy of a list cut off at the limit still ends properly. Results are
 * owned by UniquePidl, whose deleter returns the block to the same allocator.
 */
#include "platform/shellnamespace/ItemIdList.h"

#include "platform/shellnamespace/ShellAllocator.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const std::uint8_t* Bytes(PCItemIDList list) { return reinterpret_cast<const std::uint8_t*>(list); }
std::uint8_t* Bytes(PItemIDList list) { return reinterpret_cast<std::uint8_t*>(list); }

UniquePidl Allocate(int size) {
  void* block = ShellAllocator::Instance().Alloc(size);
  return UniquePidl(static_cast<ItemIDList*>(block));
}

// The position `offset` bytes into the list.
PCItemIDList At(PCItemIDList list, int offset) { return reinterpret_cast<PCItemIDList>(Bytes(list) + offset); }

// Bytes of the list's items without the terminator.
int ItemsBytes(PCItemIDList list) {
  // Null gives 0 just as the empty list does, so both can be appended to alike.
  const int size = ItemIDs::ListSize(list);
  return size > 0 ? size - 2 : 0;
}

// The bytes of the list's items followed by one item of this payload and the terminator; -1 when the item would not
// fit its 16-bit size or the list would grow past its limit.
template <class Pieces>
int AppendedSize(PCItemIDList list, const Pieces& payload) {
  qsizetype payloadBytes = 0;
  for (QByteArrayView part : payload) payloadBytes += part.size();
  // The largest payload is 65533 bytes, which makes an item of 65535; the test comes before the
  // narrowing to int below.
  if (payloadBytes + 2 > 0xFFFF) return -1;
  // One 2 is the new item's size field, the other the terminator: a 10-byte payload on an empty
  // list needs 14 bytes.
  const int size = ItemsBytes(list) + int(payloadBytes) + 2 + 2;
  return size > ItemIDs::kMaxListBytes ? -1 : size;
}

template <class Pieces>
void WriteAppended(PItemIDList joined, PCItemIDList list, const Pieces& payload) {
  const int listBytes = ItemsBytes(list);
  std::uint8_t* out = Bytes(joined);
  // A null list has no bytes to copy, and memcpy must not be given a null pointer even for zero
  // bytes.
  if (listBytes > 0) std::memcpy(out, list, static_cast<std::size_t>(listBytes));
  out += listBytes;
  std::uint8_t* item = out;
  out += 2;
  for (QByteArrayView part : payload) {
    if (!part.isEmpty()) std::memcpy(out, part.data(), static_cast<std::size_t>(part.size()));
    out += part.size();
  }
  // By now out stands behind the last piece, so the difference includes the size field itself: 12
  // for a 10-byte payload.
  ItemIDs::SetItemSize(reinterpret_cast<PItemIDList>(item), int(out - item));
  ItemIDs::SetItemSize(reinterpret_cast<PItemIDList>(out), 0);
}

}  // namespace

void PidlDeleter::operator()(ItemIDList* list) const { ShellAllocator::Instance().Free(list); }

namespace ItemIDs {

void SetItemSize(PItemIDList item, int size) {
  if (!item) return;
  // Low byte first, as ItemSize reads it: 300 is stored as 0x2C, 0x01. Higher bits are dropped, so
  // callers check the range beforehand.
  Bytes(item)[0] = static_cast<std::uint8_t>(size & 0xFF);
  Bytes(item)[1] = static_cast<std::uint8_t>((size >> 8) & 0xFF);
}

PCItemIDList Next(PCItemIDList item) {
  if (!item) return nullptr;
  // At the terminator the size is 0 and the same position comes back, so a walk must stop on
  // ItemSize, not on null.
  return reinterpret_cast<PCItemIDList>(Bytes(item) + ItemSize(item));
}

PItemIDList Next(PItemIDList item) {
  if (!item) return nullptr;
  return reinterpret_cast<PItemIDList>(Bytes(item) + ItemSize(item));
}

QByteArray Payload(PCItemIDList item) {
  const int size = ItemSize(item);
  if (size <= 2) return {};
  return QByteArray(reinterpret_cast<const char*>(Bytes(item) + 2), size - 2);
}

int ListSize(PCItemIDList list) {
  if (!list) return 0;
  int total = 0;
  // Items of 4 and 6 bytes bring total to 10 and the result to 12. An item that would cross the
  // limit is left out, and the list counts as ending before it.
  for (int size = ItemSize(list); size > 0 && total + size <= kMaxListBytes; size = ItemSize(At(list, total)))
    total += size;
  return total + 2;
}

int Count(PCItemIDList list) {
  if (!list) return 0;
  int count = 0, total = 0;
  for (PCItemIDList item = list; ItemSize(item) > 0; item = Next(item)) {
    total += ItemSize(item);
    // Stops at the same item as ListSize, so the count matches the bytes a copy takes.
    if (total > kMaxListBytes) break;
    ++count;
  }
  return count;
}

bool IsEmpty(PCItemIDList list) { return ItemSize(list) == 0; }

PItemIDList Last(PItemIDList list) {
  if (!list) return nullptr;
  int lastStart = 0, total = 0;
  for (int size = ItemSize(list); size > 0 && total + size <= kMaxListBytes; size = ItemSize(At(list, total))) {
    // lastStart stays one item behind total: with items of 4 and 6 bytes it ends at 4 while total
    // reaches 10.
    lastStart = total;
    total += size;
  }
  return reinterpret_cast<PItemIDList>(Bytes(list) + lastStart);
}

// Casting const away is sound because the other overload only reads the list.
PCItemIDList Last(PCItemIDList list) { return Last(const_cast<PItemIDList>(list)); }

bool Equal(PCItemIDList a, PCItemIDList b) {
  if (!a || !b) return a == b;
  const int size = ListSize(a);
  // The last two bytes are left out because in a list cut off at the limit they need not be a
  // terminator.
  return size == ListSize(b) && std::memcmp(a, b, static_cast<std::size_t>(size - 2)) == 0;
}

UniquePidl Empty() {
  UniquePidl list = Allocate(2);
  if (list) SetItemSize(list.get(), 0);
  return list;
}

UniquePidl Copy(PCItemIDList list) {
  if (!list) return nullptr;
  const int size = ListSize(list);
  UniquePidl copy = Allocate(size);
  if (!copy) return nullptr;
  std::memcpy(copy.get(), list, static_cast<std::size_t>(size - 2));
  SetItemSize(reinterpret_cast<PItemIDList>(Bytes(copy.get()) + size - 2), 0);
  return copy;
}

UniquePidl Concat(PCItemIDList first, PCItemIDList second) {
  if (!second) return nullptr;
  const int firstBytes = ItemsBytes(first);
  const int secondSize = ListSize(second);
  // secondSize already includes the terminator: items of 4 bytes and then 6 give 4 + 8 = 12, with
  // the terminator at offset 10.
  UniquePidl joined = Allocate(firstBytes + secondSize);
  if (!joined) return nullptr;
  if (firstBytes > 0) std::memcpy(joined.get(), first, static_cast<std::size_t>(firstBytes));
  std::memcpy(Bytes(joined.get()) + firstBytes, second, static_cast<std::size_t>(secondSize - 2));
  SetItemSize(reinterpret_cast<PItemIDList>(Bytes(joined.get()) + firstBytes + secondSize - 2), 0);
  return joined;
}

UniquePidl Prefix(PCItemIDList list, int count) {
  if (!list) return nullptr;
  int bytes = 0;
  PCItemIDList item = list;
  // A count beyond the end copies all the items; zero or less gives the empty list.
  for (int i = 0; i < count && ItemSize(item) > 0; ++i) {
    bytes += ItemSize(item);
    item = Next(item);
  }
  UniquePidl prefix = Allocate(bytes + 2);
  if (!prefix) return nullptr;
  if (bytes > 0) std::memcpy(prefix.get(), list, static_cast<std::size_t>(bytes));
  SetItemSize(reinterpret_cast<PItemIDList>(Bytes(prefix.get()) + bytes), 0);
  return prefix;
}

UniquePidl LastOnly(PCItemIDList list) {
  // Last returns the list itself when it is empty, so without this check the terminator would be
  // taken for an item.
  if (IsEmpty(list)) return nullptr;
  PCItemIDList last = Last(list);
  const int size = ItemSize(last);
  UniquePidl single = Allocate(size + 2);
  if (!single) return nullptr;
  std::memcpy(single.get(), last, static_cast<std::size_t>(size));
  SetItemSize(reinterpret_cast<PItemIDList>(Bytes(single.get()) + size), 0);
  return single;
}

UniquePidl FromPayloads(const QList<QByteArray>& payloads) {
  // Starts with the terminator, so no payloads at all give the empty list; payloads of 3 and 5
  // bytes give 2 + 5 + 7 = 14.
  int total = 2;
  for (const QByteArray& payload : payloads) {
    if (payload.size() + 2 > 0xFFFF) return nullptr;
    total += payload.size() + 2;
  }
  if (total > kMaxListBytes) return nullptr;
  UniquePidl list = Allocate(total);
  if (!list) return nullptr;
  std::uint8_t* out = Bytes(list.get());
  for (const QByteArray& payload : payloads) {
    SetItemSize(reinterpret_cast<PItemIDList>(out), payload.size() + 2);
    if (!payload.isEmpty()) std::memcpy(out + 2, payload.constData(), static_cast<std::size_t>(payload.size()));
    out += payload.size() + 2;
  }
  SetItemSize(reinterpret_cast<PItemIDList>(out), 0);
  return list;
}

UniquePidl AppendItem(PCItemIDList list, std::initializer_list<QByteArrayView> payload) {
  const int size = AppendedSize(list, payload);
  if (size < 0) return nullptr;
  UniquePidl joined = Allocate(size);
  if (joined) WriteAppended(joined.get(), list, payload);
  return joined;
}

std::vector<UniquePidl> AppendEach(PCItemIDList list, std::size_t count,
                                   const std::function<PayloadPieces(std::size_t)>& payloadOf) {
  // A payload too large gets an empty block, freed at once, so that blocks and payloads keep one numbering.
  std::vector<std::ptrdiff_t> sizes(count);
  bool refused = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Only the size is kept; the pieces are asked for again when the block is written.
    sizes[i] = AppendedSize(list, payloadOf(i));
    refused = refused || sizes[i] < 0;
  }
  std::vector<std::ptrdiff_t> blockSizes;
  // Sizes 14, -1, 20 are requested as 14, 0, 20, while sizes keeps the -1 that marks the refused
  // payload for the steps below. Without a refusal this second vector stays empty.
  if (refused) std::transform(sizes.begin(), sizes.end(), std::back_inserter(blockSizes), [](auto s) { return std::max<std::ptrdiff_t>(s, 0); });
  std::vector<void*> blocks(count);
  auto write = [&](std::size_t i, void* block) {
    if (sizes[i] >= 0) WriteAppended(static_cast<PItemIDList>(block), list, payloadOf(i));
  };
  std::vector<UniquePidl> lists;
  // Failure returns an empty vector, which callers can tell from a full-length one with null
  // entries for refused payloads.
  if (!ShellAllocator::Instance().AllocEach(refused ? blockSizes : sizes, blocks, write)) return lists;
  lists.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each block gets its own owner and is freed singly, although all were allocated together.
    if (sizes[i] >= 0) lists[i].reset(static_cast<ItemIDList*>(blocks[i]));
    else ShellAllocator::Instance().Free(blocks[i]);
  }
  return lists;
}

}  // namespace ItemIDs
