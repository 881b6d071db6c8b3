// Browsing folders and opening pictures: the folder tree, the thumbnail selections, Previous and Next, the Open
// dialog, recent files, drops, the command line, a later start's hand-over and removed devices.
#include "mainwindow/TViewEditForm.h"

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "controls/jix/TJIXEditTrackBar.h"
#include "controls/jix/TJIXRollout.h"
#include "dialogs/TFormMessageDlg.h"
#include "editing/ImageViewer.h"
#include "itemviews/OxbSelectedItems.h"
#include "itemviews/layouts/OxbLineView.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "itemviews/layouts/OxbWrappedLineView.h"
#include "mainwindow/BrowsingRules.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/SupportedFiles.h"
#include "platform/skin/TspSkinSlider.h"
#include "platform/skin/TspSkinSpeedButton.h"
#include "shell/DialogSizeMemory.h"
#include "shell/VEKShell.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace {

constexpr int kToneDropperCursor = 102;

void Inform(const QString& text) { ShowMessageDlgEx(text, mtInformation, Buttons({mbOK})); }

}  // namespace

bool TViewEditForm::IsSupportedFile(const QString& path) const {
  return FSupportedExtensions && SupportedFiles::IsSupportedFile(*FSupportedExtensions, path);
}

QString TViewEditForm::OpenDialogFilter() const {
  const QString spaced = QStringLiteral(" ");
  const std::pair<const char*, QString> filters[] = {
      {"odAllSupported", SupportedFiles::AllSupportedMasks()},
      {"odBmp", QStringLiteral("*.bmp")},
      {"odIco", QStringLiteral("*.ico")},
      {"odWmf", QStringLiteral("*.wmf")},
      {"odEmf", QStringLiteral("*.emf")},
      {"odJpeg", QStringLiteral("*.jpg;*.jpeg")},
      {"odGif", QStringLiteral("*.gif")},
      {"odPng", QStringLiteral("*.png")},
      {"odTiff", QStringLiteral("*.tiff")},
      {"odPcx", QStringLiteral("*.pcx")},
      {"odTga", QStringLiteral("*.tga")},
      {"odRas", QStringLiteral("*.ras")},
      {"odWebp", SupportedFiles::WebpMasks()},
      {"odHeif", SupportedFiles::HeifMasks()},
      {"odRaw", SupportedFiles::RawMasks()},
      {"odAll", QStringLiteral("*")},
  };
  QStringList lines;
  for (const auto& [key, masks] : filters)
    lines << Text(QLatin1String(key)).trimmed() + QStringLiteral(" (") + QString(masks).replace(QLatin1Char(';'), spaced) +
                 QLatin1Char(')');
  return lines.join(QStringLiteral(";;"));
}

// ---- Leaving and opening ----

bool TViewEditForm::LeaveCurrentPicture() {
  // A running tool's work (red-eye clicks, strokes, a crop) becomes a step first, so the question and the store
  // see it: applied after them, it would be gone with the picture.
  StopTool(true);
  if (FAskAboutChanges) {
    if (!AskSaveChanges()) return false;
    return FAskAboutChanges || StoreEditsOrAsk();
  }
  return !IsCurrentEdited() || StoreEditsOrAsk();
}

bool TViewEditForm::StoreEditsOrAsk() {
  // The store cannot keep them when its folder is full or locked, or when the picture's file is no longer the one
  // they were made on (saved over, replaced, gone): stored, they would never come back.
  return StoreEdits() || AskAboutEdits(false);
}

void TViewEditForm::OpenInEditor(const QString& path) {
  // The picture has been left: its edits were stored, saved or dropped.
  DropEditsSnapshot();
  const bool preview = FPrintPreview;
  if (preview) StopPrintPreview();
  // Before the open: a file changed while it is read is taken for changed, not for the one shown.
  RememberFileIdentity(path);
  frameImageViewer->Open(path);
  if (preview) StartPrintPreview();
}

