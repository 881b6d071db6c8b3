#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "controls/files/TJIXFileElement.h"

// A folder watched by the shell change notifier, with its registered files in the order of first registration.
// Paths compare as the file system does: exactly, letter case included.
class TJIXDirElement {
 public:
  // The folder's path with a trailing delimiter.
  explicit TJIXDirElement(const QString& path) : m_path(path) {}

  // The sum of the registrations of its files.
  int Count = 0;
  const QString& Path() const { return m_path; }

  // False for a file of another folder.
  bool AddFile(const QString& path);
  // False for a file of another folder or one that is not registered.
  bool ReleaseFile(const QString& path);
  // Searching from the last to the first; -1 when none.
  int FindFileElement(const QString& path) const;

  int GetFileElementsCount() const { return int(m_files.size()); }
  TJIXFileElement* GetFileElement(int index) const { return m_files[index].get(); }
  void AddFileElement(std::unique_ptr<TJIXFileElement> file) { m_files.push_back(std::move(file)); }
  void DeleteFileElement(int index) { m_files.erase(m_files.begin() + index); }
  void ClearFileElements();

  // The folder part of a file path, with a trailing delimiter.
  static QString FolderOf(const QString& path);

 private:
  QString m_path;
  std::vector<std::unique_ptr<TJIXFileElement>> m_files;
};
