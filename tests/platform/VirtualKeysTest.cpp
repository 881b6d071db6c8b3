#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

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
