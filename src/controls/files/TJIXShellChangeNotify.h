#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "controls/files/TJIXDirElement.h"
#include "controls/files/TJIXShellChangeTread.h"

// Tells its owner when registered files change on disk. Files are registered by full path with AddFile and
// released with ReleaseFile; registrations count per file and per folder, and every folder holding a registered
// file is watched by the one worker. When a watched folder changes, OnDirChange fires for it and then OnFileChange
// for each of its registered files whose age changed, on the owner's thread. Paths compare exactly, as the file
// system does; they are made absolute and clean first, so "/a/./b" and "/a/b" are one file.
class TJIXShellChangeNotify : public QObject {
  Q_OBJECT
 public:
  using TDirChangeEvent = std::function<void(QObject* sender, const QString& DirName)>;
  using TFileChangeEvent =
      std::function<void(QObject* sender, const QString& DirName, const QString& FileName, long RefCount)>;

  explicit TJIXShellChangeNotify(QObject* parent = nullptr);
  ~TJIXShellChangeNotify() override;

  // False when the file's folder cannot be watched; nothing stays registered then.
  bool AddFile(const QString& path);
  // False for a path that is not registered.
  bool ReleaseFile(const QString& path);

  void DirectoryChanged(QObject* sender, int index);
  int GetDirElementsCount() const { return int(m_folders.size()); }
  TJIXDirElement* GetDirElement(int index) const { return m_folders[index].get(); }
  // Appended only when the worker accepted the folder.
  bool AddDirElement(std::unique_ptr<TJIXDirElement> folder);
  void DeleteDirElement(int index);
  void ClearDirElements();
  // Searching from the last to the first; the path may lack its trailing delimiter. -1 when none.
  int FindDirElement(const QString& path) const;

  TJIXShellChangeTread* Worker() const { return m_worker.get(); }

  // A file path as the notifier keeps it: absolute and clean.
  static QString NormalPath(const QString& path);

  TDirChangeEvent OnDirChange;
  TFileChangeEvent OnFileChange;

 private:
  std::vector<std::unique_ptr<TJIXDirElement>> m_folders;
  std::unique_ptr<TJIXShellChangeTread> m_worker;
};
