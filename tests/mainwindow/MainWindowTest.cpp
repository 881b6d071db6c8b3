#include "WindowFormHost.h"

#include "controls/TSkinData.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXGifView.h"
#include "controls/jix/TJIXRollout.h"
#include "controls/skindata/OxbSkinData.h"
#include "editing/Navigator.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSkinPainter.h"
#include "itemviews/layouts/ImageFileItemView.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "mainwindow/TFrameWelcomeScreen.h"
#include "mainwindow/TSaveDialog.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinComboBox.h"
#include "platform/skin/TspSkinImagesMenu.h"
#include "platform/skin/TspSkinMenuSpeedButton.h"
#include "platform/skin/TspSkinNumericEdit.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"
#include "platform/skin/TspSkinTreeView.h"
#include "shell/VEKRegistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QToolButton>
#include <QTest>

TEST(MainWindowFirstShow, StartsMaximisedInEditModeWithItsFoldersAndFirstRunMark) {
  WindowFormHost host;
  TViewEditForm& form = *host.form;
  EXPECT_FALSE(form.FFirstShow);
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(form.FMode, 1);
  EXPECT_EQ(form.tcSettings->TabIndex(), 1);
  EXPECT_TRUE(form.actSetEditMode->isChecked());
  EXPECT_FALSE(form.actSetBrowseMode->isChecked());
  EXPECT_FALSE(form.miThumbnails->isVisible());
  EXPECT_TRUE(form.pnlEditing->isVisible());
  EXPECT_FALSE(form.pnlBrowse->isVisible());
  EXPECT_EQ(form.windowTitle(), "VEK Kandra");

  const QString base = host.seams.DataFolder + "/MORVANE/VEKKandra/";
  EXPECT_EQ(form.FSettingsPath, base + "Settings.xml");
  EXPECT_EQ(form.FChangedPhotosDir, base + "Changed_Photos/");
  EXPECT_EQ(form.FUserPresetsDir, base + "Presets/");
  EXPECT_TRUE(QDir(form.FChangedPhotosDir).exists());
  EXPECT_TRUE(QDir(form.FUserPresetsDir).exists());
  EXPECT_EQ(VEKRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\MORVANE\\Kandra").ReadString("FirstRun", "?"), "0");
}

TEST(MainWindowFirstShow, ALaterShowChangesNothing) {
  WindowFormHost host;
  host.form->SetMode(0);
  host.form->hide();
  host.form->show();
  EXPECT_EQ(host.form->FMode, 0);
  EXPECT_TRUE(host.form->pnlBrowse->isVisible());
}

TEST(MainWindowDestruction, RemovesItsOwnStoreFolderOnly) {
  WindowFormHost host;
  const QString store = host.form->FChangedPhotosDir;
  QFile(store + "1.kst").open(QIODevice::WriteOnly);
  host.form.reset();
  EXPECT_FALSE(QDir(store).exists());

  // A store path that is not the window's own is never deleted.
  host.Create();
  QDir().mkpath(host.pictures + "elsewhere");
  QFile(host.pictures + "elsewhere/keep.txt").open(QIODevice::WriteOnly);
  host.form->FChangedPhotosDir = host.pictures + "elsewhere/";
  host.form.reset();
  EXPECT_TRUE(QFile::exists(host.pictures + "elsewhere/keep.txt"));
}

TEST(MainWindowCaption, ALongFileNameIsCutAndShownWholeInTheHint) {
  WindowFormHost host;
  const QString fifty(50, QLatin1Char('n'));
  const QString exact = host.Picture(QString(46, QLatin1Char('e')) + ".png");   // 50 characters with ".png"
  const QString longer = host.Picture(fifty + ".png");                          // 54 characters
  host.form->OpenImage(exact);
  EXPECT_EQ(host.form->windowTitle(), QString(46, QLatin1Char('e')) + ".png  -  VEK Kandra");
  EXPECT_TRUE(host.form->toolTip().isEmpty());
  host.form->OpenImage(longer);
  EXPECT_EQ(host.form->windowTitle(), fifty + "...  -  VEK Kandra");
  EXPECT_EQ(host.form->toolTip(), fifty + ".png");
}

TEST(MainWindowCaption, CaptionRuleCutsAfterFiftyCharacters) {
  const QString title = "VEK Kandra";
  const QString fifty(50, QLatin1Char('a'));
  bool cut = true;
  EXPECT_EQ(TViewEditForm::CaptionFor(fifty, title, &cut), fifty + "  -  " + title);
  EXPECT_FALSE(cut);
  EXPECT_EQ(TViewEditForm::CaptionFor(fifty + "b", title, &cut), fifty + "...  -  " + title);
  EXPECT_TRUE(cut);
  EXPECT_EQ(TViewEditForm::CaptionFor(QString(), title, &cut), title);
}

TEST(MainWindowModes, EachModeShowsItsPanelsTabAndMenuState) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  host.form->OpenImage(host.Picture("a.png"));
  struct Case {
    int mode;
    TspSkinPanel* shownPanel;
    TspSkinPanel* shownBar;  // none in print mode
    QAction* checked;
    bool thumbnailsItem;
  };
  const Case cases[] = {{0, f.pnlBrowse, f.pnlBrowseBottom, f.actSetBrowseMode, true},
                        {1, f.pnlEditing, f.pnlEditBottom, f.actSetEditMode, false},
                        {2, f.pnlPrint, nullptr, f.actSetPrintMode, false},
                        {1, f.pnlEditing, f.pnlEditBottom, f.actSetEditMode, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    f.SetMode(c.mode);
    EXPECT_EQ(f.FMode, c.mode);
    EXPECT_EQ(f.tcSettings->TabIndex(), c.mode);
    for (TspSkinPanel* panel : {f.pnlBrowse, f.pnlEditing, f.pnlPrint})
      EXPECT_EQ(panel->isVisible(), panel == c.shownPanel) << panel->objectName().toStdString();
    for (TspSkinPanel* bar : {f.pnlBrowseBottom, f.pnlEditBottom})
      EXPECT_EQ(bar->isVisible(), bar == c.shownBar) << bar->objectName().toStdString();
    for (QAction* action : {f.actSetBrowseMode, f.actSetEditMode, f.actSetPrintMode})
      EXPECT_EQ(action->isChecked(), action == c.checked);
    EXPECT_EQ(f.miThumbnails->isVisible(), c.thumbnailsItem);
    EXPECT_EQ(f.actThumbnails->isEnabled(), c.mode == 0);
  }
}

// A view whose names the skin lacks falls back to plain grey with no selected cell: the filmstrip under the
// picture once did, in a dark window.
TEST(MainWindowLook, TheGridAndTheFilmstripFindTheirBackgroundsInTheSkin) {
  TSkinData builtIn;  // the program's skin, as at start-up
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  const std::pair<OxbView*, ImageFileItemView*> pairs[] = {{f.OxbThumbsWrappedLine, f.ivWrappedLineThumbs},
                                                          {f.oxbThumbsLine, f.ivLineThumbs}};
  for (const auto& [view, cells] : pairs) {
    SCOPED_TRACE(view->objectName().toStdString());
    const OxbSkinData* entry = view->BackgroundPainter()->Entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetRect("Views." + view->SkinPrefix() + ".Background"), TRect());
    for (const char* name : {".Background.Solid", ".Background.Selected.Solid", ".BackgroundEdit.Solid", ".ImageItemEdge"})
      EXPECT_NE(entry->GetRect("ItemViews." + cells->SkinPrefix() + name), TRect()) << name;
  }
}

