/*
 * Checks what a container paints and how it forwards input to its view. Paint() returns the
 * picture, so pixels and the list of drawn items can be compared directly, and Qt events are sent
 * synchronously to a widget that need not be shown. The repaint tests depend on order: a partial
 * request counts only until the next Paint(), which uses it up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "ItemViewTestSupport.h"
#include "common/ScaledScreen.h"
#include "itemviews/OxbSelectedItems.h"

TEST(OxbContainer, WithoutAViewItPaintsAGreyBoxWithABlackFrameAndNoText) {
  FakeTimers timers;
  OxbContainer container;
  container.resize(60, 40);
  const QImage image = container.Paint();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(30, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(0, 20), QColor(Qt::black));
  // The whole inside is grey: no placeholder text at run time.
  for (int y = 1; y < 40; ++y)
    for (int x = 1; x < 60; ++x) ASSERT_EQ(image.pixelColor(x, y), QColor(127, 127, 127)) << x << "," << y;
}

TEST(OxbContainer, APartialRepaintRedrawsOnlyItsItemAndASecondOneBeforeThePaintRedrawsAll) {
  // Ten rows of 20 pixels in a height of 100 leave rows 0 to 4 visible, so a full paint draws five
  // items.
  ViewFixture f(10, 200, 100);
  f.container.Paint();
  EXPECT_EQ(f.view.DrawnItems.size(), 5u);

  auto info = OxbInvalidateInfoItem::Create(2, f.view.GetItemRect(2));
  ASSERT_TRUE(info);
  // Only a plain pointer is passed and the test keeps the info, so it can be used again for the
  // later requests.
  EXPECT_TRUE(f.container.PartialInvalidate(info.get()));
  f.container.Paint();
  EXPECT_EQ(f.view.DrawnItems, std::vector<int>({2}));

  EXPECT_TRUE(f.container.PartialInvalidate(info.get()));
  // The second request also cancels the first, so nothing partial is pending and the next paint
  // draws all five rows.
  EXPECT_FALSE(f.container.PartialInvalidate(info.get()));  // two before one paint: everything
  EXPECT_FALSE(f.container.PartialRepaintPending());
  f.container.Paint();
  EXPECT_EQ(f.view.DrawnItems.size(), 5u);

  EXPECT_FALSE(f.container.PartialInvalidate(nullptr));
  // A negative index or a rectangle without area gives no info at all.
  EXPECT_EQ(OxbInvalidateInfoItem::Create(-1, {0, 0, 5, 5}), nullptr);
  EXPECT_EQ(OxbInvalidateInfoItem::Create(1, {0, 0, 0, 5}), nullptr);
}

TEST(OxbContainer, APartialRepaintChangesNoPixelOutsideItsRegion) {
  ViewFixture f(10, 200, 100);
  // QImage shares its data, so a deep copy keeps this picture independent of the next paint.
  const QImage before = f.container.Paint().copy();
  f.painter.Override = Qt::blue;
  const TRect cell = f.view.GetItemRect(2);
  auto info = OxbInvalidateInfoItem::Create(2, cell);
  ASSERT_TRUE(f.container.PartialInvalidate(info.get()));
  const QImage after = f.container.Paint().copy();
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const QColor expected = cell.Contains({x, y}) ? QColor(Qt::blue) : before.pixelColor(x, y);
      ASSERT_EQ(after.pixelColor(x, y), expected) << x << "," << y;
    }
}

TEST(OxbContainer, AFullRepaintShowsNothingOfThePicturePaintedBefore) {
  // The view's grey background covers the old picture; a view whose updates are locked draws nothing, and the
  // container clears the picture instead.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "updates locked" : "grey background");
    // Each call builds its own fixture. The two runs differ only in the blue picture painted
    // first, so any blue left over makes them unequal.
    auto repaint = [&](bool paintedBefore) {
      ViewFixture f(10, 200, 100);
      if (paintedBefore) {
        f.painter.Override = Qt::blue;
        f.container.Paint();
        // An invalid colour switches the painter back to its normal colours; otherwise the second
        // paint would be blue by itself.
        f.painter.Override = QColor();
      }
      if (locked) f.view.BeginUpdate();
      f.container.Invalidate();
      const QImage picture = f.container.Paint().copy();
      if (locked) f.view.EndUpdate();
      return picture;
    };
    EXPECT_EQ(repaint(true), repaint(false));
  }
}

TEST(OxbContainer, AButtonHeldWhileTheControlIsDisabledIsReleasedForTheView) {
  ViewFixture f(10, 200, 100);
  // y = 30 falls into row 1, as 30 / 20 = 1, so the press hits an item and the view captures the
  // mouse.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 30), QPointF(10, 30), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&f.container, &press);
  EXPECT_EQ(f.view.CaptureOwner(), &f.view);
  // No release event is sent, so disabling has to end the capture and reset the press point to
  // (-1, -1), which stands for none.
  f.container.setEnabled(false);
  EXPECT_EQ(f.view.CaptureCount(), 0);
  EXPECT_EQ(f.view.LeftPressPoint(), TPoint(-1, -1));
}

TEST(OxbContainer, AKeyTheViewHandlesNeverRaisesTheControlsKeyEvent) {
  // Down is marked as handled and Up is not, so one run shows both outcomes.
  struct KeyView : TestListView {
    void KeyDown(int key, bool& handled) override { handled = key == VK_DOWN; }
  };
  FakeTimers timers;
  OxbContainer container;
  KeyView view;
  container.SetView(&view);
  view.SetFocused(&view);
  QList<int> raised;
  container.OnKeyDown = [&](QObject*, int& key, TShiftState) { raised << key; };
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&container, &event);
  }
  EXPECT_EQ(raised, QList<int>({VK_UP}));
  // The view is declared after the container and destroyed before it, so it is detached first.
  container.SetView(nullptr);
}

TEST(OxbContainer, OnAScaledScreenItPaintsAtTheScreensOwnPixels) {
  // The outer run only starts the inner one and returns its outcome; the checks below run where
  // the screen scale is 2.
  if (!ScaledScreen::IsInner()) return ScaledScreen::RunInner();
  ViewFixture f(10, 200, 100);
  f.container.show();
  ASSERT_EQ(f.container.devicePixelRatioF(), 2.0);
  const QImage picture = f.container.Paint();
  // 200 x 100 logical pixels at a ratio of 2 need 400 x 200 real ones, while the logical size
  // stays the same.
  EXPECT_EQ(picture.size(), QSize(400, 200));
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(200, 100));
}
