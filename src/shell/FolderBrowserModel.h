#pragma once

#include "platform/shellnamespace/ItemIdList.h"
#include "platform/shellnamespace/ShellFolder.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The folders of the shell namespace as a tree for the folder browser: the desktop's places at the top, each
// folder's subfolders read when it is first expanded. Hidden folders are left out unless a path leads through one.
// Rows can be renamed in place (the folder is renamed on disk). GUI thread only.
class FolderBrowserModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit FolderBrowserModel(QObject* parent = nullptr);
  ~FolderBrowserModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The row of a folder, reading the folders on the way to it; invalid when the path names no folder.
  QModelIndex IndexForPath(const QString& path);
  // The folder's path; empty for no row and for items that are not folders of the file system.
  QString PathOf(const QModelIndex& index) const;
  PCItemIDList IDListOf(const QModelIndex& index) const;
  // Makes a new folder below a row, named after `baseName` ("New Folder", "New Folder (2)", ...), and gives its
  // row; invalid when the folder could not be made.
  QModelIndex CreateFolder(const QModelIndex& parent, const QString& baseName);
  // Whether a name can be given to a folder: not empty, no "/", not "." or "..".
  static bool IsValidFolderName(const QString& name);

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(Node* node) const;
  void Fetch(Node* node);
  Node* InsertChild(Node* parent, UniquePidl absolute);
  std::unique_ptr<Node> MakeNode(Node* parent, UniquePidl absolute) const;

  ShellFolderPtr m_desktop;
  std::unique_ptr<Node> m_root;
};
