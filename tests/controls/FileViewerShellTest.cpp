/*
 * Tests the helpers beneath the folder browser: filter parsing, slash clean-up, folder deletion,
 * display names, and the ordering and size of list entries. The parsing tests work on plain text,
 * while the deletion, naming and sorting tests build real files in a ShellTestTree and reach them
 * by path or through the desktop shell folder. Sorting depends on shared state: the folder set
 * with SetShellItemsSortFolder must be in place before CompareShellItems is used, and the test
 * clears it again afterwards.
 */
#include "controls/TJIXspFileFilters.h"
#include "controls/spJIXFileViewerShell.h"
#include "platform/shellnamespace/ShellAllocator.h"
#include "shell/VEKShellItems.h"

#include "common/ShellTestTree.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text is taken as description and pattern pairs split at the bars, and a pair without a pattern
// is dropped, so "Pictures|*.jpg|All files" gives one filter. An extension starts at the last dot
// of its pattern, which makes "*.tar.gz" match as ".gz".
TEST(TJIXspFileFilters, PairsBecomeFiltersAndATrailingDescriptionMakesNone) {
  struct Case {
    const char* text;
    QStringList names;
    QList<QStringList> extensions;
  } cases[] = {
      {"Pictures|*.jpg;*.png|All files|*.*", {"Pictures", "All files"}, {{".jpg", ".png"}, {".*"}}},
      {"Pictures|*.jpg|All files", {"Pictures"}, {{".jpg"}}},
      {"Raw|*.cr2|Bare|", {"Raw"}, {{".cr2"}}},  // a closing bar is no pattern either
      {"Odd|*.jpg;*", {"Odd"}, {{".jpg", ".jpg;*"}}},  // the last dot is remembered past its pattern
      {"Two dots|*.tar.gz", {"Two dots"}, {{".gz"}}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    TJIXspFileFilters filters;
    filters.Parse(QString::fromLatin1(c.text));
    // Stops the test on a wrong count, because the loop below indexes the expected lists by the
    // parsed count.
    ASSERT_EQ(filters.Count(), c.names.size()) << c.text;
    for (int i = 0; i < filters.Count(); ++i) {
      EXPECT_EQ(filters.Items(i)->Name, c.names[i]) << c.text;
      EXPECT_EQ(filters.Items(i)->Extensions, c.extensions[i]) << c.text;
    }
  }
  TJIXspFileFilters filters;
  // An index outside the list gives null rather than failing, here on a list that was never
  // filled.
  EXPECT_EQ(filters.Items(0), nullptr);
}

// A single filter given text without a bar treats all of it as patterns and leaves the name empty.
// The list parser differs: there, a last piece without a bar is a description and makes no filter.
TEST(TJIXspFileFilter, PairWithoutBarHasNoNameAndExtensionsMatchWithoutCase) {
  TJIXspFileFilter filter;
  filter.Parse(QStringLiteral("*.jpg;*.png"));
  EXPECT_TRUE(filter.Name.isEmpty());
  EXPECT_EQ(filter.Extensions, (QStringList{".jpg", ".png"}));
  EXPECT_TRUE(filter.HasExtension(QStringLiteral(".JPG")));
  EXPECT_FALSE(filter.HasExtension(QStringLiteral(".gif")));
}

// A leading double slash is shortened like the others, so a path of the form //server/share loses
// its special start.
TEST(NormalizeSlashes, EveryRunOfDelimitersBecomesOne) {
  EXPECT_EQ(NormalizeSlashes(QStringLiteral("/home//u///x")), QStringLiteral("/home/u/x"));
  EXPECT_EQ(NormalizeSlashes(QStringLiteral("//srv/share")), QStringLiteral("/srv/share"));
  EXPECT_EQ(NormalizeSlashes(QStringLiteral("/plain/path")), QStringLiteral("/plain/path"));
  EXPECT_EQ(NormalizeSlashes(QString()), QString());
}

// A fatal failure in SetUp keeps the test body from running, so nothing is deleted unless the
// temporary tree was created.
class DeleteFolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tree.IsValid()); }
  QString Path(const char* rel) const { return tree.Path(QString::fromLatin1(rel)); }
  ShellTestTree tree;
};