TEST(MainWindowLook, PictureButtonsShowTheirPicturesAndTheSplitButtonItsLayout) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  const std::pair<TspSkinSpeedButton*, int> tools[] = {{f.sbRedEye, 0}, {f.sbRetouche, 1}, {f.sbBrush, 2}, {f.sbCrop, 3}};
  for (const auto& [button, picture] : tools) {
    EXPECT_EQ(button->ImageList(), f.ilInstruments) << button->objectName().toStdString();
    EXPECT_EQ(button->ImageIndex(), picture) << button->objectName().toStdString();
  }
  ASSERT_EQ(f.ilInstruments->Count(), 4);
  for (TspSkinSpeedButton* button : {f.sbCCW, f.sbCW, f.sbFullScreen, f.btnBrowseFullScreen, static_cast<TspSkinSpeedButton*>(f.sbAB)}) {
    ASSERT_NE(button->ImageList(), nullptr) << button->objectName().toStdString();
    EXPECT_FALSE(button->ImageList()->Image(button->ImageIndex()).isNull()) << button->objectName().toStdString();
  }
  f.OpenImage(host.Picture("a.png"));
  host.Flush();
  for (int layout : {2, 1, 3, 0}) {
    f.imABStylesItemClick(layout);
    EXPECT_EQ(f.sbAB->ImageIndex(), layout);
  }
  const QList<QAction*> layouts = f.imABStyles->Items();
  ASSERT_EQ(layouts.size(), 4);
  for (QAction* item : layouts) EXPECT_FALSE(item->icon().isNull());
}

