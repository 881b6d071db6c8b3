/*
 * Checks the VEKUTILS helpers for shell item lists: making, copying, joining and cutting them, and
 * asking a folder for names, kinds and icons. The fixture builds a small tree with one picture on
 * disk, and Parse turns its paths into lists relative to the desktop folder. Lists from Parse are
 * owned by UniquePidl, while raw lists made by VEKUTILS go into a PidlGuard. ItemIDs serves as the
 * independent measure of what a list holds.
 */
#include "shell/VEKShellItems.h"

#include "common/ShellTestTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Owns a raw list returned by VEKUTILS and hands it to DisposePIDL at the end of the scope, also
// when an ASSERT leaves the test early. It must not be copied, or the same list would be disposed
// of twice.
struct PidlGuard {
  PItemIDList list;
  ~PidlGuard() { VEKUTILS::DisposePIDL(list); }
};

class VEKShellItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.MakeDir("home/Photos/2024"));
    ASSERT_TRUE(tree.WriteFile("home/Photos/2024/beach.jpg"));
  }
  UniquePidl Parse(const char* rel) const { return desktop->ParseDisplayName(tree.Path(QString::fromLatin1(rel))); }

  ShellTestTree tree;
  ShellFolderPtr desktop = ShellFolder::Desktop();
};

TEST_F(VEKShellItemsTest, CreatedListIsEmptyAndSizesCountTheTerminator) {
  // The argument is the room to allocate, not the size of the content: 20 bytes are asked for, yet
  // PIDLSize finds only the two-byte terminator.
  PidlGuard made{VEKUTILS::CreatePIDL(20)};
  ASSERT_TRUE(made.list);
  EXPECT_EQ(VEKUTILS::PIDLSize(made.list), 2);
  EXPECT_EQ(VEKUTILS::PIDLSize(nullptr), 0);
  // Two bytes is just enough for the terminator.
  PidlGuard tiny{VEKUTILS::CreatePIDL(2)};
  EXPECT_EQ(VEKUTILS::PIDLSize(tiny.list), 2);

  UniquePidl file = Parse("home/Photos/2024/beach.jpg");
  // Copies one item and closes it with a terminator of its own, hence the item's size plus 2 and a
  // count of 1, whatever follows in the source.
  PidlGuard first{VEKUTILS::CopyITEMID(&ShellAllocator::Instance(), file.get())};
  EXPECT_EQ(VEKUTILS::PIDLSize(first.list), ItemIDs::ItemSize(file.get()) + 2);
  EXPECT_EQ(ItemIDs::Count(first.list), 1);
  EXPECT_EQ(ItemIDs::Payload(first.list), ItemIDs::Payload(file.get()));
  EXPECT_EQ(VEKUTILS::CopyITEMID(nullptr, file.get()), nullptr);
}

TEST_F(VEKShellItemsTest, ConcatOfAFolderAndAnItemNamesTheItemFromTheDesktop) {
  UniquePidl folder = Parse("home/Photos/2024");
  ShellFolderPtr bound = desktop->BindToObject(folder.get());
  // Parsed by the bound folder, so the list names the file relative to 2024 and means nothing to
  // the desktop until it is joined to the folder's list.
  UniquePidl relative = bound->ParseDisplayName(QStringLiteral("beach.jpg"));
  PidlGuard joined{VEKUTILS::ConcatPIDLs(folder.get(), relative.get())};
  EXPECT_EQ(VEKUTILS::DisplayNameABS(desktop.get(), joined.list, true), tree.Path("home/Photos/2024/beach.jpg"));
  EXPECT_EQ(VEKUTILS::DisplayNameABS(desktop.get(), joined.list, false), QStringLiteral("beach.jpg"));
  EXPECT_EQ(VEKUTILS::DisplayName(bound.get(), relative.get(), false), QStringLiteral("beach.jpg"));

  // The two null cases differ: without a first list the result is a copy of the second, without a
  // second list it is null.
  PidlGuard copy{VEKUTILS::ConcatPIDLs(nullptr, relative.get())};
  EXPECT_TRUE(ItemIDs::Equal(copy.list, relative.get()));
  EXPECT_EQ(VEKUTILS::ConcatPIDLs(folder.get(), nullptr), nullptr);
}

