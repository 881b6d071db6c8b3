/*
 * Checks the folder dialog on a small test tree whose top folders stand for drives of different
 * kinds. It covers which folders each option refuses, how the selection sets the OK button and the
 * status text, how new folders are named and renamed, and what the modal SelectDirectory call
 * hands back. Each test gets a fresh tree with a link and a folder without write permission, and
 * names its paths relative to that tree.
 */
#include "shell/FolderBrowserDialog.h"

#include "platform/shellnamespace/DriveInfo.h"
#include "shell/FolderBrowserModel.h"

#include "common/ShellTestTree.h"

#include <QApplication>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FolderBrowserDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"usb/DCIM", "cdrom/disc", "net/share", "home/Photos/2024", "home/.secret/inner",
                               "home/locked", "ram/tmp"})
      ASSERT_TRUE(tree.MakeDir(QString::fromLatin1(folder)));
    ASSERT_EQ(::symlink(tree.NativePath("home/Photos").constData(), tree.NativePath("home/PhotoLink").constData()), 0);
    ASSERT_EQ(::chmod(tree.NativePath("home/locked").constData(), 0555), 0);
  }
  // Gives the write permission back while the tree still exists: TearDown runs before the
  // fixture's members are destroyed.
  void TearDown() override { ::chmod(tree.NativePath("home/locked").constData(), 0755); }

  ShellTestTree tree;
};

TEST_F(FolderBrowserDialogTest, EachOptionRefusesItsKindOfFolderOnly) {
  const DriveInfo drives;
  struct Case {
    const char* rel;
    // The full set of options that must refuse this folder; the others must accept it. The 9
    // folders against 7 options make 63 checks. "usb" has two flags because it is a drive root on
    // a removable drive, while "usb/DCIM" has only one. SetUp makes no folder "missing", yet it
    // has to count as remote.
    VEKSelDirParam refusedBy;
  } cases[] = {
      {"usb/DCIM", sdpExcludeRemovable},
      {"usb", sdpExcludeRemovable | sdpExcludeDrive},
      {"cdrom/disc", sdpExcludeCDROM},
      {"ram/tmp", sdpExcludeRAMDisk},
      {"net/share", sdpExcludeRemote},
      {"missing", sdpExcludeRemote},
      {"home/PhotoLink", sdpExcludeLink},
      {"home/locked", sdpExcludeReadOnly},
      {"home/Photos", {}},
  };
  const VEKSelDirOption all[] = {sdpExcludeRemovable, sdpExcludeCDROM, sdpExcludeRAMDisk, sdpExcludeRemote,
                                 sdpExcludeDrive,     sdpExcludeLink,  sdpExcludeReadOnly};
  for (const Case& c : cases) {
    const QString path = tree.Path(QString::fromLatin1(c.rel));
    for (VEKSelDirOption option : all)
      EXPECT_EQ(FolderBrowserDialog::Refuses(path, option, drives), c.refusedBy.testFlag(option))
          << c.rel << " option " << option;
  }
}

TEST_F(FolderBrowserDialogTest, DriveRootDisablesOkAndAFolderBelowShowsItsPath) {
  FolderBrowserDialog dialog(QStringLiteral("Save all changed photos to:"), sdpExcludeDrive);
  EXPECT_FALSE(dialog.IsOkEnabled());  // nothing selected yet
  // A refused folder can still be selected: SelectedPath gives it back, but OK stays off and no
  // path is shown.
  dialog.SetSelectedPath(tree.Path("usb"));
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("usb"));
  EXPECT_FALSE(dialog.IsOkEnabled());
  EXPECT_TRUE(dialog.StatusText().isEmpty());

  dialog.SetSelectedPath(tree.Path("usb/DCIM"));
  EXPECT_TRUE(dialog.IsOkEnabled());
  EXPECT_EQ(dialog.StatusText(), tree.Path("usb/DCIM"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FolderBrowserDialogTest, PathThroughAHiddenFolderCanStillBeSelected) {
  FolderBrowserDialog dialog(QString(), {});
  // The leading dot makes .secret a hidden folder, and the selection must still reach the folder
  // inside it.
  dialog.SetSelectedPath(tree.Path("home/.secret/inner"));
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("home/.secret/inner"));
  dialog.SetSelectedPath(tree.Path("home/nothing-here"));
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("home/.secret/inner"));  // a path to nothing changes nothing
}

TEST_F(FolderBrowserDialogTest, NewFolderIsMadeBelowTheSelectionAndRenamedOnlyToValidNames) {
  FolderBrowserDialog dialog(QString(), {});
  dialog.SetSelectedPath(tree.Path("home/Photos"));
  dialog.MakeNewFolder();
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("home/Photos/New Folder"));
  // Making a folder moves the selection onto it, so the parent is selected again; otherwise the
  // second folder would be made inside the first.
  dialog.SetSelectedPath(tree.Path("home/Photos"));
  dialog.MakeNewFolder();
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("home/Photos/New Folder (2)"));

  const QModelIndex created = dialog.Tree()->currentIndex();
  FolderBrowserModel* model = dialog.Model();
  // In turn: a path out of the parent, the parent itself, no name, and a name already taken, as
  // SetUp made home/Photos/2024.
  for (const QString& bad : {QStringLiteral("../escaped"), QStringLiteral(".."), QString(), QStringLiteral("2024")})
    EXPECT_FALSE(model->setData(created, bad)) << bad.toStdString();
  EXPECT_TRUE(QDir(tree.Path("home/Photos/New Folder (2)")).exists());
  // This is where the folder would have gone had "../escaped" been accepted.
  EXPECT_FALSE(QDir(tree.Path("home/escaped")).exists());

  ASSERT_TRUE(model->setData(created, QStringLiteral("Holiday")));
  EXPECT_TRUE(QDir(tree.Path("home/Photos/Holiday")).exists());
  // The selection and the status text follow the rename without a new SetSelectedPath.
  EXPECT_EQ(dialog.SelectedPath(), tree.Path("home/Photos/Holiday"));
  EXPECT_EQ(dialog.StatusText(), tree.Path("home/Photos/Holiday"));
}

TEST_F(FolderBrowserDialogTest, SelectDirectoryGivesTheConfirmedFolderAndKeepsThePathOnCancel) {
  auto answer = [](bool confirm, const QString& select) {
    // SelectDirectory does not return until the dialog closes, so the answer is queued before the
    // call and fires once the dialog's event loop runs. Capturing by value copies the path,
    // because the caller's string may be gone by then.
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<FolderBrowserDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      if (!select.isEmpty()) dialog->SetSelectedPath(select);
      if (confirm) dialog->accept();
      else dialog->reject();
    });
  };
  QString path = tree.Path("home/Photos");
  // Selects another folder and then cancels, which shows that path is written only after a
  // confirmed choice.
  answer(false, tree.Path("usb/DCIM"));
  EXPECT_FALSE(VEKUTILS::SelectDirectory(QStringLiteral("Choose"), path, {}, nullptr));
  EXPECT_EQ(path, tree.Path("home/Photos"));

  answer(true, tree.Path("home/Photos/2024"));
  EXPECT_TRUE(VEKUTILS::SelectDirectory(QStringLiteral("Choose"), path, {}, nullptr));
  EXPECT_EQ(path, tree.Path("home/Photos/2024"));
}

}  // namespace