// The split button's arrow opens the four layouts side by side; a cell turns the split on in its layout and closes
// the menu, while a click on the button itself only toggles the split.
TEST(MainWindowLook, SplitButtonArrowOpensTheLayoutsInOneRow) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.OpenImage(host.Picture("a.png"));
  host.Flush();
  ASSERT_TRUE(f.sbAB->isVisible());
  QTest::mouseClick(f.sbAB, Qt::LeftButton, {}, f.sbAB->TrackButtonRect().center());
  host.Flush();
  ASSERT_TRUE(f.imABStyles->isVisible());
  EXPECT_FALSE(f.FBeforeAfter);  // opening the menu is no click of the button
  QList<int> lefts;
  for (int i = 0; i < 4; ++i) {
    QToolButton* cell = f.imABStyles->ItemButton(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_FALSE(cell->icon().isNull());
    EXPECT_EQ(cell->y(), f.imABStyles->ItemButton(0)->y());
    lefts.append(cell->x());
  }
  EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()) && lefts.front() < lefts.back());
  QTest::mouseClick(f.imABStyles->ItemButton(2), Qt::LeftButton);
  host.Flush();
  EXPECT_FALSE(f.imABStyles->isVisible());
  EXPECT_TRUE(f.FBeforeAfter);
  EXPECT_TRUE(f.sbAB->Down());
  EXPECT_EQ(f.frameImageViewer->GetBeforeAfterLayout(), 2);
  EXPECT_EQ(f.sbAB->ImageIndex(), 2);
  EXPECT_EQ(f.imABStyles->ItemIndex(), 2);

  QTest::mouseClick(f.sbAB, Qt::LeftButton, {}, QPoint(6, f.sbAB->height() / 2));
  host.Flush();
  EXPECT_FALSE(f.imABStyles->isVisible());
  EXPECT_FALSE(f.FBeforeAfter);
  EXPECT_FALSE(f.sbAB->Down());
}

// Each zoom image of the bottom bars, fit then 1 to 5 times, gives its zoom and moves the bar's slider with it.
TEST(MainWindowModes, BottomBarZoomImagesGiveTheirZoom) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.OpenImage(host.Picture("a.png", 400, 300));
  host.Flush();
  const double zooms[] = {-1.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  const struct {
    int mode;
    TspSkinSpeedButton* images[6];
    TJIXEditTrackBar* slider;
  } bars[] = {{0, {f.Image3, f.Image4, f.Image5, f.Image6, f.Image7, f.Image8}, f.slBrowseZoom},
              {1, {f.Image9, f.Image10, f.Image11, f.Image12, f.Image13, f.Image14}, f.slEditZoom}};
  for (const auto& bar : bars) {
    f.SetMode(bar.mode);
    if (bar.mode == 0) f.SetThumbnailsView(false);
    host.Flush();
    // Start away from each image's zoom so that every click shows.
    for (int i : {5, 0, 3, 1, 4, 2}) {
      TspSkinSpeedButton* image = bar.images[i];
      ASSERT_NE(image, nullptr);
      SCOPED_TRACE(image->objectName().toStdString());
      ASSERT_TRUE(image->isVisible());
      EXPECT_FALSE(image->ImageList()->Image(image->ImageIndex()).isNull());
      QTest::mouseClick(image, Qt::LeftButton);
      host.Flush();
      EXPECT_EQ(f.frameImageViewer->GetZoom(), zooms[i]);
      EXPECT_EQ(int(bar.slider->Value()), i + 1);
    }
  }
  f.EnableEditZoom(false);
  EXPECT_FALSE(f.Image12->isEnabled());
}