TEST_F(VEKShellItemsTest, CuttingAOneItemListLeavesTheDesktop) {
  UniquePidl home = Parse("home");
  // StripLastID only returns a pointer into the caller's list and leaves the cutting to the
  // caller. With a single item that pointer is the start of the list.
  PItemIDList last = VEKUTILS::StripLastID(home.get());
  EXPECT_EQ(last, home.get());
  const int saved = ItemIDs::ItemSize(last);
  // A size of zero turns the item into a terminator, so the list becomes empty and stands for the
  // desktop. The saved size must be put back to make the item readable again.
  ItemIDs::SetItemSize(last, 0);
  EXPECT_EQ(VEKUTILS::DisplayNameABS(desktop.get(), home.get(), false), QStringLiteral("Desktop"));
  EXPECT_EQ(VEKUTILS::DisplayNameABS(desktop.get(), home.get(), true), ShellFolder::DesktopParsingName());
  ItemIDs::SetItemSize(last, saved);
  EXPECT_EQ(VEKUTILS::DisplayNameABS(desktop.get(), home.get(), false), QStringLiteral("Home"));
  EXPECT_EQ(VEKUTILS::StripLastID(nullptr), nullptr);
}

TEST_F(VEKShellItemsTest, AbsoluteNamesLeaveTheCallersListUntouchedUnderConcurrentUse) {
  UniquePidl file = Parse("home/Photos/2024/beach.jpg");
  // A byte snapshot, since a temporary cut that was restored afterwards would go unnoticed by
  // comparing names alone.
  const QByteArray before(reinterpret_cast<const char*>(file.get()), ItemIDs::ListSize(file.get()));
  // Plain threads, whose start and join the thread checker of the test builds sees: QtConcurrent's hand-overs
  // inside Qt would bury a real report among its own.
  std::vector<QString> names(64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Each thread takes every eighth slot, so thread 3 writes 3, 11, 19 and so on up to 59. No
      // two threads share an element, and the vector is sized beforehand so it never reallocates.
      for (size_t i = size_t(t); i < names.size(); i += 8)
        names[i] = VEKUTILS::DisplayNameABS(desktop.get(), file.get(), true);
    });
  for (std::thread& thread : threads) thread.join();
  for (const QString& name : names) EXPECT_EQ(name, tree.Path("home/Photos/2024/beach.jpg"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(file.get()), ItemIDs::ListSize(file.get())), before);
}

TEST_F(VEKShellItemsTest, RefusedQuestionsGiveEmptyNamesAndFalse) {
  // The length is given because the bytes contain zeros, at which a QByteArray built from the
  // pointer alone would stop.
  const QByteArray junk("\x09\x00zzzzzzz\x00\x00", 11);
  auto* list = reinterpret_cast<PCItemIDList>(junk.constData());
  EXPECT_TRUE(VEKUTILS::DisplayName(desktop.get(), list, false).isEmpty());
  EXPECT_TRUE(VEKUTILS::DisplayNameABS(desktop.get(), list, true).isEmpty());
  EXPECT_TRUE(VEKUTILS::DisplayName(nullptr, list, false).isEmpty());
  EXPECT_FALSE(VEKUTILS::IsFolder(desktop.get(), list));
  EXPECT_EQ(VEKUTILS::ImageIndex(list, false, false), 0);
}

TEST_F(VEKShellItemsTest, FolderQuestionsFollowTheDisk) {
  UniquePidl photos = Parse("home/Photos");
  UniquePidl year = Parse("home/Photos/2024");
  UniquePidl file = Parse("home/Photos/2024/beach.jpg");
  EXPECT_TRUE(VEKUTILS::IsFolder(desktop.get(), photos.get()));
  EXPECT_TRUE(VEKUTILS::HasChildrenFolders(desktop.get(), photos.get()));
  // 2024 holds only a file, which does not count as a child folder.
  EXPECT_FALSE(VEKUTILS::HasChildrenFolders(desktop.get(), year.get()));
  EXPECT_FALSE(VEKUTILS::IsFolder(desktop.get(), file.get()));
  EXPECT_NE(VEKUTILS::ImageIndex(photos.get(), false, true), VEKUTILS::ImageIndex(photos.get(), false, false));
}

}  // namespace
