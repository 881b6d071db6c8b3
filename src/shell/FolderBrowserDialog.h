#pragma once

#include "shell/VEKShellItems.h"

#include <QDialog>

class DriveInfo;
class FolderBrowserModel;
class QLabel;
class QPushButton;
class QTreeView;

// Our folder browser: a tree of the shell namespace's folders under a title text, a status line with the chosen
// folder's path, "Make New Folder", OK and Cancel. It stays on top of other windows. OK is enabled only on a
// folder of the file system that none of the options refuses; the status line then shows its path.
class FolderBrowserDialog : public QDialog {
  Q_OBJECT
 public:
  FolderBrowserDialog(const QString& title, VEKSelDirParam options, QWidget* owner = nullptr);

  // Selects the folder a path names, opening the tree down to it; a path that names no folder selects nothing.
  void SetSelectedPath(const QString& path);
  // The selected folder's path; empty when no folder of the file system is selected.
  QString SelectedPath() const;
  QString StatusText() const;
  bool IsOkEnabled() const;
  // Makes a new folder below the selected one, selects it and opens its name for editing.
  void MakeNewFolder();

  FolderBrowserModel* Model() const { return m_model; }
  QTreeView* Tree() const { return m_tree; }

  // Whether an option of the set refuses the folder, tested in the options' order.
  static bool Refuses(const QString& path, VEKSelDirParam options, const DriveInfo& drives);

 private:
  void SelectionChanged();

  VEKSelDirParam m_options;
  FolderBrowserModel* m_model;
  QTreeView* m_tree;
  QLabel* m_status;
  QPushButton* m_ok;
  QPushButton* m_newFolder;
};
