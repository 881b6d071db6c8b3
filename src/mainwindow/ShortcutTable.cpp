/*
 * Turns a key press into a row of a fixed table: Find walks Rows in order and lets Matches test
 * the row's condition against the modifier state it is given. It reads no keyboard or window state
 * itself and runs no command, so acting on the row is left to the caller.
 */
#include "mainwindow/ShortcutTable.h"

#include "platform/VirtualKeys.h"

namespace {

bool Matches(ShortcutTable::Condition condition, bool ctrl, bool alt, bool fullScreen) {
  switch (condition) {
    case ShortcutTable::Condition::CtrlHeld: return ctrl;
    // The exact opposite of the next case, so for any Alt and full-screen state one of the two
    // holds; neither looks at ctrl.
    case ShortcutTable::Condition::AltNotHeldOrFullScreen: return !alt || fullScreen;
    case ShortcutTable::Condition::AltHeldOutsideFullScreen: return alt && !fullScreen;
  }
  return false;
}

}  // namespace

const std::vector<ShortcutTable::Shortcut>& ShortcutTable::Rows() {
  using C = Condition;
  using R = Command;
  // The Ctrl rows come first: a Ctrl combination of a tool letter falls through to the letter's row, whose own
  // test refuses it.
  static const std::vector<Shortcut> rows = {
      {'F', C::CtrlHeld, R::FullScreen, true},
      {'O', C::CtrlHeld, R::Open, true},
      {'S', C::CtrlHeld, R::Save, true},
      {VK_LEFT, C::AltNotHeldOrFullScreen, R::StepSliderLeft, false},
      {VK_RIGHT, C::AltNotHeldOrFullScreen, R::StepSliderRight, false},
      {'E', C::AltNotHeldOrFullScreen, R::RedEye, true},
      {'R', C::AltNotHeldOrFullScreen, R::Retouch, true},
      {'T', C::AltNotHeldOrFullScreen, R::Brush, true},
      {'Y', C::AltNotHeldOrFullScreen, R::Crop, true},
      {VK_F1, C::AltNotHeldOrFullScreen, R::Help, true},
      {VK_F1 + 3, C::AltHeldOutsideFullScreen, R::Close, false},  // Alt+F4
  };
  return rows;
}

// The pointer leads into the static table, so the caller must not delete it. Alt+F4 in full screen
// finds nothing, as its only row asks for a window outside full screen.
const ShortcutTable::Shortcut* ShortcutTable::Find(int virtualKey, bool ctrl, bool alt, bool fullScreen) {
  for (const Shortcut& row : Rows())
    if (row.VirtualKey == virtualKey && Matches(row.When, ctrl, alt, fullScreen)) return &row;
  return nullptr;
}

bool ShortcutTable::IsToolCommand(Command command) {
  return command == Command::RedEye || command == Command::Retouch || command == Command::Brush ||
         command == Command::Crop;
}
