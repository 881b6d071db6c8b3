/*
 * Resolves numeric folder ids to item lists and paths and compares them with what the desktop
 * folder reports. Each test sets up a ShellTestTree first, so the expected locations come from
 * that tree. Being declared first, the tree is also destroyed last, after the folders and lists
 * that were obtained while it existed.
 */
#include "platform/shellnamespace/SpecialFolders.h"
#include "platform/shellnamespace/ShellFolder.h"

#include "common/ShellTestTree.h"

#include <gtest/gtest.h>

TEST(SpecialFolders, DesktopAndDrivesAreTheDesktopAndVirtualFoldersAreNeverListed) {
  ShellTestTree tree;
  ShellFolderPtr desktop = ShellFolder::Desktop();
  for (int id : {SpecialFolderId::Desktop, SpecialFolderId::Drives}) {
    UniquePidl list = SpecialFolders::Location(id);
    ASSERT_TRUE(list);
    // The desktop is the root, so its list is present but has no items; that differs from the null
    // list an unknown id gives.
    EXPECT_TRUE(ItemIDs::IsEmpty(list.get()));
  }
  std::vector<UniquePidl> children;
  ASSERT_TRUE(desktop->EnumObjects(ShellEnum::Folders | ShellEnum::NonFolders | ShellEnum::IncludeHidden, children));
  for (int id : {SpecialFolderId::Controls, SpecialFolderId::BitBucket, SpecialFolderId::Network}) {
    UniquePidl list = SpecialFolders::Location(id);
    ASSERT_TRUE(list) << id;
    EXPECT_TRUE(SpecialFolders::Path(id).isEmpty());
    for (const UniquePidl& child : children) EXPECT_NE(desktop->CompareIDs(0, child.get(), list.get()), 0);
  }
}

TEST(SpecialFolders, UserFoldersFollowTheEnvironment) {
  ShellTestTree tree;
  ShellFolderPtr desktop = ShellFolder::Desktop();
  UniquePidl pictures = SpecialFolders::Location(SpecialFolderId::MyPictures);
  ASSERT_TRUE(pictures);
  QString path;
  desktop->GetDisplayNameOf(pictures.get(), ShellName::ForParsing, path);
  EXPECT_EQ(path, tree.Path("home/Pictures"));
  EXPECT_EQ(SpecialFolders::Path(SpecialFolderId::Profile), tree.Path("home"));
  EXPECT_FALSE(SpecialFolders::Location(SpecialFolderId::Templates));  // no home/Templates in the tree
  // An id outside the known set yields null, not the desktop.
  EXPECT_FALSE(SpecialFolders::Location(0x7777));
}
