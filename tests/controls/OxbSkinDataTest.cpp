/*
 * Checks a skin entry that holds font settings, a list of named rectangles and a picture joined
 * with its mask. Most tests feed an IniText with a section [Kit] to LoadFromFile, or fill the
 * entry with AddRect and send it through SaveToFile and back, then ask GetRect for the rectangles.
 * The picture tests write PNG files and a skin.ini to a temporary folder, load that as a
 * TspSkinData and pass it to GetRgbaHdc. The section name has to match the name given to the
 * entry's constructor.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "controls/skindata/ControlSkinDataTypes.h"
#include "controls/skindata/OxbSkinData.h"
#include "platform/skin/SkinDataTestSupport.h"
#include "platform/skin/TspSkinData.h"

namespace {

IniText SectionOf(const QString& lines) {
  IniText ini;
  ini.SetText(QStringLiteral("[Kit]\n") + lines);
  return ini;
}

// A skin folder holding `pictures` (as 0.png, 1.png, ...) and one entry section of `keys` that draws from them.
IniText WriteSkinFolder(const QTemporaryDir& folder, const QList<QImage>& pictures, const QString& keys) {
  QString list = QStringLiteral("[PICTURES]\ncount=%1\n").arg(pictures.size());
  for (int i = 0; i < pictures.size(); ++i) {
    const QString name = QStringLiteral("%1.png").arg(i);
    // An ASSERT_ macro leaves the function with a plain return, which does not compile in a helper
    // that returns a value. A failed save is therefore only recorded here and the helper carries
    // on.
    EXPECT_TRUE(pictures[i].save(folder.filePath(name)));
    list += QStringLiteral("%1=%2\n").arg(i).arg(name);
  }
  IniText ini = SectionOf(keys);
  // The keys are passed in without a final line break, so the [PICTURES] header depends on Text()
  // ending the last line. Joined to the last key, it would no longer open a section.
  ini.SetText(ini.Text() + list);
  EXPECT_TRUE(ini.SaveToFile(folder.filePath("skin.ini")));
  return ini;
}

QStringList NamesOf(const OxbSkinData& data) {
  QStringList names;
  for (const OxbItemViewRectInfo& info : data.Rects()) names << info.Name;
  return names;
}

// Names of 9 characters each ("Rect00000"): `count` of them join to count * 10 - 1 characters.
QStringList NumberedNames(int count) {
  QStringList names;
  // Padding to five digits keeps the names equally long and makes their text order the same as
  // their number order.
  for (int i = 0; i < count; ++i) names << QStringLiteral("Rect%1").arg(i, 5, 10, QLatin1Char('0'));
  return names;
}

}  // namespace

TEST(OxbSkinData, ConstructsWithTheDefaults) {
  OxbSkinData data("Kit");
  EXPECT_EQ(data.FontName, "Arial");
  EXPECT_EQ(data.FontHeight, 12);
  EXPECT_EQ(data.FontColor, 0);
  EXPECT_FALSE(data.RgbaSupport);
  EXPECT_TRUE(data.Rects().empty());
  EXPECT_EQ(data.PictureIndex, -1);
}

TEST(OxbSkinData, ReadsNamesSplitAcrossContinuationKeysAndSortsThem) {
  OxbSkinData data("Kit");
  // RectNames and RectNames1 join without a separator, so "Al" and "pha" become Alpha. RectNames2
  // is absent, which is why Lost is not listed although it has a rectangle of its own.
  data.LoadFromFile(SectionOf(
      "FontStyle=fsitalic,fsbold\nRgbaSupport=1\n"
      "RectNames=  zeta   Al\nRectNames1=pha  Mid\nRectNames3=Lost\n"
      "zeta=1,2,3,4\nAlpha=5,6,7,8\nAlpha.Client=1,1,2,2\nMid=9,9,9,9\nLost=1,1,1,1"));
  // The split name is read whole; runs of blanks give no empty names; a gap in the keys ends the list.
  EXPECT_EQ(NamesOf(data), QStringList({"Alpha", "Mid", "zeta"}));
  EXPECT_EQ(data.FontStyle, TFontStyles(fsBold | fsItalic));
  EXPECT_TRUE(data.RgbaSupport);
  EXPECT_EQ(data.GetRect("ALPHA"), TRect(5, 6, 7, 8));
  EXPECT_EQ(data.GetRect("alpha.Client"), TRect(1, 1, 2, 2));
  EXPECT_EQ(data.GetRect("Alpha.client"), TRect());  // only ".Client" in this spelling asks for the client part
  EXPECT_EQ(data.GetRect("Zeta"), TRect(1, 2, 3, 4));
  EXPECT_EQ(data.GetRect("Lost"), TRect());
  // Taking the ending away leaves an empty name, which matches no rectangle.
  EXPECT_EQ(data.GetRect(".Client"), TRect());
}

TEST(OxbSkinData, LookupFindsEveryNameOfALongSortedListAndNothingElse) {
  OxbSkinData data("Kit");
  // The 301 names join to 3009 characters, more than one key holds, so they are saved as pieces of
  // 2047 and 962. The cut falls inside Rect00204, which is stored as "Rect002" and "04" and has to
  // be found whole after loading.
  const QStringList names = NumberedNames(301);
  // For i = 0 the rectangle is 0,0,1,1, so even the first name gives an answer that differs from
  // the empty one for an unknown name.
  for (int i = 0; i < names.size(); ++i) data.AddRect(names[i], {i, i, i + 1, i + 1}, {0, 0, i, i});
  IniText ini;
  data.SaveToFile(ini);
  OxbSkinData loaded("Kit");
  loaded.LoadFromFile(ini);
  for (int i = 0; i < names.size(); ++i) {
    EXPECT_EQ(loaded.GetRect(names[i].toLower()), TRect(i, i, i + 1, i + 1));
    EXPECT_EQ(loaded.GetRect(names[i] + ".Client"), TRect(0, 0, i, i));
  }
  // The unknown names lie at the edges of the sorted list: "Rect" and "A" sort before the first
  // name, "Rect99999" after the last.
  EXPECT_EQ(loaded.GetRect("Rect"), TRect());
  EXPECT_EQ(loaded.GetRect("Rect99999"), TRect());
  EXPECT_EQ(loaded.GetRect("A"), TRect());
}

TEST(OxbSkinData, RectanglesAddedAfterALoadAreFoundToo) {
  OxbSkinData data("Kit");
  data.LoadFromFile(SectionOf("RectNames=b d\nb=1,1,1,1\nd=2,2,2,2"));
  // Loading leaves the list sorted as b, d. The names a and c belong before and between these, so
  // a search that relied on the old order without allowing for additions could miss them.
  data.AddRect("a", {3, 3, 3, 3}, {});
  data.AddRect("c", {4, 4, 4, 4}, {});
  EXPECT_EQ(data.GetRect("a"), TRect(3, 3, 3, 3));
  EXPECT_EQ(data.GetRect("c"), TRect(4, 4, 4, 4));
  EXPECT_EQ(data.GetRect("d"), TRect(2, 2, 2, 2));
  data.ClearRects();
  EXPECT_EQ(data.GetRect("d"), TRect());
}

TEST(OxbSkinData, WritesTheNamesInPiecesOfAtMost2047Characters) {
  // 204 names join to 2039 characters; one more name of 7 or 8 characters tops them up to 2047 or 2048.
  const std::vector<std::pair<QString, QList<qsizetype>>> cases = {
      {"", {2039}}, {"abcdefg", {2047}}, {"abcdefgh", {2047, 1}}};
  // A separator comes before the extra name: 2039 + 1 + 7 is 2047 and fits in one key, while 2039
  // + 1 + 8 is 2048 and leaves a single character for a second key.
  for (const auto& [extra, expected] : cases) {
    OxbSkinData data("Kit");
    for (const QString& name : NumberedNames(204)) data.AddRect(name, {}, {});
    if (!extra.isEmpty()) data.AddRect(extra, {}, {});
    IniText ini;
    data.SaveToFile(ini);
    QList<qsizetype> sizes;
    for (const QString& key : ini.ReadSection("Kit"))
      if (key.startsWith("RectNames")) sizes << ini.ReadString("Kit", key, {}).size();
    EXPECT_EQ(sizes, expected) << extra.toStdString();

    OxbSkinData loaded("Kit");
    loaded.LoadFromFile(ini);
    // In the last case the lone "h" has to join "abcdefg" again. Read as a name of its own, it
    // would make 206 rectangles instead of 205.
    EXPECT_EQ(loaded.Rects().size(), data.Rects().size());
    EXPECT_EQ(loaded.RectNames, data.RectNames);
  }
}

TEST(OxbSkinData, WritesItsKeysInOrderAndReadsThemBack) {
  OxbSkinData data("Kit");
  DistinctValuesVisitor distinct;
  data.DescribeFields(distinct);
  data.AddRect("Second", {1, 2, 3, 4}, {0, 0, 1, 1});
  data.AddRect("First", {5, 6, 7, 8}, {1, 1, 2, 2});
  const QStringList written = SavedSection(data);
  QStringList keys;
  for (const QString& line : written) keys << line.section('=', 0, 0);
  // The first four keys come before the font settings and are left out here. The rectangles follow
  // in the order they were added, each with its client part, and the name list comes last.
  EXPECT_EQ(keys.mid(4), QStringList({"FontName", "FontHeight", "FontStyle", "FontColor", "RgbaSupport", "Second",
                                      "Second.Client", "First", "First.Client", "RectNames"}));
  IniText ini;
  data.SaveToFile(ini);
  OxbSkinData loaded("Kit");
  loaded.LoadFromFile(ini);
  // Reading sorts the list, so the rectangles come back in name order.
  EXPECT_EQ(NamesOf(loaded), QStringList({"First", "Second"}));
  // Nine lines are the four leading keys and the five from FontName to RgbaSupport. The comparison
  // stops there because the rectangles after them now come in another order.
  EXPECT_EQ(SavedSection(loaded).mid(0, 9), written.mid(0, 9));
}

TEST(OxbSkinData, BuildsThePicturesAlphaFromItsMaskOnce) {
  QTemporaryDir folder;
  QImage picture(3, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 255, 255));
  picture.setPixel(1, 0, qRgb(200, 100, 50));
  picture.setPixel(2, 0, qRgb(255, 255, 255));
  QImage mask(3, 1, QImage::Format_RGB32);
  mask.setPixel(0, 0, qRgb(255, 255, 255));
  // Only blue is set, so the weight must come from that channel: 200 * 128 / 255 gives 100, and
  // 100 and 50 give 50 and 25.
  mask.setPixel(1, 0, qRgb(0, 0, 128));
  mask.setPixel(2, 0, qRgb(0, 0, 0));
  QImage wrongSize(2, 1, QImage::Format_RGB32);
  wrongSize.fill(Qt::white);
  const IniText ini =
      WriteSkinFolder(folder, {picture, mask, wrongSize}, "pictureindex=0\nmaskpictureindex=1\nRgbaSupport=1");
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.filePath("skin.ini")));

  OxbSkinData data("Kit");
  data.LoadFromFile(ini);
  const QImage* rgba = data.GetRgbaHdc(&skin);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->format(), QImage::Format_ARGB32_Premultiplied);
  // An opaque mask keeps the picture as it is; no mask makes the pixel transparent black.
  EXPECT_EQ(rgba->pixel(0, 0), qRgba(255, 255, 255, 255));
  const QRgb half = reinterpret_cast<const QRgb*>(rgba->constScanLine(0))[1];
  EXPECT_EQ(half, qRgba(100, 50, 25, 128));
  EXPECT_EQ(reinterpret_cast<const QRgb*>(rgba->constScanLine(0))[2], qRgba(0, 0, 0, 0));
  // The same pointer comes back, so the second call hands out the kept image instead of building
  // another.
  EXPECT_EQ(data.GetRgbaHdc(&skin), rgba);

  OxbSkinData off("Kit");
  off.LoadFromFile(SectionOf("pictureindex=0\nmaskpictureindex=1"));
  EXPECT_EQ(off.GetRgbaHdc(&skin), nullptr);
  OxbSkinData mismatched("Kit");
  // The mask is 2 x 1 and the picture 3 x 1; differing sizes give no image.
  mismatched.LoadFromFile(SectionOf("pictureindex=0\nmaskpictureindex=2\nRgbaSupport=1"));
  EXPECT_EQ(mismatched.GetRgbaHdc(&skin), nullptr);
  EXPECT_EQ(data.GetRgbaHdc(nullptr), rgba);  // once built it stays
  OxbSkinData noSkin("Kit");
  noSkin.LoadFromFile(ini);
  EXPECT_EQ(noSkin.GetRgbaHdc(nullptr), nullptr);
}

// A picture that carries the same alpha as its mask (a sheet drawn with transparency) gives its own colours back:
// the mask's alpha is applied to the picture's colours once, so anti-aliased edges do not turn darker.
TEST(OxbSkinData, APictureWithItsOwnAlphaIsWeightedByTheMaskOnce) {
  QTemporaryDir folder;
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(200, 100, 50, 128));
  picture.setPixel(1, 0, qRgba(240, 240, 240, 255));
  QImage mask(2, 1, QImage::Format_RGB32);
  mask.setPixel(0, 0, qRgb(128, 128, 128));
  mask.setPixel(1, 0, qRgb(255, 255, 255));
  const IniText ini = WriteSkinFolder(folder, {picture, mask}, "pictureindex=0\nmaskpictureindex=1\nRgbaSupport=1");
  TspSkinData skin;
  ASSERT_TRUE(skin.LoadFromFile(folder.filePath("skin.ini")));
  OxbSkinData data("Kit");
  data.LoadFromFile(ini);
  const QImage* rgba = data.GetRgbaHdc(&skin);
  ASSERT_TRUE(rgba);
  const QRgb half = reinterpret_cast<const QRgb*>(rgba->constScanLine(0))[0];
  EXPECT_EQ(qAlpha(half), 128);
  // One weighting takes 200 to about 100, a second would take it to about 50. The tolerance of 1
  // leaves room for rounding.
  EXPECT_NEAR(qRed(half), 100, 1);
  EXPECT_NEAR(qGreen(half), 50, 1);
  EXPECT_NEAR(qBlue(half), 25, 1);
  EXPECT_EQ(rgba->pixel(1, 0), qRgb(240, 240, 240));
}

TEST(OxbSkinData, TheFixtureSkinsItemViewEntryLoadsWithItsMask) {
  // The skin is given the table's address, so the table is declared first and destroyed last.
  TspSkinDataTypeTable types;
  RegisterControlSkinDataTypes(types);
  TspSkinData skin;
  skin.SetTypeTable(&types);
  ASSERT_TRUE(skin.LoadFromFile(":/fixtureskin/skin.ini"));
  EXPECT_EQ(skin.CtrlList().size(), 7u);
  auto* kit = skin.FindControl<OxbSkinData>("KaCollections");
  ASSERT_TRUE(kit);
  EXPECT_EQ(NamesOf(*kit), QStringList({"ItemViews.Test.Red", "ItemViews.Test.White"}));
  // The name itself contains dots, so only the ending ".Client" is split off.
  EXPECT_EQ(kit->GetRect("ItemViews.Test.White.Client"), TRect(1, 1, 7, 7));
  const QImage* rgba = kit->GetRgbaHdc(&skin);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(qAlpha(rgba->pixel(0, 0)), 0);
  EXPECT_EQ(rgba->pixel(8, 0), qRgb(255, 255, 255));
}
