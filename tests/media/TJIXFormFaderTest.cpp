#include <QApplication>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/media/TJIXFormFader.h"
#include "platform/NotifyHooks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Delivers an event the way the application object's notify does, hooks included.
void Send(QWidget* receiver, QEvent::Type type) {
  QEvent event(type);
  NotifyHooks::Notify(receiver, &event, [&] { return qApp->notify(receiver, &event); });
}

// Ticks until the timer stops; answers the alpha after every tick.
std::vector<int> RunFade(TJIXFormFader& fader) {
  std::vector<int> alphas;
  for (int guard = 0; fader.TimerActive() && guard < 100; ++guard) {
    fader.ProcessTimer();
    alphas.push_back(fader.AlphaValue());
  }
  return alphas;
}

// A form with the owner control inside it, both created as windows are.
struct FaderTest : ::testing::Test {
  FaderTest() {
    form.setGeometry(200, 100, 400, 300);
    owner = new QWidget(&form);
    owner->setGeometry(30, 40, 100, 60);
    form.show();
  }
  QRect OwnerOnScreen() const { return QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()); }

  QWidget form;
  QWidget* owner;
  TJIXFormFader fader;
};

TEST_F(FaderTest, FadesInStepByStepAndOutUntilTheOverlayCloses) {
  struct Case {
    int fadeTime;
    int ticksEachWay;  // the last one stops the timer (and closes the overlay on the way out)
    int firstAlpha;
  };
  // Below the 20 ms interval the fade is one step instead of a division by zero.
  const Case cases[] = {{300, 16, 12}, {310, 17, 12}, {20, 2, 180}, {10, 2, 180}, {0, 2, 180}};
  fader.SetOwner(owner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fadeTime);
    fader.SetFadeTime(c.fadeTime);
    fader.Show();
    ASSERT_TRUE(fader.Overlay()->isVisible());
    const std::vector<int> in = RunFade(fader);
    ASSERT_EQ(int(in.size()), c.ticksEachWay);
    EXPECT_EQ(in.front(), c.firstAlpha);
    EXPECT_EQ(in.back(), TJIXFormFader::kBlendAlpha);  // capped, never above
    EXPECT_TRUE(std::is_sorted(in.begin(), in.end()));
    EXPECT_TRUE(fader.Overlay()->isVisible());

    fader.Hide();
    const std::vector<int> out = RunFade(fader);
    ASSERT_EQ(int(out.size()), c.ticksEachWay);
    EXPECT_EQ(out.back(), 0);  // floored, never below
    EXPECT_FALSE(fader.Overlay()->isVisible());
  }
}

TEST_F(FaderTest, HideDuringAFadeInFadesOutFromTheFullAlpha) {
  fader.SetOwner(owner);
  fader.Show();
  fader.ProcessTimer();
  fader.ProcessTimer();
  fader.Hide();
  EXPECT_EQ(fader.AlphaValue(), TJIXFormFader::kBlendAlpha);
  fader.ProcessTimer();
  EXPECT_EQ(fader.AlphaValue(), TJIXFormFader::kBlendAlpha - 12);
}

TEST_F(FaderTest, OverlayFollowsTheOwnerAndItsForm) {
  fader.SetFadeEffect(enTexture);
  fader.SetOwner(owner);
  EXPECT_EQ(fader.OwnerForm(), &form);
  fader.Show();
  EXPECT_EQ(fader.Overlay()->geometry(), OwnerOnScreen());

  owner->setGeometry(10, 20, 150, 90);
  Send(owner, QEvent::Resize);
  EXPECT_EQ(fader.Overlay()->geometry(), OwnerOnScreen());
  EXPECT_EQ(fader.Picture().size(), QSize(150, 90));  // the texture is rebuilt for the new size

  RunFade(fader);
  fader.Hide();
  RunFade(fader);
  ASSERT_FALSE(fader.Overlay()->isVisible());
  owner->resize(60, 60);
  Send(owner, QEvent::Resize);  // the owner's size is not followed while hidden
  EXPECT_EQ(fader.Overlay()->size(), QSize(150, 90));
  form.move(260, 150);
  Send(&form, QEvent::Move);  // the form's moves are
  EXPECT_EQ(fader.Overlay()->pos(), OwnerOnScreen().topLeft());

  fader.Show();
  const QPoint shownAt = fader.Overlay()->pos();
  form.hide();
  form.move(20, 20);
  Send(&form, QEvent::Move);  // a hidden form leaves its visible overlay where it is
  EXPECT_EQ(fader.Overlay()->pos(), shownAt);
}

