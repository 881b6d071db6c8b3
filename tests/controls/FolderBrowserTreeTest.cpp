/*
 * Checks the browser's folder tree: which folders it shows, how the selected node and the path
 * move together, and how renames, deletions and changes on disk reach it. Make builds the browser,
 * Go opens the way down to a folder and selects it, and Settle lets the reading finish before
 * nodes are compared. Changes made on disk arrive later through watchers, which is why those tests
 * use WaitFor. Nodes are plain QStandardItem pointers into the model, so a test holds on to one
 * only where the node is expected to survive. The last test needs no browser and checks row
 * colours alone.
 */
#include "FolderBrowserFixture.h"

#include "common/InotifyInstances.h"
#include "controls/folderbrowser/FVTreeDelegate.h"

#include <QDir>
#include <QFile>
#include <atomic>

namespace {

TEST_F(FolderBrowserTest, DriveSwitchesHideTheirDrivesAtEveryDepthAndAskNothingWhenAllAreOn) {
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/ramdisk")));
  // The source is copied into both browsers, so the counter is shared through a pointer to keep
  // one total. Being atomic, it stays correct even if folders are looked at on another thread.
  auto asked = std::make_shared<std::atomic_int>(0);
  const QString usb = P("usb"), cdrom = P("cdrom"), ram = P("home/ramdisk");
  auto kinds = [=](const QString& path) {
    ++*asked;
    if (path.startsWith(usb)) return DriveType::Removable;
    if (path.startsWith(cdrom)) return DriveType::CDROM;
    if (path.startsWith(ram)) return DriveType::RAMDisk;
    return DriveType::Fixed;
  };
  // The callback runs before the browser's window is built, so the source is already in place when
  // the first folders are read.
  Make(kDefaultFileViewerStyles, [&](TspJIXFileViewer& b) { b.SetDriveKindSource(kinds); });
  QStandardItem* root = browser->RootNode();
  ASSERT_NE(root, nullptr);
  // With every drive switch on there is nothing to hide, so the kind of a drive, which may be slow
  // to find out, is never asked for.
  EXPECT_EQ(*asked, 0);
  EXPECT_TRUE(ChildTexts(root).contains(QStringLiteral("usb")));

  const TspJIXFileViewerStyles hidden = kDefaultFileViewerStyles & ~(FVStyle(spfvsShowRemovable) |
                                                                      FVStyle(spfvsShowCD) | FVStyle(spfvsShowRAM));
  Make(hidden, [&](TspJIXFileViewer& b) { b.SetDriveKindSource(kinds); });
  // The second Make replaces the browser, and the old root went with its model, so it has to be
  // fetched again.
  root = browser->RootNode();
  const QStringList places = ChildTexts(root);
  EXPECT_FALSE(places.contains(QStringLiteral("usb")));
  EXPECT_FALSE(places.contains(QStringLiteral("cdrom")));
  EXPECT_TRUE(places.contains(QStringLiteral("net")));
  ASSERT_TRUE(Go("home/Docs"));
  QStandardItem* home = browser->SelectedNode()->parent();
  // The RAM disk sits inside home and not among the places, so its absence here shows that the
  // switches also work further down the tree.
  EXPECT_EQ(ChildTexts(home), (QStringList{QStringLiteral("Docs"), QStringLiteral("Photos"), QStringLiteral("Pictures")}));
  EXPECT_GT(*asked, 0);
}

TEST_F(FolderBrowserTest, SetPathFollowsFoldersAndKeepsTheSelectionForMissingOnes) {
  Make();
  int changes = 0;
  browser->OnChangePath = [&](QObject* sender) {
    EXPECT_EQ(sender, browser.get());
    ++changes;
  };
  ASSERT_TRUE(Go("home/Photos/2024/May"));
  EXPECT_EQ(browser->SelectedNode()->text(), QStringLiteral("May"));
  // One report for the whole walk: the folders opened on the way down to May do not count as
  // changes of path.
  EXPECT_EQ(changes, 1);

  ASSERT_TRUE(Go("home/Photos/2024/May"));  // the selected folder again: read again, told again
  EXPECT_EQ(changes, 2);

  // A path that cannot be followed to its end changes nothing: the selection stays on May and the
  // handler is not called.
  browser->SetPath(P("home/Photos/missing"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->Path(), P("home/Photos/2024/May"));
  EXPECT_EQ(changes, 2);

  // A path overtaken by another before its folders were read is not followed.
  browser->SetPath(P("home/Docs"));
  // There is no Settle between these two calls, so the second replaces the first while it is still
  // pending.
  browser->SetPath(P("home/Photos/2023"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->Path(), P("home/Photos/2023"));

  // An empty path stands for the desktop, the root of the tree, and Path then gives the desktop's
  // own parsing name instead of an empty string.
  browser->SetPath(QString());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->SelectedNode(), browser->RootNode());
  EXPECT_EQ(browser->Path(), ShellFolder::DesktopParsingName());
}

TEST_F(FolderBrowserTest, PathSetBeforeTheWindowIsAppliedWhenItIsBuilt) {
  // No tree exists yet when the path is set, so it has to be kept and followed once the window is
  // built.
  Make(kDefaultFileViewerStyles, [&](TspJIXFileViewer& b) { b.SetPath(P("home/Photos/2023")); });
  EXPECT_EQ(browser->SelectedNode()->text(), QStringLiteral("2023"));
  EXPECT_EQ(browser->Path(), P("home/Photos/2023"));
}

TEST_F(FolderBrowserTest, CollapsingANodeAboveTheSelectionSelectsIt) {
  Make();
  ASSERT_TRUE(Go("home/Photos/2024/May"));
  int changes = 0;
  browser->OnChangePath = [&](QObject*) { ++changes; };
  QStandardItem* photos = browser->SelectedNode()->parent()->parent();
  // Closing Photos discards the nodes below it, including the selected one, so the selection moves
  // up to Photos before they go. Node pointers to 2024 or May must not be used from here on.
  browser->TreeView()->SetExpanded(photos, false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->SelectedNode(), photos);
  EXPECT_EQ(browser->Path(), P("home/Photos"));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(TspJIXFileViewer::ChildNodes(photos).isEmpty());
  // The model holds no children now, yet the node must still claim to have some, or it could not
  // be opened again.
  EXPECT_TRUE(TspSkinTreeView::HasChildren(photos));  // read afresh when opened again
}

TEST_F(FolderBrowserTest, ADeviceChangeRereadsTheDrivesAndReturnsToTheFolder) {
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("usb/DCIM")));
  Make();
  ASSERT_TRUE(Go("home/Photos/2023"));
  QStringList seen;
  browser->OnChangePath = [&](QObject*) { seen << browser->Path(); };

