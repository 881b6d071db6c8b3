#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/media/TJIXMTMarker.h"

// The trim bar's markers, owned by the list like its selections.
class TJIXMTMarkers {
 public:
  std::function<void()> OnChange;

  int GetCount() const { return static_cast<int>(Items.size()); }
  TJIXMTMarker* GetMarker(int index) const;
  // A new marker at value 0 for index 0..count, or null for any other index.
  TJIXMTMarker* Insert(int index);
  void Delete(int index);
  void Clear();

 private:
  void Changed() const;

  std::vector<std::unique_ptr<TJIXMTMarker>> Items;
};
