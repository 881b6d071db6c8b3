/*
 * Checks the browser's file list against real files in a test tree: what its cells show, which
 * entries become rows, and what renaming, deleting and opening do on disk. A test puts its files
 * in place, builds the browser with Make, opens a folder with Go, and then acts through the
 * browser's methods, key events or the disk itself. Where a step makes the browser read a folder
 * again, Settle or WaitFor has to return true before the rows are compared. Rows are found by name
 * through Row, because a new reading may move them.
 */
#include "FolderBrowserFixture.h"

#include "controls/folderbrowser/FVListModel.h"
#include "platform/skin/TspSkinCustomListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads straight from the model, so no painting is needed first. An invalid QVariant turns into an
// empty string, so an empty result can mean either blank text or no value at all.
QString Cell(TspJIXFileViewer* browser, int row, int column, int role = Qt::DisplayRole) {
  return browser->ListModel()->data(browser->ListModel()->index(row, column), role).toString();
}

// The event is delivered before sendEvent returns, so it can live on the stack. It goes to
// whichever view is current, and no matching release follows.
void PressKey(TspJIXFileViewer* browser, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(browser->ListView()->CurrentView(), &press);
}

TEST_F(FolderBrowserTest, DetailsShowSizesInThousandsAndAttributeLetters) {
  struct File {
    const char* name;
    qint64 bytes;
    const char* size;
  };
  // Sizes are bytes divided by 1000 with the remainder dropped and a floor of 1KB: 2500 gives 2,
  // while 999 and 0 would give 0 and are raised to 1. The 5,000,000,000 byte file does not fit in
  // 32 bits, so a narrowed size would show here.
  const File files[] = {{"a999.jpg", 999, "1KB"}, {"b1000.jpg", 1000, "1KB"}, {"c2500.jpg", 2500, "2KB"},
                        {"d0.jpg", 0, "1KB"},     {"e5g.raw", 5'000'000'000, "5000000KB"}};
  for (const File& file : files) {
    QFile out(P("home/Docs/") + QString::fromLatin1(file.name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(out.resize(file.bytes));  // sparse: the big one takes no room
  }
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/.hidden.jpg")));
  // Taking away the write bits is what produces the R in the attribute column; the leading dot of
  // the name produces the H.
  ASSERT_EQ(::chmod(QFile::encodeName(P("home/Docs/.hidden.jpg")).constData(), 0444), 0);
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Docs/Sub")));
  Make();
  ASSERT_TRUE(Go("home/Docs"));
  for (const File& file : files)
    EXPECT_EQ(Cell(browser.get(), Row(QString::fromLatin1(file.name)), 1), QString::fromLatin1(file.size)) << file.name;
  // A folder has no size, so its cell stays blank instead of getting the 1KB floor.
  EXPECT_EQ(Cell(browser.get(), Row(QStringLiteral("Sub")), 1), QString());

  const int hidden = Row(QStringLiteral(".hidden.jpg"));
  ASSERT_GE(hidden, 0);
  EXPECT_EQ(Cell(browser.get(), hidden, 4), QStringLiteral("RH"));
  const QColor grey = browser->ListModel()->data(browser->ListModel()->index(hidden, 0), Qt::ForegroundRole).value<QColor>();
  EXPECT_EQ(grey, QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
  EXPECT_FALSE(browser->ListModel()->data(browser->ListModel()->index(Row(QStringLiteral("a999.jpg")), 0), Qt::ForegroundRole).isValid());

  // The letters come out in the fixed order R, H, S, A, whatever order the flags are combined in.
  EXPECT_EQ(FVListModel::AttributeText(FileAttr::Archive | FileAttr::ReadOnly | FileAttr::System | FileAttr::Hidden),
            QStringLiteral("RHSA"));
  EXPECT_EQ(FVListModel::AttributeText(FileAttr::Archive | FileAttr::Hidden), QStringLiteral("HA"));
}

TEST_F(FolderBrowserTest, DetailsAreReadOnlyForRowsThatAreShown) {
  // Far more rows than a viewport can show, so some must still be waiting for their details after
  // one paint.
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/f%1.jpg").arg(i)));
  Make();
  ASSERT_TRUE(Go("home/Docs"));
  // repaint() paints before it returns, so the visible rows have asked for their cells by the time
  // the pending ones are counted. With update() the paint could come after the loop.
  browser->ListView()->CurrentView()->viewport()->repaint();
  ASSERT_EQ(browser->EntryCount(), kFiles);
  int pending = 0;
  for (int i = 0; i < browser->EntryCount(); ++i) pending += browser->GetShellItem(i)->NeedsDetails;
  EXPECT_GT(pending, 0);
  EXPECT_EQ(browser->GetShellItem(0)->NeedsDetails, 0);  // painted
  // The value is not used: asking for one cell is enough to make the model read that row's
  // details, even for a row that was never painted.
  Cell(browser.get(), kFiles - 1, 1);
  EXPECT_EQ(browser->GetShellItem(kFiles - 1)->NeedsDetails, 0);
}

TEST_F(FolderBrowserTest, FiltersAndTheAdditionHandlerDecideWhichFilesAreListed) {
  for (const char* file : {"home/Docs/a.jpg", "home/Docs/b.PNG", "home/Docs/notes.txt"})
    ASSERT_TRUE(tree.WriteFile(QString::fromLatin1(file)));
  // A folder named like a text file: it stays listed under the picture filter, which shows that
  // patterns apply to files and not to folders.
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Docs/Sub.txt")));
  Make();
  ASSERT_TRUE(Go("home/Docs"));
  // The string holds pairs of a description and its patterns, split by bars, with semicolons
  // between patterns. Indexes count pairs from 1, so 2 is "All files" and 3 is past the end and
  // falls back to 1. Matching ignores case, since *.png lets b.PNG in.
  browser->SetFilters(QStringLiteral("Pictures|*.jpg;*.png|All files|*.*"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ListNames(), (QStringList{QStringLiteral("Sub.txt"), QStringLiteral("a.jpg"), QStringLiteral("b.PNG")}));
  browser->SetFilterIndex(2);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ListNames().contains(QStringLiteral("notes.txt")));
  browser->SetFilterIndex(3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->FilterIndex(), 1);
  EXPECT_FALSE(ListNames().contains(QStringLiteral("notes.txt")));

  QStringList offered;
  browser->OnAddition = [&](QObject*, const QString& path, bool& accept) {
    offered << QFileInfo(path).fileName();
    accept = !path.endsWith(QLatin1String("a.jpg"));
  };
  // The handler has a say while a folder is being read, so the rows already listed have to be read
  // again. It is offered the files that passed the filter: neither notes.txt nor the folder
  // Sub.txt reaches it.
  browser->Refresh();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(offered, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.PNG")}));
  EXPECT_EQ(ListNames(), (QStringList{QStringLiteral("Sub.txt"), QStringLiteral("b.PNG")}));
}

TEST_F(FolderBrowserTest, ListRenameRefusesNamesThatLeaveTheFolderOrReplaceAFile) {
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/a.jpg"), "A"));
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/b.jpg"), "B"));
  // The read-only bit is cleared so that a refused rename below can be put down to the name and
  // not to the style.
  Make(kDefaultFileViewerStyles & ~FVStyle(spfvsReadOnly));
  ASSERT_TRUE(Go("home/Docs"));
  // The first name would move the file up into home, the second into a subfolder, the third names
  // the parent itself, and the last belongs to another file.
  for (const QString& name : {QStringLiteral("../a.jpg"), QStringLiteral("x/a.jpg"), QStringLiteral(".."),
                              QStringLiteral("b.jpg")}) {
    browser->ListViewEndEdit(Row(QStringLiteral("a.jpg")), name);
    EXPECT_TRUE(QFile::exists(P("home/Docs/a.jpg"))) << name.toStdString();
  }
  QFile b(P("home/Docs/b.jpg"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  // rename() on POSIX replaces an existing file without asking, so b.jpg merely existing proves
  // nothing. Its content must still be its own "B" and not the "A" of a.jpg.
  EXPECT_EQ(b.readAll(), QByteArray("B"));
  EXPECT_FALSE(QFile::exists(P("home/a.jpg")));

  browser->ListViewEndEdit(Row(QStringLiteral("a.jpg")), QStringLiteral("c.jpg"));
  EXPECT_TRUE(QFile::exists(P("home/Docs/c.jpg")));
  EXPECT_TRUE(ListNames().contains(QStringLiteral("c.jpg")));
}

TEST_F(FolderBrowserTest, ListDeletionAsksPerItemAndRemovesLinksButNotTheirTargets) {
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/a.jpg")));
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Photos/keep.jpg")));
  // The link leads to a folder with a file in it, so a deletion that followed the link would take
  // keep.jpg along.
  ASSERT_TRUE(QFile::link(P("home/Photos"), P("home/Docs/photos-link")));
  Make(kDefaultFileViewerStyles & ~FVStyle(spfvsReadOnly));
  ASSERT_TRUE(Go("home/Docs"));
  browser->ListView()->CurrentView()->selectAll();
  browser->DeleteItem();  // no handler
  EXPECT_EQ(browser->EntryCount(), 2);

  QStringList asked;
  browser->OnDeletion = [&](QObject*, const QString& path, bool& accept) {
    asked << QFileInfo(path).fileName();
    accept = true;
  };
  browser->ListView()->CurrentView()->selectAll();
  browser->DeleteItem();
  // The link to a folder is listed ahead of the file, so a.jpg is the last row and is asked about
  // first. Going from the end keeps the numbers of the rows still to be handled valid.
  EXPECT_EQ(asked, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("photos-link")}));  // last row first
  EXPECT_EQ(browser->EntryCount(), 0);
  // isSymLink looks at the link itself, whereas exists() would follow it and answer for the
  // target.
  EXPECT_FALSE(QFileInfo(P("home/Docs/photos-link")).isSymLink());
  EXPECT_TRUE(QFile::exists(P("home/Photos/keep.jpg")));

  // The desktop's entries are its places: never deleted from the list.
  browser->SetPath(QString());
  ASSERT_TRUE(Settle());
  asked.clear();
  browser->ListView()->CurrentView()->selectAll();
  browser->DeleteItem();
  // The handler would accept, so an empty list shows that the desktop's entries are turned down
  // before anyone is asked.
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(QDir(P("home")).exists());
}

TEST_F(FolderBrowserTest, NewFolderTakesTheNextFreeNameAndOpensItForRenaming) {
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Docs/New Folder")));
  ASSERT_TRUE(tree.MakeDir(QStringLiteral("home/Docs/New Folder1")));
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/z.jpg")));
  Make(kDefaultFileViewerStyles & ~FVStyle(spfvsReadOnly));
  ASSERT_TRUE(Go("home/Docs"));
  // The first name tried carries no number, then counting starts at 1: "New Folder" and "New
  // Folder1" are taken, which leaves "New Folder2".
  browser->BtnNewFolderClick();
  EXPECT_TRUE(QDir(P("home/Docs/New Folder2")).exists());
  // The new row is added at the end, after z.jpg, instead of being sorted in among the folders.
  // The index and editing checks that follow rely on that.
  EXPECT_EQ(ListNames().constLast(), QStringLiteral("New Folder2"));
  EXPECT_EQ(browser->ListView()->ItemIndex(), browser->EntryCount() - 1);
  EXPECT_TRUE(browser->ListIsEditing());
  // Either the tree already shows the new folder, or its parent node is closed and need not list
  // it yet.
  EXPECT_TRUE(ChildTexts(browser->SelectedNode()).contains(QStringLiteral("New Folder2")) ||
              !browser->TreeView()->Expanded(browser->SelectedNode()));
}

TEST_F(FolderBrowserTest, OpeningEntriesFollowsFoldersAndLinksAndReportsFiles) {
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/pic.jpg")));
  ASSERT_TRUE(QFile::link(P("home/Photos/2024"), P("home/Docs/to-2024")));
  Make();
  int opened = 0;
  browser->OnListViewDblClick = [&](QObject* sender) {
    EXPECT_EQ(sender, browser->ListView());
    ++opened;
  };
  ASSERT_TRUE(Go("home/Docs"));
  // ListViewDblClick takes no row and acts on the current one, so the index has to be set first.
  browser->ListView()->SetItemIndex(Row(QStringLiteral("pic.jpg")));
  browser->ListViewDblClick();
  EXPECT_EQ(opened, 1);

  browser->ListView()->SetItemIndex(Row(QStringLiteral("to-2024")));
  browser->ListViewDblClick();
  ASSERT_TRUE(Settle());
  // Opening a link to a folder lands on the target's own path, not on home/Docs/to-2024.
  EXPECT_EQ(browser->Path(), P("home/Photos/2024"));

  browser->ListView()->SetItemIndex(Row(QStringLiteral("May")));
  PressKey(browser.get(), Qt::Key_Return);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->Path(), P("home/Photos/2024/May"));
}

TEST_F(FolderBrowserTest, KeysSelectAllAndGoUpToTheFolderJustLeft) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Photos/2024/May/p%1.jpg").arg(i)));
  Make();
  ASSERT_TRUE(Go("home/Photos/2024/May"));
  PressKey(browser.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(browser->SelectedRows().size(), 3);

  PressKey(browser.get(), Qt::Key_Backspace);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->Path(), P("home/Photos/2024"));
  // After going up, the folder just left is the selected row, so pressing Return would lead
  // straight back into it.
  EXPECT_EQ(browser->SelectedRows(), (QList<int>{Row(QStringLiteral("May"))}));

  int keys = 0;
  browser->OnKeyDown = [&](QObject*, int& key, TShiftState) { keys += key == VK::F1 ? 1 : 0; };
  PressKey(browser.get(), Qt::Key_F1);
  EXPECT_EQ(keys, 1);
}

TEST_F(FolderBrowserTest, RereadingTheShownFolderKeepsTheSelectedRows) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
    ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/") + QLatin1String(name)));
  Make();
  ASSERT_TRUE(Go("home/Docs"));
  browser->ListView()->SetItemIndex(Row(QStringLiteral("b.jpg")));
  browser->Refresh();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(browser->SelectedRows(), (QList<int>{Row(QStringLiteral("b.jpg"))}));
}

TEST_F(FolderBrowserTest, FilesMadeRenamedAndDeletedOnDiskShowUpThroughTheWatcher) {
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/old.jpg")));
  Make();
  ASSERT_TRUE(Go("home/Docs"));
  ASSERT_TRUE(tree.WriteFile(QStringLiteral("home/Docs/new.jpg")));
  EXPECT_TRUE(WaitFor([&] { return ListNames().contains(QStringLiteral("new.jpg")); }));
  ASSERT_TRUE(QFile::rename(P("home/Docs/old.jpg"), P("home/Docs/renamed.jpg")));
  EXPECT_TRUE(WaitFor([&] { return ListNames().contains(QStringLiteral("renamed.jpg")); }));
  ASSERT_TRUE(QFile::remove(P("home/Docs/new.jpg")));
  // Comparing the whole list also proves that old.jpg went when it was renamed. No Refresh is
  // called anywhere in this test, so the watcher has to bring each change.
  EXPECT_TRUE(WaitFor([&] { return ListNames() == QStringList{QStringLiteral("renamed.jpg")}; }));
}

}  // namespace
