#pragma once

#include <cstdint>

// Base of every change description of the item views. The code that raises a change creates the description and
// destroys it when the notification returns; receivers tell the kinds apart with dynamic_cast and never keep one.
class OxbEventDescription {
 public:
  virtual ~OxbEventDescription() = default;
};

// A structural change of a collection: insertion (-1, i), removal (i, -1), move (i, j).
class OxbCollectionEventDesc : public OxbEventDescription {
 public:
  OxbCollectionEventDesc(int oldIndex, int newIndex) : OldIndex(oldIndex), NewIndex(newIndex) {}
  int OldIndex;
  int NewIndex;
};

enum OxbSelectionChangeKind : std::uint8_t {
  sckSelect = 0,
  sckDeselect = 1,
  sckClear = 2,
  sckSelectAll = 3,
  sckFocusedChanged = 4,
};

class OxbSelectionChangeEventDesc : public OxbEventDescription {
 public:
  OxbSelectionChangeEventDesc(int itemIndex, OxbSelectionChangeKind kind) : ItemIndex(itemIndex), Kind(kind) {}
  int ItemIndex;
  OxbSelectionChangeKind Kind;
};
