/*
 * Keeps the registered files grouped by folder and turns the worker's folder signals into change
 * events. m_folders runs parallel to the worker's own list, so an index from the worker names the
 * same folder here; additions and removals must touch both lists at the same position. AddFile and
 * ReleaseFile maintain the counts, and DirectoryChanged reports.
 */
#include "controls/files/TJIXShellChangeNotify.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TJIXShellChangeNotify::TJIXShellChangeNotify(QObject* parent)
    : QObject(parent), m_worker(std::make_unique<TJIXShellChangeTread>()) {
  m_worker->OnEvent = [this](TJIXShellChangeTread* sender, int index) { DirectoryChanged(sender, index); };
  // The worker has dropped a folder that was deleted or unmounted; its files are gone with it.
  m_worker->OnElementLost = [this](TJIXShellChangeTread*, int index) {
    // Erased only here, since the worker's entry is already gone; DeleteDirElement would remove a
    // second one.
    if (index >= 0 && index < GetDirElementsCount()) m_folders.erase(m_folders.begin() + index);
  };
}

TJIXShellChangeNotify::~TJIXShellChangeNotify() {
  // Terminated before the folders go, because its callbacks index m_folders.
  m_worker->Terminate();
  ClearDirElements();
}

QString TJIXShellChangeNotify::NormalPath(const QString& path) {
  if (path.isEmpty()) return {};
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool TJIXShellChangeNotify::AddFile(const QString& path) {
  const QString p = NormalPath(path);
  if (p.isEmpty()) return false;
  const QString d = TJIXDirElement::FolderOf(p);
  if (const int index = FindDirElement(d); index >= 0) return m_folders[index]->AddFile(p);
  auto folder = std::make_unique<TJIXDirElement>(d);
  // The file is registered before the folder is watched; if either step fails, the new folder is
  // simply discarded.
  if (!folder->AddFile(p)) return false;
  return AddDirElement(std::move(folder));
}

bool TJIXShellChangeNotify::ReleaseFile(const QString& path) {
  const QString p = NormalPath(path);
  const int index = FindDirElement(TJIXDirElement::FolderOf(p));
  if (index < 0 || !m_folders[index]->ReleaseFile(p)) return false;
  // The last release in a folder also ends its watching.
  if (m_folders[index]->Count <= 0) DeleteDirElement(index);
  return true;
}

bool TJIXShellChangeNotify::AddDirElement(std::unique_ptr<TJIXDirElement> folder) {
  // The worker is asked first, so a refused folder never enters m_folders and the indexes stay
  // equal.
  if (!folder || !m_worker->AddElement(folder->Path())) return false;
  m_folders.push_back(std::move(folder));
  return true;
}

void TJIXShellChangeNotify::DeleteDirElement(int index) {
  if (index < 0 || index >= GetDirElementsCount()) return;
  m_worker->DeleteElement(index);
  m_folders.erase(m_folders.begin() + index);
}

void TJIXShellChangeNotify::ClearDirElements() {
  while (!m_folders.empty()) m_folders.pop_back();
}

int TJIXShellChangeNotify::FindDirElement(const QString& path) const {
  // Stored folder paths end with a slash, so one is added where missing before the exact
  // comparison.
  const QString d = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
  for (int i = GetDirElementsCount() - 1; i >= 0; --i) {
    if (m_folders[i]->Path() == d) return i;
  }
  return -1;
}

void TJIXShellChangeNotify::DirectoryChanged(QObject*, int index) {
  if (index < 0 || index >= GetDirElementsCount()) return;
  TJIXDirElement* folder = m_folders[index].get();
  const QString dirName = folder->Path();
  if (OnDirChange) OnDirChange(this, dirName);
  // A handler may release the folder (or files of it) meanwhile.
  auto stillWatched = [this, folder] {
    // Compares addresses only and never reads through folder, which may have been destroyed by
    // then.
    return std::any_of(m_folders.begin(), m_folders.end(), [folder](const auto& f) { return f.get() == folder; });
  };
  if (!stillWatched()) return;
  for (int i = folder->GetFileElementsCount() - 1; i >= 0; --i) {
    // A handler may have released several files, so the index is checked again on each pass.
    if (i >= folder->GetFileElementsCount()) continue;
    TJIXFileElement* file = folder->GetFileElement(i);
    if (!file->GetChanged()) continue;
    if (OnFileChange) OnFileChange(this, dirName, file->Path(), file->RefCount);
    if (!stillWatched()) return;
    // The file is touched again only if it still stands at i, as the handler may have released it.
    if (i < folder->GetFileElementsCount() && folder->GetFileElement(i) == file) file->UpdateFileInfo();
  }
}
