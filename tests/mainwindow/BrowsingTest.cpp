/*
 * Drives a live main window through picture browsing: selecting, stepping, opening by path, drop,
 * command line or hand-over, and coming back at the next start. A selection does not open its
 * picture at once but starts a change timer, which the tests fire by hand, so the usual order is
 * select or trigger, ChangeTimer().Fire(), then compare OpenPicture() with the expected path.
 * OpenImage and its relatives are checked without that step. Texts of message boxes collect in
 * host.messages, and the form's own fields are set or read directly to reach states such as a
 * pending change. Tests of the keyboard first wait for an active window, because focus can't be
 * checked without one.
 */
#include "WindowFormHost.h"

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXSimpleDiagram.h"
#include "editing/HistogrammFrame.h"
#include "dialogs/TFormMessageDlg.h"
#include "mainwindow/ApplicationSettings.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "platform/instance/CopyData.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinTabBar.h"
#include "platform/skin/TspSkinTabControl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <QtTest/QTest>

namespace {

// A folder of pictures loaded into the window, named so that their order is known.
struct FolderHost : WindowFormHost {
  // Keeps the result of LoadFolder in a field because a constructor returns nothing and so can't
  // use ASSERT_TRUE. A test must assert loaded before it uses an index.
  explicit FolderHost(int count = 6) {
    // The digit makes name order equal creation order: p0.png is item 0, p5.png item 5. That holds
    // up to ten pictures, since p10.png sorts before p2.png as plain text. The red part, 30 * i,
    // gives the pictures different colours and stays within a byte up to i = 8.
    for (int i = 0; i < count; ++i) names << Picture(QStringLiteral("p%1.png").arg(i), 40, 30, qRgb(30 * i, 80, 120));
    loaded = LoadFolder(count);
  }
  // Paths as Picture() returns them, ready to be passed to OpenImage, in the order of the folder's
  // items.
  QStringList names;
  bool loaded = false;
};

// The texts as the menu shows them.
QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  // Unless it is set separately, iconText() is the action's text with the mnemonic ampersands
  // resolved: "R&&D.png" comes back as "R&D.png", which can be compared with a path.
  for (const QAction* action : menu->actions()) texts << action->iconText();
  return texts;
}

}  // namespace

TEST(PictureChange, FiveQuickSelectionsOpenOnlyThePictureSelectedWhenTheTimerFires) {
  FolderHost host;
  ASSERT_TRUE(host.loaded);
  // The first selection starts the timer and the other four find it running, so the delay counts
  // from the first one. The picture is taken from the selection at the time of firing, here 5.
  for (int index : {1, 2, 3, 4, 5}) host.Select(index);
  EXPECT_EQ(host.ChangeTimer().starts, 1);  // a running timer is not restarted
  EXPECT_EQ(host.ChangeTimer().interval, 500);
  EXPECT_TRUE(host.OpenPicture().isEmpty());
  host.ChangeTimer().Fire();
  EXPECT_EQ(host.OpenPicture(), host.PathAt(5));
  // One entry proves that pictures 1 to 4 were not opened in passing, which the open picture alone
  // would not show.
  EXPECT_EQ(*host.form->FRecentFiles, QStringList{host.PathAt(5)});
  EXPECT_FALSE(host.ChangeTimer().IsActive());
  EXPECT_TRUE(host.form->FAllowChange);
}

// Stepping away and back before the timer fires leaves the open picture open and selected: the picture passed on
// the way neither opens nor asks about the open one's edits.
TEST(PictureChange, ComingBackToTheOpenPictureBeforeTheTimerFiresKeepsItOpen) {
  FolderHost host(4);
  ASSERT_TRUE(host.loaded);
  host.Select(1);
  host.ChangeTimer().Fire();
  ASSERT_EQ(host.OpenPicture(), host.PathAt(1));
  // Two ways of going away and back: by selection, 1 to 3 to 1, and by the actions, 1 to 2 to 1.
  // Neither lets the timer fire on the way.
  const std::function<void()> routes[] = {
      [&] {
        host.Select(3);
        host.Select(1);
      },
      [&] {
        host.form->actNextImage->trigger();
        host.form->actPrevImage->trigger();
      },
  };
  // Switched on after picture 1 is open, so that leaving its edit below would bring up a question
  // and show in the message count.
  host.form->FAskAboutChanges = true;
  for (const auto& route : routes) {
    host.form->frameImageViewer->SetCommandParameter(QVariant(qint32(40)), 14, 0);  // an edit a leave asks about
    host.Flush();
    // Compared as a count from here, so that messages of an earlier route don't matter.
    const qsizetype asked = host.messages.size();
    route();
    host.ChangeTimer().Fire();
    EXPECT_EQ(host.OpenPicture().toStdString(), host.PathAt(1).toStdString());
    EXPECT_TRUE(host.form->MainFileCollection->GetSelectedItems()->IsSelected(1));
    EXPECT_FALSE(host.form->MainFileCollection->GetSelectedItems()->IsSelected(3));
    EXPECT_EQ(host.messages.size(), asked);
  }
}