TEST_F(DeleteFolderTreeTest, DeletesNestedAndEmptyFolders) {
  ASSERT_TRUE(tree.MakeDir("home/a/b/c"));
  ASSERT_TRUE(tree.WriteFile("home/a/b/photo.jpg"));
  // A file whose name starts with a full stop is deleted like any other; the next test shows that
  // a folder so named is not.
  ASSERT_TRUE(tree.WriteFile("home/a/.hidden-file"));
  EXPECT_TRUE(DeleteFolderTree(Path("home/a")));
  EXPECT_FALSE(QFileInfo::exists(Path("home/a")));

  ASSERT_TRUE(tree.MakeDir("home/empty"));
  EXPECT_TRUE(DeleteFolderTree(Path("home/empty")));
  EXPECT_FALSE(QFileInfo::exists(Path("home/empty")));
  // A folder that does not exist counts as a failure, not as already deleted.
  EXPECT_FALSE(DeleteFolderTree(Path("home/missing")));
}

// Deletion is not all or nothing: the call returns false and keeps .git with its parent, yet
// photo.jpg beside it is already gone.
TEST_F(DeleteFolderTreeTest, FolderNamedWithAFullStopIsKeptWithItsParent) {
  ASSERT_TRUE(tree.MakeDir("home/a/.git/objects"));
  ASSERT_TRUE(tree.WriteFile("home/a/photo.jpg"));
  EXPECT_FALSE(DeleteFolderTree(Path("home/a")));
  EXPECT_TRUE(QFileInfo::exists(Path("home/a/.git/objects")));
  EXPECT_FALSE(QFileInfo::exists(Path("home/a/photo.jpg")));
}

// Covers a link inside the deleted folder and a link passed as the folder itself. In both cases
// the link goes and its target keeps its contents.
TEST_F(DeleteFolderTreeTest, LinksAreRemovedNeverFollowed) {
  ASSERT_TRUE(tree.MakeDir("home/precious"));
  ASSERT_TRUE(tree.WriteFile("home/precious/keep.jpg"));
  ASSERT_TRUE(tree.MakeDir("home/victim"));
  ASSERT_EQ(::symlink(tree.NativePath("home/precious").constData(), tree.NativePath("home/victim/link").constData()), 0);
  EXPECT_TRUE(DeleteFolderTree(Path("home/victim")));
  EXPECT_TRUE(QFileInfo::exists(Path("home/precious/keep.jpg")));

  ASSERT_EQ(::symlink(tree.NativePath("home/precious").constData(), tree.NativePath("home/direct").constData()), 0);
  EXPECT_TRUE(DeleteFolderTree(Path("home/direct")));
  // Asks about the link itself, since an existence check would follow it to the target.
  EXPECT_FALSE(QFileInfo(Path("home/direct")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(Path("home/precious/keep.jpg")));
}

// On POSIX systems removing a file depends on the permissions of its folder, so mode 0444 alone
// would not stop it; the refusal has to come from DeleteFolderTree. The other file is still
// deleted, so a false result can leave a partly emptied folder.
TEST_F(DeleteFolderTreeTest, ReadOnlyFileIsKeptAndReportedAsAFailure) {
  ASSERT_TRUE(tree.MakeDir("home/a"));
  ASSERT_TRUE(tree.WriteFile("home/a/locked.jpg"));
  ASSERT_TRUE(tree.WriteFile("home/a/free.jpg"));
  ASSERT_EQ(::chmod(tree.NativePath("home/a/locked.jpg").constData(), 0444), 0);
  EXPECT_FALSE(DeleteFolderTree(Path("home/a")));
  EXPECT_TRUE(QFileInfo::exists(Path("home/a/locked.jpg")));
  EXPECT_FALSE(QFileInfo::exists(Path("home/a/free.jpg")));
}

TEST(FileViewerNames, InFolderNamesAndRefusalsGiveEmptyText) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.WriteFile("home/photo.jpg"));
  ShellFolderPtr desktop = ShellFolder::Desktop();
  UniquePidl file = desktop->ParseDisplayName(tree.Path("home/photo.jpg"));
  EXPECT_EQ(FVDisplayNameABS(desktop.get(), file.get(), false), QStringLiteral("photo.jpg"));
  EXPECT_EQ(FVDisplayNameABS(desktop.get(), file.get(), true), tree.Path("home/photo.jpg"));
  // The length is given explicitly because the bytes contain zeros, at which a plain C string
  // would end.
  const QByteArray junk("\x05\x00\x7f\x00\x00\x00\x00", 7);
  EXPECT_EQ(FVDisplayName(desktop.get(), reinterpret_cast<PCItemIDList>(junk.constData()), false), QString());
}

