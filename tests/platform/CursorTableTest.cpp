#include "platform/CursorTable.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

TEST(CursorTable, StandardNumbersGiveTheirShapes) {
  auto& table = CursorTable::Instance();
  EXPECT_EQ(table.Cursor(crHandPoint).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(table.Cursor(crDefault).shape(), Qt::ArrowCursor);
  EXPECT_EQ(table.Cursor(crSizeWE).shape(), Qt::SizeHorCursor);
  EXPECT_EQ(table.Cursor(crNoDrop).shape(), Qt::ForbiddenCursor);
}

TEST(CursorTable, UnregisteredNumberGivesTheArrowAndRegisteredOnesKeepTheirPicture) {
  auto& table = CursorTable::Instance();
  EXPECT_FALSE(table.Contains(4711));
  EXPECT_EQ(table.Cursor(4711).shape(), Qt::ArrowCursor);

  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  table.SetCursor(4711, QCursor(QPixmap::fromImage(picture), 3, 4));
  ASSERT_TRUE(table.Contains(4711));
  EXPECT_EQ(table.Cursor(4711).shape(), Qt::BitmapCursor);
  EXPECT_EQ(table.Cursor(4711).hotSpot(), QPoint(3, 4));

  QWidget widget;
  SetWidgetCursor(&widget, 4711);
  EXPECT_EQ(widget.cursor().hotSpot(), QPoint(3, 4));
}

TEST(CursorTable, MissingResourceRegistersNothing) {
  auto& table = CursorTable::Instance();
  EXPECT_FALSE(table.LoadFromResource(4712, QStringLiteral("NoSuchCursor")));
  EXPECT_FALSE(table.Contains(4712));
}

TEST(CursorTable, LoadOnceKeepsWhatIsThereAndFallsBackToTheStandardShape) {
  auto& table = CursorTable::Instance();
  table.LoadOnce(4713, QStringLiteral("NoSuchCursor"), Qt::SizeAllCursor);
  EXPECT_EQ(table.Cursor(4713).shape(), Qt::SizeAllCursor);
  table.LoadOnce(4713, QStringLiteral("NoSuchCursor"), Qt::CrossCursor);  // a second control sharing the number
  EXPECT_EQ(table.Cursor(4713).shape(), Qt::SizeAllCursor);
}