TEST(PictureChange, NextAndPreviousWrapAroundTheFolder) {
  FolderHost host(3);
  ASSERT_TRUE(host.loaded);
  // One row of the table: the selection before the step, the action as a member pointer, since the
  // form is created anew by the host, and the index that must be open and selected afterwards.
  struct Step {
    int selected;  // -1: nothing selected
    QAction* TViewEditForm::*action;
    int expected;
  };
  // With three pictures, Next from 2 wraps to 0 and Previous from 0 wraps to 2. Without a
  // selection both actions go to the first picture.
  const Step steps[] = {{-1, &TViewEditForm::actNextImage, 0}, {-1, &TViewEditForm::actPrevImage, 0},
                        {2, &TViewEditForm::actNextImage, 0},  {0, &TViewEditForm::actPrevImage, 2},
                        {1, &TViewEditForm::actNextImage, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.selected);
    if (step.selected >= 0) {
      host.Select(step.selected);
      host.ChangeTimer().Fire();  // settles the change the selection started
    } else {
      // Clears the selection but leaves the open picture alone. In the second row picture 0 is
      // still open from the first, so a Previous counted from the open picture would land on 2
      // instead of the expected 0.
      host.form->MainFileCollection->GetSelectedItems()->Clear();
    }
    (host.form.get()->*step.action)->trigger();
    host.ChangeTimer().Fire();
    EXPECT_EQ(host.OpenPicture().toStdString(), host.PathAt(step.expected).toStdString());
    EXPECT_TRUE(host.form->MainFileCollection->GetSelectedItems()->IsSelected(step.expected));
  }
}

// The host has no pictures here, so the action must stop at its message without starting a change
// that would have nothing to open.
TEST(PictureChange, NextInAnEmptyFolderSaysSo) {
  WindowFormHost host;
  host.form->actNextImage->trigger();
  EXPECT_EQ(host.messages, QStringList{"No images in selection!"});
  EXPECT_FALSE(host.ChangeTimer().IsActive());
}

TEST(PictureChange, ARunThatStopsEarlyStillAllowsTheThumbnailButtonsAgain) {
  WindowFormHost host;
  // Sets up the state of a pending change, buttons blocked, but with no path to open. The handler
  // then leaves early, and that way out must set FAllowChange again too, or the thumbnail buttons
  // would stay blocked.
  host.form->FAllowChange = false;
  host.form->FPathToOpen.clear();
  host.ChangeTimer().Fire();
  EXPECT_TRUE(host.form->FAllowChange);
}

TEST(PictureChange, ArrowKeysStayWithTheFilmstripWhileTheEditorOpensTheChosenPicture) {
  FolderHost host(4);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  f.OpenImage(host.names[0]);
  f.SetMode(1);
  f.activateWindow();
  // QApplication::focusWidget() is null while no window of the application is active, so the focus
  // checks below need this wait.
  ASSERT_TRUE(host.WaitFor([&] { return f.isActiveWindow(); }));
  const TRect cell = f.oxbThumbsLine->GetItemRect(1);
  QTest::mouseClick(f.OxbThumbnailsCont, Qt::LeftButton, {}, cell.ToQRect().center());
  ASSERT_EQ(QApplication::focusWidget(), f.OxbThumbnailsCont);
  host.ChangeTimer().Fire();
  ASSERT_EQ(host.OpenPicture(), host.PathAt(1));

  // The editor's busy spell disables the filmstrip; keys pressed meanwhile must not reach a slider.
  f.frameImageViewerSwitchViewToFast(nullptr);
  // With the filmstrip disabled there may be no focus widget at all. Then the key has nowhere to
  // go, which is as good as a key that changes nothing.
  if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Right);
  f.frameImageViewerSwitchViewToSlow(nullptr);
  host.Flush();
  // An arrow key taken by an adjustment slider would have added an undo step, so a depth of 0
  // shows that none got it.
  EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), 0);
  ASSERT_EQ(QApplication::focusWidget(), f.OxbThumbnailsCont);
  QTest::keyClick(f.OxbThumbnailsCont, Qt::Key_Right);
  EXPECT_EQ(f.MainFileCollection->GetSelectedItems()->GetFirstSelectedItem()->GetIndex(), 2);
  EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), 0);
}

