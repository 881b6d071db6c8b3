#pragma once

#include "controls/media/TJIXButtonItem.h"

#include <functional>
#include <memory>
#include <vector>

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// The entries of a buttons panel, in grid order. Adding and deleting are reported to OnItemChange; a change of
// one entry or of the whole collection to OnUpdate (null for the whole).
class TJIXButtonsCollection {
 public:
  TJIXButtonsCollection() = default;
  TJIXButtonsCollection(const TJIXButtonsCollection&) = delete;
  TJIXButtonsCollection& operator=(const TJIXButtonsCollection&) = delete;
  ~TJIXButtonsCollection();

  int Count() const { return static_cast<int>(m_items.size()); }
  TJIXButtonItem* Item(int index) const;
  int IndexOf(const TJIXButtonItem* item) const;
  TJIXButtonItem* Add();
  void Delete(int index);
  void Clear();
  // Clears, then one new entry per entry of the source with its values.
  void Assign(const TJIXButtonsCollection& source);
  void Update(TJIXButtonItem* item);

  std::function<void(TJIXButtonItem* item, TCollectionNotification action)> OnItemChange;
  std::function<void(TJIXButtonItem* item)> OnUpdate;

 private:
  std::vector<std::unique_ptr<TJIXButtonItem>> m_items;
  int m_nextId = 0;
};
