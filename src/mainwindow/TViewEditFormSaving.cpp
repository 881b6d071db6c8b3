// Writing pictures back: Save, Save As, Save All Changes (To) and the questions about unsaved changes on leaving a
// picture and on closing the window or changing the folder. Nothing here reports success for a picture that was
// not written, nothing drops stored edits that did not reach their file, and nothing writes over a picture that
// another program changed since it was opened here without asking first.
#include "mainwindow/TViewEditForm.h"

#include "controls/jix/TJIXGifView.h"
#include "dialogs/TFormMessageDlg.h"
#include "dialogs/TMessageDlgBlack.h"
#include "editing/ImageViewer.h"
#include "externals/activexctrls/IImageEditor.h"
#include "mainwindow/FreeFileName.h"
#include "mainwindow/SaveImageFilters.h"
#include "shell/VEKShell.h"
#include "shell/VEKShellItems.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString ExtensionOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString FolderOf(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A replacement is written beside the target and renamed over it, so the folder must take new files too.
bool FolderTakesNewFiles(const QString& folder) {
  QTemporaryFile probe(folder + QStringLiteral(".vekwrite-XXXXXX"));
  return probe.open();
}

}  // namespace

void TViewEditForm::actSaveExecute(QObject*) {
  const QString path = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  // Only the first page is written: over a file of several pages, Save would silently throw the others away.
  if (VEKUTILS::FileExists(path) != 0 && !OpenPictureHasPages()) {
    SaveImage(path);
  } else {
    SaveImageAs();
  }
}

void TViewEditForm::actSaveAsExecute(QObject*) { SaveImageAs(); }

void TViewEditForm::actSaveAllChangesExecute(QObject*) { SaveAllChanges(); }

void TViewEditForm::actSaveAllChangesToExecute(QObject*) { SaveAllChangesTo(); }

bool TViewEditForm::SaveImageAs() {
  const QString path = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  const QString fileName = QFileInfo(path).fileName();
  // A picture of a format the program reads but cannot write is offered as a JPEG: under its own extension every
  // name the user typed would end in "cannot create file".
  const QString extension = IsReadOnlyFormat(ExtensionOf(path)) ? QStringLiteral(".jpg") : ExtensionOf(path);
  sdSaveImage.Filters = SaveImageFilters::DialogFilters();
  sdSaveImage.OnTypeChange = [this](QObject* sender) { sdSaveImageTypeChange(sender); };
  sdSaveImage.DefaultExt = extension;
  if (const int index = SaveImageFilters::IndexForExtension(extension)) sdSaveImage.FilterIndex = index;
  sdSaveImage.InitialDir = FLastSaveDir.isEmpty() ? BrowsedFolder() : FLastSaveDir;
  sdSaveImage.FileName = SaveImageFilters::ProposedName(fileName, Text(QStringLiteral("IDS_5")));
  if (!sdSaveImage.Execute(this)) return false;
  const bool saved = SaveImage(sdSaveImage.FileName);
  FLastSaveDir = FolderOf(sdSaveImage.FileName);
  return saved;
}

void TViewEditForm::sdSaveImageTypeChange(QObject*) {
  sdSaveImage.DefaultExt = SaveImageFilters::ExtensionForIndex(sdSaveImage.FilterIndex);
}

bool TViewEditForm::SaveImage(const QString& target) {
  if (!frameImageViewer || target.isEmpty()) {
    FAskOnLeave = false;
    return true;
  }
  QString path = target;
  if (!RedirectFromDisc({&path})) return false;
  if (IsReadOnlyFormat(ExtensionOf(path)) || !CanWriteFile(path)) {
    ReportCannotWrite();
    return false;
  }
  if (ChangedSinceOpened(path) && AskOverwriteChanged(path, false) != mrYes) return false;
  const int depth = frameImageViewer->GetUndoDepth();
  const QVariant mark = CurrentEditMark();
  if (gfLoading) gfLoading->show();
  repaint();  // the writing holds this thread for seconds: the indicator, not a closed menu, stays on the screen
  const bool written = frameImageViewer->Save(path);
  if (gfLoading) gfLoading->hide();
  if (!written) {
    ReportCannotWrite();
    return false;
  }
  RememberFileIdentity(path);
  FUndoDepthAtSave = depth;
  FEditMarkAtSave = mark;
  const QString current = frameImageViewer->GetFileName();
  ClearEditedMark(QFileInfo(current).fileName());
  if (HasStoredEdits(current)) DeleteStoredEdits(current);
  DropEditsSnapshot();
  DropStoredEditsOfReplaced(path);
  FAskOnLeave = false;
  return true;
}