TEST(PictureChange, ArrowKeysGoOnFromTheOpenPictureInEitherThumbnailView) {
  FolderHost host(6);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  // Chosen in the grid, the picture opens; the filmstrip has never had a focused item of its own.
  host.Select(3);
  host.ChangeTimer().Fire();
  ASSERT_EQ(host.OpenPicture(), host.PathAt(3));
  struct Case {
    OxbView* view;
    OxbContainer* container;
    int expected;
  };
  // The order of the rows matters: the filmstrip steps from 3 to 4 and opens it, and the grid then
  // goes on from 4 to 5. That is why the focused item is expected at c.expected - 1 in both.
  const Case cases[] = {{f.oxbThumbsLine, f.OxbThumbnailsCont, 4}, {f.OxbThumbsWrappedLine, f.OxbThumbsCont, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.container->objectName().toStdString());
    EXPECT_EQ(c.view->GetSelectedItems()->FocusedItemIndex(), c.expected - 1);
    // Focus is set inside the view and the key is sent straight to the container, so this test
    // needs no active window.
    c.view->SetFocused(c.view);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(c.container, &right);
    EXPECT_EQ(f.MainFileCollection->GetSelectedItems()->GetFirstSelectedItem()->GetIndex(), c.expected);
    host.ChangeTimer().Fire();
    EXPECT_EQ(host.OpenPicture(), host.PathAt(c.expected));
  }
}

TEST(ThumbnailButtons, TheGridCellUnderTheMouseShowsTheButtonsItsClicksReach) {
  FolderHost host(6);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  // Selects and opens picture 0, so that cell 3, used below, is neither selected nor open and can
  // owe its buttons to the mouse alone.
  host.Select(0);
  host.ChangeTimer().Fire();
  f.SetMode(0);
  OxbView* grid = f.OxbThumbsWrappedLine;
  const TRect cell = grid->GetItemRect(3);
  // A click on the rotate button's place of a cell that is not selected rotates that picture, so the cell under
  // the mouse must show its buttons.
  const TPoint onButton = cell.CenterPoint();
  grid->DispatchMouseEnter(onButton.X, onButton.Y);
  grid->DispatchMouseMove(0, onButton.X, onButton.Y);
  EXPECT_TRUE(grid->GetItemState(3, cell) & osActivated);
  // The neighbour is checked as well, because a grid that activated its cells together would pass
  // the check of cell 3.
  EXPECT_FALSE(grid->GetItemState(2, grid->GetItemRect(2)) & osActivated);
  grid->DispatchMouseLeave();
  EXPECT_FALSE(grid->GetItemState(3, cell) & osActivated);
}

