#pragma once

#include <QString>
#include <vector>

// How an adjustment slider's numeric edit shows the slider's position.
enum class SliderEditScale {
  Percent,   // the integer part of position x 100 / maximum
  PickArea,  // 2 x position - 1
  Exposure,  // position x 4 / maximum, a real number
};

// What leaving an adjustment edit writes back (a = the slider's percent, b = the number the user left typed).
enum class SliderExitRule {
  OneStep,      // b may stay when it is a, or one further from 0; at 0 always a
  ContrastStep, // b may stay within three beyond a; at 0 always a
  OneUp,        // b may stay when it is a or a + 1
  FillLight,    // always (position x 100 + 100) / maximum
  Percent,      // always a
  Exposure,     // always position x 4 / maximum as a real number
  Position,     // always the position itself
  PickArea,     // always 2 x position - 1
};

// One slider of the adjustment rollouts with its numeric edit: the parameter of the editor's "Background" command
// it drives (by the dictionary id held in the slider's Tag), the range it has before the editor first reports one,
// how the edit shows it, its skins and its keyboard and wheel steps.
struct AdjustmentSliderRow {
  const char* rollout;
  const char* slider;
  int tag;
  const char* parameter;
  const char* edit;
  int minimum;
  int maximum;
  int start;
  SliderEditScale scale;
  const char* skin;
  const char* automaticSkin;  // empty when the slider never shows an automatic value
  int arrowStep;              // 0: the Left and Right keys leave it alone
  bool ctrlWheel;
  SliderExitRule exitRule;
  // The editor's range is halved for the slider (finer travel for parameters with a wide range).
  bool halvedRange;
};

class AdjustmentSliderTable {
 public:
  static const std::vector<AdjustmentSliderRow>& Rows();
  static const AdjustmentSliderRow* ByTag(int tag);
  static const AdjustmentSliderRow* BySlider(const QString& sliderName);
  static const AdjustmentSliderRow* ByEdit(const QString& editName);
  // The parameter ids in the order a reload reads them from the editor.
  static const std::vector<int>& ReloadOrder();
  // The tool sliders the Left and Right keys step by one (their Tags, with the slider names).
  struct ToolStep {
    int tag;
    const char* slider;
  };
  static const std::vector<ToolStep>& ToolSteps();
  // The Tag whose arrow keys are taken without stepping anything.
  static constexpr int kSwallowedArrowTag = 11;
};
