/*
 * Checks a dial that holds one of 36 values, 0 to 35, placed around a circle in steps of 10
 * degrees. Setting a value from code refuses what is out of range, whereas keys, wheel and mouse
 * wrap from one end to the other. Mouse positions are turned into values by their angle around the
 * centre of the widget.
 */
#include <QTest>
#include <QWheelEvent>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinFrameRegulator.h"

namespace {

FixtureSkin& Skin() {
  static FixtureSkin skin({QStringLiteral("frameregulator:frameregulator")},
                          QStringLiteral("[frameregulator]\npictureindex=0\n") + FixtureSkin::NineSlice(20));
  return skin;
}

// The move event is built by hand so that it reports the left button as held, which is what makes
// it a drag.
void Drag(TspSkinFrameRegulator& regulator, QPoint from, QPoint to) {
  QTest::mousePress(&regulator, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&regulator, &move);
  QTest::mouseRelease(&regulator, Qt::LeftButton, Qt::NoModifier, to);
}

}  // namespace

TEST(SkinFrameRegulator, IgnoresValuesOutsideItsRangeOrUnchangedAndReportsTheRest) {
  TspSkinFrameRegulator regulator;
  int changes = 0;
  regulator.OnChange = [&](QObject*) { ++changes; };
  // -1 and 36 are dropped, not clamped, and 0 is already the value, so none of the three raises
  // OnChange.
  for (int value : {-1, 36, 0}) regulator.SetValue(value);
  EXPECT_EQ(changes, 0);
  regulator.SetValue(35);
  EXPECT_EQ(regulator.Value(), 35);
  EXPECT_EQ(changes, 1);
}

TEST(SkinFrameRegulator, SpinsPastItsEndsWithKeysWheelAndDragging) {
  TspSkinFrameRegulator regulator;
  regulator.resize(40, 40);
  regulator.SetValue(35);
  QTest::keyClick(&regulator, Qt::Key_Right);
  EXPECT_EQ(regulator.Value(), 0);
  QTest::keyClick(&regulator, Qt::Key_Left);
  EXPECT_EQ(regulator.Value(), 35);

  // 120 is one notch of an ordinary wheel; turning it up adds one, which wraps 35 to 0.
  QWheelEvent up(QPointF(20, 20), QPointF(20, 20), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&regulator, &up);
  EXPECT_EQ(regulator.Value(), 0);

  // The minimum points up and the values go round clockwise: right is a quarter turn, left three quarters.
  const std::pair<QPoint, int> points[] = {
      {{20, 0}, 0}, {{40, 20}, 9}, {{20, 40}, 18}, {{0, 20}, 27}, {{19, 0}, 0}, {{17, 0}, 35}};
  // Angles are rounded to the nearest step: (19, 0) is about 3 degrees left of the top and gives
  // 0, while (17, 0) is about 8.5 degrees left and gives 35.
  for (const auto& [point, value] : points) EXPECT_EQ(regulator.ValueAt(point), value) << point.x() << "," << point.y();
  // The value follows the pointer's own angle: (24, 0) is about 11 degrees right of the top, hence
  // 1, whatever the value was before the press.
  Drag(regulator, {0, 20}, {24, 0});
  EXPECT_EQ(regulator.Value(), 1) << "dragged from the left over the top";
}

TEST(SkinFrameRegulator, DrawsItsFrameFromTheSkin) {
  TspSkinFrameRegulator regulator;
  regulator.SetSkinData(&Skin().Skin);
  regulator.resize(40, 40);
  EXPECT_EQ(Pixel(regulator, 0, 0), FixtureSkin::Cell(20));
  EXPECT_NE(Centre(regulator), FixtureSkin::Cell(20)) << "the dial lies over it";
}
