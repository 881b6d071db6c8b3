/*
 * Counts how often the files of one folder are registered: a repeated path adds a reference to its
 * element, and the release of the last reference removes the element.
 */
#include "controls/files/TJIXDirElement.h"

// "/a/b.txt" gives "/a/"; a text without "/" gives an empty string, as -1 + 1 keeps no characters.
QString TJIXDirElement::FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

bool TJIXDirElement::AddFile(const QString& path) {
  if (FolderOf(path) != m_path) return false;
  if (const int index = FindFileElement(path); index >= 0)
    m_files[index]->AddRef();
  else
    AddFileElement(std::make_unique<TJIXFileElement>(path));
  ++Count;
  return true;
}

bool TJIXDirElement::ReleaseFile(const QString& path) {
  if (FolderOf(path) != m_path) return false;
  const int index = FindFileElement(path);
  if (index < 0) return false;
  // Lowered only once the file is known to be registered, so a refused release leaves the sum as
  // it was.
  --Count;
  m_files[index]->ReleaseRef();
  if (m_files[index]->RefCount == 0) DeleteFileElement(index);
  return true;
}

int TJIXDirElement::FindFileElement(const QString& path) const {
  for (int i = int(m_files.size()) - 1; i >= 0; --i) {
    if (m_files[i]->Path() == path) return i;
  }
  return -1;
}

void TJIXDirElement::ClearFileElements() {
  while (!m_files.empty()) m_files.pop_back();
}
