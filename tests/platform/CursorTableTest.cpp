#include "platform/CursorTable.h"

#include <QCoreApplication>
#include <QEvent>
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

// On a scaled desktop a picture cursor keeps its size on the screen: its art is scaled to the ratio, smoothly where
// the ratio is not whole, and its hot spot still points at the same place of the art.
TEST(CursorTable, PictureCursorsFollowTheDevicePixelRatio) {
  auto& table = CursorTable::Instance();
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int x = 0; x < 16; ++x) picture.setPixelColor(x, 8, Qt::black);  // one hard line across the middle
  table.SetCursor(4714, QCursor(QPixmap::fromImage(picture), 3, 8));
  struct Case {
    qreal ratio;
    int side;
  };
  for (const Case& c : {Case{1.0, 16}, Case{1.5, 24}, Case{2.0, 32}}) {
    SCOPED_TRACE(c.ratio);
    const QCursor cursor = table.Cursor(4714, c.ratio);
    EXPECT_EQ(cursor.pixmap().size(), QSize(c.side, c.side));
    EXPECT_DOUBLE_EQ(cursor.pixmap().devicePixelRatio(), c.ratio);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 8));  // logical pixels on every platform but X11
    EXPECT_GT(cursor.pixmap().toImage().pixelColor(c.side / 2, c.side / 2).alpha(), 0);  // the line is still there
    // The same ratio gives the same pixmap back: the window system keeps a cursor for each new one.
    EXPECT_EQ(table.Cursor(4714, c.ratio).pixmap().cacheKey(), cursor.pixmap().cacheKey());
  }
  // Art drawn at a higher ratio is scaled down, not shown twice as large.
  QPixmap sharp(32, 32);
  sharp.fill(Qt::red);
  sharp.setDevicePixelRatio(2.0);
  table.SetCursor(4714, QCursor(sharp, 5, 5));
  EXPECT_EQ(table.Cursor(4714, 1.0).pixmap().size(), QSize(16, 16));
  EXPECT_EQ(table.Cursor(4714, 2.0).pixmap().size(), QSize(32, 32));
}

// A widget that moved to a screen of another scale gets the table's picture again at its new ratio; a cursor the
// table did not make, or none of its own, is left alone.
TEST(CursorTable, AScreenChangeRemakesTheTablesCursorAtTheWidgetsRatio) {
  auto& table = CursorTable::Instance();
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  table.SetCursor(4715, QCursor(QPixmap::fromImage(picture), 2, 2));
  const auto screenChange = [](QWidget& widget) {
    QEvent event(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&widget, &event);
  };
  const qreal ratio = QWidget().devicePixelRatioF();
  const qreal other = ratio * 2;

  QWidget widget;
  SetWidgetCursor(&widget, 4715);
  widget.setCursor(table.Cursor(4715, other));  // as made while the widget was on the other screen
  screenChange(widget);
  EXPECT_EQ(widget.cursor().pixmap().cacheKey(), table.Cursor(4715, ratio).pixmap().cacheKey());
  EXPECT_EQ(table.NumberOf(widget.cursor()), 4715);

  QPixmap foreign(32, 32);
  foreign.fill(Qt::green);
  widget.setCursor(QCursor(foreign));
  screenChange(widget);
  EXPECT_EQ(widget.cursor().pixmap().cacheKey(), foreign.cacheKey());

  widget.unsetCursor();
  screenChange(widget);
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(table.NumberOf(QCursor(Qt::CrossCursor)).has_value());
}
