#pragma once

#include <vector>

// The main window's keyboard shortcuts: which key, with which modifiers, runs which command. The first row whose
// key and modifier condition match the key press is taken; whether the command may run in the window's current
// state is the input hook's decision.
class ShortcutTable {
 public:
  enum class Command {
    FullScreen,
    Open,
    Save,
    StepSliderLeft,
    StepSliderRight,
    RedEye,
    Retouch,
    Brush,
    Crop,
    Help,
    Close,
  };

  // When a row's modifiers match.
  enum class Condition {
    CtrlHeld,                    // Ctrl is held (Alt may be too)
    AltNotHeldOrFullScreen,      // Alt is not held, or the window is in full screen
    AltHeldOutsideFullScreen,    // Alt is held and the window is not in full screen
  };

  struct Shortcut {
    int VirtualKey;
    Condition When;
    Command Run;
    // Whether carrying the command out consumes the key (slider steps answer for themselves).
    bool Consumes;
  };

  static const std::vector<Shortcut>& Rows();
  // The first matching row, or null.
  static const Shortcut* Find(int virtualKey, bool ctrl, bool alt, bool fullScreen);
  // The commands that start one of the four tools with a letter key.
  static bool IsToolCommand(Command command);
};