// A thumbnail button pressed on a picture that is not open waits for that picture. When the user stayed on the
// edited open picture instead (Cancel at the question), the button was kept waiting and turned or corrected the
// next picture opened in any way, and the thumbnail it was pressed on kept an edited mark.
TEST(ThumbnailButtons, AButtonWhosePictureChangeIsCancelledActsOnNoOtherPicture) {
  FolderHost host(3);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  host.Select(0);
  host.ChangeTimer().Fire();
  f.SetMode(0);
  f.FAskAboutChanges = true;
  // Gives picture 0 an unsaved edit, without which leaving it would raise no question to cancel.
  f.frameImageViewer->SetCommandParameter(QVariant(qint32(40)), 14, 0);
  host.Flush();
  auto* pressed = dynamic_cast<OxbPhotoFileItem*>(f.MainFileCollection->GetItem(1));
  ASSERT_NE(pressed, nullptr);
  {
    // The braces end the life of this answerer, so Cancel applies to the two button presses and
    // the change they start, but not to the later step to picture 2.
    ScopedMessageDlgAnswerer cancel([](TFormMessageDlg&) { return int(mrCancel); });
    // Both buttons are pressed before the timer fires, so two actions are waiting for picture 1
    // when the change is cancelled.
    f.ivWrappedLineThumbs->OnRotateRight(nullptr, pressed);
    f.ivWrappedLineThumbs->OnAutoCorrect(nullptr, pressed);
    host.ChangeTimer().Fire();
  }
  ASSERT_EQ(host.OpenPicture(), host.PathAt(0));
  EXPECT_FALSE(pressed->IsEdited());

  // Lets the edited picture 0 be left without a question. Picture 2 then opens, and an undo depth
  // of 0 shows that neither the rotation nor the correction was carried over to it.
  f.FAskAboutChanges = false;
  host.Select(2);
  host.ChangeTimer().Fire();
  ASSERT_EQ(host.OpenPicture(), host.PathAt(2));
  EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), 0);
}

TEST(PictureChange, ArrowKeysAfterTheEditTabGoToThePictureNotToAControlOfTheModeLeft) {
  FolderHost host(2);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  f.OpenImage(host.names[0]);
  f.activateWindow();
  ASSERT_TRUE(host.WaitFor([&] { return f.isActiveWindow(); }));
  // A control of the mode left had the keys: hidden with its panel, it handed them on to an adjustment slider or to
  // the mode tabs. Keys that stepped through the grid go on in the filmstrip, the same pictures.
  const struct {
    int mode;
    QWidget* focused;
    QWidget* focusedInEditMode;
  } cases[] = {{0, f.slThumbsSize, f.frameImageViewer->ieMainImageControl},
               {2, f.eCopies, f.frameImageViewer->ieMainImageControl},
               {0, f.OxbThumbsCont, f.OxbThumbnailsCont}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focused->objectName().toStdString());
    // Goes through the tab bar rather than SetMode, because the tabs are themselves a place where
    // the focus could end up. The tab index equals the mode number.
    f.tcSettings->TabBar()->setCurrentIndex(c.mode);
    host.Flush();
    c.focused->setFocus();
    // Makes sure the control really had the keys; if it had refused the focus, the switch would
    // have nothing to hand on and the check after it would prove little.
    ASSERT_EQ(QApplication::focusWidget(), c.focused);
    f.tcSettings->TabBar()->setCurrentIndex(1);
    host.Flush();
    ASSERT_EQ(f.FMode, 1);
    EXPECT_EQ(QApplication::focusWidget(), c.focusedInEditMode);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    host.Flush();
    // The three checks cover the wrong receivers of the key: the mode tabs would change FMode, a
    // slider its value, and an adjustment would add an undo step.
    EXPECT_EQ(f.FMode, 1);
    EXPECT_EQ(f.slTemperature->Value(), 0);
    EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), 0);
  }
}

