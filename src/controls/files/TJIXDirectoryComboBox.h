#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "controls/files/TBrowseDialog.h"
#include "controls/files/TSpecialFolders.h"
#include "platform/skin/TspSkinCustomComboBox.h"

// One entry of the folder combo box.
struct DIRINFO {
  int ImageIndex = -1;  // small icon in SystemImageList; -1 for none
  QString Path;         // empty for the browse entry
  QString DisplayName;
  TElementType Kind = etUserFolder;
  TNotifyEvent OnClick;  // the browse entry's handler
};

// A skinned list of folders: the folders the user chose (remembered in the registry under HKEY_CURRENT_USER,
// RegistryKey, newest on top), the user's special folders, and a browse entry that opens the folder browser.
// Choosing an entry sets DirectoryName and raises OnItemClick; a folder chosen in the browser is selected when it
// is listed and otherwise added on top.
//
// Registry values: "ItemPath<n>" and "ItemDisplayName<n>" for the n-th user folder from the top (n from 0) and
// the integer "LastIndex", the selected entry.
class TJIXDirectoryComboBox : public TspSkinCustomComboBox {
  Q_OBJECT
 public:
  explicit TJIXDirectoryComboBox(QWidget* parent = nullptr);
  ~TJIXDirectoryComboBox() override;

  TSpecialFolders& SpecialFolders() { return m_specialFolders; }
  // Copies the switches of the given object (null ignored) and lists the special folders again.
  void SetSpecialFolders(const TSpecialFolders* value);
  TBrowseDialog& BrowseDialog() { return m_browseDialog; }
  // Copies Enabled, Title and Options of the given object (null or the own object ignored).
  void SetBrowseDialog(const TBrowseDialog* value);
  const QString& DirectoryName() const { return m_directoryName; }
  const QString& RegistryKey() const { return m_registryKey; }
  void SetRegistryKey(const QString& value);
  bool AutoSave() const { return m_autoSave; }
  void SetAutoSave(bool value) { m_autoSave = value; }
  int MaxFoldersCount() const { return m_maxFoldersCount; }
  void SetMaxFoldersCount(int value);

  // Adds a user folder on top (an existing folder only) and drops those beyond MaxFoldersCount.
  void Add(const QString& displayName, const QString& path);
  // Removes every entry of every kind.
  void Clear();
  void Rebuild(TElementTypes kinds);
  // Writes the selected index and the user folders to the registry (also done on destruction).
  void DoSave();
  void LoadItemIndex();
  // Selects by code: an index outside the list, or 0, gives the default entry. Never opens the browser.
  void SetItemIndex(int index);
  // What picking an entry from the list does.
  void ChooseItem(int index);

  int EntryCount() const { return int(m_entries.size()); }
  const DIRINFO* Entry(int index) const;
  int FirstOf(TElementType kind) const;
  int LastOf(TElementType kind) const;
  int RememberedIndex() const { return m_itemIndex; }

  TNotifyEvent OnItemClick;
  // Seams for the folder browser and the special folders' places.
  std::function<bool(const QString& title, QString& path, VEKSelDirParam options, QWidget* owner)> SelectDirectoryFunction;
  std::function<QString(int specialFolderId)> SpecialFolderPath;

 private:
  void AddItem(int index, std::unique_ptr<DIRINFO> info);
  void RemoveItem(int index);
  void ClearObjects(TElementTypes kinds);
  bool SaveUserFolders();
  bool LoadUserFolders();
  void SaveItemIndex();
  void AddUserFolder(const QString& path, const QString& displayName);
  void AddSpecFolder(int id);
  void AddBrowseItem();
  void LoadSpecFolders();
  void DeleteUnnecessaryFolders();
  void ComboDrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state);
  void ItemClick(bool fromCode);
  void BrowseItemClick();
  void SetDefaultItemIndex();
  void SelectQuietly(int index);

  TSpecialFolders m_specialFolders;
  TBrowseDialog m_browseDialog;
  std::vector<std::unique_ptr<DIRINFO>> m_entries;  // in the items' order
  QString m_directoryName;
  QString m_registryKey;
  bool m_autoSave = true;
  int m_maxFoldersCount = 8;
  int m_itemIndex = 0;
  bool m_browsing = false;
};
