// The store of changed photos: the edits of every picture the user leaves unsaved, kept as files the editor and
// the watermark frame write into FChangedPhotosDir, and a map from the photo's path to them.
#include "mainwindow/TViewEditForm.h"

#include "editing/ImageViewer.h"
#include "editing/WatermarkFrame.h"
#include "externals/activexctrls/IImageEditor.h"
#include "shell/VEKShell.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace {

// Removes the files that exist; a file that cannot be removed is left (the next run clears the folder).
void RemoveFiles(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    const QString path = folder + name;
    if (VEKUTILS::FileExists(path) == 1) QFile::remove(path);
  }
}

}  // namespace

bool TViewEditForm::IsCurrentEdited() {
  if (!frameImageViewer) return false;
  const int depth = frameImageViewer->GetUndoDepth();
  if (depth > 0 && depth != FUndoDepthAtSave) return true;
  // Undone past the save and edited again: the same depth, but not the edit the file holds.
  if (depth > 0 && FUndoDepthAtSave == depth && CurrentEditMark() != FEditMarkAtSave) return true;
  return frameWatermark && (frameWatermark->TextWatermarkOn() || frameWatermark->ImageWatermarkOn());
}

QVariant TViewEditForm::CurrentEditMark() const {
  IImageEditor* editor = frameImageViewer ? frameImageViewer->ieMainImage : nullptr;
  return editor ? editor->GetAdditionalParam(QStringLiteral("EditMark")) : QVariant();
}

// The new files are written under a fresh number first; only when they are all there does the photo's earlier
// entry go, so a failed write never costs the edits stored before.
bool TViewEditForm::StoreEdits() {
  if (!frameImageViewer || FChangedPhotosDir.isEmpty()) return false;
  const QString path = frameImageViewer->GetFileName();
  if (path.isEmpty()) return false;
  TempPaths files;
  // Before the state: the editor writes it only while the file is still the one it opened.
  if (!ChangedPhotosManifest::TakeIdentity(path, files)) return false;
  files.StateFile = WriteStateFiles();
  if (files.StateFile.isEmpty()) return false;

  if (HasStoredEdits(path)) DeleteStoredEdits(path);
  if (!FChangedPhotos.Add(path, files)) {
    RemoveFiles(FChangedPhotosDir, ChangedPhotoFiles::AllFileNames(files.StateFile));
    return false;
  }
  // The entry holds the same edits or newer ones.
  if (FEditsSnapshot.Photo == path) DropEditsSnapshot();
  WriteStoreManifest();
  EnableStoreActions(true);
  return true;
}

QString TViewEditForm::WriteStateFiles() {
  const bool textOn = frameWatermark && frameWatermark->TextWatermarkOn();
  const bool imageOn = frameWatermark && frameWatermark->ImageWatermarkOn();
  if (frameImageViewer->GetUndoDepth() <= 0 && !textOn && !imageOn) return {};

  const auto taken = [this](int number) {
    for (int i = 0; i < FChangedPhotos.GetCount(); ++i)
      if (ChangedPhotoFiles::NumberOf(FChangedPhotos.GetValue(i).StateFile) == number) return true;
    if (ChangedPhotoFiles::NumberOf(FEditsSnapshot.Files.StateFile) == number) return true;
    for (const QString& name : ChangedPhotoFiles::AllFileNames(ChangedPhotoFiles::StateFileName(number)))
      if (VEKUTILS::FileExists(FChangedPhotosDir + name) != 0) return true;
    return false;
  };
  const ChangedPhotoFiles::NumberSource source =
      FPhotoNumberSource ? FPhotoNumberSource : ChangedPhotoFiles::DefaultNumberSource();
  const int number = ChangedPhotoFiles::DrawFreeNumber(source, taken);
  if (number < 0) return {};

  const QString stateFile = ChangedPhotoFiles::StateFileName(number);
  bool written = frameImageViewer->SaveState(FChangedPhotosDir + stateFile);
  if (written && textOn)
    written =
        frameWatermark->SaveTextWatermark(FChangedPhotosDir + ChangedPhotoFiles::TextWatermarkFileName(stateFile));
  if (written && imageOn)
    written =
        frameWatermark->SaveImageWatermark(FChangedPhotosDir + ChangedPhotoFiles::ImageWatermarkFileName(stateFile));
  if (!written) {
    RemoveFiles(FChangedPhotosDir, ChangedPhotoFiles::AllFileNames(stateFile));
    return {};
  }
  return stateFile;
}

