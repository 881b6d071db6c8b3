#pragma once

#include <functional>

// One position on the trim bar; a fixed marker cannot be dragged.
class TJIXMTMarker {
 public:
  int Value = 0;
  bool Fixed = false;
  std::function<void()> OnChange;

  void SetValue(int value);
  void SetFixed(bool flag);
};