// The print rollouts' first rows start just under their caption strips, with the padding they keep at the bottom.
TEST(MainWindowModes, PrintRolloutsStartUnderTheirCaptions) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.OpenImage(host.Picture("a.png", 400, 300));
  f.SetMode(2);
  host.Flush();
  for (TJIXRollout* rollout : {f.roPrinterSettings, f.roPosition, f.roPrintSize}) {
    SCOPED_TRACE(rollout->objectName().toStdString());
    ASSERT_TRUE(rollout->isVisible());
    int top = rollout->height(), bottom = 0;
    for (QWidget* child : rollout->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      top = qMin(top, child->y());
      bottom = qMax(bottom, child->geometry().bottom());
    }
    const int below = top - rollout->GetRollHeight();
    EXPECT_GE(below, 0);
    EXPECT_LE(below, 10);
    EXPECT_LE(rollout->height() - 1 - bottom, 12);
  }
}

namespace {

// The preview shows whole inside the navigator, with a rectangle round the part in view.
void ExpectBrowseNavigatorFramesPart(TViewEditForm& f) {
  TNavigator* navigator = f.frameBrowseNavigator;
  ASSERT_TRUE(navigator->isVisible());
  EXPECT_LE(navigator->ThumbnailWidth(), navigator->imNavigator->width());
  EXPECT_LE(navigator->ThumbnailHeight(), navigator->imNavigator->height());
  EXPECT_TRUE(navigator->parentWidget()->rect().contains(navigator->geometry()));
  double left = 0, right = 0, top = 0, bottom = 0;
  f.frameBrowseNavigator->GetViewRect(left, right, top, bottom);
  EXPECT_GT(right - left, 0.0);
  EXPECT_LT(right - left, 0.9);
  EXPECT_GT(bottom - top, 0.0);
  EXPECT_LT(bottom - top, 0.9);
}

}  // namespace

// Zooming in from browse mode's grid shows the part of the picture in view on the browse navigator.
TEST(MainWindowModes, BrowseNavigatorFramesTheZoomedView) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.OpenImage(host.Picture("a.png", 1600, 600));  // a wide picture: its preview fits the navigator's width
  f.SetMode(0);
  host.Flush();
  ASSERT_TRUE(f.pnlCenterThumbs->isVisible());
  for (TspSkinSpeedButton* zoom : {f.im2x, f.Image1}) {
    SCOPED_TRACE(zoom->objectName().toStdString());
    QTest::mouseClick(zoom, Qt::LeftButton);
    host.Flush();
    ExpectBrowseNavigatorFramesPart(f);
  }
  // The View menu's zoom, from the grid.
  f.slGlobalZoom->SetValue(0);
  host.Flush();
  ASSERT_TRUE(f.pnlCenterThumbs->isVisible());
  f.act3Zoom->trigger();
  host.Flush();
  EXPECT_EQ(f.frameImageViewer->GetZoom(), 3.0);
  ExpectBrowseNavigatorFramesPart(f);
}

