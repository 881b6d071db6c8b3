/*
 * Checks what lies behind a thumbnail listing without a browser: reading filter text, matching
 * entries to icons, and ordering entries. Filter lists and icon lists share one parser for text
 * made of pairs divided by bars. Building associations then moves the special names out of the
 * parsed list into records, so icon indexes run through the records first and the remaining
 * extensions after them. The sort tests attach entries to strip items and let the strip sort with
 * each compare function.
 */
#include "controls/files/TJIXFileFilters.h"
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXSpecialAssotiation.h"
#include "controls/files/TJIXTBItem.h"
#include "controls/files/ThumbnailBrowserSort.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ThumbnailFilters, ParsesPairsAndDropsALoneTrailingDescription) {
  struct Case {
    const char* text;
    QList<QPair<QString, QStringList>> expected;
  };
  // Just the part from the last dot is kept, so "*.tar.gz" gives ".gz" and "*.*" gives ".*". A
  // description without a second half yields no filter, and empty text yields none at all.
  const Case cases[] = {
      {"JPEG|*.jpg;*.jpeg|All|*.*", {{"JPEG", {".jpg", ".jpeg"}}, {"All", {".*"}}}},
      {"JPEG|*.jpg|lonely", {{"JPEG", {".jpg"}}}},
      {"Backups|*.tar.gz", {{"Backups", {".gz"}}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TJIXFileFilters filters;
    filters.Parse(QString::fromUtf8(c.text));
    // This must stop the test on a mismatch, because the loop below indexes the expected list by
    // the parsed count.
    ASSERT_EQ(filters.Count(), c.expected.size()) << c.text;
    for (int i = 0; i < filters.Count(); ++i) {
      EXPECT_EQ(filters.Items(i)->Description, c.expected[i].first) << c.text;
      EXPECT_EQ(filters.Items(i)->Extensions, c.expected[i].second) << c.text;
    }
  }
}

TEST(ThumbnailFilters, LooksUpExtensionsWithoutCaseFromTheEnd) {
  TJIXFileFilters filters;
  filters.Parse("Pictures|*.JPG;*.png|Also|*.jpg");
  // Both filters hold this extension. The search starts at the end, so the answer is 1 and not 0.
  EXPECT_EQ(filters.IndexOfExtension(".jpg"), 1);
  EXPECT_EQ(filters.IndexOfExtension(".PNG"), 0);
  EXPECT_EQ(filters.IndexOfExtension(".gif"), -1);
}

TEST(ThumbnailAssociations, SpecialNamesComeFirstAndExtensionsFollowThem) {
  TJIXFileFilters list;
  // The empty second halves matter: they keep the pairs in step, so "Folder" is read as a
  // description and not as a pattern.
  list.Parse("My Computer||Folder||JPEG|*.jpg|PNG|*.png");
  TJIXSpecialAssotiation associations;
  associations.Build(list);
  ASSERT_EQ(associations.Count(), 2);
  EXPECT_EQ(associations.Items(0).Kind, stFileAssotiation::SpecialFolder);
  EXPECT_EQ(associations.Items(0).Index, 0);
  EXPECT_EQ(associations.Items(1).Kind, stFileAssotiation::AnyFolder);
  EXPECT_EQ(associations.Items(1).Index, 1);
  // Build has taken the two special names out of the list, leaving JPEG at 0 and PNG at 1. With
  // two records in front, their icons are 2 and 3.
  ASSERT_EQ(list.Count(), 2);
  // A file's icon index counts past the records.
  EXPECT_EQ(list.IndexOfExtension(".jpg") + associations.Count(), 2);
  EXPECT_EQ(list.IndexOfExtension(".png") + associations.Count(), 3);

  TJIXTBItem folder;
  folder.IsFolder = true;
  folder.SystemIcon = true;
  // A match replaces the system icon: the flag is cleared and the index becomes that of the
  // "Folder" record, 1.
  associations.Match(folder, nullptr);
  EXPECT_FALSE(folder.SystemIcon);
  EXPECT_EQ(folder.ImageIndex, 1);
}

TEST(ThumbnailAssociations, NamesMatchExactlyAndTheFirstMatchingRecordWins) {
  TJIXFileFilters lower;
  // The lower-case name matches no special name, so Build makes no record from it.
  lower.Parse("folder|");
  TJIXSpecialAssotiation none;
  none.Build(lower);
  EXPECT_EQ(none.Count(), 0);

  TJIXFileFilters list;
  // The level-up entry is a folder too, so both records fit it. "Level Up" stands first and gives
  // index 0.
  list.Parse("Level Up||Folder|");
  TJIXSpecialAssotiation associations;
  associations.Build(list);
  TJIXTBItem levelUp;
  levelUp.Name = "..";
  levelUp.IsFolder = true;
  levelUp.SystemIcon = true;
  associations.Match(levelUp, nullptr);
  EXPECT_EQ(levelUp.ImageIndex, 0);

  // SystemIcon is not set here, unlike on the entry above, and that is what keeps index 7.
  TJIXTBItem hostIcon;  // already one of the host's icons: left alone
  hostIcon.IsFolder = true;
  hostIcon.ImageIndex = 7;
  associations.Match(hostIcon, nullptr);
  EXPECT_EQ(hostIcon.ImageIndex, 7);
}

TEST(ThumbnailAssociations, TableKeepsItsRowsAndLoaderTakesTwentyTwoExtensions) {
  EXPECT_STREQ(SpecialNames[9].Name, "Recend");
  EXPECT_EQ(SpecialNames[53 + 7].Value, 8);  // rows 53.. hold identifier row-52
  EXPECT_STREQ(SpecialNames[73].Name, "Folder");
  EXPECT_EQ(ThumbnailExtensions().size(), 22);
}

class ThumbnailSort : public ::testing::Test {
 protected:
  // The vector owns the entry and the item just points to it. Moving the unique_ptr leaves the
  // entry where it is, so Data stays valid when the vector grows.
  TJIXListItem* Add(const QString& name, bool folder, qint64 size = 0, const QString& modified = {}) {
    auto entry = std::make_unique<TJIXTBItem>();
    entry->Name = name;
    entry->IsFolder = folder;
    entry->Size = size;
    entry->Modified = modified;
    TJIXListItem* item = strip.AddItem();
    item->Data = entry.get();
    entries.push_back(std::move(entry));
    return item;
  }
  QStringList Order() const {
    QStringList names;
    // The cast relies on Add having filled Data for each item in the strip.
    for (int i = 0; i < strip.Count(); ++i) names << static_cast<TJIXTBItem*>(strip.Items(i)->Data)->Name;
    return names;
  }
  TJIXListViewer strip;
  std::vector<std::unique_ptr<TJIXTBItem>> entries;
};

TEST_F(ThumbnailSort, LevelUpStaysFirstAndFoldersPrecedeFiles) {
  Add("b.jpg", false, 10000);
  Add("zeta", true);
  Add("a.jpg", false, 2000);
  Add("c.png", false, 2000);
  Add("huge.mov", false, qint64(5) << 30);  // above 4 GB: must not wrap below the small files
  Add("..", true);
  Add("alpha", true);
  // Equal sizes fall back to the name: a.jpg and c.png both have 2000 bytes. By type, .jpg comes
  // before .mov and .png, again with names inside a type.
  strip.Sort(CompareBySize);
  EXPECT_EQ(Order(), QStringList({"..", "alpha", "zeta", "a.jpg", "c.png", "b.jpg", "huge.mov"}));
  strip.Sort(CompareByType);
  EXPECT_EQ(Order(), QStringList({"..", "alpha", "zeta", "a.jpg", "b.jpg", "huge.mov", "c.png"}));
  strip.Sort(CompareByName);
  EXPECT_EQ(Order(), QStringList({"..", "alpha", "zeta", "a.jpg", "b.jpg", "c.png", "huge.mov"}));
  // Sorting also renumbers the items, so Index agrees with the new position.
  EXPECT_EQ(strip.Items(3)->Index, 3);
}

TEST_F(ThumbnailSort, UnknownTimesSortBeforeKnownOnes) {
  const QLocale locale;
  // Modified is text in the locale's short format, whose plain text order need not be date order.
  // The entries are added out of order so that an unsorted strip would fail.
  const QString early = locale.toString(QDateTime(QDate(2020, 1, 1), QTime(8, 0)), QLocale::ShortFormat);
  const QString late = locale.toString(QDateTime(QDate(2023, 6, 1), QTime(8, 0)), QLocale::ShortFormat);
  Add("late.jpg", false, 0, late);
  Add("unknown.jpg", false, 0, {});
  Add("early.jpg", false, 0, early);
  strip.Sort(CompareByModified);
  EXPECT_EQ(Order(), QStringList({"unknown.jpg", "early.jpg", "late.jpg"}));
}

}  // namespace