  QStringList mounts = tree.DefaultMounts();
  mounts.removeAt(1);  // the stick goes
  // The mount table has to be rewritten before Recheck, since the difference between the two is
  // what counts as a device change.
  ASSERT_TRUE(tree.WriteMountTable(mounts));
  notifier->Recheck();
  ASSERT_TRUE(Settle());
  // Settle may return while the browser is still on the desktop, halfway through the reread, so
  // the return to the folder is waited for separately.
  ASSERT_TRUE(WaitFor([&] { return browser->Path() == P("home/Photos/2023"); }));
  // Rereading the drives first moves the selection to the desktop and then back to the folder, and
  // the handler hears of both steps.
  EXPECT_EQ(seen, (QStringList{ShellFolder::DesktopParsingName(), P("home/Photos/2023")}));
  EXPECT_FALSE(ChildTexts(browser->RootNode()).contains(QStringLiteral("usb")));
}

TEST_F(FolderBrowserTest, TreeRenameRefusesNamesThatLeaveTheFolder) {
  Make();
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Photos/Taken")));
  ASSERT_TRUE(Go("home/Photos/2023"));
  QStandardItem* node = browser->SelectedNode();
  // The name with a zero character would be cut to "x" by C calls that take a path. "Taken" is an
  // empty folder, which POSIX rename() would replace without an error, so the browser has to check
  // for it beforehand.
  for (const QString& name : {QStringLiteral("../Escaped"), QStringLiteral("a/b"), QStringLiteral(".."),
                              QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("Taken"),
                              QString()}) {
    browser->TreeNodeEdited(node, name);
    EXPECT_TRUE(QDir(P("home/Photos/2023")).exists()) << name.toStdString();
    EXPECT_EQ(node->text(), QStringLiteral("2023"));
  }
  // This is where "../Escaped" would have put the folder, seen from home/Photos.
  EXPECT_FALSE(QDir(P("home/Escaped")).exists());

  browser->TreeNodeEdited(node, QStringLiteral("Older"));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(QDir(P("home/Photos/Older")).exists());
  EXPECT_EQ(browser->Path(), P("home/Photos/Older"));
  EXPECT_EQ(browser->SelectedNode()->text(), QStringLiteral("Older"));
}

