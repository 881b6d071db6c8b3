/*
 * Checks the slider and the two tabbed controls, mainly who may change their state and who is
 * told. The slider keeps its value inside its range and reports each real change, including one
 * forced by a new limit. The tabbed controls ask OnChanging before a user's switch and raise
 * OnChange after it, but a switch made by code raises no OnChange. Positions are worked out from
 * the skin's measures, so the expected pixels depend on the fixture text below.
 */
#include <QTest>

#include "SkinWidgetTestSupport.h"
#include "platform/skin/TspSkinPageControl.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinTabControl.h"

namespace {

// A slider 8 pixels high whose thumb (cell 41) runs from 4 to 44 on a 48-pixel picture; a tab entry.
FixtureSkin& Skin() {
  // The slider's fixed ends are 4 pixels wide, half a thumb, so the thumb's centre can reach both
  // ends of the track. Tabs draw from cell 51, the active tab from cell 52, and the page frame
  // from cell 50.
  static FixtureSkin skin(
      {QStringLiteral("slider:slider"), QStringLiteral("tab:tab")},
      QStringLiteral("[slider]\npictureindex=0\nskinrect=0,40,48,48\nlefttoppoint=4,0\nrighttoppoint=44,0\n"
                     "leftbottompoint=4,8\nrightbottompoint=44,8\nclientrect=4,0,44,8\nstretcheffect=1\n"
                     "trackarea=4,0,44,8\n") +
          FixtureSkin::CellKey("thumbrect", 56) + QStringLiteral("[tab]\npictureindex=0\n") + FixtureSkin::NineSlice(50) +
          FixtureSkin::CellKey("tabrect", 51) + FixtureSkin::CellKey("activetabrect", 52) +
          QStringLiteral("tabltpoint=1,1\ntabrbpoint=7,7\n"));
  return skin;
}

}  // namespace

TEST(SkinSlider, ClampsAndReportsOnlyRealChanges) {
  TspSkinSlider slider;
  EXPECT_EQ(slider.MinValue(), 0);
  EXPECT_EQ(slider.MaxValue(), 100);
  int changes = 0;
  slider.OnChange = [&](QObject*) { ++changes; };
  slider.SetMinValue(-100);
  slider.SetValue(250);
  EXPECT_EQ(slider.Value(), 100);
  slider.SetValue(100);
  slider.SetValue(400);
  // Lowering the minimum leaves the value at 0, 250 is cut to 100, and the next two calls both end
  // at 100 again, so only one change is counted.
  EXPECT_EQ(changes, 1);
  slider.SetMaxValue(50);  // the range pulls the value in, and that is a change
  EXPECT_EQ(slider.Value(), 50);
  EXPECT_EQ(changes, 2);
}

TEST(SkinSlider, APressJumpsToThePointAndDragsFromThere) {
  TspSkinSlider slider;
  slider.SetSkinData(&Skin().Skin);
  // The height of 30 is not kept: the skin's picture is 8 pixels high and decides it.
  slider.SetBounds(0, 0, 108, 30);
  EXPECT_EQ(slider.height(), 8);  // the skin's height
  slider.SetMinValue(0);
  slider.SetMaxValue(100);
  // The thumb's centre runs from 4 to 104.
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(54, 4));
  // The 100 pixels from 4 to 104 carry 100 values, so x = 54 gives 54 - 4 = 50 and x = 79 gives
  // 75.
  EXPECT_EQ(slider.Value(), 50);
  QMouseEvent move(QEvent::MouseMove, QPointF(79, 4), QPointF(79, 4), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&slider, &move);
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(79, 4));
  EXPECT_EQ(slider.Value(), 75);
  EXPECT_EQ(slider.ThumbRect().left(), 79 - FixtureSkin::kCell / 2);
  EXPECT_EQ(Pixel(slider, 79, 4), FixtureSkin::Cell(56));
  // Points beyond the thumb's travel are cut to the nearest end instead of giving values out of
  // range.
  EXPECT_EQ(slider.ValueAt(QPoint(0, 0)), 0);
  EXPECT_EQ(slider.ValueAt(QPoint(200, 0)), 100);
}

