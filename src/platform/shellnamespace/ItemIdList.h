#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// Item-ID lists: one block of items, each an unsigned 16-bit size that counts the whole item (these two bytes
// included) followed by the item's bytes; a size of 0 ends the list. An absolute list names an item from the
// desktop, a relative list an item inside one folder, and the empty list (just the terminator) is the desktop
// itself. Items may start at odd offsets, so sizes are read and written bytewise, never through a 16-bit pointer.
//
// Every list made here comes from ShellAllocator; a list handed to a caller is theirs to free (UniquePidl does it).
// The functions only read the lists they are given and may be called on any thread.
struct ItemIDList;  // never defined: a list is only ever reached through these functions
using PItemIDList = ItemIDList*;
using PCItemIDList = const ItemIDList*;

struct PidlDeleter {
  void operator()(ItemIDList* list) const;
};
using UniquePidl = std::unique_ptr<ItemIDList, PidlDeleter>;

namespace ItemIDs {

// A list whose items run on past this many bytes is taken as damaged and ends there.
constexpr int kMaxListBytes = 1 << 20;

// The size field of the item at this position; 0 for null. A size of 1 cannot hold itself and counts as 0.
// Inline: walking a list asks it of every item.
inline int ItemSize(PCItemIDList item) {
  if (!item) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(item);
  const int size = bytes[0] | (bytes[1] << 8);
  return size < 2 ? 0 : size;
}
void SetItemSize(PItemIDList item, int size);
// The item after this one (the position plus the item's size); null for null.
PCItemIDList Next(PCItemIDList item);
PItemIDList Next(PItemIDList item);
// The item's own bytes after its size field.
QByteArray Payload(PCItemIDList item);

// The size of the list in bytes including its terminator; 0 for null.
int ListSize(PCItemIDList list);
int Count(PCItemIDList list);
bool IsEmpty(PCItemIDList list);  // true for null and for the desktop's empty list
// The last item (the one followed by the terminator); the list itself when it is empty; null for null.
PItemIDList Last(PItemIDList list);
PCItemIDList Last(PCItemIDList list);
// Byte equality of two whole lists (null equals only null).
bool Equal(PCItemIDList a, PCItemIDList b);

// A new empty list (the desktop).
UniquePidl Empty();
// A byte copy; null for null or when memory runs out.
UniquePidl Copy(PCItemIDList list);
// The first list's items followed by the second list's; a null first list counts as empty. Null when the second
// is null or memory runs out.
UniquePidl Concat(PCItemIDList first, PCItemIDList second);
// The first `count` items as a new list.
UniquePidl Prefix(PCItemIDList list, int count);
// A one-item list holding a copy of the list's last item; null for an empty or null list.
UniquePidl LastOnly(PCItemIDList list);
// A list made of items with these payloads; null when an item would not fit its 16-bit size.
UniquePidl FromPayloads(const QList<QByteArray>& payloads);
// The list's items (none for null) followed by one item whose payload is the pieces one after another; null when
// the item would not fit its 16-bit size.
UniquePidl AppendItem(PCItemIDList list, std::initializer_list<QByteArrayView> payload);
// A payload given as pieces laid one after another.
using PayloadPieces = std::array<QByteArrayView, 3>;
// For each of `count` payloads, payloadOf(i), what AppendItem gives for it, the lists all made by one allocation
// (ShellAllocator::AllocEach). payloadOf is asked more than once for an index and must give the same pieces. Null in
// place of a payload too large for an item; none at all when memory runs out.
std::vector<UniquePidl> AppendEach(PCItemIDList list, std::size_t count,
                                   const std::function<PayloadPieces(std::size_t)>& payloadOf);

}  // namespace ItemIDs
