#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include "controls/jix/EditTrackBarScale.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinHintWindow.h"

namespace {

EditTrackBarScale Scale(double min, double max, TRect track, bool log = false, bool vertical = false) {
  EditTrackBarScale s;
  s.MinValue = min;
  s.MaxValue = max;
  s.Track = track;
  s.Logariphmic = log;
  s.Vertical = vertical;
  return s;
}

// A plain slider (no skin) of the given width, shown so that it paints and takes events.
struct Slider {
  explicit Slider(int width, double min, double max, double increment = 0) {
    bar.resize(width, 20);
    bar.SetMinValue(min);
    bar.SetMaxValue(max);
    bar.SetIncrement(increment);
    bar.SetValue(min);
    bar.OnChange = [this](QObject*) { changes.push_back(bar.Value()); };
    bar.show();
  }
  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
  }
  TJIXEditTrackBar bar;
  std::vector<double> changes;
};

}  // namespace

TEST(EditTrackBarScale, SnapsToTheNearestStepHalfWayDownThenClamps) {
  EditTrackBarScale s = Scale(1, 6, TRect(0, 0, 100, 10));
  s.Increment = 1;
  const struct {
    double in, out;
  } cases[] = {{2.5, 2}, {2.51, 3}, {0, 1}, {7, 6}, {3.49, 3}, {-3, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.Snap(c.in), c.out) << c.in;
  s.Increment = 0;
  EXPECT_DOUBLE_EQ(s.Snap(2.37), 2.37);
}

// Positions worked by hand: a 1000-pixel track from x 10, or a vertical one from y 0 (top, maximum) to 1000.
TEST(EditTrackBarScale, MapsValuesToPixelsOnBothScales) {
  const struct {
    const char* what;
    EditTrackBarScale scale;
    double value;
    int pos;
  } cases[] = {
      {"linear start", Scale(0, 100, TRect(10, 0, 1010, 5)), 0, 10},
      {"linear middle", Scale(0, 100, TRect(10, 0, 1010, 5)), 50, 510},
      {"linear end", Scale(0, 100, TRect(10, 0, 1010, 5)), 100, 1010},
      {"vertical middle", Scale(0, 100, TRect(0, 0, 5, 1000), false, true), 25, 750},
      {"power law, half the range", Scale(0, 100, TRect(0, 0, 1000, 5), true), 50, 937},    // 1 - 0.5^4
      {"power law, mirrored", Scale(-100, 0, TRect(0, 0, 1000, 5), true), -50, 62},         // 0.5^4
      {"power law, tenth", Scale(0, 100, TRect(0, 0, 1000, 5), true), 10, 343},             // 1 - 0.9^4
      {"single-value range", Scale(5, 5, TRect(0, 0, 1000, 5)), 7.9, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(c.scale.ValueToPos(c.value), c.pos) << c.what;
}

TEST(EditTrackBarScale, MapsPixelsBackToValues) {
  const EditTrackBarScale linear = Scale(0, 100, TRect(10, 0, 1010, 5));
  EXPECT_DOUBLE_EQ(linear.PosToValue(510), 50);
  EXPECT_DOUBLE_EQ(linear.PosToValue(1110), 110);  // not clamped here
  EditTrackBarScale power = Scale(0, 100, TRect(0, 0, 1000, 5), true);
  power.Increment = 2;
  // The first quarter of the track covers 1 - 0.75^(1/4) of the range: about 6.94 per cent.
  EXPECT_NEAR(power.PosToValue(250), 6.9395, 1e-3);
  EXPECT_DOUBLE_EQ(power.PosToValue(1001), 102);  // past the end: the maximum plus a step
  EXPECT_DOUBLE_EQ(power.PosToValue(-1), 0);
  const EditTrackBarScale mirrored = Scale(-100, 0, TRect(0, 0, 10000, 5), true);
  EXPECT_NEAR(mirrored.PosToValue(625), -50, 1e-9);  // 0.0625^(1/4) = 0.5
  EXPECT_DOUBLE_EQ(Scale(5, 5, TRect(0, 0, 100, 5)).PosToValue(42), 42);
}

TEST(TJIXEditTrackBar, ValuesFromCodeSnapClampAndFireNothing) {
  Slider s(100, 1, 6, 1);
  s.bar.SetValue(2.5);
  EXPECT_EQ(s.bar.Value(), 2);
  s.bar.SetValue(7);
  EXPECT_EQ(s.bar.Value(), 6);
  s.bar.SetIncrement(0);
  s.bar.SetValue(6.00005);
  EXPECT_EQ(s.bar.Value(), 6);
  EXPECT_TRUE(s.changes.empty());
}

TEST(TJIXEditTrackBar, KeysStepByTheIncrementOrOnePixelsWorthAndAlwaysReport) {
  Slider s(127, 150, 300);
  s.Key(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(s.bar.Value(), 150 + 150.0 / 127);
  s.Key(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(s.bar.Value(), 150);

  Slider zoom(100, 1, 6, 1);
  zoom.bar.SetValue(6);
  zoom.Key(Qt::Key_Up);
  zoom.Key(Qt::Key_Right);
  EXPECT_EQ(zoom.changes, std::vector<double>({6, 6}));  // at the maximum each press still reports
  zoom.Key(Qt::Key_Left);
  EXPECT_EQ(zoom.bar.Value(), 5);
}

TEST(TJIXEditTrackBar, TheWheelStepsLikeTheArrowKeys) {
  Slider s(100, 1, 6, 1);
  const QPointF at(50, 10);
  QWheelEvent up(at, s.bar.mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&s.bar, &up);
  EXPECT_EQ(s.bar.Value(), 2);
  QWheelEvent half(at, s.bar.mapToGlobal(at), {}, QPoint(0, -60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(&s.bar, &half);
  EXPECT_EQ(s.bar.Value(), 2);
  EXPECT_EQ(s.changes.size(), 1u);
}

// A drag over many pixels that stay on the same snapped value reports each value once.
TEST(TJIXEditTrackBar, ADragReportsEachDistinctValueOnce) {
  Slider s(101, 0, 10, 1);  // 10 pixels per step on a 101-pixel track
  const QPoint thumb = s.bar.ThumbRect().CenterPoint().ToQPoint();
  QTest::mousePress(&s.bar, Qt::LeftButton, {}, thumb);
  for (int x = thumb.x() + 1; x <= thumb.x() + 35; ++x) QTest::mouseMove(&s.bar, QPoint(x, thumb.y()));
  QTest::mouseRelease(&s.bar, Qt::LeftButton, {}, QPoint(thumb.x() + 35, thumb.y()));
  EXPECT_EQ(s.changes, std::vector<double>({1, 2, 3}));
  EXPECT_EQ(s.bar.Value(), 3);  // the release after a drag does not jump
}

TEST(TJIXEditTrackBar, AClickOffTheThumbSetsTheValueWhereItIsReleased) {
  Slider s(101, 0, 100);
  QTest::mousePress(&s.bar, Qt::LeftButton, {}, QPoint(80, 10));
  QTest::mouseRelease(&s.bar, Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_NEAR(s.bar.Value(), 29.7, 0.01);  // 30 of 101 pixels
  EXPECT_EQ(s.changes.size(), 1u);

  s.bar.JumpWhenClick = false;
  QTest::mouseClick(&s.bar, Qt::LeftButton, {}, QPoint(90, 10));
  EXPECT_NEAR(s.bar.Value(), 29.7, 0.01);
}

TEST(TJIXEditTrackBar, OnChangingMayRewriteTheNewValue) {
  Slider s(101, 0, 100);
  s.bar.OnChanging = [](QObject*, double& v) { v = 12; };
  QTest::mouseClick(&s.bar, Qt::LeftButton, {}, QPoint(70, 10));
  EXPECT_EQ(s.bar.Value(), 12);
}

// The plain look: the value bar is red from the origin to the thumb. With a zero maximum and ScaleFromNull it
// grows from the maximum end instead.
TEST(TJIXEditTrackBar, TheValueBarStartsAtTheMaximumEndWhenScaledFromNull) {
  Slider s(200, -100, 0);
  s.bar.SetValue(-50);
  auto redAt = [&](int x) { return s.bar.grab().toImage().pixelColor(x, 10) == QColor(Qt::red); };
  EXPECT_TRUE(redAt(20));
  EXPECT_FALSE(redAt(180));
  s.bar.SetScaleFromNull(true);
  EXPECT_FALSE(redAt(20));
  EXPECT_TRUE(redAt(180));
}

TEST(TJIXEditTrackBar, TheTooltipShowsBelowTheControlOnlyWhenAskedFor) {
  Slider s(120, 0, 10, 1);
  s.bar.ToolTipText = QStringLiteral("Zoom");
  s.Key(Qt::Key_Right);
  EXPECT_FALSE(s.bar.ToolTipVisible());
  s.bar.ShowToolTip = true;
  s.bar.ToolTipIndent = 3;
  s.Key(Qt::Key_Right);
  ASSERT_TRUE(s.bar.ToolTipVisible());
  const QRect hint = s.bar.HintWindow()->geometry();
  const QPoint below = s.bar.mapToGlobal(QPoint(0, s.bar.height() + 3));
  EXPECT_EQ(hint.top(), below.y());
  EXPECT_EQ(hint.left(), below.x() + (120 - hint.width()) / 2);
  s.bar.ToolTipModes = {};
  s.bar.HideToolTip();
  s.Key(Qt::Key_Right);
  EXPECT_FALSE(s.bar.ToolTipVisible());
}

// Drawn from the test skin's entry: the skin fixes the height, the track follows "trackarea" and the thumb's
// size is "buttonrect"'s.
TEST(TJIXEditTrackBar, TakesItsGeometryFromTheSkinEntry) {
  TspSkinDataTypeTable types;
  RegisterControlSkinDataTypes(types);
  TspSkinData skin;
  skin.SetTypeTable(&types);
  ASSERT_TRUE(skin.LoadFromFile(":/fixtureskin/skin.ini"));
  TJIXEditTrackBar bar;
  bar.SaveBounds = true;
  bar.SetMinValue(0);
  bar.SetMaxValue(10);
  bar.SetSkinData(&skin);
  bar.show();
  ASSERT_TRUE(bar.SkinEntryData());
  const TRect skinRect = bar.SkinEntryData()->SkinRect;
  const TRect area = bar.SkinEntryData()->TrackArea;
  const TRect button = bar.SkinEntryData()->ButtonRect;
  bar.SetBounds(0, 0, 100, 40);
  EXPECT_EQ(bar.height(), skinRect.Height());
  EXPECT_EQ(bar.TrackRect(), TRect(area.Left, area.Top, 100 - (skinRect.Width() - area.Right), area.Bottom));
  EXPECT_EQ(bar.ThumbRect().Width(), button.Width());
  EXPECT_EQ(bar.ThumbRect().Height(), button.Height());
  EXPECT_EQ(bar.ThumbRect().CenterPoint().X, bar.TrackRect().Left);  // value 0: at the track's start
}