// Names are compared with their digits read as numbers, so a9.jpg comes before a10.jpg, and the
// folder z leads although its name sorts last.
TEST(CompareShellItems, FoldersFirstThenNamesInTheListFolderAndIndexesDescending) {
  ShellTestTree tree;
  for (const char* file : {"home/b.jpg", "home/a10.jpg", "home/a9.jpg"}) ASSERT_TRUE(tree.WriteFile(QString::fromLatin1(file)));
  ASSERT_TRUE(tree.MakeDir("home/z"));
  ShellFolderPtr desktop = ShellFolder::Desktop();
  UniquePidl homeList = desktop->ParseDisplayName(tree.Path("home"));
  ShellFolderPtr home = desktop->BindToObject(homeList.get());
  // Taken after homeList was allocated and before the entries are made, so the final comparison
  // counts just the entries' own blocks.
  const long before = ShellAllocator::Instance().LiveBlocks();
  std::vector<std::unique_ptr<TspFVShellItem>> items;
  for (const char* name : {"b.jpg", "z", "a10.jpg", "a9.jpg"}) {
    auto item = std::make_unique<TspFVShellItem>();
    // release() hands the list over to the entry, which frees it together with the joined list
    // stored on the next line.
    item->ItemID = home->ParseDisplayName(QString::fromLatin1(name)).release();
    item->FullItemID = VEKUTILS::ConcatPIDLs(homeList.get(), item->ItemID);
    items.push_back(std::move(item));
  }
  // The comparison takes no folder argument, so the folder that gives the item lists their meaning
  // has to be set before the sort.
  SetShellItemsSortFolder(home);
  // Turns the three-way result into the strict less-than that std::sort needs.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return CompareShellItems(a.get(), b.get()) < 0; });
  QStringList order;
  for (const auto& item : items) order << FVDisplayName(home.get(), item->ItemID, false);
  EXPECT_EQ(order, (QStringList{"z", "a9.jpg", "a10.jpg", "b.jpg"}));
  EXPECT_EQ(CompareShellItems(items[0].get(), items[0].get()), 0);
  SetShellItemsSortFolder(nullptr);
  items.clear();
  EXPECT_EQ(ShellAllocator::Instance().LiveBlocks(), before);  // each entry frees both of its lists

  std::vector<int> indexes{1, 4, 2};
  std::sort(indexes.begin(), indexes.end(), [](int a, int b) { return CompareIndexesDescending(a, b) < 0; });
  EXPECT_EQ(indexes, (std::vector<int>{4, 2, 1}));
}

// Sizes are divided by 1000, not 1024, and rounded down, with 1 as the minimum: 2500 bytes give 2,
// while 0 and 999 both give 1.
TEST(TspFVShellItem, SizeCountsThousandsAtLeastOneAndNeverWraps) {
  EXPECT_EQ(TspFVShellItem::SizeInThousands(0), 1);
  EXPECT_EQ(TspFVShellItem::SizeInThousands(999), 1);
  EXPECT_EQ(TspFVShellItem::SizeInThousands(2500), 2);
  EXPECT_EQ(TspFVShellItem::SizeInThousands(5'000'000'000LL), 5'000'000);  // past 32 bits of bytes
}

}  // namespace