// A question box, such as the one about the edits of the picture left, holds the keys while the chosen picture
// opens; the thumbnails, disabled meanwhile, handed them on to an adjustment slider or to the mode tabs, which kept
// them once the window was active again, before or after the editor was idle: Right then edited the new picture or
// left edit mode.
TEST(PictureChange, ArrowKeysGoBackToTheClickedThumbnailsAfterAQuestionBox) {
  FolderHost host(4);
  ASSERT_TRUE(host.loaded);
  TViewEditForm& f = *host.form;
  // Both modes are run with the question answered during the busy spell and after it, since the
  // focus has to come back in either order.
  const struct {
    int mode;
    OxbContainer* thumbnails;
    OxbView* view;
    bool activeAgainWhileBusy;
  } cases[] = {{1, f.OxbThumbnailsCont, f.oxbThumbsLine, false},
               {1, f.OxbThumbnailsCont, f.oxbThumbsLine, true},
               {0, f.OxbThumbsCont, f.OxbThumbsWrappedLine, false},
               {0, f.OxbThumbsCont, f.OxbThumbsWrappedLine, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thumbnails->objectName().toStdString() + (c.activeAgainWhileBusy ? " active while busy" : ""));
    // Starts again from picture 0, because the case before left item 2 selected.
    host.Select(0);
    host.ChangeTimer().Fire();
    f.SetMode(c.mode);
    f.activateWindow();
    ASSERT_TRUE(host.WaitFor([&] { return f.isActiveWindow(); }));
    // Makes the slider the previous holder of the focus, the likeliest one to get it back wrongly,
    // before the click gives it to the thumbnails.
    f.slTemperature->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(c.thumbnails, Qt::LeftButton, {}, c.view->GetItemRect(1).ToQRect().center());
    ASSERT_EQ(QApplication::focusWidget(), c.thumbnails);

    QDialog question;
    // show() instead of exec(), which would block here until the box was closed and leave no way
    // to interleave the busy spell.
    question.show();
    question.activateWindow();
    ASSERT_TRUE(host.WaitFor([&] { return question.isActiveWindow(); }));
    // An ASSERT inside this lambda leaves the lambda alone, not the test; the focus check further
    // down still runs after a failed wait.
    const auto answer = [&] {
      question.hide();
      f.activateWindow();
      ASSERT_TRUE(host.WaitFor([&] { return f.isActiveWindow(); }));
    };
    f.frameImageViewerSwitchViewToFast(nullptr);
    if (c.activeAgainWhileBusy) answer();
    f.frameImageViewerSwitchViewToSlow(nullptr);
    if (!c.activeAgainWhileBusy) answer();
    host.Flush();
    EXPECT_EQ(QApplication::focusWidget(), c.thumbnails);
    if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(f.FMode, c.mode);
    EXPECT_EQ(f.slTemperature->Value(), 0);
    // The click chose item 1 and a single Right must reach 2. The timer has not fired, so this is
    // about the selection and not about the open picture.
    EXPECT_EQ(f.MainFileCollection->GetSelectedItems()->GetFirstSelectedItem()->GetIndex(), 2);
  }
}

TEST(OpenImage, RefusesUnsupportedAndMissingPathsAndFoldersNamedLikePictures) {
  WindowFormHost host;
  // Opening for writing creates an empty file, and the temporary closes it at the end of the
  // statement.
  QFile(host.pictures + "notes.txt").open(QIODevice::WriteOnly);
  QDir().mkpath(host.pictures + "album.jpg");
  struct Case {
    QString path;
    QString message;
  };
  const Case cases[] = {{host.pictures + "notes.txt", "Format is not supported"},
                        {host.pictures + "gone.jpg", "File not found"},
                        {host.pictures + "album.jpg", "Format is not supported"}};
  for (const Case& c : cases) {
    // Emptied for each path, so that the comparison demands exactly one message and no leftovers.
    host.messages.clear();
    host.form->OpenImage(c.path);
    EXPECT_EQ(host.messages, QStringList{c.message}) << c.path.toStdString();
    EXPECT_TRUE(host.OpenPicture().isEmpty());
  }
}

TEST(OpenImage, OpeningTheOpenPictureAgainDoesNothing) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  host.form->OpenImage(a);
  host.form->OpenImage(a);
  EXPECT_TRUE(host.messages.isEmpty());
  // Opening is recorded even for a picture already in the list, so a second entry here would mean
  // that the picture had been opened again.
  EXPECT_EQ(host.form->FRecentFiles->size(), 1);
}

// A picture smaller than the view opens at 100 %, one larger fitted: the zoom slider and the View menu follow.
TEST(OpenImage, TheZoomControlsShowTheZoomThePictureOpensAt) {
  WindowFormHost host;
  host.form->SetMode(1);
  // Begins with another zoom checked, so that the controls have to change to pass.
  host.form->act3Zoom->trigger();
  host.form->OpenImage(host.Picture("small.png", 48, 32));
  ASSERT_EQ(host.form->frameImageViewer->GetZoom(), 1.0);
  // Position 2 of the slider is the one that goes with a zoom of 1.0.
  EXPECT_EQ(host.form->slEditZoom->Value(), 2);
  EXPECT_TRUE(host.form->actRealSize->isChecked());
  EXPECT_FALSE(host.form->act3Zoom->isChecked());
}