TEST_F(FaderTest, OwnerDestructionLeavesNothingDangling) {
  fader.SetOwner(owner);
  fader.Show();
  delete owner;
  EXPECT_EQ(fader.Owner(), nullptr);
  EXPECT_FALSE(fader.TimerActive());
  EXPECT_FALSE(fader.Overlay()->isVisible());
  fader.Show();  // without an owner: nothing
  fader.ProcessTimer();
  EXPECT_FALSE(fader.Overlay()->isVisible());
}

TEST(FormFader, ATickWithoutOverlayStopsTheTimer) {
  auto form = std::make_unique<QWidget>();
  form->show();
  TJIXFormFader fader;
  fader.SetOwner(form.get());
  fader.Show();
  form.reset();  // the overlay is the form's tool window and goes with it
  EXPECT_EQ(fader.Overlay(), nullptr);
  fader.ProcessTimer();
  EXPECT_FALSE(fader.TimerActive());
}

// The blur smears in place along the pixels taken as one run, then across rows, and darkens to 0.7.
TEST(FormFader, BlurAveragesInPlaceAndDarkens) {
  struct Case {
    QSize size;
    std::vector<int> expected;  // every pixel's red, in reading order
  };
  // Plain grey 80 is 56 after darkening; a smeared pixel sums seven values and shifts by 3 (7 * 80 >> 3 = 70,
  // 49 darkened); the next one already sums that result (6 * 80 + 70 >> 3 = 68, 47 darkened).
  const Case cases[] = {
      {{8, 1}, {56, 56, 56, 49, 47, 56, 56, 56}},
      {{1, 7}, {56, 56, 56, 47, 56, 56, 56}},  // the run goes through the column, then the row pass sums again
  };
  for (const Case& c : cases) {
    QImage grey(c.size, QImage::Format_RGB32);
    grey.fill(qRgb(80, 80, 80));
    const QImage blurred = TJIXFormFader::BlurAndDarken(grey);
    std::vector<int> reds;
    for (int y = 0; y < blurred.height(); ++y)
      for (int x = 0; x < blurred.width(); ++x) reds.push_back(qRed(blurred.pixel(x, y)));
    EXPECT_EQ(reds, c.expected);
  }
  EXPECT_TRUE(TJIXFormFader::BlurAndDarken(QImage()).isNull());
}

TEST(FormFader, BlurIsMadeFromTheOwnersOwnRendering) {
  QWidget form;
  form.setGeometry(0, 0, 80, 60);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(200, 100, 0));
  form.setPalette(palette);
  form.setAutoFillBackground(true);
  form.show();
  QWidget cover;  // another window over the same place on the screen
  cover.setGeometry(0, 0, 80, 60);
  cover.setStyleSheet(QStringLiteral("background: blue"));
  cover.show();

  TJIXFormFader fader;
  fader.SetFadeEffect(enBlur);
  fader.SetOwner(&form);
  fader.Show();
  ASSERT_EQ(fader.Picture().size(), QSize(80, 60));
  const QRgb middle = fader.Picture().pixel(40, 30);
  EXPECT_EQ(qBlue(middle), 0);
  EXPECT_GT(qRed(middle), qGreen(middle));
  EXPECT_GT(qGreen(middle), 0);
  EXPECT_LT(qRed(middle), 200);  // blurred and darkened
  EXPECT_EQ(qAlpha(middle), 255);
}

TEST(FormFader, TextureTilesTheStripesFromTheTopLeftCorner) {
  const QImage tile = TJIXFormFader::BackgroundTile();
  ASSERT_EQ(tile.size(), QSize(40, 40));
  QWidget form;
  form.resize(90, 50);
  form.show();
  TJIXFormFader fader;
  fader.SetFadeEffect(enTexture);
  fader.SetOwner(&form);
  fader.Show();
  ASSERT_EQ(fader.Picture().size(), QSize(90, 50));
  for (const QPoint p : {QPoint(0, 0), QPoint(44, 3), QPoint(85, 45)})
    EXPECT_EQ(fader.Picture().pixel(p), tile.pixel(p.x() % 40, p.y() % 40)) << p.x() << "," << p.y();
  QSet<QRgb> greys;
  for (int x = 0; x < 40; ++x) greys << tile.pixel(x, 0);
  EXPECT_EQ(greys, (QSet<QRgb>{qRgb(117, 117, 117), qRgb(102, 102, 102)}));

  fader.Hide();
  RunFade(fader);
  fader.SetFadeEffect(enBlend);
  fader.Show();
  EXPECT_TRUE(fader.Picture().isNull());  // plain black again, no texture left over
}

}  // namespace
