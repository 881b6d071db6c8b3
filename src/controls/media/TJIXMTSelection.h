#pragma once

#include <functional>

// One range of the trim bar with its fade-in and fade-out zones. The setters keep the positions ordered and
// report only real changes.
class TJIXMTSelection {
 public:
  int StartPos = 0;
  int EndPos = 0;
  int FadeIn = 0;
  int FadeOut = 0;
  bool FadeEnabled = false;
  std::function<void()> OnChange;
  bool HideStartThumb = false;
  bool HideEndThumb = false;
  bool HideFadeInThumb = false;
  bool HideFadeOutThumb = false;

  void SetStartPos(int value);
  void SetEndPos(int value);
  void SetFadeIn(int value);
  void SetFadeOut(int value);
  // Takes all four only when start <= fadeIn <= fadeOut <= end, and then reports even an unchanged range.
  bool SetPositions(int start, int end, int fadeIn, int fadeOut);

 private:
  void Changed() const;
};