TEST(OpenImage, AFailedOpenForgetsTheSavedUndoDepth) {
  WindowFormHost host;
  const QString broken = host.pictures + "broken.jpg";
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture at all");
  file.close();
  // Planted by hand in place of an earlier save; a value left over would be compared with the undo
  // history of a different picture.
  host.form->FUndoDepthAtSave = 3;
  host.form->OpenImage(broken);
  EXPECT_EQ(host.messages.size(), 1);
  EXPECT_EQ(host.form->FUndoDepthAtSave, 0);
}

TEST(OpenImage, FollowsThePicturesFolderInTheTree) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  host.form->OpenImage(a);
  EXPECT_EQ(host.OpenPicture(), a);
  // The paths are cleaned on both sides because host.pictures ends in a slash, which would make
  // equal folders compare as different.
  EXPECT_EQ(QDir::cleanPath(host.form->MainFileCollection->Directory()), QDir::cleanPath(host.pictures));
  EXPECT_TRUE(host.TreeShows(host.pictures));
}

// Needs a file system that tells upper from lower case; otherwise the second Picture() call would
// overwrite the first and the folder would hold one file instead of two.
TEST(OpenImage, OpensAndSelectsThePictureNotItsNamesakeInAnotherCase) {
  WindowFormHost host;
  const QString upper = host.Picture("Shot.png", 48, 32, qRgb(200, 0, 0));
  const QString lower = host.Picture("shot.png", 48, 32, qRgb(0, 0, 200));
  ASSERT_TRUE(host.LoadFolder(2));
  for (const QString& path : {lower, upper}) {
    SCOPED_TRACE(path.toStdString());
    host.form->OpenImage(path);
    // Opening by path may also move the selection and so start the timer. Firing it shows that the
    // change which follows does not bring in the namesake.
    if (host.ChangeTimer().IsActive()) host.ChangeTimer().Fire();
    EXPECT_EQ(host.OpenPicture().toStdString(), path.toStdString());
    const OxbItem* selected = host.form->MainFileCollection->GetSelectedItems()->GetFirstSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(host.PathAt(selected->GetIndex()).toStdString(), path.toStdString());
  }
}

