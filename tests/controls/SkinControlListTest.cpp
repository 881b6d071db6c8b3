/*
 * Checks the SKINCONTROLS list, in which each numbered line pairs an entry name with a type name.
 * ReadCtrls creates an object per usable line through the type table, and WriteCtrls turns the
 * objects back into lines and sections. The tests compare both directions, look at broken lines,
 * double names and crossed type names, and check that registering the types is repeatable. The
 * type table is built once and shared, and has to be set on a skin before it reads its controls.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <typeinfo>

#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/SliderSkinData.h"
#include "controls/skindata/TimelineSkinData.h"
#include "controls/skindata/ViewSkinData.h"
#include "platform/skin/SkinDataTestSupport.h"
#include "platform/skin/TspSkinData.h"

namespace {

const QString kControls = QStringLiteral("SKINCONTROLS");

// The pack's types, the in-house controls' and the item views', as the program registers them.
const TspSkinDataTypeTable& ControlTypes() {
  // The table is built on the first call and lives until the program ends, so the address handed
  // to each skin stays valid.
  static const TspSkinDataTypeTable table = [] {
    TspSkinDataTypeTable t;
    RegisterControlSkinDataTypes(t);
    return t;
  }();
  return table;
}

struct SkinDataWithControlTypes : TspSkinData {
  SkinDataWithControlTypes() { SetTypeTable(&ControlTypes()); }
};

QStringList ControlListLines(const IniText& ini) {
  QStringList lines;
  for (const auto& [key, value] : ini.ReadSectionValues(kControls)) lines << key + QLatin1Char('=') + value;
  return lines;
}

}  // namespace

TEST(SkinControlList, EveryEntryTypeIsWrittenUnderItsOwnNameAndReadBackUnchanged) {
  const QStringList types = ControlTypes().Names();
  // The sum is 62, one part for each group named above; registering another type means changing
  // it.
  ASSERT_EQ(types.size(), 33 + 28 + 1);
  IniText source;
  source.WriteInteger(kControls, "count", int(types.size()));
  for (int i = 0; i < types.size(); ++i)
    source.WriteString(kControls, QString::number(i), QStringLiteral("Entry%1:%2").arg(i).arg(types[i]));

  SkinDataWithControlTypes first;
  first.ReadCtrls(source);
  ASSERT_EQ(first.CtrlList().size(), size_t(types.size()));
  DistinctValuesVisitor distinct;
  for (const auto& entry : first.CtrlList()) entry->DescribeFields(distinct);
  IniText written;
  first.WriteCtrls(written);
  // The writer's class tests find each object's own type: a derived class tested after its base would be
  // written under the base's name and lose its own keys on the next load.
  EXPECT_EQ(ControlListLines(written), ControlListLines(source));

  SkinDataWithControlTypes second;
  second.ReadCtrls(written);
  ASSERT_EQ(second.CtrlList().size(), first.CtrlList().size());
  for (size_t i = 0; i < first.CtrlList().size(); ++i)
    EXPECT_EQ(typeid(*second.CtrlList()[i]), typeid(*first.CtrlList()[i])) << types[int(i)].toStdString();
  IniText rewritten;
  second.WriteCtrls(rewritten);
  // The second text can only match if the values put in by the visitor survived both the writing
  // and the reading.
  EXPECT_EQ(rewritten.Text(), written.Text());
}

TEST(SkinControlList, NoInHouseClassUsesOneKeyForTwoFields) {
  // A table made without registering anything holds the pack's types, which lets the loop below
  // leave them out.
  const TspSkinDataTypeTable packOnly;
  for (const QString& type : ControlTypes().Names()) {
    if (packOnly.Contains(type)) continue;
    auto entry = ControlTypes().Create(type, "Entry");
    KeyListVisitor keys;
    entry->DescribeFields(keys);
    QSet<QString> folded;
    for (const QString& key : keys.Keys) {
      // Keys are compared without regard to case, so FontName and fontname would count as one key.
      EXPECT_FALSE(folded.contains(key.toCaseFolded())) << type.toStdString() << ": " << key.toStdString();
      folded.insert(key.toCaseFolded());
    }
  }
}

TEST(SkinControlList, ReadingSkipsEntriesItCannotCreateAndKeepsTheRest) {
  IniText ini;
  ini.SetText(R"([SKINCONTROLS]
count=8
0=First:Timeline
1=A:timeline
2=B:line
3=C:unknown
4=D:B:line
5=no colon at all
7=A:exttreeview

[A]
CursorColor=255

[B]
HeaderRect=1,2,3,4
)");
  SkinDataWithControlTypes skin;
  // Three of the eight places survive. Place 0 fails because type names are case-sensitive, 3
  // names an unknown type, 4 has a colon too many, 5 has none and 6 is absent; reading still goes
  // on to 7.
  skin.ReadCtrls(ini);
  ASSERT_EQ(skin.CtrlList().size(), 3u);
  auto* timeline = skin.FindControl<TVEKTimelineSkinData>("A");
  ASSERT_TRUE(timeline);  // the first of the two entries named A
  EXPECT_EQ(timeline->CursorColor, 255);
  auto* line = skin.FindControl<TVEKLineSkinData>("B");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->HeaderRect, TRect(1, 2, 3, 4));
  // This entry is fetched by index because a search for A stops at the timeline before it.
  EXPECT_TRUE(dynamic_cast<TJIXTreeViewSkinData*>(skin.GetControl(2)));
  EXPECT_EQ(skin.GetControlIndex("First"), -1);
  EXPECT_EQ(skin.GetControlIndex("D"), -1);

  IniText written;
  skin.WriteCtrls(written);
  // The places are numbered afresh without gaps, so 1, 2 and 7 become 0, 1 and 2.
  EXPECT_EQ(ControlListLines(written),
            QStringList({"count=3", "0=A:timeline", "1=B:line", "2=A:exttreeview"}));
  // Both objects named A write the section A; the later one's keys are what remains.
  EXPECT_FALSE(written.ValueExists("A", "CursorColor"));
  EXPECT_EQ(written.ReadString("A", "SkinHeaderName", {}), "resizebutton");
}

TEST(SkinControlList, TheTwoTreeViewTypeNamesAreCrossedAgainstTheirClasses) {
  auto ext = ControlTypes().Create("exttreeview", "JIXTreeView");
  auto jix = ControlTypes().Create("jixtreeview", "JIXExtTreeView");
  EXPECT_TRUE(dynamic_cast<TJIXTreeViewSkinData*>(ext.get()));
  EXPECT_TRUE(dynamic_cast<TJIXExtTreeViewSkinData*>(jix.get()));
  // A class without a type of its own is written under its nearest registered base.
  EXPECT_EQ(ControlTypes().TypeNameOf(TActionButtonSkinData("strip")), "panel");
}

TEST(SkinControlList, RegisteringTwiceChangesNothing) {
  TspSkinDataTypeTable table;
  RegisterControlSkinDataTypes(table);
  const QStringList once = table.Names();
  RegisterControlSkinDataTypes(table);
  // A second registration must neither add a name twice nor move one. The checks below also pin
  // down where some of the added types stand among the others.
  EXPECT_EQ(table.Names(), once);
  EXPECT_EQ(once.indexOf("selection") + 1, once.indexOf("slider"));
  EXPECT_EQ(once.indexOf("exttreeview") + 1, once.indexOf("treeview"));
  EXPECT_EQ(once.last(), "oxbskindata");
}
