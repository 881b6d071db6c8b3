// Modes, panels and the enabled state of commands; the Help menu.
#include "mainwindow/TViewEditForm.h"

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXGifView.h"
#include "controls/jix/TJIXRollout.h"
#include "dialogs/TFormAboutBlack.h"
#include "editing/FullScreenForm.h"
#include "editing/ImageViewer.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "mainwindow/HelpMenuLinks.h"
#include "mainwindow/SaveImageFilters.h"
#include "mainwindow/SupportedFiles.h"
#include "mainwindow/TFrameWelcomeScreen.h"
#include "platform/i18n/TsiLang.h"
#include "platform/i18n/TsiLangDispatcher.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "platform/skin/TspSkinStdLabel.h"
#include "platform/skin/TspSkinTabControl.h"
#include "platform/skin/TspSkinTreeView.h"
#include "shell/VEKHelp.h"
#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

namespace {

constexpr int kCaptionNameLimit = 50;
constexpr int kToneDropperCursor = 102;

}  // namespace

QString TViewEditForm::CaptionFor(const QString& fileName, const QString& productTitle, bool* cut) {
  if (cut) *cut = false;
  if (fileName.isEmpty()) return productTitle;
  QString name = fileName;
  if (name.size() > kCaptionNameLimit) {
    name = name.left(kCaptionNameLimit) + QStringLiteral("...");
    if (cut) *cut = true;
  }
  return name + QStringLiteral("  -  ") + productTitle;
}

// ---- Modes ----

void TViewEditForm::SetMode(int mode) {
  FMode = mode;
  QWidget* const focusBefore = QApplication::focusWidget();
  auto* welcome = qobject_cast<TFrameWelcomeScreen*>(frameWelcome);
  switch (mode) {
    case 0: {
      tcSettings->SetTabIndex(0);
      FSavedZoom = frameImageViewer->GetZoom();
      if (frameWelcome->isVisible() && MainFileCollection && MainFileCollection->GetCount() > 0) frameWelcome->hide();
      ReleaseToneDropper();
      pnlBrowse->show();
      pnlBrowseBottom->show();
      pnlEditing->hide();
      pnlPrint->hide();
      pnlEditBottom->hide();
      fvFolders->SetTreeAdvancedDraw(true);
      if (TspSkinTreeView* tree = fvFolders->TreeView()) {
        tree->SetShowRoot(true);
        tree->SetHotTrack(false);
        tree->SetItemHeight(25);
      }
      StopPrintPreview();
      LockActionsForPrint(false);
      UpdateControls();
      SetThumbnailsView(true);
      SetBeforeAfterView(false);
      miThumbnails->setVisible(true);
      frameImageViewer->ShowRulers(false);
      actThumbnails->setEnabled(true);
      // Leaving edit mode keeps the running tool's work, as opening another picture does: strokes and corrections
      // the picture already shows are not dropped unasked.
      StopTool(true);
      PlaceBrowseFullScreen();
      SetImagePopupMenu(pmThumbsMenu);
      break;
    }
    case 1:
      tcSettings->SetTabIndex(1);
      frameImageViewer->SetZoom(FSavedZoom);
      pnlEditing->show();
      pnlEditBottom->show();
      pnlBrowse->hide();
      pnlPrint->hide();
      pnlBrowseBottom->hide();
      StopPrintPreview();
      SetThumbnailsView(false);
      frameImageViewer->ShowRulers(false);
      miThumbnails->setVisible(false);
      actThumbnails->setEnabled(false);
      LockActionsForPrint(false);
      UpdateControls();
      SetImagePopupMenu(pmImageMenu);
      PlaceEditBottomBar();
      if (!focusBefore || QApplication::focusWidget() != focusBefore || !focusBefore->isVisible())
        PlaceFocusAfterHiddenControl(focusBefore);
      break;
    default:
      QCoreApplication::processEvents();
      StopTool(true);  // kept, as when browsing
      tcSettings->SetTabIndex(2);
      if (welcome) welcome->hide();
      ReleaseToneDropper();
      pnlEditing->hide();
      pnlBrowse->hide();
      pnlBrowseBottom->hide();
      pnlEditBottom->hide();
      pnlPrint->show();
      SetThumbnailsView(false);
      SetBeforeAfterView(false);
      frameImageViewer->ShowRulers(true);
      StartPrintPreview();
      miThumbnails->setVisible(false);
      actThumbnails->setEnabled(false);
      LockActionsForPrint(true);
      SetImagePopupMenu(pmImageMenu);
      break;
  }
  actSetBrowseMode->setChecked(FMode == 0);
  actSetEditMode->setChecked(FMode == 1);
  actSetPrintMode->setChecked(FMode == 2);
  CatchUpShownNavigator();
}

