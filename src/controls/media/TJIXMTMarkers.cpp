/*
 * Edits the marker list by index, ignoring indexes out of range, and reports through OnChange.
 */
#include "controls/media/TJIXMTMarkers.h"

void TJIXMTMarkers::Changed() const {
  if (OnChange) OnChange();
}

TJIXMTMarker* TJIXMTMarkers::GetMarker(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return Items[static_cast<std::size_t>(index)].get();
}

TJIXMTMarker* TJIXMTMarkers::Insert(int index) {
  if (index < 0 || index > GetCount()) return nullptr;
  auto marker = std::make_unique<TJIXMTMarker>();
  // The handler is copied, so one assigned to the list later does not reach existing markers.
  marker->OnChange = OnChange;
  TJIXMTMarker* inserted = Items.insert(Items.begin() + index, std::move(marker))->get();
  Changed();
  return inserted;
}

void TJIXMTMarkers::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  Items.erase(Items.begin() + index);
  Changed();
}

// Reports even when the list was already empty.
void TJIXMTMarkers::Clear() {
  while (!Items.empty()) Items.pop_back();
  Changed();
}
