/*
 * Drives the folder combo box through its public calls and compares the entry list, the selection
 * and the stored registry values with hand-worked results. SetUp points the registry at a
 * temporary folder before a combo or key is opened, and Combo() swaps the folder lookup and the
 * browse dialog for lambdas over the fixture's fields. Tests that check saving let one combo go
 * out of scope first, then read the key directly or load it into a second combo.
 */
#include "controls/files/TJIXDirectoryComboBox.h"
#include "platform/RegistryStore.h"
#include "platform/shellnamespace/SpecialFolders.h"
#include "shell/VEKRegistry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("Software\\Gallery\\Folders");

// Folders u0..u9 and four special folders in a temporary tree, the registry in a temporary folder, and the
// folder browser answered by the test.
class DirectoryComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The registry folder is a static setting, so it must be in place before Combo() or Registry()
    // runs; TearDown replaces it while dir still exists.
    RegistryStore::SetFolder(dir.filePath("registry"));
    for (int i = 0; i < 10; ++i) QDir(dir.path()).mkpath(QStringLiteral("u%1").arg(i));
    for (const char* name : {"Documents", "Videos", "Music", "Pictures"}) QDir(dir.path()).mkpath(name);
  }
  void TearDown() override { RegistryStore::SetFolder(QString()); }

  QString U(int i) const { return dir.filePath(QStringLiteral("u%1").arg(i)); }

  // The lambdas capture the fixture by this, so a combo must not outlive its test. Rebuild comes
  // after the hooks so that it sees the temporary folders, and clicks is zeroed last so that a
  // test counts just its own.
  std::unique_ptr<TJIXDirectoryComboBox> Combo() {
    auto combo = std::make_unique<TJIXDirectoryComboBox>();
    combo->SpecialFolderPath = [this](int id) -> QString {
      switch (id) {
        case SpecialFolderId::Personal: return dir.filePath("Documents");
        case SpecialFolderId::MyVideo: return dir.filePath("Videos");
        case SpecialFolderId::MyMusic: return dir.filePath("Music");
        case SpecialFolderId::MyPictures: return dir.filePath("Pictures");
        default: return {};
      }
    };
    // path works both ways: it brings in the start folder and carries out the choice. An empty
    // browseAnswer plays a cancelled dialog, which returns false and leaves path as it came.
    combo->SelectDirectoryFunction = [this](const QString& title, QString& path, VEKSelDirParam, QWidget*) {
      ++browsed;
      browseTitle = title;
      browseStart = path;
      if (browseAnswer.isEmpty()) return false;
      path = browseAnswer;
      return true;
    };
    combo->OnItemClick = [this](QObject*) { ++clicks; };
    combo->Rebuild(kAllElementTypes);
    clicks = 0;
    return combo;
  }
  static QStringList Names(const TJIXDirectoryComboBox& combo) {
    QStringList names;
    for (int i = 0; i < combo.EntryCount(); ++i) names << combo.Entry(i)->DisplayName;
    return names;
  }
  VEKRegistry Registry() const { return VEKRegistry(HKEY_CURRENT_USER, kKey); }
  QStringList RegistryNames() const {
    QStringList names;
    Registry().ReadNames(names);
    names.sort(Qt::CaseInsensitive);
    return names;
  }

  QTemporaryDir dir;
  int browsed = 0, clicks = 0;
  QString browseTitle, browseStart, browseAnswer;
};

TEST_F(DirectoryComboBoxTest, SpecialFoldersFollowTheUserFoldersAndTheBrowseEntryComesLast) {
  auto combo = Combo();
  // Without user folders they come in the order they are looked up.
  EXPECT_EQ(Names(*combo), QStringList({"Pictures", "Music", "Videos", "Documents", "<Browse...>"}));
  EXPECT_EQ(combo->Entry(4)->Kind, etBrowseItem);
  EXPECT_EQ(combo->Entry(4)->ImageIndex, -1);
  EXPECT_GE(combo->Entry(0)->ImageIndex, 0);
  EXPECT_EQ(combo->Entry(0)->Path, dir.filePath("Pictures"));

  combo->Add("Holidays", U(1));
  combo->Add("ignored", dir.filePath("missing"));
  // With a user folder listed, rebuilding the special folders yields the opposite order from the
  // one above. "ignored" is absent because its folder does not exist.
  combo->Rebuild(ElementTypes(etSpecialFolder));
  EXPECT_EQ(Names(*combo), QStringList({"Holidays", "Documents", "Videos", "Music", "Pictures", "<Browse...>"}));

  // Changes made through the two sub-objects reach the list without a Rebuild call, and an entry
  // text set while browsing is disabled shows once it is enabled again.
  combo->SpecialFolders().SetMyMusic(false);
  combo->BrowseDialog().SetEnabled(false);
  EXPECT_EQ(Names(*combo), QStringList({"Holidays", "Documents", "Videos", "Pictures"}));
  combo->BrowseDialog().SetBrowseItem("Other...");
  combo->BrowseDialog().SetEnabled(true);
  EXPECT_EQ(Names(*combo).last(), "Other...");
}