void TViewEditForm::SetImagePopupMenu(QMenu* menu) {
  QWidget* picture = frameImageViewer->ieMainImageControl;
  if (!picture) return;
  picture->setContextMenuPolicy(Qt::CustomContextMenu);
  picture->disconnect(this);
  connect(picture, &QWidget::customContextMenuRequested, this,
          [picture, menu](const QPoint& at) { menu->popup(picture->mapToGlobal(at)); });
}

void TViewEditForm::LockActionsForPrint(bool locked) {
  for (QAction* action : {actFullScreen, actFitSize, actRealSize, act3Zoom, actAB, actAutoCorrect, actCCWRotate,
                          actCWRotate, actReset})
    action->setEnabled(!locked);
  if (locked) {
    for (QAction* action : {actUndo, actRedo}) action->setEnabled(false);
    sbUndo->setEnabled(false);
    sbRedo->setEnabled(false);
    return;
  }
  actUndo->setEnabled(frameImageViewer->GetUndoDepth() > 0);
  actRedo->setEnabled(frameImageViewer->GetRedoDepth() > 0);
  sbUndo->setEnabled(actUndo->isEnabled());
  sbRedo->setEnabled(actRedo->isEnabled());
}

void TViewEditForm::EnableEditControls(bool on) {
  sbUndo->setEnabled(on && frameImageViewer->GetUndoDepth() > 0);
  sbRedo->setEnabled(on && frameImageViewer->GetRedoDepth() > 0);
  slEditZoom->setEnabled(on);
  if (frmFullScreen && frmFullScreen->lbRotate) frmFullScreen->lbRotate->setEnabled(on);
  for (QAction* action : {actCWRotate, actCCWRotate, actSave, actSaveAs, actReset, actFullScreen, actAutoCorrect, actAB})
    action->setEnabled(on);
  actUndo->setEnabled(sbUndo->isEnabled());
  actRedo->setEnabled(sbRedo->isEnabled());
  for (QWidget* zoom : std::initializer_list<QWidget*>{slGlobalZoom, im1onscreen, imThumbs, im1x, im2x, im4x, Image1,
                                                       Image2})
    if (zoom) zoom->setEnabled(on);
  EnableAdjustments(on);
}

void TViewEditForm::EnableThumbnailContainers(bool on) {
  OxbThumbnailsCont->setEnabled(on);
  OxbThumbsCont->setEnabled(on);
}

void TViewEditForm::ShowWelcome(bool emptyFolder) {
  auto* welcome = qobject_cast<TFrameWelcomeScreen*>(frameWelcome);
  if (!welcome) return;
  welcome->SetEmptyFolder(emptyFolder);
  welcome->setGeometry(pnlCenter->rect());
  welcome->show();
  welcome->raise();
}

bool TViewEditForm::OpenPictureHasPages() const {
  return FMultiPage && frameImageViewer &&
         SaveImageFilters::IsMultiPageFormat(SupportedFiles::LowerExtension(frameImageViewer->GetFileName()));
}

