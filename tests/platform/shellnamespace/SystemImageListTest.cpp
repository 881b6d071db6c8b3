/*
 * Checks which shell items share an icon index and that the index leads to a pixmap of bounded
 * size. Paths in the temporary tree are parsed to item lists, and the lists are turned into
 * indexes by the one shared SystemImageList.
 */
#include "platform/shellnamespace/SystemImageList.h"
#include "platform/shellnamespace/ShellFolder.h"

#include "common/ShellTestTree.h"

#include <gtest/gtest.h>

TEST(SystemImageList, ItemsOfOneKindShareAnIndex) {
  ShellTestTree tree;
  for (const char* file : {"home/a.jpg", "home/b.JPG", "home/c.txt", "home/noext"}) ASSERT_TRUE(tree.WriteFile(QString::fromLatin1(file)));
  ShellFolderPtr desktop = ShellFolder::Desktop();
  auto& icons = SystemImageList::Instance();
  auto index = [&](const char* rel, bool open = false) {
    UniquePidl list = desktop->ParseDisplayName(tree.Path(QString::fromLatin1(rel)));
    return icons.IndexOf(list.get(), open);
  };
  // The extension decides, without regard to case.
  EXPECT_EQ(index("home/a.jpg"), index("home/b.JPG"));
  EXPECT_NE(index("home/a.jpg"), index("home/c.txt"));
  // Index 0 is the fallback, for a file without an extension here and for a null list below.
  EXPECT_EQ(index("home/noext"), 0);
  ASSERT_TRUE(tree.MakeDir("home/Album"));
  EXPECT_NE(index("home/Album"), index("home/Album", true));
  ASSERT_TRUE(tree.MakeDir("usb/DCIM"));
  EXPECT_EQ(index("home/Album"), index("usb/DCIM"));
  EXPECT_NE(index("usb"), index("net"));
  EXPECT_EQ(icons.IndexOf(nullptr, false), 0);
  for (const bool large : {true, false}) {
    const QPixmap pixmap = icons.Pixmap(index("usb"), large);
    ASSERT_FALSE(pixmap.isNull()) << large;
    // The bounds are upper limits: a smaller pixmap passes.
    EXPECT_LE(pixmap.width(), large ? 32 : 16);
    EXPECT_LE(pixmap.height(), large ? 32 : 16);
  }
}
