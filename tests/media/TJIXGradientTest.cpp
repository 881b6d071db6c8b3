/*
 * Checks two gradient controls by their geometry and by the pixels they draw. The selector has
 * arrows round a preview that set the direction, and two colour squares that react only while the
 * pointer is over the preview, so a test must move the pointer before it clicks one. Its colour
 * dialog is replaced by a function that returns a prepared answer. The panel draws a plain
 * gradient whose colours a skin can override.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/media/TJIXGradientPanel.h"
#include "controls/media/TJIXGradientSelector.h"
#include "platform/skin/TspSkinData.h"

#include <optional>

namespace {

QImage Render(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Without the flag for the window background only the widget's own painting lands on the
  // transparent image, so its alpha values can be checked.
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

struct GradientSelectorTest : ::testing::Test {
  GradientSelectorTest() {
    selector.resize(100, 80);
    // An empty answer stands for a cancelled dialog, and the counter shows whether a dialog was
    // asked for at all.
    selector.ChooseColor = [this](QColor) {
      ++dialogs;
      return answer;
    };
  }
  void Move(QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), selector.mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&selector, &move);
  }
  void Click(QPoint p) { QTest::mouseClick(&selector, Qt::LeftButton, {}, p); }

  TJIXGradientSelector selector;
  std::optional<QColor> answer;
  int dialogs = 0;
};

TEST_F(GradientSelectorTest, GeometryFollowsTheSize) {
  EXPECT_EQ(selector.Arrow(fromTop), (std::array<QPoint, 3>{{{50, 10}, {45, 0}, {55, 0}}}));
  EXPECT_EQ(selector.Arrow(fromRight), (std::array<QPoint, 3>{{{91, 40}, {100, 35}, {100, 45}}}));
  EXPECT_EQ(selector.PreviewRect(), QRect(10, 10, 80, 60));
  // The squares are 20 wide, centred on x = 50 and 2 pixels inside the preview, which spans 10..70
  // in height: 10 + 2 = 12 and 70 - 2 - 20 = 48.
  EXPECT_EQ(selector.SquareCorner(fromTop, true), QPoint(40, 12));
  EXPECT_EQ(selector.SquareCorner(fromTop, false), QPoint(40, 48));
  selector.SetGradientType(fromDownLeft);
  EXPECT_EQ(selector.StartPoint(), QPoint(0, 80));
  EXPECT_EQ(selector.EndPoint(), QPoint(100, 0));
}

TEST_F(GradientSelectorTest, ClickOnAnArrowSetsTheDirectionAndPaintsItOrange) {
  Click(QPoint(94, 40));  // inside the fromRight triangle
  EXPECT_EQ(selector.GradientType(), fromRight);
  const QImage image = Render(selector);
  // The chosen arrow is orange, while the top one, no longer chosen, is white.
  EXPECT_EQ(image.pixelColor(97, 40), QColor(254, 154, 23));
  EXPECT_EQ(image.pixelColor(50, 3), QColor(255, 255, 255));
  // The preview runs from the start colour on the right to the end colour on the left.
  EXPECT_GT(image.pixelColor(88, 40).red(), image.pixelColor(12, 40).red());
  Click(QPoint(30, 30));  // neither an arrow nor, without hover, a square
  EXPECT_EQ(selector.GradientType(), fromRight);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(GradientSelectorTest, ColourSquaresWorkOnlyWhileHovering) {
  Click(QPoint(50, 20));  // the top square's place, pointer not yet over the preview
  EXPECT_EQ(dialogs, 0);
  // Any point of the preview turns hovering on; it need not be on a square.
  Move(QPoint(50, 30));
  ASSERT_TRUE(selector.Hover());
  EXPECT_EQ(Render(selector).pixelColor(50, 20), QColor(255, 255, 255));  // start square, white
  answer = QColor(10, 20, 30);
  Click(QPoint(50, 58));  // the end square
  EXPECT_EQ(selector.EndColor(), FromQColor(QColor(10, 20, 30)));
  answer.reset();
  Click(QPoint(50, 20));
  // The cancelled dialog counts too, but the click made before hovering does not.
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(selector.StartColor(), 0xFFFFFFu);  // cancelled: unchanged
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&selector, &leave);
  EXPECT_FALSE(selector.Hover());
}

TEST_F(GradientSelectorTest, BorderDrawsInTheRealButtonShadowColour) {
  EXPECT_EQ(Render(selector).pixelColor(10, 30), ToQColor(clBtnShadow));
}

TEST(GradientPanelTest, FadesToTransparentAndRunsUpwardWhenVertical) {
  TJIXGradientPanel panel;
  panel.resize(100, 50);
  panel.SetStartColor(clRed);
  panel.SetEndColor(clBlue);
  panel.SetTransporent(true);
  QImage image = Render(panel);
  // The opacity falls along the gradient, from nearly full at the start to nearly none at the end.
  EXPECT_GT(image.pixelColor(1, 25).alpha(), 240);
  EXPECT_LT(image.pixelColor(98, 25).alpha(), 15);
  panel.SetTransporent(false);
  panel.SetVerticalGradient(true);
  image = Render(panel);
  // A vertical gradient starts at the bottom, so the red start colour is at y = 48 and the blue
  // end colour at y = 1.
  EXPECT_GT(image.pixelColor(50, 48).red(), 230);
  EXPECT_GT(image.pixelColor(50, 1).blue(), 230);
}

TEST(GradientPanelTest, SkinColoursWinAndAGoneSkinIsNotUsed) {
  TJIXGradientPanel panel;
  panel.resize(100, 50);
  // The skin is held by pointer so that it can be destroyed while the panel still exists.
  auto skin = std::make_unique<TspSkinData>();
  skin->SetColor(QStringLiteral("cHighLight"), clLime);
  skin->SetColor(QStringLiteral("cWindow"), clYellow);
  panel.SetStartColor(clRed);
  panel.SetSkinData(skin.get());
  const QImage image = Render(panel);
  // Lime has full green and no red, so the skin's colour has replaced the red start colour set
  // above.
  EXPECT_GT(image.pixelColor(1, 25).green(), 240);
  EXPECT_LT(image.pixelColor(1, 25).red(), 15);
  skin.reset();
  EXPECT_EQ(panel.SkinData(), nullptr);
  // Nothing is compared here: drawing must simply work once the skin is gone.
  Render(panel);
}

}  // namespace