void TViewEditForm::ApplyPictureLimits(bool browseTurnsOffAB) {
  const QString extension = QFileInfo(frameImageViewer->GetFileName()).suffix().toLower();
  const QString dotted = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
  if (OpenPictureHasPages()) EnableRotate(false);
  if (IsReadOnlyFormat(dotted)) actSave->setEnabled(false);
  if (AnyToolOn()) {
    actFullScreen->setEnabled(false);
    EnableRotate(false);
    if (FCropOn) EnableEditZoom(false);
  }
  if (browseTurnsOffAB && FMode == 0) actAB->setEnabled(false);
  if (FBeforeAfter) EnableRotate(false);
}

void TViewEditForm::UpdateControls() {
  if (!frameImageViewer || !miOpenRecent || FDestroyed) return;
  const bool pictureOpen = !frameImageViewer->GetFileName().isEmpty();
  const bool loaded = pictureOpen && frameImageViewer->IsImageLoaded();
  if (MainFileCollection && MainFileCollection->GetCount() > 0) {
    frameWelcome->hide();
    EnableEditControls(true);
    EnableBrowseZoom(true);
    EnableThumbnailContainers(true);
    ApplyPictureLimits(true);
    if (!loaded) {
      EnableAdjustments(false);
      EnableRotate(false);
      EnableEditControls(false);
      EnableBrowseZoom(false);
      for (QAction* action : {actSave, actSaveAs, actFullScreen}) action->setEnabled(false);
      if (FMode == 1) ShowWelcome(false);
    }
  } else {
    EnableBrowseZoom(false);
    if (FMode == 0) ShowWelcome(true);
    if (loaded) {
      EnableEditControls(true);
      EnableThumbnailContainers(false);
      OxbThumbnailsCont->setEnabled(true);
      if (FMode == 1) frameWelcome->hide();
      ApplyPictureLimits(true);
    } else {
      EnableEditControls(false);
      if (FMode == 1) ShowWelcome(false);
    }
  }
  if (FRecentFiles && FRecentFiles->isEmpty()) {
    miOpenRecent->clear();
    miOpenRecent->setEnabled(false);
  } else {
    miOpenRecent->setEnabled(true);
  }
  bool cut = false;
  const QString name = pictureOpen ? QFileInfo(frameImageViewer->GetFileName()).fileName() : QString();
  setWindowTitle(CaptionFor(name, FProductTitle, &cut));
  setToolTip(cut ? name : QString());
  UpdateInfoBar();
  // The states above are those of edit mode. Print mode keeps its lock through every refresh, the editor's idle
  // callback after a render included: an undo there would take a step from under the running print command.
  if (FMode == 2) LockActionsForPrint(true);
}

// ---- The editor's busy and idle states ----

void TViewEditForm::frameImageViewerSwitchViewToFast(QObject*) {
  FEditorIdle = false;
  if (oxbPresetsContainer) DisableWhileBusy({oxbPresetsContainer});
  for (QAction* action : {actUndo, actRedo, actReset, actFullScreen, actSave}) action->setEnabled(false);
  sbUndo->setEnabled(false);
  sbRedo->setEnabled(false);
  DisableWhileBusy({OxbThumbnailsCont, OxbThumbsCont});
  EnableRotate(false);
  EnableEditZoom(false);
  EnableToolButtons(false);
  gfLoading->show();
}

void TViewEditForm::frameImageViewerSwitchViewToSlow(QObject*) {
  FEditorIdle = true;
  MarkOpenPictureEdited();
  if (oxbPresetsContainer) oxbPresetsContainer->setEnabled(true);
  actUndo->setEnabled(frameImageViewer->GetUndoDepth() > 0);
  actRedo->setEnabled(frameImageViewer->GetRedoDepth() > 0);
  actReset->setEnabled(true);
  sbUndo->setEnabled(actUndo->isEnabled());
  sbRedo->setEnabled(actRedo->isEnabled());
  actSave->setEnabled(true);
  actFullScreen->setEnabled(true);
  OxbThumbnailsCont->setEnabled(true);
  OxbThumbsCont->setEnabled(true);
  EnableRotate(true);
  EnableEditZoom(true);
  EnableToolButtons(true);
  UpdateControls();
  gfLoading->hide();
  GiveFocusBackAfterBusy();
}