// A stored picture that Save As wrote over is gone: its edits were made on it and would stop every Save All
// Changes at it, the pictures after it unwritten.
void TViewEditForm::DropStoredEditsOfReplaced(const QString& target) {
  const QFileInfo replaced(target);
  for (const QString& key : FChangedPhotos.Keys()) {
    if (QFileInfo(key) != replaced) continue;
    ClearEditedMark(QFileInfo(key).fileName());
    DeleteStoredEdits(key);
  }
}

bool TViewEditForm::CanWriteFile(const QString& target) {
  const QFileInfo info(target);
  if (target.isEmpty() || info.fileName().isEmpty()) return false;
  if (info.exists() || info.isSymLink()) {
    if (!info.isFile() || !info.permission(QFileDevice::WriteOwner)) return false;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    file.close();
    return FolderTakesNewFiles(FolderOf(target));
  }
  // The test must leave nothing behind: the file made to try the name goes again at once.
  QFile file(target);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  file.close();
  file.remove();
  return true;
}

bool TViewEditForm::IsReadOnlyFormat(const QString& extension) {
  return SaveImageFilters::IsReadOnlyFormat(extension);
}

bool TViewEditForm::SaveAllChanges() {
  StopTool(true);  // the running tool's work belongs to the open picture's edits
  if (IsCurrentEdited() && !StoreEditsOrAsk()) return false;
  const QString current = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  // Edits brought back after a crash are stored while no picture is open: their own folder then tells whether
  // they can go back to their files.
  const QString reference = current.isEmpty() && !FChangedPhotos.IsEmpty() ? FChangedPhotos.GetKey(0) : current;
  if (reference.isEmpty() || !VEKUTILS::DirectoryExists(QFileInfo(reference).absolutePath()))
    return SaveAllChangesTo();
  QStringList targets = FChangedPhotos.Keys();
  QList<QString*> redirectable;
  for (QString& target : targets) redirectable.append(&target);
  if (!RedirectFromDisc(redirectable)) return false;
  return WriteStoredPhotos(targets);
}

bool TViewEditForm::SaveAllChangesTo() {
  if (IsCurrentEdited() && !StoreEditsOrAsk()) return false;
  QString folder;
  const QString title = Text(QStringLiteral("IDS_80"));
  const bool chosen = FSelectSaveFolder ? FSelectSaveFolder(title, folder)
                                        : VEKUTILS::SelectDirectory(title, folder, VEKSelDirParam{}, this);
  if (!chosen || folder.isEmpty()) return false;
  if (!RedirectFromDisc({&folder})) return false;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  // Names are chosen one after the other as the files are written, so two photos of the same name from
  // different folders both find a free one.
  QStringList targets;
  for (const QString& key : FChangedPhotos.Keys()) targets.append(folder + QFileInfo(key).fileName());
  return WriteStoredPhotos(targets, true);
}

void TViewEditForm::RememberFileIdentity(const QString& path) {
  if (!path.isEmpty()) FFileIdentities.insert(QFileInfo(path).absoluteFilePath(), FileIdentity::Of(path));
}

bool TViewEditForm::ChangedSinceOpened(const QString& target) const {
  if (target.isEmpty()) return false;
  const auto known = FFileIdentities.constFind(QFileInfo(target).absoluteFilePath());
  if (known == FFileIdentities.cend() || !known->exists) return false;
  // A file gone, or a folder in its place, holds no work that a save could overwrite.
  const FileIdentity now = FileIdentity::Of(target);
  return now.regular && now != *known;
}

int TViewEditForm::AskOverwriteChanged(const QString& target, bool offerAll) {
  const QString text = Text(QStringLiteral("ChangedByAnotherProgram")) + QStringLiteral("\n") +
                       QDir::toNativeSeparators(target) + QStringLiteral("\n\n") +
                       Text(QStringLiteral("OverwriteChangedFile"));
  // Enter keeps the file: its loss is the one that cannot be undone.
  TMessageDlgOptions options;
  options.DefaultButton = offerAll ? 2 : 1;  // No, after Yes (and Yes to all)
  const int answer = ShowMessageDlgEx(
      text, mtWarning, offerAll ? Buttons({mbYes, mbYesToAll, mbNo, mbNoToAll}) : Buttons({mbYes, mbNo}), &options);
  // A box closed without an answer keeps the file.
  const bool known = answer == mrYes || answer == mrNo || (offerAll && (answer == mrYesToAll || answer == mrNoToAll));
  return known ? answer : int(mrNo);
}

bool TViewEditForm::ChangedSinceStored(const QString& photo) const {
  TempPaths entry;
  if (!FChangedPhotos.Lookup(photo, entry) || !FileIdentity::Of(photo).regular) return false;
  return !ChangedPhotosManifest::PhotoUnchanged({photo, entry});
}

