#pragma once

#include <optional>

#include "mainwindow/AdjustmentSliderTable.h"

// The arithmetic between an adjustment slider's position and the number in its edit. Every scale divides by the
// slider's maximum or by the edit's scale; a zero in either (an editor that reports a range ending at 0, a tool
// whose maximum is 0) falls back to the position itself instead of dividing by zero.
class SliderEditRules {
 public:
  // The integer part of position x 100 / maximum.
  static int Percent(int position, int maximum);
  // The number the edit shows for a position (a whole number except for the exposure scale).
  static double EditValue(SliderEditScale scale, int position, int maximum);

  // Enter in an edit: the number the user typed is clamped into what the slider can take, on the edit's scale
  // (4 for exposure, the slider's maximum for the brush's brightness and contrast, 100 for the others).
  struct Typed {
    std::optional<double> rewrite;  // written back into the edit when the typed number lay outside
    int position = 0;               // where the slider goes
  };
  static Typed FromTyped(double typed, int scale, int minimum, int maximum);

  // Leaving an edit: the number written back to put the edit in step with its slider, or none when the typed
  // number may stand.
  static std::optional<double> ExitValue(SliderExitRule rule, int position, int maximum, double typed);
  // The tolerance of OneStep with the reference a given (the percent, or the raw position of the brush's
  // brightness and contrast).
  static std::optional<double> OneStepExit(int a, int typed);

  // The range a slider takes from the editor's range: halved for the rows that ask for it, and always wide enough
  // to hold the editor's value, so the slider never shows (and later sends) a clamped value nobody chose.
  struct Range {
    int minimum;
    int maximum;
  };
  static Range SliderRange(bool halved, int editorMinimum, int editorMaximum, int value);
};