TEST_F(FolderBrowserTest, TreeDeletionNeedsAnAcceptingHandlerAndNeverTakesProtectedFolders) {
  Make(kDefaultFileViewerStyles & ~FVStyle(spfvsReadOnly));
  ASSERT_TRUE(Go("home/Photos/2023"));
  browser->DeleteTreeItem();  // no handler: nothing goes
  EXPECT_TRUE(QDir(P("home/Photos/2023")).exists());

  QStringList asked;
  browser->OnDeletion = [&](QObject*, const QString& path, bool& accept) {
    asked << path;
    accept = true;
  };
  // These three are places directly below the desktop. They must be refused before the handler is
  // asked, since the handler would accept.
  for (const char* rel : {"home", "usb", "root"}) {
    ASSERT_TRUE(Go(rel));
    browser->DeleteTreeItem();
    EXPECT_TRUE(QDir(P(rel)).exists()) << rel;
  }
  browser->SetPath(QString());
  ASSERT_TRUE(Settle());
  browser->DeleteTreeItem();
  EXPECT_TRUE(asked.isEmpty());

  // A link inside the folder is removed, never what it points to.
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/keep.txt")));
  ASSERT_TRUE(QFile::link(P("home/Docs"), P("home/Photos/2023/docs-link")));
  ASSERT_TRUE(Go("home/Photos/2023"));
  // The parent is fetched before the deletion, because the selected node is gone afterwards.
  QStandardItem* photos = browser->SelectedNode()->parent();
  browser->DeleteTreeItem();
  ASSERT_TRUE(Settle());
  // One question covers the whole folder; the link inside it is not asked about separately.
  EXPECT_EQ(asked, (QStringList{P("home/Photos/2023")}));
  EXPECT_FALSE(QDir(P("home/Photos/2023")).exists());
  EXPECT_TRUE(QFile::exists(P("home/Docs/keep.txt")));
  EXPECT_FALSE(ChildTexts(photos).contains(QStringLiteral("2023")));
}

TEST_F(FolderBrowserTest, ReadOnlyBrowserDeletesNothing) {
  Make(kDefaultFileViewerStyles | FVStyle(spfvsReadOnly));
  // The handler agrees to everything, so the read-only style alone is what keeps the folder.
  browser->OnMultiDelete = [](QObject*, bool& accept) { accept = true; };
  ASSERT_TRUE(Go("home/Photos/2023"));
  browser->DeleteTreeItem();
  EXPECT_TRUE(QDir(P("home/Photos/2023")).exists());
}

TEST_F(FolderBrowserTest, AFolderMadeOnDiskAppearsInTheTreeThroughItsWatcher) {
  Make();
  ASSERT_TRUE(Go("home/Photos"));
  QStandardItem* photos = browser->SelectedNode();
  browser->TreeView()->SetExpanded(photos, true);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Photos/2025")));
  EXPECT_TRUE(WaitFor([&] { return ChildTexts(photos).contains(QStringLiteral("2025")); }));
  ASSERT_TRUE(QDir(P("home/Photos/2023")).removeRecursively());
  EXPECT_TRUE(WaitFor([&] { return !ChildTexts(photos).contains(QStringLiteral("2023")); }));
  // The new folder is sorted in by name, and the removed one leaves no stale node behind.
  EXPECT_EQ(ChildTexts(photos), (QStringList{QStringLiteral("2024"), QStringLiteral("2025")}));
}

