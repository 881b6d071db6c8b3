/*
 * Tests a column of animated buttons in a widget of 100 by 200, fed by three image lists with
 * pictures of 20, 40 and 30 pixels. Mouse sends events straight to the widget, and Centre takes
 * the target point from a button's current rectangle. Calling UpdateButtons by hand acts as one
 * animation tick, after which the tests read State and Position. Clicks are recorded in order by
 * the fixture's handler.
 */
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "controls/media/TJIXAnimateButtons.h"

#include <vector>

namespace {

// One flat colour per list, so a single pixel tells which list a button was drawn from. The cell
// size is set before the pictures of that size are added.
void Fill(TspPNGImageList& list, int count, int side, QColor colour) {
  list.SetSize(side, side);
  QImage picture(side, side, QImage::Format_ARGB32);
  picture.fill(colour);
  for (int i = 0; i < count; ++i) list.Add(picture);
}

struct AnimateButtonsTest : ::testing::Test {
  AnimateButtonsTest() {
    Fill(small, 3, 20, Qt::red);
    Fill(select, 3, 40, Qt::green);
    Fill(down, 3, 30, Qt::blue);
    buttons.resize(100, 200);
    buttons.SetSmallImage(&small);
    buttons.SetSelectImage(&select);
    buttons.SetDownImage(&down);
    buttons.OnClick = [this](TJIXAnimateButtons*, int index) { clicks.push_back(index); };
  }
  void Mouse(QEvent::Type type, QPoint at) {
    // A move is sent with no button held, so it counts as hovering and not as dragging.
    QMouseEvent event(type, QPointF(at), buttons.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&buttons, &event);
  }
  QPoint Centre(int index) const {
    const TRect& r = buttons.GetButton(index)->Rect;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  // The lists stand before buttons and are destroyed after it, so the pointers given to it in the
  // constructor outlast it.
  TspPNGImageList small, select, down;
  TJIXAnimateButtons buttons;
  std::vector<int> clicks;
};

TEST_F(AnimateButtonsTest, ButtonCountIsTheSmallestListAndNeedsAllThree) {
  EXPECT_EQ(buttons.ButtonsCount(), 3);
  TspPNGImageList more;
  Fill(more, 6, 40, Qt::green);
  buttons.SetSelectImage(&more);
  // The lists now hold 3, 6 and 3 pictures, and the smallest count wins. Without one of the lists
  // there are no buttons at all.
  EXPECT_EQ(buttons.ButtonsCount(), 3);
  buttons.SetDownImage(nullptr);
  EXPECT_EQ(buttons.ButtonsCount(), 0);
}

TEST_F(AnimateButtonsTest, LayoutStacksButtonsRoundTheirCentres) {
  // Centres at (20 + 20) / 2 = 20, then every 40 pixels.
  EXPECT_EQ(buttons.GetButton(0)->Rect, TRect(40, 10, 60, 30));
  // Centred on x = 50 and y = 20 + 40 = 60, a picture of 20 pixels covers 40 to 60 across and 50
  // to 70 down.
  EXPECT_EQ(buttons.GetButton(1)->Rect, TRect(40, 50, 60, 70));
  // The point lies left of the picture, which starts at 40, and just below it, as it ends at 30.
  EXPECT_EQ(buttons.ButtonAt(2, 31), 0);  // the caption row spans the whole width
}

TEST_F(AnimateButtonsTest, HoverGrowsAndMovingOnShrinksFromWhereItStood) {
  Mouse(QEvent::MouseMove, Centre(0));
  EXPECT_EQ(buttons.GetButton(0)->State, asGrowing);
  EXPECT_TRUE(buttons.AnimationRunning());
  for (int tick = 0; tick < 5; ++tick) buttons.UpdateButtons();
  // Five ticks reach 0.25, so one tick moves the position by 0.05.
  EXPECT_NEAR(buttons.GetButton(0)->Position, 0.25, 1e-9);
  Mouse(QEvent::MouseMove, Centre(1));
  EXPECT_EQ(buttons.GetButton(0)->State, asShrinking);
  EXPECT_EQ(buttons.GetButton(1)->State, asGrowing);
  buttons.UpdateButtons();
  // Shrinking goes on from 0.25 and does not start at full size: 0.25 - 0.05 = 0.20.
  EXPECT_NEAR(buttons.GetButton(0)->Position, 0.20, 1e-9);
  // A full growth needs 20 ticks. Button 1 has had one, and button 0 has four left to shrink, so
  // both are finished after these.
  for (int tick = 0; tick < 20; ++tick) buttons.UpdateButtons();
  EXPECT_EQ(buttons.GetButton(0)->State, asNormal);
  EXPECT_EQ(buttons.GetButton(1)->State, asSelected);
  EXPECT_FALSE(buttons.AnimationRunning());  // stops itself once nothing moves

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&buttons, &leave);
  // Leaving the widget resets the state at once, with no shrinking in between.
  EXPECT_EQ(buttons.GetButton(1)->State, asNormal);
  EXPECT_EQ(buttons.GetButton(1)->Position, 1.0);  // kept: a return completes at the next tick
}

TEST_F(AnimateButtonsTest, PressMakesOneButtonDownAndDisabledOnesOnlyReport) {
  Mouse(QEvent::MouseButtonPress, Centre(0));
  EXPECT_TRUE(buttons.GetButton(0)->Down);
  EXPECT_EQ(buttons.DownIndex(), 0);
  Mouse(QEvent::MouseButtonPress, Centre(0));  // the down button: nothing
  EXPECT_EQ(clicks, std::vector<int>{0});
  buttons.GetButton(2)->Enabled = false;
  // A disabled button still reaches OnClick but does not become the down button, so DownIndex
  // stays 0.
  Mouse(QEvent::MouseButtonPress, Centre(2));
  EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
  EXPECT_EQ(buttons.DownIndex(), 0);
  Mouse(QEvent::MouseButtonPress, Centre(1));
  EXPECT_FALSE(buttons.GetButton(0)->Down);
  EXPECT_EQ(buttons.GetButton(0)->State, asNormal);
  EXPECT_EQ(buttons.DownIndex(), 1);
}

TEST_F(AnimateButtonsTest, FirstPaintOnlyTakesThePicturesIn) {
  // Each call is one complete paint into a new image. The pixel at (50, 20) is the centre of
  // button 0, which is red when its small picture is drawn.
  auto render = [&] {
    QImage image(buttons.size(), QImage::Format_ARGB32);
    buttons.render(&image);
    return image.pixelColor(50, 20);
  };
  EXPECT_NE(render(), QColor(Qt::red));
  EXPECT_EQ(render(), QColor(Qt::red));
}

TEST_F(AnimateButtonsTest, ZeroAnimationStepNeverDividesByZero) {
  // With a step of 0, a single tick takes the button straight to its selected state.
  buttons.SetAnimationStep(0);
  Mouse(QEvent::MouseMove, Centre(0));
  buttons.UpdateButtons();
  EXPECT_EQ(buttons.GetButton(0)->State, asSelected);
}

}  // namespace