TEST(FolderListing, ListsEveryPictureTypeAsAPhotoAndNothingElse) {
  WindowFormHost host;
  host.Picture("a.png");
  // The files hold no picture data, so what gets listed depends on the name's ending, whatever its
  // case. With a.png the first five make the six expected below; notes.txt, g.jpg.bak and the
  // folder h.jpg must stay out.
  for (const char* name : {"b.TGA", "c.pef", "d.sr2", "e.raw", "f.tif", "notes.txt", "g.jpg.bak"}) {
    QFile file(host.pictures + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  QDir().mkpath(host.pictures + "h.jpg");
  ASSERT_TRUE(host.LoadFolder(6));
  for (const char* name : {"a.png", "b.TGA", "c.pef", "d.sr2", "e.raw", "f.tif"}) {
    const int index = host.IndexOfName(name);
    // Stops before GetItem is given a negative index for a name that was not listed.
    ASSERT_GE(index, 0) << name;
    EXPECT_NE(dynamic_cast<OxbPhotoFileItem*>(host.form->MainFileCollection->GetItem(index)), nullptr) << name;
  }
}

TEST(RecentFiles, ListsEveryOpenOldestFirstAndKeepsFive) {
  WindowFormHost host;
  QStringList paths;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) paths << host.Picture(name);
  EXPECT_FALSE(host.form->miOpenRecent->isEnabled());
  host.form->OpenImage(paths[0]);
  host.form->OpenImage(paths[1]);
  host.form->OpenImage(paths[0]);
  // The same path may stand in the list twice: it records openings, not distinct pictures.
  EXPECT_EQ(MenuTexts(host.form->miOpenRecent), (QStringList{paths[0], paths[1], paths[0]}));
  EXPECT_TRUE(host.form->miOpenRecent->isEnabled());
  for (int i = 2; i < 5; ++i) host.form->OpenImage(paths[i]);
  // Six openings, a b a c d e, are one more than the list keeps, so the oldest a drops out and b a
  // c d e remain.
  EXPECT_EQ(MenuTexts(host.form->miOpenRecent), (QStringList{paths[1], paths[0], paths[2], paths[3], paths[4]}));
  host.form->miOpenRecent->actions().at(0)->trigger();
  EXPECT_EQ(host.OpenPicture(), paths[1]);
}

TEST(RecentFiles, ANameWithAnAmpersandIsShownAndOpenedAsItIs) {
  WindowFormHost host;
  // A menu takes a lone ampersand as the mark of a shortcut letter, so the names must be escaped
  // for display and yet open under their true paths. One has blanks around it, the other letters.
  const QStringList paths = {host.Picture("Tom & Jerry.png"), host.Picture("R&D.png")};
  for (const QString& path : paths) host.form->OpenImage(path);
  EXPECT_EQ(MenuTexts(host.form->miOpenRecent), paths);
  host.form->miOpenRecent->actions().at(0)->trigger();
  EXPECT_EQ(host.OpenPicture(), paths[0]);
}

TEST(Drops, OnlyTheFirstDroppedFileIsOpened) {
  WindowFormHost host;
  const QStringList files = {host.Picture("a.png"), host.Picture("b.png"), host.Picture("c.png")};
  host.form->dfThumbsDragDragFinish(nullptr, files);
  EXPECT_EQ(host.OpenPicture(), files[0]);
  // Shows that the other two files were not opened after or before the first; they would have left
  // entries of their own.
  EXPECT_EQ(host.form->FRecentFiles->size(), 1);
}

TEST(CommandLine, JoinsSplitArgumentsAndBringsTheWindowForward) {
  struct Case {
    QStringList arguments;
    bool opens;
  };
  // The false keeps the window from being created yet, because the arguments have to be in place
  // before Create() runs.
  WindowFormHost probe({}, false);
  const QString spaced = probe.Picture("my picture.png");
  // Splits at the last blank, the one in the file name, so a blank in the folder's path stays
  // within the first part. Joined again with one blank, the two parts give the full path.
  const int blank = spaced.lastIndexOf(' ');
  const QString first = spaced.left(blank), second = spaced.mid(blank + 1);
  // An option before the name does not disturb the joining, while the same option after it leaves
  // nothing to open.
  const Case cases[] = {{{first, second}, true}, {{"-f", first, second}, true}, {{first, second, "-f"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join('|').toStdString());
    probe.seams.Arguments = QStringList{"VEKKandra"} + c.arguments;
    probe.Create();
    EXPECT_EQ(probe.OpenPicture(), c.opens ? spaced : QString());
  }
}

TEST(CommandLine, APictureThatCannotBeOpenedIsReportedOverTheShownWindow) {
  WindowFormHost probe({}, false);
  const QString broken = probe.pictures + "broken.jpg";
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The two leading bytes are the start marker of a JPEG, so the file looks like one until
  // decoding fails. The blank also ends the second hex escape, which would otherwise take in any
  // hex digits that followed.
  file.write("\xFF\xD8 not a picture");
  file.close();
  probe.seams.Arguments = QStringList{"VEKKandra", broken};
  int reported = 0;
  bool windowShown = false;
  ScopedMessageDlgAnswerer answerer([&](TFormMessageDlg&) {
    ++reported;
    // Read at the moment the box appears, inside Create(), since the window would be visible
    // afterwards in either case. windowHandle() is null until the native window exists, hence the
    // check before isVisible().
    windowShown = probe.form->windowHandle() && probe.form->windowHandle()->isVisible();
    return mrOk;
  });
  probe.Create();
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(windowShown) << "the message came before the window was on screen";
}

TEST(Opening, APictureThatCannotBeLoadedLeavesNoHistogramOfThePreviousOne) {
  WindowFormHost host;
  const TJIXSimpleDiagram* histogram = host.form->frameHistogramm->sdHistogramm;
  host.form->OpenImage(host.Picture("a.png"));
  // Fills the diagram at once instead of waiting for the window to do it, and the next check
  // confirms there is something to be cleared.
  host.form->UpdateHistogram();
  ASSERT_GT(histogram->GetSeriesCount(), 0);
  const QString broken = host.pictures + "broken.jpg";
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xFF\xD8 not a picture");
  file.close();
  host.form->OpenImage(broken);
  EXPECT_EQ(host.messages.size(), 1);
  // Gives a delayed histogram update the time to run, so that one still pending for the previous
  // picture would show up here.
  QTest::qWait(50);
  EXPECT_EQ(histogram->GetSeriesCount(), 0);
}

TEST(HandOver, APictureHandedOverWhileADialogIsOpenWaitsUntilItCloses) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  const QString b = host.Picture("b.png");
  host.form->OpenImage(a);
  QDialog dialog;  // say, the Save As dialog of the open picture
  // Modal but shown without exec(), so the test can go on and deliver the message while the dialog
  // is open.
  dialog.setModal(true);
  dialog.show();
  CopyData record;
  record.lpData = b.toUtf8() + '\0';
  host.form->WMCopyData(record);
  // The window flashes on arrival, although the picture itself has to wait for the dialog.
  EXPECT_EQ(host.form->FFlashCount, 1);
  QTest::qWait(500);
  EXPECT_EQ(host.OpenPicture(), a);
  dialog.close();
  // Opening follows the closing in a later turn of the event loop, so it is waited for rather than
  // checked at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.OpenPicture() == b; }, 30000));
}

TEST(HandOver, ALaterStartsFileIsOpenedAndTheWindowFlashesInAnyCase) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  CopyData record;
  // A folder instead of a picture: nothing opens, but the window still flashes.
  record.lpData = QDir::cleanPath(host.pictures).toUtf8() + '\0';
  host.form->WMCopyData(record);
  EXPECT_TRUE(host.OpenPicture().isEmpty());
  EXPECT_EQ(host.form->FFlashCount, 1);
  // The path ends at the zero byte, and what comes after it must not become part of the file name.
  record.lpData = a.toUtf8() + '\0' + "trailing";
  host.form->WMCopyData(record);
  EXPECT_EQ(host.OpenPicture(), a);
  EXPECT_EQ(host.form->FFlashCount, 2);
}

