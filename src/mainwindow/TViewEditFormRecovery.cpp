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

#include <QDir>
#include <QFileInfo>

void TViewEditForm::TakeChangedPhotosStore() {
  const QString temp = FSeams.TempFolder.isEmpty() ? QDir::tempPath() : FSeams.TempFolder;
  // A run beside another one that was killed outright left its folder there; nobody else ever cleans it.
  PrivateStoreFolder::RemoveLeftovers(temp);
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
  bool openIsRecovered = false;
  const QString open = frameImageViewer->GetFileName();
  for (const ChangedPhotosManifest::Entry& entry : entries) {
    if (!FChangedPhotos.Add(entry.Photo, entry.Files)) continue;
    // The file was just found as it was when the edits were stored: a later change by another program is then
    // asked about before a save writes over it, as for a picture opened in this run.
    RememberFileIdentity(entry.Photo);
    openIsRecovered = openIsRecovered || entry.Photo == open;
  }
  WriteStoreManifest();
  EnableStoreActions(!FChangedPhotos.IsEmpty());
  // The recovered pictures are kept as "Ask Me Later" keeps them: leaving one stores its edits again, and they are
  // asked about together when the folder changes or the window closes.
  FAskAboutChanges = false;
  if (openIsRecovered) {
    if (!IsCurrentEdited()) RestoreEdits();
    UpdateControls();
    return;
  }
  // The others open with their edits when the user opens them. Not at once: a picture edited before its thumbnail
  // is in keeps an empty cell, and the folder has only begun to be listed.
  const QString folder = BrowsingRules::FolderOf(entries.last().Photo);
  if (!BrowsingRules::SameFolder(folder, BrowsedFolder())) ShowFolder(folder);
  MarkStoredPicturesEdited();
}

// An edited item loads no thumbnail from its file, and one brought back at start has none of its edit until it is
// opened: it is marked once its file's thumbnail is in (that change of the item brings this call again).
void TViewEditForm::MarkStoredPicturesEdited() {
  if (!MainFileCollection || FChangedPhotos.IsEmpty()) return;
  const QString folder = BrowsedFolder();
  for (const QString& path : FChangedPhotos.Keys()) {
    if (!BrowsingRules::SameFolder(BrowsingRules::FolderOf(path), folder)) continue;
    OxbPhotoFileItem* item = PhotoItemOfName(QFileInfo(path).fileName());
    if (item && !item->IsEdited() && (item->GraphicContainer() || item->SkipLoadingThumbnail()))
      item->SetIsEdited(true);
  }
  for (OxbContainer* container : {OxbThumbsCont, OxbThumbnailsCont})
    if (container) container->Invalidate();
}