void TViewEditForm::OpenImage(const QString& path) {
  switch (SupportedFiles::CheckOpenPath(*FSupportedExtensions, path)) {
    case SupportedFiles::OpenCheck::NotSupported:
      Inform(Text(QStringLiteral("IDS_19")));
      return;
    case SupportedFiles::OpenCheck::NotFound:
      Inform(Text(QStringLiteral("IDS_53")));
      return;
    case SupportedFiles::OpenCheck::Openable:
      break;
  }
  if (path == frameImageViewer->GetFileName()) return;
  if (!LeaveCurrentPicture()) return;

  if (!FollowFolderOf(path)) return;
  OpenInEditor(path);
  FPathToOpen = frameImageViewer->GetFileName();
  AddToRecentFiles();

  ResetToolPanels();
  RestoreEdits();
  SelectCurrentThumbnail();
  UpdateFileInfo();
  UpdateControls();
  UpdateNavigator(true);
  // The picture opens fitted or at 100 %: the slider and the View menu show which. The zoom that edit mode comes
  // back to stays as it was; only the picture-change timer remembers the new one.
  const double savedZoom = FSavedZoom;
  UpdateZoomControls();
  FSavedZoom = savedZoom;
  // A loaded picture brings its histogram with its first preview; without one the old picture's would stay.
  if (!frameImageViewer->IsImageLoaded()) UpdateHistogram();
  FAskOnLeave = true;
  // A refused file leaves no picture whose saved state the old depth could describe.
  if (frameImageViewer->IsOpenFailed()) Inform(Text(QStringLiteral("IDS_24")));
  else if (!frameImageViewer->IsImageLoaded()) Inform(Text(QStringLiteral("IDS_25")));
  FUndoDepthAtSave = 0;
}

void TViewEditForm::ReportLostPicture() {
  UpdateFileInfo();
  UpdateControls();
  UpdateZoomControls();
  Inform(Text(QStringLiteral("IDS_25")));
}

// ---- The picture-change timer ----

void TViewEditForm::RepaintNavigatorRollouts() {
  for (TJIXRollout* rollout : {roNavigator, roBrowseNavigator})
    if (rollout) rollout->update();
}

void TViewEditForm::QueuePictureChange(const QString& path) {
  FPathToOpen = path;
  if (!tmChangeImage->IsActive()) tmChangeImage->Start();
  FAskOnLeave = true;
  RepaintNavigatorRollouts();
}

void TViewEditForm::ThumbnailSelectionChange(bool fromGrid) {
  if (!MainFileCollection) return;
  OxbSelectedItems* selection = MainFileCollection->GetSelectedItems();
  if (selection->GetCount() == 0) return;
  auto* item = dynamic_cast<OxbFileItem*>(selection->GetFirstSelectedItem());
  if (!item) return;
  const QString path = item->GetFileName(true);
  if (path == frameImageViewer->GetFileName()) {
    // Back on the open picture before another one opened: that one is no longer wanted, nor its thumbnail buttons.
    if (tmChangeImage->IsActive() && FPathToOpen != path) {
      DropPendingButtons(FPathToOpen);
      FPathToOpen = path;
    }
    return;
  }
  if (fromGrid) FAllowChange = false;
  QueuePictureChange(path);
}

void TViewEditForm::oxbThumbsLineSelectionChange(QObject*, OxbEventDescription*) { ThumbnailSelectionChange(false); }

void TViewEditForm::OxbThumbsWrappedLineSelectionChange(QObject*, OxbEventDescription*) {
  ThumbnailSelectionChange(true);
}

void TViewEditForm::StepPicture(int step) {
  if (!MainFileCollection || MainFileCollection->GetCount() == 0) {
    ShowMessageDlgEx(Text(QStringLiteral("IDS_4")), mtError, Buttons({mbOK}));
    return;
  }
  OxbSelectedItems* selection = MainFileCollection->GetSelectedItems();
  OxbItem* first = selection->GetCount() > 0 ? selection->GetFirstSelectedItem() : nullptr;
  const int index = BrowsingRules::NeighbourIndex(first ? first->GetIndex() : -1, MainFileCollection->GetCount(), step);
  auto* item = dynamic_cast<OxbFileItem*>(MainFileCollection->GetItem(index));
  if (!item) return;
  // The path is set before the selection moves, so the selection handlers find it pending already.
  FPathToOpen = item->GetFileName(true);
  selection->BeginChange();
  selection->Clear();
  selection->Select(index);
  selection->EndChange();
  QueuePictureChange(item->GetFileName(true));
}

void TViewEditForm::actPrevImageExecute(QObject*) { StepPicture(-1); }

void TViewEditForm::actNextImageExecute(QObject*) { StepPicture(1); }

