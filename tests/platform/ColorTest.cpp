/*
 * Checks plain colours against Qt's, system colours against the palette, and that firing an event
 * skips an unset handler and hands a set one its sender.
 */
#include "platform/Color.h"
#include "platform/Events.h"

#include <QGuiApplication>
#include <QObject>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Color, PlainColoursKeepRedInTheLowestByte) {
  // 10, 20 and 30 are 0x0A, 0x14 and 0x1E; red sits lowest, so blue leads in the written number.
  EXPECT_EQ(RGB(10, 20, 30), 0x1E140A);
  EXPECT_EQ(GetRValue(clRed), 255);
  EXPECT_EQ(GetBValue(clBlue), 255);
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(FromQColor(QColor(200, 100, 50)), RGB(200, 100, 50));
}

TEST(Color, SystemColoursResolveThroughThePalette) {
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(face & 0xFF000000, 0);
  EXPECT_EQ(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(ColorToRGB(RGB(9, 8, 7)), RGB(9, 8, 7));
}

TEST(Events, UnsetEventsAreSkippedAndSetOnesGetTheSender) {
  TNotifyEvent onChange;
  QObject sender;
  FireEvent(onChange, &sender);  // unset: nothing happens

  QObject* seen = nullptr;
  onChange = [&](QObject* s) { seen = s; };
  FireEvent(onChange, &sender);
  EXPECT_EQ(seen, &sender);
}
