/*
 * Owns the panel's items and reports additions, removals and changed values through two optional
 * callbacks.
 */
#include "controls/media/TJIXButtonsCollection.h"

TJIXButtonsCollection::~TJIXButtonsCollection() { Clear(); }

TJIXButtonItem* TJIXButtonsCollection::Item(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int TJIXButtonsCollection::IndexOf(const TJIXButtonItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[static_cast<size_t>(i)].get() == item) return i;
  return -1;
}

TJIXButtonItem* TJIXButtonsCollection::Add() {
  // The counter is not turned back by Delete or Clear, so an id is not given out twice.
  m_items.push_back(std::make_unique<TJIXButtonItem>(this, m_nextId++));
  TJIXButtonItem* item = m_items.back().get();
  if (OnItemChange) OnItemChange(item, TCollectionNotification::cnAdded);
  return item;
}

void TJIXButtonsCollection::Delete(int index) {
  TJIXButtonItem* item = Item(index);
  if (!item) return;
  // Called while the item still exists; the update after the erase passes null, as the item is
  // gone.
  if (OnItemChange) OnItemChange(item, TCollectionNotification::cnDeleting);
  m_items.erase(m_items.begin() + index);
  if (OnUpdate) OnUpdate(nullptr);
}

void TJIXButtonsCollection::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TJIXButtonsCollection::Assign(const TJIXButtonsCollection& source) {
  if (&source == this) return;
  Clear();
  // cnAdded is reported before the values are copied, so the update below announces them.
  for (const auto& item : source.m_items) Add()->Assign(*item);
  Update(nullptr);
}

void TJIXButtonsCollection::Update(TJIXButtonItem* item) {
  if (OnUpdate) OnUpdate(item);
}