// A folder added beside an open one used to close it and drop the selection, while its stale children stayed in
// the model: the renames below it were never read again and came back under their old names when it reopened.
TEST_F(FolderBrowserTest, ChangesOnDiskKeepOpenFoldersOpenAndTheirNamesCurrent) {
  Make();
  ASSERT_TRUE(Go("home/Photos/2024/May"));
  // These three pointers are kept through the changes on purpose: comparing them later shows that
  // the nodes were reused and not rebuilt under the same names.
  QStandardItem* may = browser->SelectedNode();
  QStandardItem* year = may->parent();
  QStandardItem* photos = year->parent();
  ASSERT_EQ(ChildTexts(photos), (QStringList{QStringLiteral("2023"), QStringLiteral("2024")}));

  // 2020 sorts ahead of both existing folders, so the open 2024 moves down a row and has to stay
  // open while it does.
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Photos/2020")));
  ASSERT_TRUE(WaitFor([&] { return ChildTexts(photos).contains(QStringLiteral("2020")); }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ChildTexts(photos), (QStringList{QStringLiteral("2020"), QStringLiteral("2023"), QStringLiteral("2024")}));
  EXPECT_TRUE(browser->TreeView()->Expanded(year));
  EXPECT_EQ(browser->SelectedNode(), may);
  EXPECT_EQ(browser->Path(), P("home/Photos/2024/May"));

  ASSERT_TRUE(QDir().rename(P("home/Photos/2024/May"), P("home/Photos/2024/June")));
  EXPECT_TRUE(WaitFor([&] { return ChildTexts(year) == QStringList{QStringLiteral("June")}; }));
  ASSERT_TRUE(QDir().rename(P("home/Photos/2023"), P("home/Photos/2022")));
  EXPECT_TRUE(WaitFor([&] {
    return ChildTexts(photos) == QStringList{QStringLiteral("2020"), QStringLiteral("2022"), QStringLiteral("2024")};
  }));
  EXPECT_TRUE(browser->TreeView()->Expanded(year));
}

// The watch of a place's whole subtree stops short of some folders the tree shows (hidden ones here; elsewhere its
// cap, the user's watch limit or another file system): an open folder watches its own.
TEST_F(FolderBrowserTest, AnOpenFolderOutsideItsPlacesWatchFollowsChangesOnDisk) {
  // The leading dot makes .albums a hidden folder, which puts everything below it outside the
  // watch of its place.
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/.albums/2024")));
  Make();
  ASSERT_TRUE(Go("home/.albums/2024"));
  QStandardItem* albums = browser->SelectedNode()->parent();
  ASSERT_EQ(albums->text(), QStringLiteral(".albums"));
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/.albums/2025")));
  EXPECT_TRUE(WaitFor([&] { return ChildTexts(albums).contains(QStringLiteral("2025")); }));
  ASSERT_TRUE(QDir().rename(P("home/.albums/2025"), P("home/.albums/2026")));
  EXPECT_TRUE(WaitFor([&] {
    return ChildTexts(albums) == QStringList{QStringLiteral("2024"), QStringLiteral("2026")};
  }));

  // Closing the folder ends its watcher with it.
  const int watchers = browser->Watchers()->TreeWatcherCount();
  const int watches = browser->Watchers()->SharedWatch().WatchCount();
  browser->TreeView()->SetExpanded(albums, false);
  EXPECT_EQ(browser->Watchers()->TreeWatcherCount(), watchers - 1);
  EXPECT_EQ(browser->Watchers()->SharedWatch().WatchCount(), watches - 1);
}

// Each open folder used to hold an inotify instance of its own, of the few the user's programs share: opening
// many starved the others, and then ours stopped following the disk without a word.
TEST_F(FolderBrowserTest, OpeningManyFoldersTakesNoFurtherInotifyInstances) {
  const char* deep = "home/Photos/2024/May/a/b/c/d/e/f/g/h/i/j";
  ASSERT_TRUE(tree.MakeDir(QString::fromLatin1(deep)));
  Make();
  ASSERT_TRUE(Go("home/Photos/2024"));
  // The baseline is taken while the browser is already running and watching, so it includes the
  // instances it needs anyway.
  const int instances = InotifyInstanceCount();
  const int open = browser->Watchers()->SharedWatch().WatchCount();
  ASSERT_TRUE(Go(deep));
  // Going down to j opens May and the nine folders a to i, which makes 1 + 9 = 10 new watches. j
  // itself is selected but need not be open.
  EXPECT_GE(browser->Watchers()->SharedWatch().WatchCount(), open + 10);  // May and a to i at least
  EXPECT_EQ(InotifyInstanceCount(), instances);

  // The deepest open folder still follows the disk.
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Photos/2024/May/a/b/c/d/e/f/g/h/i/k")));
  QStandardItem* i = browser->SelectedNode()->parent();
  ASSERT_EQ(i->text(), QStringLiteral("i"));
  EXPECT_TRUE(WaitFor([&] { return ChildTexts(i) == QStringList{QStringLiteral("j"), QStringLiteral("k")}; }));
}

TEST(FolderBrowserTreeLook, RowFillsFollowSelectionAndVisibleIndex) {
  FVTreeDelegate::Look look;
  look.second = QColor(83, 83, 83);
  look.selected = QColor(219, 219, 219);
  struct Case {
    bool advanced, selected;
    int visible;
    std::optional<QColor> fill;
  };
  // A plain look draws no fill, even for a selected row. In an advanced look selection comes
  // first, whatever the index; otherwise odd visible indexes get the second colour, so 1 is filled
  // while 0 and 2 are not.
  const Case cases[] = {
      {false, true, 1, std::nullopt},          {true, false, 0, std::nullopt},
      {true, false, 1, QColor(83, 83, 83)},    {true, false, 2, std::nullopt},
      {true, true, 0, QColor(219, 219, 219)},  {true, true, 3, QColor(219, 219, 219)},
  };
  for (const Case& c : cases) {
    look.advanced = c.advanced;
    EXPECT_EQ(FVTreeDelegate::RowFill(look, c.selected, c.visible), c.fill) << c.visible;
  }
  EXPECT_EQ(FVTreeDelegate::FontColor(true), QColor(Qt::black));
  EXPECT_EQ(FVTreeDelegate::FontColor(false), QColor(Qt::white));
}

}  // namespace