// Browse mode's zoom is at hand over the grid and over the single picture: the strip under the navigator in both,
// the bottom bar's slider in place of the thumbnail size over the picture. Each of the strip's images, left to
// right, gives the zoom of the slider's position under it and is named by the View menu's name for that zoom.
TEST(MainWindowModes, BrowseModeKeepsItsZoomControlsAtHand) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.OpenImage(host.Picture("a.png", 400, 300));
  f.SetMode(0);
  host.Flush();
  f.slGlobalZoom->SetValue(0);
  host.Flush();
  EXPECT_TRUE(f.pnlCenterThumbs->isVisible());
  EXPECT_TRUE(f.slThumbsSize->isVisible());
  EXPECT_FALSE(f.slBrowseZoom->isVisible());
  EXPECT_EQ(f.lbThumbSize->Caption(), "Thumbnails Size:");
  EXPECT_EQ(f.lbGlobalZoom->Caption(), "Global Zoom");
  for (QWidget* control : std::initializer_list<QWidget*>{f.slGlobalZoom, f.imThumbs, f.im1onscreen, f.Image2})
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();

  TspSkinSpeedButton* images[] = {f.imThumbs, f.im1onscreen, f.im1x, f.im2x, f.Image1, f.im4x, f.Image2};
  const double zooms[] = {-1.0, -1.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  const QAction* named[] = {f.actThumbnails, f.actOneOnScreen, f.actRealSize, f.act2Zoom, f.act3Zoom, f.act4Zoom,
                            f.act5Zoom};
  for (int position = 6; position >= 0; --position) {
    TspSkinSpeedButton* image = images[position];
    SCOPED_TRACE(image->objectName().toStdString());
    if (position > 0) {
      EXPECT_GT(image->mapTo(&f, QPoint()).x(), images[position - 1]->mapTo(&f, QPoint()).x());
    }
    EXPECT_EQ(image->Hint(), named[position]->text());
    image->OnClick(image);
    host.Flush();
    EXPECT_EQ(f.slGlobalZoom->Value(), position);
    EXPECT_EQ(f.frameImageViewer->GetZoom(), zooms[position]);
    EXPECT_EQ(f.pnlCenterThumbs->isVisible(), position == 0);
    EXPECT_EQ(f.slBrowseZoom->isVisible(), position > 0);
    EXPECT_EQ(f.slThumbsSize->isVisible(), position == 0);
    EXPECT_TRUE(f.slGlobalZoom->isVisible());
  }
}

// The folder tree is never rolled away by a click on its caption, and it starts right under the caption strip.
TEST(MainWindowModes, TheFoldersRolloutStaysOpenUnderItsCaption) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.SetMode(0);
  host.Flush();
  TJIXRollout* folders = f.roFolders;
  const QPoint caption(folders->width() / 2, folders->GetRollHeight() / 2);
  QTest::mouseClick(folders, Qt::LeftButton, {}, caption);
  host.Flush();
  EXPECT_FALSE(folders->RollState());
  EXPECT_TRUE(f.fvFolders->isVisible());
  EXPECT_GT(f.fvFolders->height(), folders->height() / 2);
  EXPECT_EQ(f.fvFolders->mapTo(folders, QPoint()).y(), folders->GetRollHeight());
}

// The mode tabs share the panel's width: each is a wide target, none hides behind scroll arrows, and a click over
// the right-hand third of the strip picks Print.
TEST(MainWindowModes, TheModeTabsShareThePanelsWidth) {
  TSkinData builtIn;  // the program's skin, as at start-up
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  TspSkinTabBar* tabs = f.tcSettings->TabBar();
  ASSERT_EQ(tabs->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(tabs->tabRect(i).width(), 100) << i;
    EXPECT_LE(tabs->tabRect(i).width(), 106) << i;
  }
  EXPECT_LE(tabs->tabRect(2).right(), f.tcSettings->width());
  QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(f.tcSettings->width() * 5 / 6, tabs->height() / 2));
  host.Flush();
  EXPECT_EQ(f.FMode, 2);
}

TEST(MainWindowModes, BrowseModeGivesTheFolderTreeRowsOfTwentyFivePixels) {
  WindowFormHost host;
  TspSkinTreeView* tree = host.form->fvFolders->TreeView();
  host.form->SetMode(0);
  host.Flush();
  EXPECT_EQ(tree->ItemHeight(), 25);
  const QModelIndex first = tree->model()->index(0, 0);
  ASSERT_TRUE(first.isValid());
  tree->doItemsLayout();
  EXPECT_EQ(tree->visualRect(first).height(), 25);
}