QList<bool> TViewEditForm::ConfirmOverwrites(const QStringList& targets) {
  const QStringList keys = FChangedPhotos.Keys();
  QList<int> changed;
  for (int i = 0; i < targets.size(); ++i) {
    // A stored picture opened again after the change counts as seen by its new identity, but its edits are still
    // those of the file before.
    const bool outdated =
        ChangedSinceOpened(targets[i]) || (targets[i] == keys.value(i) && ChangedSinceStored(keys[i]));
    if (!IsReadOnlyFormat(ExtensionOf(targets[i])) && outdated && CanWriteFile(targets[i])) changed.append(i);
  }
  QList<bool> allowed(targets.size(), true);
  int forAll = mrNone;
  for (int n = 0; n < changed.size(); ++n) {
    const int answer = forAll != mrNone ? forAll : AskOverwriteChanged(targets[changed[n]], n + 1 < changed.size());
    if (answer == mrYesToAll || answer == mrNoToAll) forAll = answer;
    allowed[changed[n]] = answer == mrYes || answer == mrYesToAll;
  }
  return allowed;
}

// A picture that cannot be written does not hold back the others: its file may be gone or replaced for good, and a
// batch stopped there would never save the pictures after it, leaving the user only "don't save" for all of them.
bool TViewEditForm::WriteStoredPhotos(const QStringList& targets, bool findFreeNames) {
  const QStringList keys = FChangedPhotos.Keys();
  const QString current = frameImageViewer ? frameImageViewer->GetFileName() : QString();
  QStringList written;
  QStringList notWritable;
  QStringList failed;  // not written, in the order of the store, also those the user chose to keep as they are
  QStringList outdated;  // not written: the file their edits were made on is no longer there
  bool writeFailed = false;
  // Asked before the first picture is written, so that the batch then runs without the user. Free names are new
  // files: they overwrite nobody's.
  const QList<bool> mayOverwrite = findFreeNames ? QList<bool>(targets.size(), true) : ConfirmOverwrites(targets);
  // Each big picture takes seconds on this thread. The window shows that it is busy and is painted again before each
  // one, so the menu the batch was started from does not stay on the screen and the edited marks cleared so far show
  // how far it has come. Events wait: nothing may open another picture or change the store meanwhile.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (int i = 0; i < keys.size(); ++i) {
    const QString target = targets.value(i);
    // A GIF or TIFF of several pictures would keep only the edited one: its edits wait for Save As or Save All
    // Changes To, which write a new file.
    if (IsReadOnlyFormat(ExtensionOf(target)) || (!findFreeNames && SaveImageFilters::HasSeveralPages(target))) {
      notWritable.append(QFileInfo(keys[i]).fileName());
      continue;
    }
    repaint();
    const QString destination = findFreeNames ? FreeFileName::For(target) : target;
    const bool declined = !mayOverwrite.value(i, true);
    if (declined || !WriteStoredPhoto(keys[i], destination)) {
      const bool sourceLost = !declined && StoredPhotoLost(keys[i]);
      writeFailed = writeFailed || (!declined && !sourceLost);
      (sourceLost ? outdated : failed).append(QFileInfo(keys[i]).fileName());
      continue;
    }
    RememberFileIdentity(destination);
    ClearEditedMark(QFileInfo(keys[i]).fileName());
    written.append(keys[i]);
  }
  QApplication::restoreOverrideCursor();
  // What reached its file leaves the store; what did not keeps its edits for another try.
  for (int i = written.size() - 1; i >= 0; --i) DeleteStoredEdits(written[i]);
  if (frameImageViewer && written.contains(current)) {
    FUndoDepthAtSave = frameImageViewer->GetUndoDepth();
    FEditMarkAtSave = CurrentEditMark();
  }
  ReportNotWritten(failed, writeFailed, outdated);
  if (!notWritable.isEmpty()) {
    ShowMessageDlgEx(Text(QStringLiteral("ReadOnlyFormatsNotSaved")) + QStringLiteral("\n") +
                         notWritable.join(QStringLiteral("\n")),
                     mtWarning, Buttons({mbOK}));
  }
  return failed.isEmpty() && outdated.isEmpty() && notWritable.isEmpty();
}

