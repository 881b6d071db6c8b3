/*
 * Checks the skin entry classes from single fields up to the whole control list. Visitors passed
 * to DescribeFields list or fill an entry's fields, and SaveToFile and LoadFromFile carry the
 * entry through an in-memory IniText, in the section named after the entry. TspSkinDataTypeTable
 * links type names to classes in both directions: Create makes an entry from a name, and
 * TypeNameOf finds the name for an entry. The last tests run both directions together through
 * TspSkinData::ReadCtrls and WriteCtrls.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <typeinfo>

#include "SkinDataTestSupport.h"
#include "platform/skin/TspDataSkinPackTypes.h"
#include "platform/skin/TspDataSkinPanelControl.h"
#include "platform/skin/TspDataSkinTrackBarControl.h"
#include "platform/skin/TspDataSkinTreeView.h"
#include "platform/skin/TspSkinData.h"
#include "platform/skin/TspSkinDataTypeTable.h"

namespace {

const QStringList kBaseKeys = {"pictureindex", "maskpictureindex", "cursorindex", "skinrect"};
// Constants at namespace scope in one file are initialised in the order they are written, so
// kBaseKeys has to stay above this line.
const QStringList kCustomKeys = kBaseKeys + QStringList{"lefttoppoint",  "righttoppoint", "leftbottompoint",
                                                        "rightbottompoint", "clientrect", "leftstretch",
                                                        "topstretch",    "rightstretch",  "bottomstretch",
                                                        "stretcheffect", "stretchtype"};

// The visitor only notes the key of each call and leaves the field references alone, so listing
// the keys changes no value in the entry.
QStringList KeysOf(TspDataSkinControl& entry) {
  KeyListVisitor keys;
  entry.DescribeFields(keys);
  return keys.Keys;
}

}  // namespace

// The parameter is a type name from the type table.
class PackTypeRoundTrip : public ::testing::TestWithParam<QString> {};

TEST_P(PackTypeRoundTrip, EveryKeyIsWrittenAndReadBackIntoItsOwnField) {
  const TspSkinDataTypeTable types;
  auto original = types.Create(GetParam(), "Entry");
  ASSERT_TRUE(original);
  // Taken before the fields are filled, as the entry still holds its defaults here.
  const QStringList defaults = SavedSection(*original);

  DistinctValuesVisitor distinct;
  // The visitor's counter moves in steps of 4, so the four numbers of a rectangle never overlap
  // the next field's. With the keys of kBaseKeys in front, the integers become 1004, 1008 and
  // 1012, and skinrect becomes 16,17,18,19.
  original->DescribeFields(distinct);
  const QStringList written = SavedSection(*original);
  // Without this check the test would also pass if the visitor had changed nothing, because
  // defaults compared with defaults are equal.
  EXPECT_NE(written, defaults);

  IniText ini;
  original->SaveToFile(ini);
  // The second entry starts from its defaults, so a key that is saved but not read shows up as a
  // difference.
  auto loaded = types.Create(GetParam(), "Entry");
  loaded->LoadFromFile(ini);
  EXPECT_EQ(SavedSection(*loaded), written);

  // Two fields under one key would silently share a value.
  QSet<QString> folded;
  // Keys that differ only in case count as the same key here.
  for (const QString& key : KeysOf(*original)) {
    EXPECT_FALSE(folded.contains(key.toCaseFolded())) << key.toStdString();
    folded.insert(key.toCaseFolded());
  }
}

// The list comes from the table itself, so a type registered there is tested without a change
// here. The type name becomes the test's suffix, for which GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(SkinPack, PackTypeRoundTrip, ::testing::ValuesIn(TspSkinDataTypeTable().Names()),
                         [](const auto& info) { return info.param.toStdString(); });

// The lists are compared exactly, so moving, renaming or recasing a key in a class fails here.
// Inherited keys come first.
TEST(SkinDataClasses, TheBaseClassesReadTheirKeysInTheDocumentedOrder) {
  TspDataSkinTrackBarControl trackBar("t");
  EXPECT_EQ(KeysOf(trackBar),
            kCustomKeys + QStringList({"activeskinrect", "disableSkinRect", "trackarea", "buttonrect",
                                       "activebuttonrect", "disablebuttonrect", "vertical", "buttontransparent",
                                       "buttontransparentcolor"}));
  TspDataSkinEditControl edit("e");
  EXPECT_EQ(KeysOf(edit), kCustomKeys + QStringList({"activeskinrect", "fontname", "fontheight", "fontstyle",
                                                     "fontcolor", "disabledfontcolor", "defaultfontcolor",
                                                     "activefontcolor", "buttonrect", "activebuttonrect",
                                                     "downbuttonrect", "unenabledbuttonrect", "ButtonSkin"}));
  TspDataSkinPanelControl panel("p");
  EXPECT_EQ(KeysOf(panel),
            kCustomKeys + QStringList({"bgpictureindex", "captionrect", "alignment", "fontname", "fontheight",
                                       "fontstyle", "fontcolor", "checkimagerect", "uncheckimagerect",
                                       "markframerect", "framerect", "frametextrect", "frameleftoffset",
                                       "framerightoffset", "gripperrect", "grippertransparent",
                                       "grippertransparentcolor"}));
  // The tree view adds its font keys straight to the base keys: it has no corner points and no
  // stretch settings.
  TspDataSkinTreeView tree("v");
  EXPECT_EQ(KeysOf(tree), kBaseKeys + QStringList({"fontname", "fontheight", "fontstyle", "fontcolor", "bgcolor"}));
}

// The value 3 sits in another section and must not reach the entry, which reads only the section
// with its own name.
TEST(SkinDataClasses, AMissingSectionGivesTheDefaults) {
  IniText ini;
  ini.SetText("[other]\npictureindex=3\n");
  TspDataSkinEditControl edit("edit");
  edit.LoadFromFile(ini);
  EXPECT_EQ(edit.PictureIndex, -1);
  EXPECT_EQ(edit.MaskPictureIndex, -1);
  EXPECT_EQ(edit.CursorIndex, -1);
  EXPECT_TRUE(edit.SkinRect.IsEmpty());
  EXPECT_EQ(edit.FontName, "Arial");
  EXPECT_EQ(edit.FontHeight, 12);
  EXPECT_EQ(edit.StretchType, spstFull);
}

TEST(SkinDataClasses, ValuesReadAsTheSkinFormatSays) {
  IniText ini;
  ini.SetText(
      "[b]\nskinrect=-3,4,-5,6\nfontcolor=-16777197\nleftstretch=2\nfontstyle=fsitalic,fsbold\nstretchtype=7\n"
      "fontheight=0x10\nlefttoppoint=1\n");
  TspDataSkinButtonControl button("b");
  button.LoadFromFile(ini);
  // The minus signs are dropped, so -3,4,-5,6 reads as 3,4,5,6.
  EXPECT_EQ(button.SkinRect, TRect(3, 4, 5, 6));
  EXPECT_EQ(button.FontColor, clInactiveCaptionText);
  // The value 2 does not count as true.
  EXPECT_FALSE(button.LeftStretch);
  EXPECT_EQ(button.FontStyle, TFontStyles(fsBold | fsItalic));
  // 7 is no stretch type, so the default stays.
  EXPECT_EQ(button.StretchType, spstFull);
  EXPECT_EQ(button.FontHeight, 16);
  // The second number is missing and reads as 0.
  EXPECT_EQ(button.LTPoint, TPoint(1, 0));

  // Saving writes the values as understood, not the text that was read: 2 comes back as 0, and the
  // styles come in a fixed order whatever order they were read in.
  IniText out;
  button.SaveToFile(out);
  EXPECT_EQ(out.ReadString("b", "leftstretch", ""), "0");
  EXPECT_EQ(out.ReadString("b", "fontstyle", ""), "fsbold,fsitalic");
  EXPECT_EQ(out.ReadString("b", "fontcolor", ""), "-16777197");
}

TEST(SkinDataClasses, SavingReplacesTheWholeSection) {
  IniText ini;
  ini.SetText("[s]\nstale=1\n[keep]\nx=1\n");
  TspDataSkinSplitterControl splitter("s");
  splitter.SaveToFile(ini);
  EXPECT_FALSE(ini.ValueExists("s", "stale"));
  EXPECT_TRUE(ini.ValueExists("keep", "x"));
}

// Both entries read the same section. The grid carries along keys it has no field for, with their
// case, while the button forgets them. The quotes protect the blanks around a value and are not
// part of it.
TEST(SkinDataClasses, TypesWithoutAModelKeepTheirOtherKeysAndOthersDropThem) {
  IniText ini;
  ini.SetText("[g]\nzeta=1\nskinrect=1,2,3,4\nAlpha=\" spaced \"\n");
  TspDataSkinGridControl grid("g");
  grid.LoadFromFile(ini);
  TspDataSkinButtonControl button("g");
  button.LoadFromFile(ini);

  IniText out;
  grid.SaveToFile(out);
  EXPECT_EQ(out.ReadString("g", "zeta", ""), "1");
  EXPECT_EQ(out.ReadString("g", "Alpha", ""), " spaced ");
  // The extra keys follow the known ones, in the order they were read and not sorted.
  EXPECT_EQ(out.ReadSection("g").mid(out.ReadSection("g").size() - 2), QStringList({"zeta", "Alpha"}));
  // This replaces the section the grid has just written, so the grid's checks have to come first.
  button.SaveToFile(out);
  EXPECT_FALSE(out.ValueExists("g", "zeta"));
}

namespace {

// A program-side class that derives from a pack type, as the in-house skin data do.
class ChildOfTrackBar : public TspSkinDataFields<ChildOfTrackBar, TspDataSkinTrackBarControl> {
 public:
  // SkinEditName is constructed after the base class, so its default has to be applied in this
  // body, once the base constructor is done.
  explicit ChildOfTrackBar(const QString& name) : TspSkinDataFields(name) { InitialiseOwnFields(); }
  void DescribeOwnFields(SkinFieldVisitor& v) { v.Text("SkinEditName", SkinEditName, "edit"); }
  QString SkinEditName;
};

}  // namespace

// An object also belongs to the types its class derives from, and the first match in the table
// wins. A derived type therefore has to stand before its base, or its entries would be written
// under the base's name.
TEST(SkinDataTypeTable, WriterNamesTheFirstTypeAnObjectBelongsTo) {
  TspSkinDataTypeTable types;
  EXPECT_EQ(types.TypeNameOf(TspDataSkinMemoControl("m")), "memo");
  EXPECT_EQ(types.TypeNameOf(TspDataSkinCheckListBox("c")), "checklistbox");
  EXPECT_EQ(types.TypeNameOf(TspDataSkinMenuButtonControl("b")), "menubutton");
  EXPECT_EQ(types.TypeNameOf(TspDataSkinControl("plain")), "");

  const ChildOfTrackBar child("c");
  // Not registered yet, so the nearest registered class it derives from gives the name.
  EXPECT_EQ(types.TypeNameOf(child), "trackbar");
  // The second argument is the type to insert before.
  types.Add<ChildOfTrackBar>("childtrackbar", "slider");
  EXPECT_EQ(types.TypeNameOf(child), "childtrackbar");
  EXPECT_EQ(types.Names().first(), "childtrackbar");
  EXPECT_EQ(child.SkinEditName, "edit");

  // Adding again replaces in place; an unknown anchor appends.
  types.Add<ChildOfTrackBar>("childtrackbar", "richedit");
  EXPECT_EQ(types.Names().first(), "childtrackbar");
  types.Add<TspDataSkinSlider>("late", "no-such-type");
  EXPECT_EQ(types.Names().last(), "late");
  // The repeated Add does not count: 33 types from the start, plus childtrackbar and late.
  EXPECT_EQ(types.Names().size(), 35);
}

TEST(SkinDataTypeTable, CreatesByExactTypeName) {
  const TspSkinDataTypeTable types;
  auto entry = types.Create("treeview", "JIXTree");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->IDName, "JIXTree");
  // typeid on the object gives its real class; a cast would also accept a class derived from it.
  EXPECT_EQ(typeid(*entry), typeid(TspDataSkinTreeView));
  EXPECT_FALSE(types.Create("TreeView", "x"));
  EXPECT_FALSE(types.Create("", "x"));
}

// The second list is read from what the first one wrote. If the writer picked a base type's name
// for some entry, both the text and the class would differ.
TEST(SkinControlList, EveryPackTypeComesBackWithItsOwnClass) {
  const QStringList names = TspSkinDataTypeTable().Names();
  IniText ini;
  ini.WriteInteger("SKINCONTROLS", "count", int(names.size()));
  for (int i = 0; i < names.size(); ++i)
    ini.WriteString("SKINCONTROLS", QString::number(i), "E" + QString::number(i) + ":" + names[i]);

  TspSkinData first;
  first.ReadCtrls(ini);
  ASSERT_EQ(first.CtrlList().size(), size_t(names.size()));
  IniText written;
  first.WriteCtrls(written);
  TspSkinData second;
  second.ReadCtrls(written);
  ASSERT_EQ(second.CtrlList().size(), size_t(names.size()));
  for (int i = 0; i < names.size(); ++i) {
    EXPECT_EQ(written.ReadString("SKINCONTROLS", QString::number(i), ""), "E" + QString::number(i) + ":" + names[i]);
    EXPECT_EQ(typeid(*second.GetControl(i)), typeid(*first.GetControl(i))) << names[i].toStdString();
  }
}

TEST(SkinControlList, ReaderSkipsWhatItCannotCreateAndWriterRenumbers) {
  IniText ini;
  ini.SetText(
      "[SKINCONTROLS]\ncount=7\n0=A:Panel\n1=B:panel\n2=A:B:panel\n3=nocolon\n5=C:button\n6=B:edit\n"
      "[B]\nskinrect=1,1,2,2\n[C]\nfontheight=20\n");
  TspSkinData skin;
  skin.ReadCtrls(ini);
  ASSERT_EQ(skin.CtrlList().size(), 3u);
  EXPECT_EQ(skin.GetControlIndex("B"), 0);  // the first of two alike
  EXPECT_EQ(skin.GetControlIndex("C"), 1);
  EXPECT_EQ(skin.GetControlIndex("c"), -1);
  EXPECT_EQ(skin.GetControlIndex("A"), -1);
  EXPECT_TRUE(skin.FindControl<TspDataSkinPanelControl>("B"));
  // The name is found, but that entry is a panel, so asking for a button gives null.
  EXPECT_FALSE(skin.FindControl<TspDataSkinButtonControl>("B"));
  EXPECT_EQ(skin.FindControl<TspDataSkinButtonControl>("C")->FontHeight, 20);
  EXPECT_EQ(skin.FindControl<TspDataSkinPanelControl>("B")->SkinRect, TRect(1, 1, 2, 2));

  // The second B (an edit) writes last, so its section wins.
  skin.FindControl<TspDataSkinPanelControl>("B")->FontHeight = 30;
  IniText out;
  skin.WriteCtrls(out);
  EXPECT_EQ(out.ReadSectionValues("SKINCONTROLS"),
            (QList<QPair<QString, QString>>{{"count", "3"}, {"0", "B:panel"}, {"1", "C:button"}, {"2", "B:edit"}}));
  // Both entries named B save into [B], and each save replaces the section. What remains are the
  // edit's keys, such as ButtonSkin, without the panel's bgpictureindex.
  EXPECT_FALSE(out.ValueExists("B", "bgpictureindex"));
  EXPECT_TRUE(out.ValueExists("B", "ButtonSkin"));
}
