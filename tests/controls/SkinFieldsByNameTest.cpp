/*
 * Checks that a key in a skin section reaches the field of the same name, and goes back out under
 * that key. The table kFields ties a type name, a key and a value to a pointer to the member that
 * should receive it. One test creates a new entry for each row through the type table, loads a
 * section with only that key and reads the member back as text. The other sets members directly,
 * saves the entries and looks the keys up. Since the comparison is made on text, the values have
 * to be spelled as the AsText overloads print them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/MediaSkinData.h"
#include "controls/skindata/OxbSkinData.h"
#include "controls/skindata/SliderSkinData.h"
#include "controls/skindata/TJIXEditTrackBarSkinData.h"
#include "controls/skindata/TJIXSimpleDiagramSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/IniText.h"

namespace {

// The overloads turn each kind of field into the spelling used in a section, so one string
// comparison serves them all. Which one is used follows from the member's type, and a field of a
// new type needs its own overload.
QString AsText(const TRect& r) { return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom); }
QString AsText(TPoint p) { return QStringLiteral("%1,%2").arg(p.X).arg(p.Y); }
QString AsText(int value) { return QString::number(value); }
QString AsText(const QString& text) { return text; }
QString AsText(TFontStyles styles) { return FontStylesToText(styles); }

// One key of a section and the field of the same name that must hold it once the entry is read.
struct NamedField {
  const char* Type;
  const char* Key;
  // This is both the text written to the section and the text expected back. It has to be in the
  // printed form: "1, 2, 3, 4" might load well but would not equal "1,2,3,4".
  const char* Value;
  std::function<QString(const TspDataSkinControl&)> Read;
};

// Naming the member here is the point: a field that is not a plain member of that name does not compile.
template <class T, class F>
NamedField Field(const char* type, const char* key, const char* value, F T::*member) {
  return {type, key, value, [member](const TspDataSkinControl& entry) {
            // A cast to a reference throws std::bad_cast when the object is of another class. Each
            // row therefore also checks that the type name creates the expected class, as with
            // jixtreeview and TJIXExtTreeViewSkinData.
            return AsText(dynamic_cast<const T&>(entry).*member);
          }};
}

using Ruler = TVEKScaleSliderSkinData3;
using Browser = TJIXThumbnailBrowserData;
using Combo = TJIXTreeComboBoxSkinData;
using Disk = TJIXDiskInfoSkinData;
using Trim = TJIXMultyTrimSkinData;

// A new row needs a value that differs from the field's default, or the test stops there. The key
// may differ from the member in case, as "fontheight" does for FontHeight. Several types have a
// FontName or FontHeight of their own, so the type name is part of what a row checks.
const NamedField kFields[] = {
    Field("boundlessslider", "ThumbRect", "1,2,3,4", &TJIXBoundlessSliderSkinData::ThumbRect),
    Field("boundlessslider", "ThumbLT", "5,6", &TJIXBoundlessSliderSkinData::ThumbLT),
    Field("boundlessslider", "ThumbRB", "7,8", &TJIXBoundlessSliderSkinData::ThumbRB),
    Field("boundlessslider", "ProgressArea", "2,3,4,5", &TJIXBoundlessSliderSkinData::ProgressArea),
    Field("scaleslider3", "SelectAreaRect", "1,2,3,4", &Ruler::SelectAreaRect),
    Field("scaleslider3", "ClSARect", "2,3,4,5", &Ruler::ClSARect),
    Field("scaleslider3", "LTSAPoint", "1,1", &Ruler::LTSAPoint),
    Field("scaleslider3", "RBSAPoint", "9,9", &Ruler::RBSAPoint),
    Field("scaleslider3", "ClBSRect", "3,4,5,6", &Ruler::ClBSRect),
    Field("scaleslider3", "LBCSPoint", "4,7", &Ruler::LBCSPoint),
    Field("scaleslider3", "YForSmallCursor", "11", &Ruler::YForSmallCursor),
    Field("scaleslider", "SelectAreaRect", "6,7,8,9", &TVEKScaleSliderSkinData::SelectAreaRect),
    Field("scaleslider", "RTSAPoint", "3,0", &TVEKScaleSliderSkinData::RTSAPoint),
    Field("thumbnailbrowser", "PTItemRect", "1,2,3,4", &Browser::PTItemRect),
    Field("thumbnailbrowser", "PTLTIPoint", "2,2", &Browser::PTLTIPoint),
    Field("thumbnailbrowser", "PTRBSAPoint", "8,8", &Browser::PTRBSAPoint),
    Field("thumbnailbrowser", "PTTextRect", "0,0,9,9", &Browser::PTTextRect),
    Field("thumbnailbrowser", "PTTextClientRect", "1,1,8,8", &Browser::PTTextClientRect),
    Field("thumbnailbrowser", "PLSelectTextRect", "4,3,2,1", &Browser::PLSelectTextRect),
    Field("thumbnailbrowser", "PWIRBIPoint", "6,6", &Browser::PWIRBIPoint),
    Field("thumbnailbrowser", "TIILTPoint", "1,3", &Browser::TIILTPoint),
    Field("thumbnailbrowser", "PTFontName", "Serif", &Browser::PTFontName),
    Field("thumbnailbrowser", "PLFontHeight1", "9", &Browser::PLFontHeight1),
    Field("thumbnailbrowser", "PLFontColor", "255", &Browser::PLFontColor),
    Field("treecombobox", "EmptyFontName", "Mono", &Combo::EmptyFontName),
    Field("treecombobox", "EmptyFontStyle", "fsitalic", &Combo::EmptyFontStyle),
    Field("treecombobox", "FontHeight", "15", &Combo::FontHeight),
    Field("diskinfo", "UsedLRect", "1,2,3,4", &Disk::UsedLRect),
    Field("diskinfo", "RemainingMRect", "5,6,7,8", &Disk::RemainingMRect),
    Field("diskinfo", "fontheight", "16", &Disk::FontHeight),
    Field("multytrim", "ClSelRect", "1,1,2,2", &Trim::ClSelRect),
    Field("multytrim", "RBFadePoint", "4,4", &Trim::RBFadePoint),
    Field("multytrim", "ZoomMoveRect", "3,3,9,9", &Trim::ZoomMoveRect),
    Field("multytrim", "LTZMPoint", "2,1", &Trim::LTZMPoint),
    Field("edittrackbar", "FontColor", "123", &TJIXEditTrackBarSkinData::FontColor),
    Field("simplediagram", "FontName", "Sans", &TJIXSimpleDiagramSkinData::FontName),
    Field("jixtreeview", "RootItemFontHeight", "13", &TJIXExtTreeViewSkinData::RootItemFontHeight),
    Field("relationTV", "TopClRect", "1,2,3,4", &TJIXRelationTVSkinData::TopClRect),
    Field("relationTV", "RBBPoint", "5,5", &TJIXRelationTVSkinData::RBBPoint),
    Field("storyboard", "SelCaptionRect", "1,2,3,4", &TJIXStoryBoardSkinData::SelCaptionRect),
    Field("storyboard", "DisFrameLTPoint", "3,3", &TJIXStoryBoardSkinData::DisFrameLTPoint),
    Field("storyboard", "CaptionFontHeight", "8", &TJIXStoryBoardSkinData::CaptionFontHeight),
    Field("audiotransformdisplay", "LSRPPoint", "6,2", &TJIXAudioTransformDisplaySkinData::LSRPPoint),
    Field("traffgraphic", "FontName", "Courier", &TJIXTraffGraphicSkinData::FontName),
    Field("oxbskindata", "FontName", "Sans", &OxbSkinData::FontName),
};

}  // namespace

// Each key is read on its own into an entry created through the type table by its type name: the named field
// takes the value, so no key lands in a field of another name.
TEST(SkinFieldsByName, EveryKeyLandsInTheFieldOfItsName) {
  TspSkinDataTypeTable types;
  RegisterControlSkinDataTypes(types);
  for (const NamedField& field : kFields) {
    // A failure inside the loop would otherwise not tell which row it belongs to.
    SCOPED_TRACE(std::string(field.Type) + " " + field.Key);
    auto entry = types.Create(QLatin1String(field.Type), QStringLiteral("Entry"));
    ASSERT_TRUE(entry);
    const QString before = field.Read(*entry);
    // If the default already equalled the value, the final check would pass even when the key was
    // ignored.
    ASSERT_NE(before, QLatin1String(field.Value)) << "the value must differ from the default";
    IniText ini;
    // The section bears the name given to the entry when it was created. Both texts go into one
    // arg call, so a percent sign in the value is not taken for a placeholder.
    ini.SetText(QStringLiteral("[Entry]\n%1=%2\n").arg(QLatin1String(field.Key), QLatin1String(field.Value)));
    // The entry and the section are new for each row, so a key that lands in the wrong field
    // cannot be hidden by another key that fills the right one.
    entry->LoadFromFile(ini);
    EXPECT_EQ(field.Read(*entry), QLatin1String(field.Value));
  }
}

// The fields keep their keys on the way back out, so an edited entry saves under the names it was read from.
TEST(SkinFieldsByName, WrittenFieldsGoBackUnderTheirKeys) {
  TJIXThumbnailBrowserData browser("Entry");
  browser.PTItemRect = TRect(1, 2, 3, 4);
  browser.PLFontName1 = QStringLiteral("Serif");
  TJIXDiskInfoSkinData disk("Entry");
  disk.UsedLRect = TRect(5, 6, 7, 8);
  // Both entries are named Entry and would share a section, so each is saved to a text of its own.
  IniText browserIni, diskIni;
  browser.SaveToFile(browserIni);
  disk.SaveToFile(diskIni);
  EXPECT_EQ(browserIni.ReadRect("Entry", "PTItemRect"), TRect(1, 2, 3, 4));
  // The fallback is empty, so a missing key cannot pass for the value.
  EXPECT_EQ(browserIni.ReadString("Entry", "PLFontName1", {}), "Serif");
  EXPECT_EQ(diskIni.ReadRect("Entry", "UsedLRect"), TRect(5, 6, 7, 8));
}