void TViewEditForm::tmChangeImageTimer(QObject*) {
  tmChangeImage->Stop();
  FAllowChange = false;
  // Every way out of a run allows the thumbnail buttons again, also when the run stops early.
  struct AllowAgain {
    bool& flag;
    ~AllowAgain() { flag = true; }
  } allowAgain{FAllowChange};
  if (FPathToOpen.isEmpty()) {
    DropPendingButtons(QString());
    return;
  }
  // The selection came back to the open picture: it stays open, without the questions of leaving it.
  if (FPathToOpen == frameImageViewer->GetFileName()) {
    DropPendingButtons(QString());
    SelectCurrentThumbnail();
    return;
  }
  if (!LeaveCurrentPicture()) {
    DropPendingButtons(FPathToOpen);
    SelectCurrentThumbnail();
    return;
  }
  const QString path = FPathToOpen;
  if (QFileInfo(path).isDir()) {
    DropPendingButtons(path);
    return;
  }
  OpenInEditor(path);
  AddToRecentFiles();
  if (frameImageViewer->IsOpenFailed()) Inform(Text(QStringLiteral("IDS_24")));
  else if (!frameImageViewer->IsImageLoaded()) Inform(Text(QStringLiteral("IDS_25")));
  if (FBeforeAfter) SetBeforeAfterView(true);
  SelectCurrentThumbnail();
  ResetToolPanels();
  RestoreEdits();
  UpdateNavigator(true);
  UpdateHistogram();
  UpdateFileInfo();
  UpdateControls();
  UpdateZoomControls();
  FSavedZoom = frameImageViewer->GetZoom();
  FSavedCenterX = frameImageViewer->GetCenterX();
  FSavedCenterY = frameImageViewer->GetCenterY();
  FAllowChange = true;
  const bool rotateCW = std::exchange(FPendingRotateCW, false);
  const bool rotateCCW = std::exchange(FPendingRotateCCW, false);
  const bool autoCorrect = std::exchange(FPendingAutoCorrect, false);
  if (rotateCW) actCWRotate->trigger();
  if (rotateCCW) actCCWRotate->trigger();
  if (autoCorrect) actAutoCorrect->trigger();
  if (ToneDropperDown()) frameImageViewer->SetEditorCursor(kToneDropperCursor);
  FUndoDepthAtSave = 0;
}

// ---- Thumbnail buttons ----

// A button pressed on a thumbnail belongs to that picture: when it does not open, the button is forgotten, or the
// next picture opened in any other way would be turned or corrected instead; and its thumbnail loses the edited
// mark the press gave it, unless stored edits of its own earn it.
void TViewEditForm::DropPendingButtons(const QString& pressedPath) {
  const bool pending = FPendingRotateCW || FPendingRotateCCW || FPendingAutoCorrect;
  FPendingRotateCW = FPendingRotateCCW = FPendingAutoCorrect = false;
  if (pending && !pressedPath.isEmpty() && !HasStoredEdits(pressedPath))
    ClearEditedMark(QFileInfo(pressedPath).fileName());
}

void TViewEditForm::ThumbnailRotate(OxbItem* item, bool left) {
  if (!FAllowChange || !item || !MainFileCollection) return;
  if (OpenPictureHasPages()) {
    Inform(Text(QStringLiteral("IDS_64")));
    return;
  }
  OxbSelectedItems* selection = MainFileCollection->GetSelectedItems();
  if (selection->GetCount() > 0 && selection->GetFirstSelectedItem() == item) {
    (left ? actCCWRotate : actCWRotate)->trigger();
  } else {
    (left ? FPendingRotateCCW : FPendingRotateCW) = true;
    selection->Clear();
    selection->Select(item->GetIndex());
  }
  if (auto* photo = dynamic_cast<OxbPhotoFileItem*>(item)) photo->SetIsEdited(true);
}

// ---- Folders ----

// The tree reports its path once it has found the folder's node, which can be after the call that moved it. A
// report of the folder the thumbnails already show therefore loads nothing: that is how the window's own moves of
// the tree (following an opened picture, going back after a Cancel) come back.
void TViewEditForm::fvFoldersChangePath(QObject*) {
  if (!FSupportedExtensions || !MainFileCollection) return;
  const QString path = fvFolders->Path();
  if (path.isEmpty() || !VEKUTILS::DirectoryExists(path) ||
      BrowsingRules::SameFolder(path, MainFileCollection->Directory()))
    return;
  if (AskSaveAllChanges()) {
    MainFileCollection->SetDirectory(QDir::cleanPath(path));
    SelectCurrentThumbnail();
    UpdateControls();
    return;
  }
  const QString shown = MainFileCollection->Directory();
  if (!shown.isEmpty()) fvFolders->SetPath(shown);
}