TEST(SkinSlider, KeysStepAndTheWheelCanBeTakenByTheOwner) {
  TspSkinSlider slider;
  slider.SetValue(50);
  QTest::keyClick(&slider, Qt::Key_Right);
  EXPECT_EQ(slider.Value(), 51);
  QTest::keyClick(&slider, Qt::Key_End);
  EXPECT_EQ(slider.Value(), 100);
  bool take = true;
  int handled = 0;
  // The owner sees the wheel first, and the slider moves only if Handled comes back false. The
  // handler runs both times, so it is called twice although the value moves once.
  slider.OnMouseWheelDown = [&](QObject*, TShiftState, const QPoint&, bool& Handled) {
    Handled = take;
    ++handled;
  };
  QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&slider, &down);
  EXPECT_EQ(slider.Value(), 100);  // taken by the owner
  take = false;
  QCoreApplication::sendEvent(&slider, &down);
  EXPECT_LT(slider.Value(), 100);  // left to the slider
  EXPECT_EQ(handled, 2);
}

TEST(SkinSlider, AVerticalSliderHasItsMinimumAtTheBottom) {
  TspSkinSlider slider;
  slider.SetVertical(true);
  slider.resize(20, 110);
  // The vertical axis runs against Qt's y: the bottom row, 109, is the minimum and row 0 the
  // maximum.
  EXPECT_EQ(slider.ValueAt(QPoint(10, 109)), 0);
  EXPECT_EQ(slider.ValueAt(QPoint(10, 0)), 100);
  slider.SetValue(100);
  EXPECT_LT(slider.ThumbRect().center().y(), 20);
  slider.resize(100, 110);  // laid out wider than it needs: the thumb stays a thumb, centred
  EXPECT_LE(slider.ThumbRect().width(), 16);
  // A 16-pixel thumb centred in 100 pixels covers 42 to 57, and QRect rounds its centre down to
  // 49.
  EXPECT_EQ(slider.ThumbRect().center().x(), 49);
}

TEST(SkinTabControl, OnChangingCanRefuseASwitchAndCodeSwitchesSilently) {
  TspSkinTabControl tabs;
  tabs.SetSkinData(&Skin().Skin);
  tabs.SetTabs({QStringLiteral("Browse"), QStringLiteral("Edit"), QStringLiteral("Print")});
  tabs.resize(300, 120);
  bool allow = false;
  int changes = 0;
  // AllowChange is read back after the call; a false leaves the old tab in place and raises no
  // OnChange.
  tabs.OnChanging = [&](QObject*, bool& AllowChange) { AllowChange = allow; };
  tabs.OnChange = [&](QObject*) { ++changes; };
  const QPoint second = tabs.TabBar()->tabRect(1).center();
  QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, Qt::NoModifier, second);
  EXPECT_EQ(tabs.TabIndex(), 0);
  allow = true;
  QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, Qt::NoModifier, second);
  EXPECT_EQ(tabs.TabIndex(), 1);
  EXPECT_EQ(changes, 1);
  tabs.SetTabIndex(2);
  EXPECT_EQ(changes, 1);
  // The tabs and the client area draw from the entry; children stay below the tabs.
  EXPECT_EQ(tabs.contentsMargins().top(), tabs.TabBar()->height() + 1);
  // Sampled close to the tab's corner, where the label does not cover the picture.
  EXPECT_EQ(Pixel(*tabs.TabBar(), tabs.TabBar()->tabRect(0).left() + 2, 2), FixtureSkin::Cell(51));
  EXPECT_EQ(Pixel(*tabs.TabBar(), tabs.TabBar()->tabRect(2).left() + 2, 2), FixtureSkin::Cell(52));
}

TEST(SkinPageControl, PagesSwitchByUserOrCode) {
  TspSkinPageControl pages;
  QWidget* font = pages.AddPage(QStringLiteral("Font"));
  QWidget* color = pages.AddPage(QStringLiteral("Color"));
  EXPECT_EQ(pages.PageCount(), 2);
  int changes = 0;
  pages.OnChange = [&](QObject*) { ++changes; };
  pages.SetActivePage(color);
  EXPECT_EQ(pages.ActivePage(), color);
  // Code chose the page, so the counter has to stay at 0; only the allowed click further down
  // raises it.
  EXPECT_EQ(changes, 0);
  pages.resize(200, 100);
  pages.show();
  bool allow = false;
  pages.OnChanging = [&](QObject*, bool& AllowChange) { AllowChange = allow; };
  QTest::mouseClick(pages.SkinTabBar(), Qt::LeftButton, Qt::NoModifier, pages.SkinTabBar()->tabRect(0).center());
  EXPECT_EQ(pages.ActivePage(), color);
  allow = true;
  QTest::mouseClick(pages.SkinTabBar(), Qt::LeftButton, Qt::NoModifier, pages.SkinTabBar()->tabRect(0).center());
  EXPECT_EQ(pages.ActivePage(), font);
  EXPECT_EQ(changes, 1);
}
