/*
 * Translates between Qt's key, modifier and button values and the virtual-key codes the program
 * compares. Digits, letters and function keys run consecutively in both code sets and are
 * converted by an offset; the remaining keys go through three small tables that serve both
 * directions. A key event takes the plain Qt mapping first and falls back to the key's position
 * when its letter is not Latin. In the key conversions zero means no match, which lets the lookups
 * be chained.
 */
#include "platform/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <string_view>
#include <utility>

namespace VirtualKeys {
namespace {

// Keys with no arithmetic relation between the two code sets.
constexpr std::array<std::pair<int, int>, 34> kKeyTable{{
    {Qt::Key_Backspace, VK::BACK},     {Qt::Key_Tab, VK::TAB},          {Qt::Key_Backtab, VK::TAB},
    {Qt::Key_Clear, VK::CLEAR},        {Qt::Key_Return, VK::RETURN},    {Qt::Key_Enter, VK::RETURN},
    {Qt::Key_Shift, VK::SHIFT},        {Qt::Key_Control, VK::CONTROL},  {Qt::Key_Alt, VK::MENU},
    {Qt::Key_Pause, VK::PAUSE},        {Qt::Key_CapsLock, VK::CAPITAL}, {Qt::Key_Escape, VK::ESCAPE},
    {Qt::Key_Space, VK::SPACE},        {Qt::Key_PageUp, VK::PRIOR},     {Qt::Key_PageDown, VK::NEXT},
    {Qt::Key_End, VK::END},            {Qt::Key_Home, VK::HOME},        {Qt::Key_Left, VK::LEFT},
    {Qt::Key_Up, VK::UP},              {Qt::Key_Right, VK::RIGHT},      {Qt::Key_Down, VK::DOWN},
    {Qt::Key_Select, VK::SELECT},      {Qt::Key_Print, VK::SNAPSHOT},   {Qt::Key_Insert, VK::INSERT},
    {Qt::Key_Delete, VK::DELETE_},     {Qt::Key_Help, VK::HELP},        {Qt::Key_Meta, VK::LWIN},
    {Qt::Key_Menu, VK::APPS},          {Qt::Key_NumLock, VK::NUMLOCK},  {Qt::Key_ScrollLock, VK::SCROLL},
    {Qt::Key_Semicolon, VK::OEM_1},    {Qt::Key_Equal, VK::OEM_PLUS},   {Qt::Key_Comma, VK::OEM_COMMA},
    {Qt::Key_Minus, VK::OEM_MINUS},
}};

constexpr std::array<std::pair<int, int>, 7> kPunctuationTable{{
    {Qt::Key_Period, VK::OEM_PERIOD}, {Qt::Key_Slash, VK::OEM_2},      {Qt::Key_QuoteLeft, VK::OEM_3},
    {Qt::Key_BracketLeft, VK::OEM_4}, {Qt::Key_Backslash, VK::OEM_5}, {Qt::Key_BracketRight, VK::OEM_6},
    {Qt::Key_Apostrophe, VK::OEM_7},
}};

// Minus and comma also stand in kKeyTable, period and slash in kPunctuationTable, with other
// codes. FromQtKey must therefore search this table first for a keypad key; ToQtKey may search it
// last because its codes occur in no other table.
constexpr std::array<std::pair<int, int>, 6> kKeypadTable{{
    {Qt::Key_Asterisk, VK::MULTIPLY}, {Qt::Key_Plus, VK::ADD},    {Qt::Key_Minus, VK::SUBTRACT},
    {Qt::Key_Period, VK::DECIMAL},    {Qt::Key_Slash, VK::DIVIDE}, {Qt::Key_Comma, VK::SEPARATOR},
}};

// The letter keys by their X key codes (as xcb and wayland report them: the kernel's code plus 8), in the rows of a
// US keyboard.
struct LetterRow {
  unsigned firstCode;
  std::string_view letters;
};
constexpr std::array<LetterRow, 3> kLetterRows{{{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}}};

// Returns the letter itself as the code, since VK::KEY_A to VK::KEY_Z equal ASCII 'A' to 'Z'. Key
// code 40 lies 2 past the row starting at 38 and gives 'D'; 34 lies 10 past 24, beyond that row's
// ten letters, and gives 0.
int letterAtKeyCode(unsigned keyCode) {
  for (const LetterRow& row : kLetterRows)
    if (keyCode >= row.firstCode && keyCode - row.firstCode < row.letters.size())
      return row.letters[keyCode - row.firstCode];
  return 0;
}

template <typename Table>
int lookupVirtual(const Table& table, int qtKey) {
  for (const auto& [qt, vk] : table)
    if (qt == qtKey) return vk;
  return 0;
}

// The first match wins, so the table's order decides between keys that share a code: VK::TAB gives
// Key_Tab rather than Key_Backtab, and VK::RETURN gives Key_Return rather than Key_Enter.
template <typename Table>
int lookupQt(const Table& table, int virtualKey) {
  for (const auto& [qt, vk] : table)
    if (vk == virtualKey) return qt;
  return 0;
}

}  // namespace

int FromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (keypad ? VK::NUMPAD0 : VK::KEY_0) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VK::KEY_A + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK::F1 + (qtKey - Qt::Key_F1);
  // Keypad minus becomes VK::SUBTRACT here; without the modifier it ends as VK::OEM_MINUS. A
  // keypad key missing from this table, such as Enter, still finds its code below.
  if (keypad)
    if (int vk = lookupVirtual(kKeypadTable, qtKey)) return vk;
  if (int vk = lookupVirtual(kKeyTable, qtKey)) return vk;
  return lookupVirtual(kPunctuationTable, qtKey);
}