// The tree takes the browse panel alone, lets no folder be renamed, and its selected row stays readable: the
// tree's selected text is black, and the row under it used to be filled black as well.
TEST(MainWindowModes, BrowseModeShowsTheFolderTreeAloneReadOnlyWithItsSelectedRowReadable) {
  WindowFormHost host;
  TspJIXFileViewer* viewer = host.form->fvFolders;
  host.form->SetMode(0);
  viewer->SetPath(host.pictures);
  TspSkinTreeView* tree = viewer->TreeView();
  // The tree reads the folders down to the pictures' one on threads of its own.
  const auto listed = [&] { return QDir(viewer->Path()) == QDir(host.pictures) && !viewer->IsReading(); };
  ASSERT_TRUE(QTest::qWaitFor(listed, 30000));
  host.Flush();
  EXPECT_TRUE(tree->isVisible());
  EXPECT_FALSE(viewer->ListPanel()->isVisible());
  EXPECT_FALSE(viewer->PathBox()->isVisible());

  const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
  ASSERT_EQ(selected.size(), 1);
  ASSERT_NE(selected.first(), tree->model()->index(0, 0)) << "the pictures' folder, not the desktop";
  tree->scrollTo(selected.first());
  const QImage shown = tree->viewport()->grab().toImage();
  const QRect row = tree->visualRect(selected.first()).intersected(shown.rect());
  ASSERT_FALSE(row.isEmpty());
  int light = 0, dark = 0;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= row.right(); ++x) {
      const int grey = qGray(shown.pixel(x, y));
      light += grey > 200;
      dark += grey < 60;
    }
  EXPECT_GT(light, row.width() * row.height() / 2) << "a light row";
  EXPECT_GT(dark, 20) << "dark text on it";

  const QString folderName = QDir(host.pictures).dirName();
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_F2);
  EXPECT_EQ(tree->viewport()->findChild<QLineEdit*>(), nullptr) << "no editor for the folder's name";
  EXPECT_TRUE(QDir(host.pictures).exists()) << folderName.toStdString();
}

// The rollouts were as tall as their sliders without the caption strip above them, so every value box beside a
// slider was squeezed, the one of "Detail" to half its height with its digits cut.
TEST(MainWindowModes, EveryAdjustmentValueBoxIsAsTallAsItsText) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  f.SetMode(1);
  for (const auto& pair : f.FAdjustmentPairs) {
    auto* rollout = qobject_cast<TJIXRollout*>(pair.second->parentWidget());
    ASSERT_NE(rollout, nullptr) << pair.second->objectName().toStdString();
    rollout->SetRollState(false);
    host.Flush();
    EXPECT_GE(pair.second->height(), pair.second->sizeHint().height()) << pair.second->objectName().toStdString();
  }
}

TEST(MainWindowModes, PrintModeLocksViewAndHistoryCommandsUntilItIsLeft) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  host.form->OpenImage(host.Picture("a.png"));
  f.frameImageViewer->SetCommandParameter(QVariant(qint32(40)), 14, 0);
  host.Flush();
  ASSERT_GT(f.frameImageViewer->GetUndoDepth(), 0);
  const std::vector<QAction*> locked = {f.actFitSize, f.actRealSize, f.act3Zoom,    f.actAB,   f.actAutoCorrect,
                                        f.actCCWRotate, f.actCWRotate, f.actReset, f.actUndo, f.actRedo};
  f.SetMode(2);
  const auto expectLocked = [&](const char* after) {
    for (QAction* action : locked) EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString() << after;
    EXPECT_FALSE(f.sbUndo->isEnabled()) << after;
  };
  expectLocked("");
  // The editor's busy and idle callbacks around a render, a history report and a refresh of the commands all
  // leave the lock on, and Ctrl+Z takes no step from under the print command.
  f.frameImageViewerSwitchViewToFast(nullptr);
  f.frameImageViewerSwitchViewToSlow(nullptr);
  expectLocked(" after a render");
  f.frameImageViewerHistoryChange(nullptr, 0);
  expectLocked(" after a history report");
  f.UpdateControls();
  expectLocked(" after a refresh");
  const int depth = f.frameImageViewer->GetUndoDepth();
  QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
  host.Flush();
  EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), depth);
  EXPECT_TRUE(f.FPrintPreview);
  f.SetMode(1);
  EXPECT_TRUE(f.actUndo->isEnabled());
  EXPECT_TRUE(f.sbUndo->isEnabled());
  EXPECT_FALSE(f.actRedo->isEnabled());  // nothing to redo
  EXPECT_TRUE(f.actReset->isEnabled());

  // A change made just before the mode switch finishes rendering in print mode.
  f.frameImageViewer->SetCommandParameter(QVariant(qint32(-30)), 14, 0);
  f.SetMode(2);
  host.Flush();
  ASSERT_TRUE(f.FEditorIdle);
  expectLocked(" after the last render of edit mode");
}

