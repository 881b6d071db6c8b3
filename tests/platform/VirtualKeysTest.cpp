#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

TEST(VirtualKeys, MapsTheKeysTheProgramCompares) {
  struct Case { int qt; int vk; };
  const Case cases[] = {
      {Qt::Key_Return, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Backspace, VK_BACK},
      {Qt::Key_Z, 'Z'},            {Qt::Key_Y, 'Y'},            {Qt::Key_A, 'A'},
      {Qt::Key_0, '0'},            {Qt::Key_F1, VK_F1},         {Qt::Key_F12, VK_F1 + 11},
      {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Home, VK_HOME},     {Qt::Key_Space, VK_SPACE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeys::FromQtKey(c.qt), c.vk) << std::hex << c.qt;
    EXPECT_EQ(VirtualKeys::ToQtKey(c.vk), c.qt) << std::hex << c.vk;
  }
}

TEST(VirtualKeys, KeypadKeysHaveTheirOwnCodes) {
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_5, Qt::KeypadModifier), VK::NUMPAD0 + 5);
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_Plus, Qt::KeypadModifier), VK::ADD);
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_Minus, Qt::KeypadModifier), VK::SUBTRACT);
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_Minus), VK::OEM_MINUS);
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_Enter, Qt::KeypadModifier), VK_RETURN);
}

TEST(VirtualKeys, UnknownKeysGiveZero) {
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_unknown), 0);
  EXPECT_EQ(VirtualKeys::FromQtKey(Qt::Key_VolumeUp), 0);
  EXPECT_EQ(VirtualKeys::ToQtKey(0xFF), 0);
}

TEST(VirtualKeys, ShiftStateCollectsModifiersButtonsAndDoubleClick) {
  EXPECT_EQ(VirtualKeys::ShiftStateFrom(Qt::ShiftModifier | Qt::ControlModifier), TShiftState(ssShift | ssCtrl));
  EXPECT_EQ(VirtualKeys::ShiftStateFrom(Qt::AltModifier, Qt::LeftButton | Qt::MiddleButton, true),
            TShiftState(ssAlt | ssLeft | ssMiddle | ssDouble));
  EXPECT_EQ(VirtualKeys::ShiftStateFrom(Qt::NoModifier), TShiftState(0));
  EXPECT_EQ(VirtualKeys::MouseButtonFrom(Qt::RightButton), TMouseButton::mbRight);
}

// Key events as the window system delivers them: Qt's key, the X key code and the keysym.
TEST(VirtualKeys, LettersOfOtherScriptsTakeTheirKeysPlace) {
  struct Case {
    int qt;
    quint32 keyCode;
    quint32 keysym;
    Qt::KeyboardModifiers modifiers;
    int vk;
  };
  const Case cases[] = {
      // Russian: the keys of Z, Y, S, O, F with Ctrl, and the tool letters E, R, T alone.
      {0x42F, 52, 0x6D1, Qt::ControlModifier, 'Z'},  // Я
      {0x41D, 29, 0x6CE, Qt::ControlModifier, 'Y'},  // Н
      {0x42B, 39, 0x6F9, Qt::ControlModifier, 'S'},  // Ы
      {0x429, 32, 0x6FD, Qt::ControlModifier, 'O'},  // Щ
      {0x410, 41, 0x6C1, Qt::ControlModifier, 'F'},  // А
      {0x423, 26, 0x6D5, Qt::NoModifier, 'E'},       // У
      {0x41A, 27, 0x6CB, Qt::NoModifier, 'R'},       // К
      {0x415, 28, 0x6C5, Qt::NoModifier, 'T'},       // Е
      {0x41C, 58, 0x6CD, Qt::NoModifier, 'M'},       // М, the last key of its row
      // Greek.
      {0x396, 52, 0x7E6, Qt::ControlModifier, 'Z'},  // Ζ
      {0x395, 26, 0x7E5, Qt::NoModifier, 'E'},       // Ε
      // A Latin layout keeps its own letters: German Z lies where a US keyboard has Y, French Z where it has W.
      {Qt::Key_Z, 29, 'z', Qt::ControlModifier, 'Z'},
      {Qt::Key_Y, 52, 'y', Qt::ControlModifier, 'Y'},
      {Qt::Key_Z, 25, 'z', Qt::ControlModifier, 'Z'},
      {Qt::Key_Adiaeresis, 48, 0xE4, Qt::NoModifier, 0},
      // Other keys keep their codes; a letter off the letter rows, or without a key code, has none.
      {Qt::Key_Escape, 9, 0xFF1B, Qt::NoModifier, VK_ESCAPE},
      {Qt::Key_Left, 113, 0xFF51, Qt::NoModifier, VK_LEFT},
      {0x416, 47, 0x6D6, Qt::NoModifier, 0},  // Ж, where a US keyboard has the semicolon
      {0x42F, 0, 0, Qt::ControlModifier, 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.qt, c.modifiers, c.keyCode, c.keysym, 0);
    EXPECT_EQ(VirtualKeys::FromKeyEvent(event), c.vk) << std::hex << c.qt << " at " << std::dec << c.keyCode;
  }
}
