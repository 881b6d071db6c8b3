#pragma once

#include <Qt>

class QKeyEvent;

// Virtual-key codes and shift states as the system's code compares them, and their mapping to Qt's keys.

namespace VK {
enum : int {
  LBUTTON = 0x01, RBUTTON = 0x02, CANCEL = 0x03, MBUTTON = 0x04,
  BACK = 0x08, TAB = 0x09, CLEAR = 0x0C, RETURN = 0x0D,
  SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12, PAUSE = 0x13, CAPITAL = 0x14,
  ESCAPE = 0x1B, SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23, HOME = 0x24,
  LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28,
  SELECT = 0x29, PRINT = 0x2A, EXECUTE = 0x2B, SNAPSHOT = 0x2C, INSERT = 0x2D, DELETE_ = 0x2E, HELP = 0x2F,
  KEY_0 = 0x30, KEY_9 = 0x39, KEY_A = 0x41, KEY_Z = 0x5A,
  LWIN = 0x5B, RWIN = 0x5C, APPS = 0x5D,
  NUMPAD0 = 0x60, NUMPAD9 = 0x69,
  MULTIPLY = 0x6A, ADD = 0x6B, SEPARATOR = 0x6C, SUBTRACT = 0x6D, DECIMAL = 0x6E, DIVIDE = 0x6F,
  F1 = 0x70, F24 = 0x87,
  NUMLOCK = 0x90, SCROLL = 0x91,
  OEM_1 = 0xBA, OEM_PLUS = 0xBB, OEM_COMMA = 0xBC, OEM_MINUS = 0xBD, OEM_PERIOD = 0xBE, OEM_2 = 0xBF, OEM_3 = 0xC0,
  OEM_4 = 0xDB, OEM_5 = 0xDC, OEM_6 = 0xDD, OEM_7 = 0xDE,
};
}  // namespace VK

// The names the system's code uses for the codes it compares.
constexpr int VK_BACK = VK::BACK;
constexpr int VK_TAB = VK::TAB;
constexpr int VK_RETURN = VK::RETURN;
constexpr int VK_SHIFT = VK::SHIFT;
constexpr int VK_CONTROL = VK::CONTROL;
constexpr int VK_MENU = VK::MENU;
constexpr int VK_ESCAPE = VK::ESCAPE;
constexpr int VK_SPACE = VK::SPACE;
constexpr int VK_PRIOR = VK::PRIOR;
constexpr int VK_NEXT = VK::NEXT;
constexpr int VK_END = VK::END;
constexpr int VK_HOME = VK::HOME;
constexpr int VK_LEFT = VK::LEFT;
constexpr int VK_UP = VK::UP;
constexpr int VK_RIGHT = VK::RIGHT;
constexpr int VK_DOWN = VK::DOWN;
constexpr int VK_INSERT = VK::INSERT;
constexpr int VK_DELETE = VK::DELETE_;
constexpr int VK_F1 = VK::F1;
constexpr int VK_LBUTTON = VK::LBUTTON;
constexpr int VK_RBUTTON = VK::RBUTTON;
constexpr int VK_MBUTTON = VK::MBUTTON;

// The class library's shift state: a set of flags.
enum TShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

namespace VirtualKeys {

// The virtual-key code of a Qt key; 0 for a key without one. Keypad digits and operators map to their
// VK_NUMPAD codes when the keypad modifier is set.
int FromQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The virtual-key code of a key press or release. A letter of a script other than Latin (a Cyrillic or Greek
// layout) takes the Latin letter of the key's place on a US keyboard, read from the window system's key code, so
// that letter shortcuts keep working whichever layout is active; a Latin layout keeps its own letters.
int FromKeyEvent(const QKeyEvent& event);

// The Qt key of a virtual-key code; 0 (Qt::Key_unknown is not used) for a code without one.
int ToQtKey(int virtualKey);

TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                           bool doubleClick = false);
TMouseButton MouseButtonFrom(Qt::MouseButton button);

// GetKeyState/GetAsyncKeyState for the keys and buttons the system asks about (shift, control, alt and the three
// mouse buttons): true while held, read from the application's current state.
bool IsKeyDown(int virtualKey);

}  // namespace VirtualKeys
