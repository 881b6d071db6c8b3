#include <gtest/gtest.h>

#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/OxbSkinData.h"
#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "controls/skindata/TJIXFormShadowSkinData.h"
#include "controls/skindata/TJIXSimpleDiagramSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspSkinData.h"

// The test skin, loaded from files as a skin on disk is: the pictures beside the ini file, the in-house entries
// read with their own classes, the item views' entry among them.
TEST(FixtureSkin, LoadsWithItsPicturesAndInHouseEntries) {
  TspSkinDataTypeTable types;
  RegisterControlSkinDataTypes(types);
  TspSkinData skin;
  skin.SetTypeTable(&types);
  ASSERT_TRUE(skin.LoadFromFile(":/fixtureskin/skin.ini"));
  EXPECT_EQ(skin.PictureCount(), 2);
  EXPECT_EQ(skin.Picture(0).size(), QSize(16, 8));
  EXPECT_EQ(skin.Picture(0).pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(skin.CtrlList().size(), 7u);
  EXPECT_TRUE(skin.FindControl<OxbSkinData>("KaCollections"));

  auto* shadow = skin.FindControl<TJIXFormShadowSkinData>("FormShadow");
  ASSERT_TRUE(shadow);
  EXPECT_EQ(shadow->FormImageIndex, 0);
  EXPECT_EQ(shadow->BottomSpacing, 6);
  EXPECT_EQ(shadow->SkinRect, TRect(0, 0, 16, 8));

  auto* track = skin.FindControl<TJIXEditTrackBarSkinData>("JIXEditTrackBar");
  ASSERT_TRUE(track);
  EXPECT_EQ(track->TrackArea, TRect(2, 2, 14, 6));
  EXPECT_EQ(track->dtaRBPoint, TPoint(14, 2));
  EXPECT_EQ(track->SkinEditName, "edit");

  auto* chart = skin.FindControl<TJIXSimpleDiagramSkinData>("JIXSimpleDiagram");
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->FontHeight, 10);
  EXPECT_EQ(chart->AxisColor, clYellow);

  EXPECT_TRUE(skin.FindControl<TVEKLineSkinData>("VEKLine"));
  EXPECT_TRUE(skin.FindControl<TspDataSkinButtonControl>("button"));
  // A control takes an entry only when it is of the control's own class.
  EXPECT_FALSE(skin.FindControl<TJIXEditTrackBarSkinData>("VEKLine"));
}