// A disabled widget hands the keyboard focus on to the next control, often an adjustment slider: the arrow keys
// that stepped through the thumbnails would then change the picture. While the editor is busy the keys go to the
// window itself, which passes arrows on to nobody, as to the disabled control; once it is idle the focus comes back,
// unless the user has put it somewhere else meanwhile. The window's own focus widget counts, not the application's,
// and the window keeps one: after a question box the window is often active again only while the picture opens,
// and a window without a focus widget gives the keys to its first control, the mode tabs.
void TViewEditForm::DisableWhileBusy(std::initializer_list<QWidget*> widgets) {
  QWidget* focus = focusWidget();
  bool hadFocus = false;
  for (QWidget* widget : widgets) {
    hadFocus = hadFocus || (focus && (widget == focus || widget->isAncestorOf(focus)));
    widget->setEnabled(false);
  }
  if (!hadFocus) return;
  FFocusBeforeBusy = focus;
  setFocus(Qt::OtherFocusReason);
}

// A control hidden with its panel hands the keyboard focus on to the next one, often an adjustment slider or the
// mode tabs, so that an arrow key would edit the picture or leave edit mode again. Keys that stepped through the
// grid step through the filmstrip, the same pictures; any other keys go to the picture.
void TViewEditForm::PlaceFocusAfterHiddenControl(QWidget* hidden) {
  const bool fromGrid = hidden && OxbThumbsCont && (hidden == OxbThumbsCont || OxbThumbsCont->isAncestorOf(hidden));
  if (fromGrid && OxbThumbnailsCont && OxbThumbnailsCont->isVisible())
    OxbThumbnailsCont->setFocus(Qt::OtherFocusReason);
  else if (frameImageViewer->ieMainImageControl)
    frameImageViewer->ieMainImageControl->setFocus(Qt::OtherFocusReason);
}

void TViewEditForm::GiveFocusBackAfterBusy() {
  QWidget* back = std::exchange(FFocusBeforeBusy, nullptr);
  if (!back || (focusWidget() && focusWidget() != this) || !back->isVisible() || !back->isEnabled()) return;
  back->setFocus(Qt::OtherFocusReason);
}

void TViewEditForm::frameImageViewerHistoryChange(QObject*, int) {
  const bool printLocked = FMode == 2;
  sbUndo->setEnabled(!printLocked && frameImageViewer->GetUndoDepth() > 0);
  sbRedo->setEnabled(!printLocked && frameImageViewer->GetRedoDepth() > 0);
  actUndo->setEnabled(sbUndo->isEnabled());
  actRedo->setEnabled(sbRedo->isEnabled());
  MarkOpenPictureEdited();
  ScheduleEditsSnapshot();
}

// The edited mark belongs to the picture in the editor. While a change of picture is pending the selection already
// stands on the next one, so the mark goes to the item of the open picture, never to the first selected item.
void TViewEditForm::MarkOpenPictureEdited() {
  if (!MainFileCollection || MainFileCollection->GetSelectedItems()->GetCount() == 0) return;
  OxbPhotoFileItem* item = OpenPictureItem();
  if (!item) return;
  const bool edited = frameImageViewer->GetUndoDepth() >= 1;
  // The restored picture opened at start is marked once its thumbnail is in (MarkStoredPicturesEdited): marked
  // before, its cell would load none.
  const bool thumbnailDue = !item->GraphicContainer() && !item->SkipLoadingThumbnail();
  if (edited && thumbnailDue && FRestoredPictureCell == frameImageViewer->GetFileName()) return;
  item->SetIsEdited(edited);
  OxbThumbsCont->Invalidate();
  OxbThumbnailsCont->Invalidate();
}

void TViewEditForm::actUndoExecute(QObject*) {
  if (!FEditorIdle) return;
  // A running tool's work is the newest step, and a tool left running would go on working on the picture as it
  // was before the step undone (a crop by its old rectangle).
  StopTool(true);
  try {
    frameImageViewer->Undo();
    LoadSlidersFromEditor();
  } catch (...) {
  }
}

