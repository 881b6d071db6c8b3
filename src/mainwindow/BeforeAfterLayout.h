#pragma once

// The four ways the before picture stands beside the edited one: 0 and 1 beside it, 2 and 3 below it.
class BeforeAfterLayout {
 public:
  static constexpr int kCount = 4;
  // The layout shown for a choice in the layouts menu: the choice while the split is on and the choice is one of
  // the four, else the first.
  static int Chosen(bool on, int menuIndex) { return on && menuIndex >= 0 && menuIndex < kCount ? menuIndex : 0; }
  static bool IsBelow(int layout) { return layout == 2 || layout == 3; }
};