TEST_F(DirectoryComboBoxTest, NothingIsSelectedWhenOnlyTheBrowseEntryIsListed) {
  auto combo = Combo();
  TSpecialFolders none;
  for (auto set : {&TSpecialFolders::SetMyDocuments, &TSpecialFolders::SetMyVideo, &TSpecialFolders::SetMyMusic,
                   &TSpecialFolders::SetMyPictures})
    (none.*set)(false);
  combo->SetSpecialFolders(&none);
  ASSERT_EQ(Names(*combo), QStringList{"<Browse...>"});
  // Entry 0 is the browse entry here. Setting the index in code must end with no selection and no
  // dialog, unlike ChooseItem, which does open the browser.
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->DirectoryName(), "");
  EXPECT_EQ(browsed, 0);
}

TEST_F(DirectoryComboBoxTest, UserFoldersAndTheSelectionRoundTripThroughTheRegistry) {
  {
    // Add puts each folder on top, so 1, 2, 3 are listed as 3, 2, 1 and index 1 is folder 2. The
    // inner block ends this combo's life before the key is read.
    auto combo = Combo();
    combo->SetRegistryKey(kKey);
    for (int i : {1, 2, 3}) combo->Add(QStringLiteral("folder %1").arg(i), U(i));
    clicks = 0;
    combo->ChooseItem(1);  // "folder 2"
    EXPECT_EQ(combo->DirectoryName(), U(2));
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_EQ(RegistryNames(), QStringList({"ItemDisplayName0", "ItemDisplayName1", "ItemDisplayName2", "ItemPath0",
                                          "ItemPath1", "ItemPath2", "LastIndex"}));
  EXPECT_EQ(Registry().ReadString("ItemPath0", ""), U(3));
  EXPECT_EQ(Registry().ReadString("ItemDisplayName2", ""), "folder 1");
  EXPECT_EQ(Registry().ReadInteger("LastIndex", -1), 1);

  auto again = Combo();
  again->SetRegistryKey(kKey);
  EXPECT_EQ(Names(*again).mid(0, 3), QStringList({"folder 3", "folder 2", "folder 1"}));
  EXPECT_EQ(again->currentIndex(), 1);
  EXPECT_EQ(again->DirectoryName(), U(2));
}

// The cases cover a key with and without LastIndex and one with 12 pairs, whose two-digit names
// ItemPath10 and ItemPath11 have to go too.
TEST_F(DirectoryComboBoxTest, SavingRemovesEveryStalePair) {
  struct Case {
    bool lastIndex;
    int pairs;
  };
  for (const Case c : {Case{true, 3}, Case{false, 3}, Case{false, 12}}) {
    VEKRegistry registry = Registry();
    // The key carries over from the previous case, so a leftover LastIndex is removed before it is
    // set or left out.
    registry.DeleteValue("LastIndex");
    if (c.lastIndex) registry.WriteInteger("LastIndex", 0);
    for (int k = 0; k < c.pairs; ++k) {
      registry.WriteString(QStringLiteral("ItemPath%1").arg(k), U(k % 10));
      registry.WriteString(QStringLiteral("ItemDisplayName%1").arg(k), QStringLiteral("old %1").arg(k));
    }
    registry.WriteString("Unrelated", "kept");
    {
      auto combo = Combo();
      combo->SetRegistryKey(kKey);
      combo->Clear();
      combo->Add("only", U(9));
    }
    EXPECT_EQ(RegistryNames(), QStringList({"ItemDisplayName0", "ItemPath0", "LastIndex", "Unrelated"}))
        << c.lastIndex << " " << c.pairs;
  }
}

TEST_F(DirectoryComboBoxTest, LoadingReadsTheTopPairsUpToTheMaximumAndSkipsMissingFolders) {
  VEKRegistry registry = Registry();
  const QString paths[] = {U(0), dir.filePath("gone"), U(2), U(3)};
  for (int k = 0; k < 4; ++k) {
    registry.WriteString(QStringLiteral("ItemPath%1").arg(k), paths[k]);
    registry.WriteString(QStringLiteral("ItemDisplayName%1").arg(k), QStringLiteral("f%1").arg(k));
  }
  auto combo = Combo();
  // The limit goes in first because SetRegistryKey does the loading. Pairs 0 to 2 count, the
  // missing folder uses up one of these three places, and f3 does not take its stead: two entries
  // remain, the last at index 1.
  combo->SetMaxFoldersCount(3);
  combo->SetRegistryKey(kKey);
  EXPECT_EQ(combo->LastOf(etUserFolder), 1);
  EXPECT_EQ(Names(*combo).mid(0, 2), QStringList({"f0", "f2"}));
}

TEST_F(DirectoryComboBoxTest, ARestoredIndexOnTheBrowseEntryNeverOpensTheBrowser) {
  Registry().WriteInteger("LastIndex", 4);  // the browse entry after four special folders
  auto combo = Combo();
  combo->SetRegistryKey(kKey);
  EXPECT_EQ(browsed, 0);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->DirectoryName(), dir.filePath("Pictures"));
}

