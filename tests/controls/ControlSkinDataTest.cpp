/*
 * Checks how the skin entry classes read, write and validate their fields. Loaded fills an entry
 * from ini text, and the tests compare its fields with the expected values or defaults.
 * WrittenKeys goes the other way, saving an entry into empty ini text and returning its keys in
 * file order, from which KeysAfter cuts the stretch under test. The section name Entry ties the
 * helpers together: an entry built under another name would not match the text SectionOf makes.
 * The last test needs no ini text and passes a picture list to CheckReferences.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/skindata/MediaSkinData.h"
#include "controls/skindata/SliderSkinData.h"
#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "controls/skindata/TJIXFormShadowSkinData.h"
#include "controls/skindata/TJIXSimpleDiagramSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinDataTestSupport.h"

namespace {

// Holds no section at all, so a load from it can take nothing but the defaults in the reading
// code.
const IniText kNoSections;

// Builds the entry under the fixed name that SectionOf writes as its header, then loads it.
// Without an argument the section is missing, which is how the tests get at the read defaults.
template <class T>
std::unique_ptr<T> Loaded(const IniText& ini = kNoSections) {
  auto entry = std::make_unique<T>("Entry");
  entry->LoadFromFile(ini);
  return entry;
}

// Starts from empty ini text, so the list holds just the keys this save wrote, in the order they
// were written.
QStringList WrittenKeys(TspDataSkinControl& entry) {
  IniText ini;
  entry.SaveToFile(ini);
  return ini.ReadSection(entry.IDName);
}

// The keys that follow `key` in a list, as many as `count`.
QStringList KeysAfter(const QStringList& keys, const QString& key, int count) {
  // A key that is absent gives index -1, so the slice starts at 0 and returns the first keys of
  // the list; a comparison then fails on the wrong keys rather than on an empty list. Near the end
  // of the list the result is shorter than count.
  return keys.mid(keys.indexOf(key) + 1, count);
}

// Takes the key lines without a header, separated by line breaks, and puts them under the section
// that Loaded reads.
IniText SectionOf(const QString& lines) {
  IniText ini;
  ini.SetText(QStringLiteral("[Entry]\n") + lines);
  return ini;
}

}  // namespace

// The expected values are those the load supplies for absent keys. They need not equal what the
// constructor sets, which the next test shows.
TEST(ControlSkinData, AMissingSectionGivesEveryKeyItsDefault) {
  const auto track = Loaded<TJIXEditTrackBarSkinData>();
  EXPECT_EQ(track->SkinEditName, "edit");
  EXPECT_EQ(track->FontName, "Arial");
  EXPECT_EQ(track->FontHeight, 12);
  EXPECT_EQ(track->PictureIndex, -1);

  const auto chart = Loaded<TJIXSimpleDiagramSkinData>();
  EXPECT_EQ(chart->GridColor, clGray);
  EXPECT_EQ(chart->FontColor, clWhite);
  EXPECT_EQ(chart->AxisColor, clYellow);
  EXPECT_EQ(chart->ActiveSectionColor, 3289650);

  const auto shadow = Loaded<TJIXFormShadowSkinData>();
  EXPECT_EQ(shadow->FormImageIndex, -1);

  const auto slider = Loaded<TVEKSliderSkinData>();
  EXPECT_EQ(slider->MaskButtonPicture, -1);
  EXPECT_EQ(slider->OrientationType, -1);

  const auto spin = Loaded<TJIXMaskSpinSkinData>();
  EXPECT_EQ(spin->SkinUpDownName, "vupdown");
  EXPECT_EQ(spin->SkinButtonName, "resizebutton");

  const auto combo = Loaded<TJIXTreeComboBoxSkinData>();
  EXPECT_EQ(combo->SkinExtTreeViewName, "JIXExtTreeView");
  EXPECT_EQ(combo->LeftOffset, 1);
  EXPECT_EQ(combo->TriangleTransparentColor, clFuchsia);

  const auto tree = Loaded<TJIXTreeViewSkinData>();
  EXPECT_EQ(tree->ActiveLineColor, -16777197);
  EXPECT_EQ(tree->SkinHScrollName, "hscrollbar");
  EXPECT_EQ(tree->BGColor, clWhite);  // the pack's tree-view keys come first

  const auto tabs = Loaded<TJIXTabControlSkinData>();
  EXPECT_EQ(tabs->ButtonOffsetY, 2);
  EXPECT_EQ(tabs->UnderTabsLineColor, clGray);

  const auto graph = Loaded<TJIXTraffGraphicSkinData>();
  EXPECT_EQ(graph->FontHeight, 14);
  EXPECT_EQ(graph->AxisColor, clGreen);

  const auto display = Loaded<TJIXAudioTransformDisplaySkinData>();
  EXPECT_EQ(display->EnvelopePointSize, 4);
}

// Loading overwrites the constructor's values even when the section is missing.
// TJIXDiskInfoSkinData has font height 12 when just constructed and 14 after an empty load, so
// moving a default from one place to the other changes what a skin without the key looks like.
TEST(ControlSkinData, SomeClassesStartWithValuesThatAMissingKeyDoesNotGive) {
  EXPECT_EQ(TJIXDiskInfoSkinData("d").FontHeight, 12);
  EXPECT_EQ(Loaded<TJIXDiskInfoSkinData>()->FontHeight, 14);

  EXPECT_EQ(TJIXExtTreeViewSkinData("t").DisabledFontColor, clBtnShadow);
  EXPECT_EQ(Loaded<TJIXExtTreeViewSkinData>()->DisabledFontColor, 0);

  // Never loaded, so these four colours come from the constructor; the loaded entry below has 0
  // for the two that are checked again.
  const TJIXAudioTransformDisplaySkinData fresh("a");
  EXPECT_EQ(fresh.WaveForm, clGreen);
  EXPECT_EQ(fresh.ResultWaveForm, clBlue);
  EXPECT_EQ(fresh.EnvelopeLineColor, clRed);
  EXPECT_EQ(fresh.PostAmplifyColor, clGray);
  const auto loaded = Loaded<TJIXAudioTransformDisplaySkinData>();
  EXPECT_EQ(loaded->WaveForm, 0);
  EXPECT_EQ(loaded->PostAmplifyColor, 0);
}

// Partial sections: the keys that are there, and the defaults for the rest, including the keys of the bases.
TEST(ControlSkinData, APartialSectionReadsWhatIsThereAndDefaultsTheRest) {
  auto story = Loaded<TJIXStoryBoardSkinData>(SectionOf("SelCaptionRect=1,2,3,4"));
  EXPECT_EQ(story->SelCaptionRect, TRect(1, 2, 3, 4));
  // The expected entry is built without a load and differs from a new one in a single field. Equal
  // saved sections therefore prove two things: the one key was read, and for this class the load
  // defaults agree with the constructor, base keys included.
  TJIXStoryBoardSkinData fresh("Entry");
  fresh.SelCaptionRect = TRect(1, 2, 3, 4);
  EXPECT_EQ(SavedSection(*story), SavedSection(fresh));
  // A save writes all 61 keys, not just the field that was changed. Adding or removing a key in
  // this class or its bases changes the count.
  EXPECT_EQ(WrittenKeys(fresh).size(), 15 + 46);

  auto line = Loaded<TVEKLineSkinData>(SectionOf("HeaderRect=5,6,7,8\nActivedRect=1,1,2,2\nFadeColor=9"));
  EXPECT_EQ(line->HeaderRect, TRect(5, 6, 7, 8));
  EXPECT_EQ(line->ActivedRect, TRect(1, 1, 2, 2));
  EXPECT_EQ(line->FadeColor, 9);
  // A rectangle whose key is absent reads as an empty one.
  EXPECT_EQ(line->RightLineRect, TRect());

  auto group = Loaded<TVEKGroupLineSkinData>(SectionOf("DisabledRect=1,2,3,4\nOpenHeaderRect=4,3,2,1"));
  EXPECT_EQ(group->DisabledRect, TRect(1, 2, 3, 4));
  EXPECT_EQ(group->OpenHeaderRect, TRect(4, 3, 2, 1));

  auto trim = Loaded<TJIXMultyTrimSkinData>(SectionOf("trackarea=1,2,3,4\nbuttonrect=5,6,7,8\nYForThumb=3"));
  EXPECT_EQ(trim->TrackArea, TRect(1, 2, 3, 4));
  EXPECT_EQ(trim->ButtonRect, TRect(5, 6, 7, 8));
  EXPECT_EQ(trim->YForThumb, 3);
  EXPECT_EQ(trim->InternalSelectionMouseInterval, 0);
}

// Each check anchors on one known key and compares the run right after it, so keys added elsewhere
// do not disturb the test, while an insertion or swap inside the run does. The spelling of the
// keys is compared too, such as fontname for one class and FontName for another.
TEST(ControlSkinData, WritersKeepTheKeyOrderOfExistingSkins) {
  TJIXEditTrackBarSkinData track("Entry");
  EXPECT_EQ(KeysAfter(WrittenKeys(track), "SkinEditName", 4),
            QStringList({"FontName", "FontHeight", "FontStyle", "FontColor"}));

  TJIXTraffGraphicSkinData graph("Entry");
  EXPECT_EQ(KeysAfter(WrittenKeys(graph), "stretchtype", 8),
            QStringList({"FontName", "FontStyle", "FontHeight", "FontColor", "AxisColor", "AxisWidth", "GridColor",
                         "GridWidth"}));

  TJIXThumbnailBrowserData browser("Entry");
  EXPECT_EQ(KeysAfter(WrittenKeys(browser), "PLFontColor", 4),
            QStringList({"PLFontName1", "PLFontHeight1", "PLFontStyle1", "PLFontColor1"}));

  TJIXDiskInfoSkinData disk("Entry");
  EXPECT_EQ(KeysAfter(WrittenKeys(disk), "stretchtype", 5),
            QStringList({"fontname", "fontheight", "fontstyle", "fontcolor", "UsedLRect"}));

  // The ruler writes its cursors right after the first select area, but reads them in table order.
  TVEKScaleSliderSkinData3 ruler("Entry");
  // In the written list the cursor keys come after RBSAPoint and before BigSelectAreaRect.
  EXPECT_EQ(KeysAfter(WrittenKeys(ruler), "RBSAPoint", 4),
            QStringList({"CursorRect", "SmallCursorRect", "YForSmallCursor", "BigSelectAreaRect"}));
  // Collects the keys in the order DescribeFields visits them, with no ini text involved. Here the
  // same three cursor keys follow CriticalLabelRect, so the two orders must be kept apart when
  // fields are added.
  KeyListVisitor readOrder;
  ruler.DescribeFields(readOrder);
  EXPECT_EQ(KeysAfter(readOrder.Keys, "CriticalLabelRect", 3),
            QStringList({"CursorRect", "SmallCursorRect", "YForSmallCursor"}));
}

// With two pictures the valid indexes are 0 and 1. Index 1 therefore survives the check, while 2,
// the first one past the end, is reset to -1, the value that also stands for a missing key.
TEST(ControlSkinData, PictureIndexesOfTheirOwnThatNameNoPictureAreDropped) {
  TspSkinReferences refs;
  refs.PictureSizes = {QSize(16, 8), QSize(16, 8)};
  TJIXFormShadowSkinData shadow("s");
  shadow.FormImageIndex = 1;
  shadow.CheckReferences(refs);
  EXPECT_EQ(shadow.FormImageIndex, 1);
  shadow.FormImageIndex = 2;
  shadow.CheckReferences(refs);
  EXPECT_EQ(shadow.FormImageIndex, -1);

  TVEKSliderSkinData slider("v");
  slider.MaskButtonPicture = 7;
  slider.CheckReferences(refs);
  EXPECT_EQ(slider.MaskButtonPicture, -1);
}