int FromKeyEvent(const QKeyEvent& event) {
  const int key = event.key();
  if (int vk = FromQtKey(key, event.modifiers())) return vk;
  // Qt names a letter key by the active layout's letter; only a letter of another script needs the key's place.
  if (key <= 0 || key >= Qt::Key_Escape) return 0;
  // Qt's key values below Key_Escape are Unicode code points; the special keys start there.
  const auto letter = char32_t(key);
  if (!QChar::isLetter(letter) || QChar::script(letter) == QChar::Script_Latin) return 0;
  // On a Russian layout the key with code 38 reports U+0424 and gives 'A', while a letter on a US
  // punctuation key, such as code 34, gives 0.
  return letterAtKeyCode(event.nativeScanCode());
}

// The keypad origin is lost: 0x35 and 0x65 both give Qt::Key_5, so converting back without the
// keypad modifier gives 0x35.
int ToQtKey(int virtualKey) {
  if (virtualKey >= VK::KEY_0 && virtualKey <= VK::KEY_9) return Qt::Key_0 + (virtualKey - VK::KEY_0);
  if (virtualKey >= VK::NUMPAD0 && virtualKey <= VK::NUMPAD9) return Qt::Key_0 + (virtualKey - VK::NUMPAD0);
  if (virtualKey >= VK::KEY_A && virtualKey <= VK::KEY_Z) return Qt::Key_A + (virtualKey - VK::KEY_A);
  if (virtualKey >= VK::F1 && virtualKey <= VK::F24) return Qt::Key_F1 + (virtualKey - VK::F1);
  if (int qt = lookupQt(kKeyTable, virtualKey)) return qt;
  if (int qt = lookupQt(kPunctuationTable, virtualKey)) return qt;
  return lookupQt(kKeypadTable, virtualKey);
}

TShiftState ShiftStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick) {
  TShiftState state = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) state |= ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) state |= ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) state |= ssCtrl;
  if (buttons.testFlag(Qt::LeftButton)) state |= ssLeft;
  if (buttons.testFlag(Qt::RightButton)) state |= ssRight;
  if (buttons.testFlag(Qt::MiddleButton)) state |= ssMiddle;
  if (doubleClick) state |= ssDouble;
  return state;
}

TMouseButton MouseButtonFrom(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

bool IsKeyDown(int virtualKey) {
  // Modifiers are asked of the window system at this moment, while the buttons are those Qt has
  // tracked from its events.
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case VK::SHIFT: return modifiers.testFlag(Qt::ShiftModifier);
    case VK::CONTROL: return modifiers.testFlag(Qt::ControlModifier);
    case VK::MENU: return modifiers.testFlag(Qt::AltModifier);
    case VK::LBUTTON: return buttons.testFlag(Qt::LeftButton);
    case VK::RBUTTON: return buttons.testFlag(Qt::RightButton);
    case VK::MBUTTON: return buttons.testFlag(Qt::MiddleButton);
    // A code outside these six reports false even while its key is held.
    default: return false;
  }
}

}  // namespace VirtualKeys