TEST(MainWindowModes, WelcomeFrameShowsTheEmptyFolderLineInBrowseModeAndTheWelcomeInEditMode) {
  WindowFormHost host;
  auto* welcome = qobject_cast<TFrameWelcomeScreen*>(host.form->frameWelcome);
  ASSERT_TRUE(welcome);
  EXPECT_TRUE(welcome->isVisible());
  EXPECT_FALSE(welcome->EmptyFolder());
  host.form->SetMode(0);
  EXPECT_TRUE(welcome->isVisible());
  EXPECT_TRUE(welcome->EmptyFolder());
}

TEST(MainWindowBusyState, TheEditorsBusySpellDisablesCommandsAndShowsTheIndicator) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  host.form->OpenImage(host.Picture("a.png"));
  f.frameImageViewerSwitchViewToFast(nullptr);
  EXPECT_FALSE(f.FEditorIdle);
  for (QAction* action : {f.actSave, f.actUndo, f.actRedo, f.actReset, f.actFullScreen, f.actCWRotate, f.actCCWRotate})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_FALSE(f.OxbThumbsCont->isEnabled());
  EXPECT_FALSE(f.OxbThumbnailsCont->isEnabled());
  EXPECT_TRUE(f.gfLoading->isVisible());
  ASSERT_NE(f.gfLoading->Animation(), nullptr);
  EXPECT_GT(f.gfLoading->Animation()->frameCount(), 1);
  EXPECT_EQ(f.gfLoading->Animation()->state(), QMovie::Running);

  // Undo waits for the editor.
  const int depth = f.frameImageViewer->GetUndoDepth();
  f.actUndoExecute();
  EXPECT_EQ(f.frameImageViewer->GetUndoDepth(), depth);

  f.frameImageViewerSwitchViewToSlow(nullptr);
  EXPECT_TRUE(f.FEditorIdle);
  EXPECT_TRUE(f.actSave->isEnabled());
  EXPECT_TRUE(f.actCWRotate->isEnabled());
  EXPECT_TRUE(f.OxbThumbnailsCont->isEnabled());
  EXPECT_FALSE(f.gfLoading->isVisible());
  EXPECT_NE(f.gfLoading->Animation()->state(), QMovie::Running);
}

// The tool letters and Ctrl+S ran their commands while the buttons and the menu showed them disabled: without a
// picture a letter opened an empty tool panel, and Ctrl+S asked for a file name only to report it could not write.
TEST(MainWindowKeys, ToolLettersWaitForAPictureAndAnIdleEditorAndSaveKeyForAPicture) {
  WindowFormHost host;
  TViewEditForm& f = *host.form;
  int saveDialogs = 0;
  ScopedSaveDialogAnswerer answerer([&saveDialogs](TSaveDialog&) {
    ++saveDialogs;
    return false;
  });
  auto anyTool = [&f] { return f.FRedEyeOn || f.FRetouchOn || f.FBrushOn || f.FCropOn; };
  auto pressLetters = [&f] {
    for (Qt::Key key : {Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_Y}) QTest::keyClick(&f, key);
  };
  ASSERT_EQ(f.FMode, 1);
  ASSERT_FALSE(f.actSave->isEnabled());
  pressLetters();
  QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(anyTool());
  EXPECT_FALSE(f.pnlCrop->isVisible());
  EXPECT_EQ(saveDialogs, 0);
  EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(' ').toStdString();

  host.form->OpenImage(host.Picture("a.png"));
  f.frameImageViewerSwitchViewToFast(nullptr);
  pressLetters();
  EXPECT_FALSE(anyTool());

  f.frameImageViewerSwitchViewToSlow(nullptr);
  f.SetMode(0);
  f.actOneOnScreenExecute();
  ASSERT_FALSE(f.FThumbnailsShown);
  pressLetters();
  EXPECT_FALSE(anyTool());

  f.SetMode(1);
  QTest::keyClick(&f, Qt::Key_E);
  EXPECT_TRUE(f.FRedEyeOn);
}