void TViewEditForm::actRedoExecute(QObject*) {
  if (!FEditorIdle) return;
  StopTool(true);  // as for Undo
  try {
    frameImageViewer->Redo();
    LoadSlidersFromEditor();
  } catch (...) {
  }
}

// ---- Mode triggers ----

void TViewEditForm::tcSettingsChange(QObject*) {
  const int tab = tcSettings->TabIndex();
  SetMode(tab == 0 ? 0 : tab == 1 ? 1 : 2);
  UpdateNavigator(true);
}

void TViewEditForm::actSetBrowseModeExecute(QObject*) { SetMode(0); }
void TViewEditForm::actSetEditModeExecute(QObject*) { SetMode(1); }
void TViewEditForm::actSetPrintModeExecute(QObject*) { SetMode(2); }
void TViewEditForm::actChangeViewExecute(QObject*) { SetThumbnailsView(!FThumbnailsShown); }

void TViewEditForm::OxbThumbsWrappedLineDblClick(QObject*) {
  if (FMode != 1) SetMode(1);
}

void TViewEditForm::FormResize(QObject*) {
  if (!frameImageViewer || FDestroyed) return;
  UpdateInfoBar();
  PlaceEditBottomBar();
  PlaceBrowseFullScreen();
  frameImageViewerResize(frameImageViewer);
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kToneDropperCursor);
}

void TViewEditForm::aeEditorEventsRestore(QObject*) {
  if (fvFolders && fvFolders->TreeView() && fvFolders->TreeView()->isVisible()) fvFolders->TreeView()->update();
}

void TViewEditForm::OxbThumbnailsContMouseLeave(QObject*) {
  if (!FFullScreen) return;
  QWidget* parent = pnlThumbnails->parentWidget();
  const QPoint cursor = parent->mapFromGlobal(QCursor::pos());
  QRect bounds = pnlThumbnails->geometry();
  const int strip = frmFullScreen && frmFullScreen->pnlExtraTop ? frmFullScreen->pnlExtraTop->height() : 0;
  bounds.setTop(bounds.top() - strip - 10);
  if (bounds.contains(cursor)) {
    FStripShown = true;
    return;
  }
  pnlThumbnails->hide();
  FStripShown = false;
  if (frameImageViewer->ieMainImageControl) frameImageViewer->ieMainImageControl->setFocus();
}

// ---- Help menu ----

void TViewEditForm::actAboutExecute(QObject*) {
  TFormAboutBlack about(this);
  const QString license =
      VEKRegistry(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MORVANE\\"))
          .ReadString(QStringLiteral("PathToLicence"), FProgramFolder + QStringLiteral("License Agreement.rtf"));
  about.SetDocumentPaths(AboutDocument(), license);
  about.exec();
}

QString TViewEditForm::AboutDocument() const {
  const TsiLangDispatcher* languages = siLangViewEdit ? siLangViewEdit->LangDispatcher() : nullptr;
  const QString code = GetLanguageCode(languages ? languages->ActiveLanguageName() : QString());
  const QString translated = FProgramFolder + QStringLiteral("About.%1.rtf").arg(code);
  return VEKUTILS::FileExists(translated) == 1 ? translated : FProgramFolder + QStringLiteral("About.rtf");
}

void TViewEditForm::actHelpExecute(QObject*) { VEKHelp::Show(QStringLiteral("/VEK-Kandra/index.htm")); }

void TViewEditForm::actHomePageExecute(QObject*) { HelpMenuLinks::OpenHomePage(); }

void TViewEditForm::actSupportExecute(QObject*) { HelpMenuLinks::OpenSupportPage(); }

void TViewEditForm::actEmailExecute(QObject*) { HelpMenuLinks::OpenSupportMail(Text(QStringLiteral("IDS_13"))); }

void TViewEditForm::actCloseExecute(QObject*) { close(); }
