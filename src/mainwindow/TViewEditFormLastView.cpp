// The last view: the picture that was open when the window closed comes back, fitted and centred, at the next start.
#include "mainwindow/TViewEditForm.h"

#include "controls/folderbrowser/TspJIXFileViewer.h"
#include "platform/skin/TspSkinData.h"
#include "editing/ImageViewer.h"
#include "externals/imaging/core/CodecBridge.h"
#include "itemviews/layouts/OxbPhotoFileCollection.h"
#include "mainwindow/ApplicationSettings.h"
#include "mainwindow/BrowsingRules.h"
#include "mainwindow/SupportedFiles.h"
#include "shell/VEKShell.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

void TViewEditForm::SaveLastView() {
  if (!FLastView) return;
  FLastView->SetPath(frameImageViewer->GetFileName());
  FLastView->SetZoom(frameImageViewer->GetZoom());
  FLastView->SetScrollX(frameImageViewer->GetCenterX());
  FLastView->SetScrollY(frameImageViewer->GetCenterY());
  FLastView->Save(FSettingsPath);
}

void TViewEditForm::ShowFolder(const QString& folder) {
  if (VEKUTILS::DirectoryExists(folder)) MainFileCollection->SetDirectory(QDir::cleanPath(folder));
  fvFolders->SetPath(folder);
}

void TViewEditForm::PrefetchLastPicture() {
  if (FSeams.EditorControls) return;  // a stand-in editor decodes nothing
  ApplicationSettings last;
  const QString settings = QDir(UserDataRoot()).filePath(QStringLiteral("MORVANE/VEKKandra/Settings.xml"));
  if (!last.Load(settings) ||
      SupportedFiles::CheckOpenPath(*FSupportedExtensions, last.GetPath()) != SupportedFiles::OpenCheck::Openable)
    return;
  // Large enough for a view anywhere on the screen; the open takes it when it asks for no more.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->availableSize() : QSize(1920, 1080);
  vek::editor::CodecBridge::PrefetchPreview(last.GetPath(), std::max(area.width(), area.height()));
}

void TViewEditForm::RestoreLastView() {
  if (FLastView->Load(FSettingsPath) && VEKUTILS::FileExists(FLastView->GetPath()) != 0) {
    const QString path = FLastView->GetPath();
    ShowFolder(BrowsingRules::FolderOf(path));
    // The file is opened without the questions of a change of picture, but like every other road only a supported
    // picture file reaches the editor.
    if (SupportedFiles::CheckOpenPath(*FSupportedExtensions, path) != SupportedFiles::OpenCheck::Openable) return;
    OpenInEditor(path);
    FPathToOpen = frameImageViewer->GetFileName();
    AddToRecentFiles();
    if (frameImageViewer->IsImageLoaded()) {
      frameImageViewer->SetZoom(FLastView->GetZoom());
      frameImageViewer->SetCenterX(FLastView->GetScrollX());
      frameImageViewer->SetCenterY(FLastView->GetScrollY());
      UpdateZoomControls();
    }
    return;
  }
  const QString pictures = PicturesFolder();
  if (!pictures.isEmpty()) ShowFolder(pictures);
}