TEST_F(DirectoryComboBoxTest, BrowsingSelectsAListedFolderOrAddsANewOneOnTop) {
  auto combo = Combo();
  // f7 ends on top and f0 at index 7, so f3 sits at 7 - 3 = 4.
  for (int i = 0; i < 8; ++i) combo->Add(QStringLiteral("f%1").arg(i), U(i));
  combo->BrowseDialog().Title = "Pick";
  combo->BrowseDialog().InitDirectory = U(5);
  const int browse = combo->FirstOf(etBrowseItem);

  browseAnswer = U(3);  // listed as "f3", fifth from the top
  combo->ChooseItem(browse);
  EXPECT_EQ(browsed, 1);
  EXPECT_EQ(browseTitle, "Pick");
  EXPECT_EQ(browseStart, U(5));
  EXPECT_EQ(combo->currentIndex(), 4);
  EXPECT_EQ(combo->DirectoryName(), U(3));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo->LastOf(etUserFolder), 7);

  // u9 enters at index 0, f0 drops out, and f1 with the path u1 becomes the last at 7. A new
  // folder found by browsing shows its path as its name.
  browseAnswer = U(9);  // a ninth folder pushes out the oldest
  combo->ChooseItem(combo->FirstOf(etBrowseItem));
  EXPECT_EQ(combo->Entry(0)->Path, U(9));
  EXPECT_EQ(combo->Entry(0)->DisplayName, U(9));
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->LastOf(etUserFolder), 7);
  EXPECT_EQ(combo->Entry(7)->Path, U(1));
  EXPECT_EQ(clicks, 2);

  combo->ChooseItem(2);
  browseAnswer.clear();  // cancelled: the earlier choice stays
  combo->ChooseItem(combo->FirstOf(etBrowseItem));
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->DirectoryName(), combo->Entry(2)->Path);
}

TEST_F(DirectoryComboBoxTest, LoweringTheMaximumDropsEveryFolderBeyondIt) {
  auto combo = Combo();
  for (int i = 0; i < 8; ++i) combo->Add(QStringLiteral("f%1").arg(i), U(i));
  combo->SetMaxFoldersCount(-1);  // ignored
  EXPECT_EQ(combo->LastOf(etUserFolder), 7);
  // The newest folders are on top, so cutting eight to three keeps f7, f6 and f5, and the special
  // folders move up behind them.
  combo->SetMaxFoldersCount(3);
  EXPECT_EQ(combo->LastOf(etUserFolder), 2);
  EXPECT_EQ(Names(*combo).mid(0, 4), QStringList({"f7", "f6", "f5", "Pictures"}));
}

}  // namespace