TEST(FolderTree, AStaleSliderGuardDoesNotSwallowAFolderChange) {
  WindowFormHost host({}, false);
  host.Picture("a.png");
  // A neighbour of the pictures folder, made before the window is created so that the tree can
  // find it.
  const QString other = host.folder.path() + "/other";
  QDir().mkpath(other);
  host.Create();
  ASSERT_TRUE(host.LoadFolder(1));
  // Planted as if a slider update had left it set. The folder change must neither be stopped by it
  // nor reset it.
  host.form->FEditToSlider = true;
  host.form->fvFolders->SetPath(other);
  EXPECT_TRUE(host.WaitFor([&] {
    return QDir::cleanPath(host.form->MainFileCollection->Directory()) == QDir::cleanPath(other);
  }));
  EXPECT_TRUE(host.form->FEditToSlider);  // the sliders' guard is theirs alone
}

TEST(LastView, TheOpenPictureComesBackFittedAtTheNextStart) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  host.form->OpenImage(a);
  // A zoom other than fitted, so that the fitted view after the restart can't be just the old
  // value kept.
  host.form->frameImageViewer->SetZoom(3);
  host.form->close();
  // Reads the file back through a separate object, which shows that closing wrote the path to disk
  // and not just to the window's memory.
  ApplicationSettings written;
  ASSERT_TRUE(written.Load(host.form->FSettingsPath));
  EXPECT_EQ(written.GetPath(), a);

  // Destroys the first window before the next is created; the host keeps the folders and settings
  // that the new one starts from.
  host.form.reset();
  host.Create();
  EXPECT_EQ(host.OpenPicture(), a);
  // -1 is the zoom value of a fitted picture, not a scale.
  EXPECT_EQ(host.form->frameImageViewer->GetZoom(), -1);
  EXPECT_TRUE(host.TreeShows(host.pictures));
  EXPECT_EQ(*host.form->FRecentFiles, QStringList{a});
}

TEST(LastView, WithoutAUsablePathTheTreeShowsMyPictures) {
  WindowFormHost host;
  const QString a = host.Picture("a.png");
  host.form->OpenImage(a);
  host.form->close();
  host.form.reset();
  // Removed after the settings were written, so the next start finds a path that leads nowhere. It
  // falls back to the pictures folder of the user without a message.
  QFile::remove(a);
  host.Create();
  EXPECT_TRUE(host.OpenPicture().isEmpty());
  EXPECT_TRUE(host.TreeShows(host.myPictures));
  EXPECT_TRUE(host.messages.isEmpty());
}
