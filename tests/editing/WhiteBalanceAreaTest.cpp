// The white-balance magnifier: a hidden 225-pixel square that lets the pointer through and draws its cells.

#include "editing/WhiteBalanceArea.h"

#include <gtest/gtest.h>

#include <QLabel>

// No colours are set here, so the black picture is what the form draws by itself. The window flag
// lets input through at the window system, the attribute inside Qt.
TEST(WhiteBalanceAreaTest, StartsHiddenAndShowsBlackCellsThatTheMouseGoesThrough) {
  TWhiteBalanceAreaForm form;
  EXPECT_EQ(form.size(), QSize(225, 225));
  EXPECT_FALSE(form.isVisible());
  form.show();
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(form.testAttribute(Qt::WA_TransparentForMouseEvents));
  const QImage shown = form.imArea->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(225, 225));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(224, 224), qRgb(0, 0, 0));
}

TEST(WhiteBalanceAreaTest, DrawsTheGivenColoursCellByCellRowByRow) {
  TWhiteBalanceAreaForm form;
  form.show();
  QVector<qint32> colours(81, 0);
  // The 81 colours form 9 rows of 9 cells, each 25 pixels wide, with red in the high byte. Index 1
  // is therefore the second cell of the top row, centred at x = 25 + 12.
  colours[1] = 0x102030;
  colours[9 * 8 + 8] = 0xFFFFFF;
  form.SetCellColors(colours);
  const QImage shown = form.imArea->pixmap().toImage();
  EXPECT_EQ(shown.pixel(25 + 12, 12), qRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(shown.pixel(12, 12), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(224, 224), qRgb(255, 255, 255));
}
