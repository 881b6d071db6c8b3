#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/media/TJIXMTSelection.h"

// The trim bar's selections. The list owns them; the pointers it hands out stay valid until the record is
// deleted, cleared or the list is destroyed.
class TJIXMTSelections {
 public:
  TJIXMTSelections() = default;
  TJIXMTSelections(const TJIXMTSelections&) = delete;
  TJIXMTSelections& operator=(const TJIXMTSelections&) = delete;
  virtual ~TJIXMTSelections() = default;

  bool UseFade = false;
  std::function<void()> OnChange;

  int GetCount() const { return static_cast<int>(Items.size()); }
  TJIXMTSelection* GetSelection(int index) const;
  void SetUseFade(bool flag);
  // A new empty record at index 0..count, or null for any other index.
  TJIXMTSelection* Insert(int index);
  bool Split(int index, int value);
  void Delete(int index);
  void Clear();

 private:
  TJIXMTSelection* InsertQuietly(int index);
  void Changed() const;

  std::vector<std::unique_ptr<TJIXMTSelection>> Items;
};
