/*
 * Checks how a form's shadow picture is built and how its window follows the form. The image tests
 * call Premultiply and Render directly: one joins a colour picture with a mask, the other
 * stretches a picture to a target size. The window tests put a shadow on a real QWidget and watch
 * it through ShadowWindow and RenderCount, so they need a platform that can show windows. The
 * filter behind HooksInstalled is shared by the shadows, so one left alive would upset a later
 * check that it is gone.
 */
#include "controls/TJIXFormShadow.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The weight is the mask's blue times alpha over 255, so 128 at alpha 128 gives 64. The expected
// colours fit a division by 256 instead: 200 * 255 / 256 is 199, not 200. With hide set, a mask of
// 255 counts as under the form and gives 0.
TEST(FormShadowImageTest, TheMaskWeighsTheColourAndHidesWhatLiesUnderTheForm) {
  const QImage colour = Filled(3, 1, qRgb(200, 100, 50));
  QImage mask(3, 1, QImage::Format_RGB32);
  mask.setPixel(0, 0, qRgb(0, 0, 128));
  mask.setPixel(1, 0, qRgb(0, 0, 255));
  mask.setPixel(2, 0, qRgb(0, 0, 0));
  const struct {
    int alpha;
    bool hide;
    QRgb expected[3];
  } cases[] = {
      {255, true, {qRgba(100, 50, 25, 128), 0, 0}},
      {255, false, {qRgba(100, 50, 25, 128), qRgba(199, 99, 49, 255), 0}},
      {128, true, {qRgba(50, 25, 12, 64), 0, 0}},
  };
  for (const auto& c : cases) {
    const QImage shadow = TJIXFormShadow::Premultiply(colour, mask, c.alpha, c.hide);
    ASSERT_EQ(shadow.format(), QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(reinterpret_cast<const QRgb*>(shadow.constScanLine(0))[x], c.expected[x]) << c.alpha << c.hide << " x " << x;
  }
  EXPECT_TRUE(TJIXFormShadow::Premultiply(colour, Filled(2, 1, 0), 255, true).isNull()) << "sizes differ";
}

// Each pixel of a 4 x 4 picture says where it came from: red is the column, green the row.
QImage Numbered() {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(x, y, 0, 255));
  return image;
}

// Columns 0 and 1 make the left band, column 2 stretches and column 3 is the right band. Rows
// follow the same pattern counted from the bottom, so row 1 repeats. At 2 x 2 the bands overlap
// and the last column shows 3, not 1.
TEST(FormShadowImageTest, NineSlicesStretchTheMiddleAndLetTheFarBandsWin) {
  const struct {
    int w, h;
    QList<int> columns;  // source column of each target column
    QList<int> rows;     // source row of each target row, top down
  } cases[] = {
      {6, 6, {0, 1, 2, 2, 2, 3}, {0, 1, 1, 1, 2, 3}},
      {4, 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {2, 2, {0, 3}, {0, 3}},
  };
  for (const auto& c : cases) {
    const QImage target = TJIXFormShadow::Render(Numbered(), c.w, c.h, 1, 1, 2, 2);
    ASSERT_EQ(target.size(), QSize(c.w, c.h));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        EXPECT_EQ(qRed(target.pixel(x, y)), c.columns[x]) << c.w << " at " << x << "," << y;
        EXPECT_EQ(qGreen(target.pixel(x, y)), c.rows[y]) << c.w << " at " << x << "," << y;
      }
  }
  EXPECT_TRUE(TJIXFormShadow::Render(Numbered(), 0, 5, 1, 1, 2, 2).isNull());
}

TEST(FormShadowTest, WithoutASkinEntryTheShadowFollowsButNeverShows) {
  ASSERT_FALSE(TJIXFormShadow::HooksInstalled());
  {
    QWidget form;
    // The form is the shadow's owner, so leaving this block ends both and the filter can be
    // checked afterwards.
    auto* shadow = new TJIXFormShadow(&form);
    shadow->SetSkinDataName("FormNoShadow");
    EXPECT_TRUE(TJIXFormShadow::HooksInstalled());
    form.resize(200, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    shadow->UpdateShadow(TJIXFormShadow::uaRefresh);
    EXPECT_TRUE(shadow->FormHandled());
    ASSERT_NE(shadow->ShadowWindow(), nullptr);
    EXPECT_FALSE(shadow->ShadowWindow()->isVisible());
  }
  EXPECT_FALSE(TJIXFormShadow::HooksInstalled()) << "the last shadow removes the shared filter";
}

TEST(FormShadowTest, MovesPlaceTheShadowResizesRenderItAndMinimizingHidesIt) {
  QWidget form;
  auto* shadow = new TJIXFormShadow(&form);
  shadow->SetShadowParam(Filled(20, 20, qRgb(0, 0, 0)), Filled(20, 20, qRgb(0, 0, 100)), {5, 5}, {15, 15}, 4, 3, 6,
                         8);
  ASSERT_FALSE(shadow->PremultipliedImage().isNull());
  form.setGeometry(100, 100, 200, 120);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  shadow->UpdateShadow(TJIXFormShadow::uaRefresh);
  QWidget* window = shadow->ShadowWindow();
  ASSERT_TRUE(window && window->isVisible());
  EXPECT_EQ(window->geometry(), form.frameGeometry().adjusted(-4, -3, 6, 8));

  const int renders = shadow->RenderCount();
  form.move(150, 130);
  // Window moves can arrive late, so the position is polled; 4 and 3 are the left and top margins
  // given above.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry().topLeft() == form.frameGeometry().topLeft() - QPoint(4, 3); }));
  EXPECT_EQ(shadow->RenderCount(), renders) << "a move only places the shadow";

  form.resize(260, 140);
  // The 10 is the left margin 4 plus the right margin 6.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() == form.frameGeometry().width() + 10; }));
  EXPECT_GT(shadow->RenderCount(), renders);

  form.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
}

}  // namespace