// A picture the user chose to keep as another program left it was not written by choice, and one whose file is gone
// or another could not be written by any means: "cannot create file" would report an error that did not happen.
void TViewEditForm::ReportNotWritten(const QStringList& failed, bool writeFailed, const QStringList& outdated) {
  const auto listed = [this](const char* key, const QStringList& names) {
    return Text(QLatin1String(key)) + QStringLiteral("\n") + names.join(QStringLiteral("\n"));
  };
  QStringList parts;
  if (!failed.isEmpty())
    parts << (writeFailed ? Text(QStringLiteral("IDS_63")) + QStringLiteral("\n\n") : QString()) +
                 listed("PicturesNotSaved", failed);
  if (!outdated.isEmpty()) parts << listed("PicturesChangedOrGone", outdated);
  if (parts.isEmpty()) return;
  const TMsgDlgType kind = writeFailed ? mtError : !outdated.isEmpty() ? mtWarning : mtInformation;
  ShowMessageDlgEx(parts.join(QStringLiteral("\n\n")), kind, Buttons({mbOK}));
}

// The editor applies stored edits only to the file they were made on: with that file gone or changed into another,
// the write failed for that reason and no other.
bool TViewEditForm::StoredPhotoLost(const QString& photo) const {
  const QFileInfo file(photo);
  return (!file.exists() && !file.isSymLink()) || ChangedSinceStored(photo);
}

bool TViewEditForm::WriteStoredPhoto(const QString& key, const QString& target) {
  IImageEditor* editor = frameImageViewer ? frameImageViewer->ieMainImage : nullptr;
  TempPaths entry;
  if (!editor || target.isEmpty() || !FChangedPhotos.Lookup(key, entry) || !CanWriteFile(target)) return false;
  return editor->FastSave(FChangedPhotosDir + ChangedPhotoFiles::PackFileName(entry.StateFile), target);
}

bool TViewEditForm::RedirectFromDisc(const QList<QString*>& targets) {
  const CDBurning::DriveProbe probe = FIsOpticalDrive ? FIsOpticalDrive : &CDBurning::IsOpticalDrive;
  QList<QString*> onDisc;
  for (QString* target : targets)
    if (probe(*target)) onDisc.append(target);
  if (onDisc.isEmpty()) return true;
  const QString staging = CDBurning::StagingFolder(FDataFolder);
  if (staging.isEmpty()) {
    ReportCannotWrite();
    return false;
  }
  const int answer = ShowMessageDlgEx(Text(QStringLiteral("IDS_65")) + QDir::toNativeSeparators(staging) +
                                          Text(QStringLiteral("IDS_66")),
                                      mtInformation, Buttons({mbOK, mbCancel}));
  if (answer != mrOk) return false;
  for (QString* target : onDisc) {
    const bool isFolder = VEKUTILS::DirectoryExists(*target);
    *target = isFolder ? staging : CDBurning::RedirectedTarget(staging, *target);
  }
  return true;
}

void TViewEditForm::ReportCannotWrite() {
  ShowMessageDlgEx(Text(QStringLiteral("IDS_63")), mtError, Buttons({mbOK}));
}

bool TViewEditForm::AskSaveChanges() {
  if (!IsCurrentEdited()) return true;
  // Not asked again after a save: further edits go into the store rather than being dropped unseen.
  if (!FAskOnLeave) return StoreEditsOrAsk();
  return AskAboutEdits(true);
}

bool TViewEditForm::AskAboutEdits(bool offerLater) {
  const QString fileName = QFileInfo(frameImageViewer->GetFileName()).fileName();
  const int answer = ShowMessageDlgBlack(
      Text(QStringLiteral("IDS_55")) + fileName + Text(QStringLiteral("IDS_56")), mtConfirmation,
      offerLater ? Text(QStringLiteral("IDS_57")) : QString(),  // the note explains "ask me later"
      offerLater ? Buttons({mbSaveAs, mbNotSave, mbAskMeLater, mbCancel}) : Buttons({mbSaveAs, mbNotSave, mbCancel}));
  switch (answer) {
    case mrCancel:
      return false;
    case mrSaveAs:
      return SaveImageAs();
    case mrNotSave:
      ClearEditedMark(fileName);
      return true;
    case mrAskMeLater:
      FAskAboutChanges = false;
      return true;
    default:
      return true;
  }
}

bool TViewEditForm::AskSaveAllChanges() {
  StopTool(true);  // the running tool's work belongs to the open picture's edits
  if (IsCurrentEdited() && !StoreEditsOrAsk()) return false;
  if (FChangedPhotos.IsEmpty()) return true;
  const int answer = ShowMessageDlgBlack(Text(QStringLiteral("IDS_54")), mtConfirmation, QString(),
                                         Buttons({mbSaveTo, mbNotSave, mbCancel}));
  switch (answer) {
    case mrCancel:
      return false;
    case mrSaveTo:
      return SaveAllChangesTo();
    case mrNotSave:
      ResetAllChanges();
      return true;
    default:
      return true;
  }
}