bool TViewEditForm::RestoreEdits() {
  TempPaths entry;
  if (frameImageViewer && FChangedPhotos.Lookup(frameImageViewer->GetFileName(), entry)) {
    const QString statePath = FChangedPhotosDir + entry.StateFile;
    if (frameWatermark) {
      const QString textPath = FChangedPhotosDir + ChangedPhotoFiles::TextWatermarkFileName(entry.StateFile);
      const QString imagePath = FChangedPhotosDir + ChangedPhotoFiles::ImageWatermarkFileName(entry.StateFile);
      if (VEKUTILS::FileExists(textPath) != 0) frameWatermark->LoadTextWatermark(textPath);
      if (VEKUTILS::FileExists(imagePath) != 0) frameWatermark->LoadImageWatermark(imagePath);
    }
    // After the watermark panel: each of its settings as it is read back puts the editor's watermark in its
    // first place again, and the state holds where the user had moved and sized it.
    const bool restored = VEKUTILS::FileExists(statePath) != 0 && frameImageViewer->LoadState(statePath);
    // Edits made on what the file held before another program changed it do not come back onto the new content:
    // the picture opens as the file is now, and its cell, which kept the picture of those edits, is made again
    // from the file.
    if (!restored) ClearEditedMark(QFileInfo(frameImageViewer->GetFileName()).fileName());
  }
  LoadSlidersFromEditor();
  return true;
}

bool TViewEditForm::HasStoredEdits(const QString& path) const { return FChangedPhotos.Contains(path); }

// The list forgets the entry before its files go: a crash in between leaves files without an entry, never an entry
// without its files.
bool TViewEditForm::DeleteStoredEdits(const QString& path) {
  TempPaths entry;
  if (!FChangedPhotos.Lookup(path, entry)) return false;
  if (FChangedPhotos.GetCount() == 1) EnableStoreActions(false);
  FChangedPhotos.Remove(path);
  WriteStoreManifest();
  RemoveFiles(FChangedPhotosDir, ChangedPhotoFiles::AllFileNames(entry.StateFile));
  return true;
}

void TViewEditForm::ResetAllChanges() {
  FResettingAll = true;
  for (const QString& path : FChangedPhotos.Keys()) ClearEditedMark(QFileInfo(path).fileName());
  for (int i = FChangedPhotos.GetCount() - 1; i >= 0; --i) DeleteStoredEdits(FChangedPhotos.GetKey(i));
  if (actReset) actReset->trigger();
  FEditsSnapshot = {};
  ClearChangedPhotosDir();
  FResettingAll = false;
  WriteStoreManifest();
}

void TViewEditForm::actResetAllExecute(QObject*) { ResetAllChanges(); }

void TViewEditForm::ClearChangedPhotosDir() {
  if (FChangedPhotosDir.isEmpty() || !VEKUTILS::DirectoryExists(FChangedPhotosDir)) return;
  VEKUTILS::DeleteDirectory(FChangedPhotosDir, true);
}

void TViewEditForm::EnableStoreActions(bool on) {
  for (QAction* action : {actSaveAllChanges, actSaveAllChangesTo, actResetAll})
    if (action) action->setEnabled(on);
}

// ---- The list of the store and the open picture's snapshot ----

void TViewEditForm::WriteStoreManifest() {
  // Only the run that holds the store keeps its list; a crashed run's list stays as it is until it is answered, and
  // Reset All writes once when it is done.
  if (!FStoreLock || FRecoveryPending || FResettingAll) return;
  QList<ChangedPhotosManifest::Entry> entries;
  for (int i = 0; i < FChangedPhotos.GetCount(); ++i)
    if (FChangedPhotos.GetKey(i) != FEditsSnapshot.Photo)
      entries.append({FChangedPhotos.GetKey(i), FChangedPhotos.GetValue(i)});
  if (!FEditsSnapshot.Photo.isEmpty()) entries.append(FEditsSnapshot);
  const QString path = FChangedPhotosDir + ChangedPhotosManifest::FileName();
  if (entries.isEmpty()) QFile::remove(path);
  else ChangedPhotosManifest::Write(path, entries);
}

void TViewEditForm::ScheduleEditsSnapshot() {
  if (!tmEditsSnapshot || !FStoreLock) return;
  tmEditsSnapshot->Stop();
  tmEditsSnapshot->Start();
}

void TViewEditForm::tmEditsSnapshotTimer(QObject*) {
  tmEditsSnapshot->Stop();
  // The editor is still working the last change in: the snapshot waits for it.
  if (!FEditorIdle) {
    tmEditsSnapshot->Start();
    return;
  }
  const QString path = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  if (path.isEmpty() || !IsCurrentEdited()) {
    DropEditsSnapshot();
    return;
  }
  ChangedPhotosManifest::Entry snapshot{path, {}};
  if (!ChangedPhotosManifest::TakeIdentity(path, snapshot.Files)) return;
  snapshot.Files.StateFile = WriteStateFiles();
  // The previous snapshot stays when the new one cannot be written: older edits are better than none.
  if (snapshot.Files.StateFile.isEmpty()) return;
  const QString previous = FEditsSnapshot.Files.StateFile;
  FEditsSnapshot = snapshot;
  WriteStoreManifest();
  if (!previous.isEmpty()) RemoveFiles(FChangedPhotosDir, ChangedPhotoFiles::AllFileNames(previous));
}

void TViewEditForm::DropEditsSnapshot() {
  if (tmEditsSnapshot) tmEditsSnapshot->Stop();
  if (FEditsSnapshot.Photo.isEmpty()) return;
  const QString stateFile = FEditsSnapshot.Files.StateFile;
  FEditsSnapshot = {};
  WriteStoreManifest();
  RemoveFiles(FChangedPhotosDir, ChangedPhotoFiles::AllFileNames(stateFile));
}
