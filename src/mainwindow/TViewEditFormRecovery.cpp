// Bringing back the edits of a run that ended without closing its window (a crash, a kill, a power cut): the store
// it left behind is offered at the next start instead of being emptied unseen.
#include "mainwindow/TViewEditForm.h"

#include "dialogs/TFormMessageDlg.h"
#include "dialogs/TMessageDlgBlack.h"
#include "editing/ImageViewer.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "mainwindow/BrowsingRules.h"
#include "mainwindow/PrivateStoreFolder.h"
#include "platform/instance/InstanceLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

void TViewEditForm::TakeChangedPhotosStore() {
  const QString temp = FSeams.TempFolder.isEmpty() ? QDir::tempPath() : FSeams.TempFolder;
  // A run beside another one that was killed outright left its folder there; nobody else ever cleans it.
  // This start is the run's: a folder changed since may be one that a start beside it is making.
  PrivateStoreFolder::RemoveLeftovers(temp, QDateTime::currentDateTimeUtc());
  FStoreLock = std::make_unique<InstanceLock>(QStringLiteral("Changed_Photos"), FDataFolder);
  if (FStoreLock->TryAcquire() != InstanceLock::Result::Acquired) {
    // A run that is still going owns the store (or nobody can tell): its edits are neither a crash's to offer nor
    // leftovers to clear, and this run keeps its own in a folder of its own.
    FStoreLock.reset();
    FPrivateStore = std::make_unique<PrivateStoreFolder>(temp);
    FChangedPhotosDir = FPrivateStore->StorePath();
    return;
  }
  FEditsToRecover = ChangedPhotosManifest::Read(FChangedPhotosDir + ChangedPhotosManifest::FileName());
  FRecoveryPending = !FEditsToRecover.isEmpty();
  if (!FRecoveryPending) ClearChangedPhotosDir();
}

void TViewEditForm::OfferRecoveredEdits() {
  if (!FRecoveryPending) return;
  const ChangedPhotosManifest::Recovery recovery =
      ChangedPhotosManifest::Check(std::exchange(FEditsToRecover, {}), FChangedPhotosDir);
  const QString leftOut =
      recovery.LeftOut > 0 ? Text(QStringLiteral("RecoveryLeftOut")).arg(recovery.LeftOut) : QString();
  bool restore = false;
  if (recovery.Restorable.isEmpty()) {
    ShowMessageDlgEx(leftOut, mtInformation, Buttons({mbOK}));
  } else {
    // Only No lets the edits go: a box closed without an answer keeps them, and Reset All can still drop them.
    restore = ShowMessageDlgBlack(Text(QStringLiteral("RecoveryQuestion")).arg(recovery.Restorable.size()),
                                  mtConfirmation, leftOut, Buttons({mbYes, mbNo})) != mrNo;
  }
  FRecoveryPending = false;
  if (restore) {
    RecoverEdits(recovery.Restorable);
    return;
  }
  // What this run stored meanwhile stays; the crashed run's files then go at the clean exit.
  if (FChangedPhotos.IsEmpty() && FEditsSnapshot.Photo.isEmpty()) ClearChangedPhotosDir();
  WriteStoreManifest();
}

void TViewEditForm::RecoverEdits(const QList<ChangedPhotosManifest::Entry>& entries) {
  QStringList recovered;
  for (const ChangedPhotosManifest::Entry& entry : entries) {
    if (!FChangedPhotos.Add(entry.Photo, entry.Files)) continue;
    // The file was just found as it was when the edits were stored: a later change by another program is then
    // asked about before a save writes over it, as for a picture opened in this run.
    RememberFileIdentity(entry.Photo);
    recovered.append(entry.Photo);
  }
  WriteStoreManifest();
  EnableStoreActions(!FChangedPhotos.IsEmpty());
  // The recovered pictures are kept as "Ask Me Later" keeps them: leaving one stores its edits again, and they are
  // asked about together when the folder changes or the window closes.
  FAskAboutChanges = false;
  if (recovered.isEmpty()) return;
  if (recovered.contains(frameImageViewer->GetFileName())) {
    if (!IsCurrentEdited()) RestoreEdits();
    UpdateControls();
  } else {
    // The user lands on the restored work: the picture edited last, which the list holds last (the open picture's
    // snapshot follows the stored ones). The folder is shown first: opening a picture of another folder would ask
    // about the changes of the folder left, which are these very edits.
    const QString picture = recovered.last();
    const QString folder = BrowsingRules::FolderOf(picture);
    if (!BrowsingRules::SameFolder(folder, BrowsedFolder())) ShowFolder(folder);
    // Its edits come back while the folder's thumbnails are still coming in: a cell marked before its thumbnail
    // is in would stay empty, so the mark, and the picture of its edits, wait for it.
    FRestoredPictureCell = picture;
    OpenImage(picture);
  }
  MarkStoredPicturesEdited();
}

// An edited item loads no thumbnail from its file, and one brought back at start has none of its edit until it is
// opened: it is marked once its file's thumbnail is in (that change of the item brings this call again). The
// restored picture opened at start then shows its edits in its cell, as after each change.
void TViewEditForm::MarkStoredPicturesEdited() {
  if (!MainFileCollection || FChangedPhotos.IsEmpty()) return;
  if (FRestoredPictureCell != frameImageViewer->GetFileName()) FRestoredPictureCell.clear();
  const QString folder = BrowsedFolder();
  for (const QString& path : FChangedPhotos.Keys()) {
    if (!BrowsingRules::SameFolder(BrowsingRules::FolderOf(path), folder)) continue;
    OxbPhotoFileItem* item = PhotoItemOfName(QFileInfo(path).fileName());
    if (!item || !(item->GraphicContainer() || item->SkipLoadingThumbnail())) continue;
    item->SetIsEdited(true);
    // A load of the file's thumbnail asked for before the mark can still put it in afterwards.
    const bool shown = item->GraphicContainer() == FRestoredCellPicture;
    if (path != FRestoredPictureCell || shown || !FNavigatorPicture) continue;
    SetEditedThumbnail(FNavigatorPicture);
    FRestoredCellPicture = item->GraphicContainer();
  }
  for (OxbContainer* container : {OxbThumbsCont, OxbThumbnailsCont})
    if (container) container->Invalidate();
}