bool TViewEditForm::FollowFolderOf(const QString& picture) {
  const QString folder = BrowsingRules::FolderOf(picture);
  if (BrowsingRules::SameFolder(folder, MainFileCollection->Directory())) return true;
  if (!AskSaveAllChanges()) return false;
  MainFileCollection->SetDirectory(QDir::cleanPath(CommandLine::LongForm(folder)));
  fvFolders->SetPath(folder);
  return true;
}

void TViewEditForm::slThumbsSizeChange(QObject*) {
  const int size = qRound(slThumbsSize->Value());
  OxbThumbsWrappedLine->SetItemWidth(size);
  OxbThumbsWrappedLine->SetItemHeight(size);
}

// ---- Open dialog and recent files ----

void TViewEditForm::actLoadExecute(QObject*) {
  const QString open = frameImageViewer->GetFileName();
  const QString folder = open.isEmpty() ? QCoreApplication::applicationFilePath() : BrowsingRules::FolderOf(open);
  const QString chosen =
      FSeams.OpenFileDialog ? FSeams.OpenFileDialog(this, folder, OpenDialogFilter()) : RunOpenDialog(folder);
  if (!chosen.isEmpty()) OpenImage(chosen);
}

QString TViewEditForm::RunOpenDialog(const QString& folder) {
  QFileDialog dialog(this, QString(), folder, OpenDialogFilter());
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontResolveSymlinks);
  if (DialogSizeMemory(QStringLiteral("Open")).Exec(dialog) != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

void TViewEditForm::AddToRecentFiles() {
  RecentFiles::Add(*FRecentFiles, FPathToOpen);
  miOpenRecent->clear();
  for (const QString& path : *FRecentFiles) {
    // A menu text takes "&" for the mark of a mnemonic: doubled, it shows as itself. The path itself rides along.
    QAction* item = miOpenRecent->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, item] { RecentFileClick(item); });
  }
  miOpenRecent->setEnabled(!FRecentFiles->isEmpty());
}

void TViewEditForm::RecentFileClick(QAction* item) { OpenImage(item->data().toString()); }

// ---- Drops, command line, hand-over, devices ----

void TViewEditForm::dfImageDragDragFinish(QObject*, const QStringList& Files) {
  if (!Files.isEmpty() && !Files.first().isEmpty()) OpenImage(Files.first());
}

void TViewEditForm::dfThumbsDragDragFinish(QObject*, const QStringList& Files) {
  if (!Files.isEmpty() && !Files.first().isEmpty()) OpenImage(Files.first());
}

void TViewEditForm::ProcessCommandLine() {
  const QStringList arguments = FSeams.Arguments.isEmpty() ? QCoreApplication::arguments() : FSeams.Arguments;
  const CommandLine::Request request = CommandLine::Parse(arguments);
  if (request.BringToFront) {
    raise();
    activateWindow();
  }
  const QString path = CommandLine::LongForm(request.Path);
  if (VEKUTILS::FileExists(path) == 1) OpenImage(path);
}

void TViewEditForm::WMCopyData(const CopyData& data) {
  const QString path = BrowsingRules::HandedOverPath(data);
  if (!path.isEmpty() && VEKUTILS::FileExists(path) == 1) {
    // A picture already waiting has its retry under way, which takes the newer one instead.
    const bool retrying = !FHandedOverPath.isEmpty();
    FHandedOverPath = path;
    if (!retrying) OpenHandedOverWhenFree();
  }
  QApplication::alert(this);
  ++FFlashCount;
}

// A dialog open over the window works on the picture on show: a Save As opened for one picture would write
// another one opened under it. The full-screen form is no such dialog: it holds the picture itself.
bool TViewEditForm::DialogOpenOverPicture() const {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != frameImageViewer->window();
}

void TViewEditForm::OpenHandedOverWhenFree() {
  constexpr int kRetryMs = 200;
  if (DialogOpenOverPicture()) {
    QTimer::singleShot(kRetryMs, this, [this] { OpenHandedOverWhenFree(); });
    return;
  }
  // The latest start's picture wins; a retry that finds it taken has nothing left to do.
  const QString path = std::exchange(FHandedOverPath, QString());
  if (!path.isEmpty()) OpenImage(path);
}

QString TViewEditForm::PicturesFolder() const {
  if (!FSeams.PicturesFolder.isEmpty()) return FSeams.PicturesFolder;
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void TViewEditForm::WMDeviceChange() {
  const QString folder = BrowsingRules::FolderAfterDeviceRemoval(frameImageViewer->GetFileName(), PicturesFolder());
  if (!folder.isEmpty()) fvFolders->SetPath(folder);
}
