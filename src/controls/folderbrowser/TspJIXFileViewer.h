#pragma once

#include "controls/TJIXspFileFilters.h"
#include "controls/TJIXspFolderWatchers.h"
#include "controls/folderbrowser/FVFolderReader.h"
#include "controls/folderbrowser/FVTreeDelegate.h"
#include "controls/spFVShellItem.h"
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/MountChangeNotifier.h"
#include "platform/skin/SkinControlEvents.h"
#include "platform/skin/TspPNGImageList.h"
#include "platform/skin/TspSkinTypes.h"

#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

class FVListModel;
class QStandardItem;
class TspSkinComboBox;
class TspSkinCustomListView;
class TspSkinData;
class TspSkinPanel;
class TspSkinPopupMenu;
class TspSkinSpeedButton;
class TspSkinSplitter;
class TspSkinTreeView;
class QAction;

// The switches of ViewStyle, by bit number.
enum TspJIXFileViewerStyle : int {
  spfvsTreeVisible,
  spfvsListVisible,
  spfvsComboVisible,
  spfvsBtnsVisible,
  spfvsReadOnly,
  spfvsShowRemovable,
  spfvsShowCD,
  spfvsShowRAM,
  spfvsAllowMultiSelect,
  spfvsViewStylePopup,
  spfvsShowSystemContext,
  spfvsShowFileFromDesktop,
  spfvsShowStdBtnImages,
};
using TspJIXFileViewerStyles = quint32;
constexpr TspJIXFileViewerStyles FVStyle(TspJIXFileViewerStyle style) { return 1u << style; }
constexpr TspJIXFileViewerStyles kDefaultFileViewerStyles =
    FVStyle(spfvsTreeVisible) | FVStyle(spfvsListVisible) | FVStyle(spfvsComboVisible) | FVStyle(spfvsShowRemovable) |
    FVStyle(spfvsShowCD) | FVStyle(spfvsShowRAM) | FVStyle(spfvsAllowMultiSelect) | FVStyle(spfvsViewStylePopup);

// The folder browser: a path box with the Up, New folder, Delete and Views buttons above, the folder tree of the
// shell namespace on the left, the file list of the selected folder beside it, and an optional panel on the right
// for the host. Folders are read on threads of their own and shown when the read comes back, so expanding,
// following and refreshing a folder on a slow disk never stalls the window; a read that was overtaken (the node
// collapsed, the list moved on) is dropped. Watchers keep tree and list in step with the disk.
//
// Nothing is deleted without a deletion handler that accepts it, and never the desktop, its places, a drive's root
// or the home folder; renaming refuses names that would move the item elsewhere; deleting a folder never follows a
// link out of it.
class TspJIXFileViewer : public QWidget {
  Q_OBJECT
 public:
  using TFVTextAcceptEvent = std::function<void(QObject* Sender, const QString& Text, bool& Accept)>;
  using TFVMultiDeleteEvent = std::function<void(QObject* Sender, bool& Acsept)>;
  using TFVSelectItemEvent = std::function<void(QObject* Sender, int Item, PspFVShellItem ShellItem, bool Selected)>;

  explicit TspJIXFileViewer(QWidget* owner = nullptr);
  ~TspJIXFileViewer() override;

  // Builds the children once and fills the tree; runs on the first show, or when a host or test asks first.
  void CreateWnd();
  bool WindowCreated() const { return m_created; }

  // --- properties
  TspJIXFileViewerStyles ViewStyle() const { return m_viewStyle; }
  void SetViewStyle(TspJIXFileViewerStyles value);
  bool HasStyle(TspJIXFileViewerStyle style) const { return m_viewStyle & FVStyle(style); }
  QString Path() const { return m_path; }
  void SetPath(const QString& value);
  QString FileName() const { return m_fileName; }
  void SetFileName(const QString& value);
  QString DirectoryName() const { return m_directoryName; }
  void SetDirectoryName(const QString& value);
  QString Filters() const { return m_filtersText; }
  void SetFilters(const QString& value);
  int FilterIndex() const { return m_filterIndex; }
  void SetFilterIndex(int value);
  TViewStyle ListViewStyle() const { return m_listViewStyle; }
  void SetListViewStyle(TViewStyle value);
  int TreeWidth();
  void SetTreeWidth(int value);
  int NonClientWidth() const { return m_nonClientWidth; }
  void SetNonClientWidth(int value);
  bool TreeAdvancedDraw() const { return m_treeLook.advanced; }
  void SetTreeAdvancedDraw(bool value);
  QColor TreeSecondColor() const { return m_treeLook.second; }
  void SetTreeSecondColor(const QColor& value);
  QColor TreeSelectedColor() const { return m_treeLook.selected; }
  void SetTreeSelectedColor(const QColor& value);
  TspPNGImageList* ExpandMarkImages() const { return m_treeLook.marks; }
  void SetExpandMarkImages(TspPNGImageList* value);
  TspPNGImageList* BtnImages() const { return m_btnImages; }
  void SetBtnImages(TspPNGImageList* value);
  QMenu* TreePopupMenu() const { return m_treePopupMenu; }
  void SetTreePopupMenu(QMenu* value);
  QMenu* ListPopupMenu() const { return m_listPopupMenu; }
  void SetListPopupMenu(QMenu* value);
  bool DragFiles() const { return m_dragFiles; }
  void SetDragFiles(bool value);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  QCursor GetCursor() const { return cursor(); }
  void SetCursor(const QCursor& value);
  TspSkinData* SkinData() const { return m_skinData; }
  void SetSkinData(TspSkinData* value);

  // --- seams
  // Where drive kinds come from (thread-safe; null: the mount table). Set before the window is created.
  void SetDriveKindSource(TFVDriveKindSource source) { m_driveKinds = std::move(source); }
  // The notifier whose device changes the browser follows (the process-wide one unless set before creation).
  void SetDeviceNotifier(MountChangeNotifier* notifier) { m_deviceNotifier = notifier; }
  // Folder reads started and not yet shown.
  bool IsReading() const;

  // --- children
  TspSkinTreeView* TreeView() const { return m_treeView; }
  TspSkinCustomListView* ListView() const { return m_listView; }
  TspSkinComboBox* PathBox() const { return m_pathBox; }
  TspSkinSpeedButton* BtnLevelUp() const { return m_btnUp; }
  TspSkinSpeedButton* BtnNewFolder() const { return m_btnNew; }
  TspSkinSpeedButton* BtnDeleteFolder() const { return m_btnDelete; }
  TspSkinSpeedButton* BtnViewStyle() const { return m_btnViews; }
  TspSkinPanel* TopPanel() const { return m_topPanel; }
  TspSkinPanel* TreePanel() const { return m_treePanel; }
  TspSkinPanel* ListPanel() const { return m_listPanel; }
  TspSkinPanel* RightPanel() const { return m_rightPanel; }
  TspSkinSplitter* LeftSplitter() const { return m_leftSplitter; }
  TspSkinSplitter* RightSplitter() const { return m_rightSplitter; }
  QMenu* ViewStyleMenu() const { return m_viewStyleMenu; }
  TJIXspFolderWatchers* Watchers() const { return m_watch; }
  FVListModel* ListModel() const { return m_listModel; }
  const ShellFolderPtr& DesktopFolder() const { return m_desktop; }

  // --- tree
  void SetTreePath(PCItemIDList list);
  QStandardItem* RootNode() const;
  QStandardItem* SelectedNode() const;
  // The node whose list equals `list`, found depth-first from `start` among loaded nodes.
  QStandardItem* FindDir(PCItemIDList list, QStandardItem* start) const;
  bool IsInNode(QStandardItem* node, PCItemIDList list) const;
  bool NeedWatch(QStandardItem* node) const;
  bool WatchesSubtree(QStandardItem* node) const;
  int FindWatch(QStandardItem* node) const;
  bool TreeViewNodeIsEven(QStandardItem* node) const;
  // The node's absolute list (its Data); null for none.
  static PCItemIDList NodeData(const QStandardItem* node);
  // Child nodes in order (a node being read has none yet).
  static QList<QStandardItem*> ChildNodes(const QStandardItem* node);
  static bool NodeIsLoading(const QStandardItem* node);
  void ReloadDir(PCItemIDList list);
  void RefreshDir(QStandardItem* node);
  void DeleteTreeItem();
  void TreeNodeEdited(QStandardItem* node, const QString& newText);
  void TreeNodeSelect(QStandardItem* node, bool selected);
  void WMDeviceChange(quint32 event);
  void MSGDeleteNode(QStandardItem* node);
  // A name the user typed for an item: refused when it would move the item out of its folder.
  static bool IsSafeItemName(const QString& name);
  // Whether a folder may be deleted at all: never the desktop, its places, a drive's root or the home folder.
  bool IsProtectedFolder(const QString& path) const;

  // --- list
  void SetListPath(PCItemIDList list);
  void Refresh();
  int EntryCount() const;
  PspFVShellItem GetShellItem(int index) const;
  void CheckShellItems(int index);
  int FindIDInList(PCItemIDList relative) const;
  PCItemIDList ListFolderItemID() const { return NodeBytesList(m_listFolderID); }
  const ShellFolderPtr& ListFolder() const { return m_listFolder; }
  void ListViewDblClick();
  void ListViewKeyDown(int& key, TShiftState shift);
  void ListViewEndEdit(int row, const QString& newText);
  void DeleteItem();
  void BtnNewFolderClick();
  void PopupMenuItemClick(QAction* item);
  void FillFileList();
  QList<int> SelectedRows() const;
  // Whether a row's name is being edited in place.
  bool ListIsEditing() const;

  // --- composition
  void UpdateComboBoxData();
  void ComboBoxClick();
  void BtnLevelUpClick();
  void LevelUp() { BtnLevelUpClick(); }
  void BtnDeleteFolderClick();
  void BtnViewStyleClick(QObject* sender);
  // Rows of the path box's drop-down are indented by their depth along the selected path.
  static int ComboListIndent(int row, int rangeStart, int rangeLength, int iconWidth);
  int PathRangeStart() const { return m_pathRangeStart; }
  int PathRangeLength() const { return m_pathRangeLength; }

  // --- events
  TKeyEvent OnKeyDown;
  TNotifyEvent OnResize, OnListViewClick, OnListViewDblClick, OnTreeViewClick, OnTreeViewDblClick, OnCreateWindow,
      OnChangePath, OnChange;
  TFVTextAcceptEvent OnDeletion, OnAddition;
  TFVMultiDeleteEvent OnMultiDelete;
  TFVSelectItemEvent OnSelectItem;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // composition
  void CreateChildren();
  void CreateTopPanel();
  void CreateBody();
  void ApplyVisibility();
  void UpdateViewStyle();
  void LayoutChildren();
  void PlaceTopPanel();
  int TreeWidthPixels(int stored, int rightPart) const;
  void SizeTreePanel(int pixels);
  void ApplyButtonImages();
  TspPNGImageList* StandardButtonImages();
  QList<QWidget*> OwnedWidgets() const;
  void DrawComboItem(QPainter& canvas, int index, const TRect& rect, bool listRow);

  // tree
  void InitRootData();
  QStandardItem* MakeNode(const QString& text, const QByteArray& data, int icon, int openIcon, bool hasChildren);
  void TreeNodeExpanding(QStandardItem* node);
  void TreeNodeCollapsing(QStandardItem* node);
  void StartTreeRead(QStandardItem* node, bool merge);
  void TreeReadDone(const QPersistentModelIndex& where, quint64 ticket, bool merge, const FVReadResultPtr& result);
  void StopNodeReads(QStandardItem* node);
  void ForgetNodeWatchers(QStandardItem* node);
  void RemoveNode(QStandardItem* node);
  void SortChildren(QStandardItem* node);
  void ContinueTreePath();
  void TreeViewKeyDown(int& key, TShiftState shift);
  void SelectRootEntries();
  FVReadRequest TreeRequest(const QByteArray& list) const;
  FVReadRequest ListRequest(const QByteArray& list) const;
  FVDriveFilter DriveFilter() const;
  QString ParsingName(PCItemIDList absolute) const;
  QStandardItem* NodeAtIndex(const QModelIndex& index) const;

  // list
  void ListReadDone(quint64 ticket, const QByteArray& list, const FVReadResultPtr& result);
  void ClearIDList();
  void SelectRow(int row, bool fire);
  void DeselectAll();
  void SetCurrentRow(int row);
  void ListViewSelectItem(int row, bool selected);
  void ConnectListView();
  void StartEditingRow(int row);
  void ApplyListEditTriggers();
  bool AcceptDeletion(const QString& path, bool multiAccepted) const;
  void RemoveTreeChild(PCItemIDList full);
  static PCItemIDList NodeBytesList(const QByteArray& bytes) {
    return bytes.isEmpty() ? nullptr : reinterpret_cast<PCItemIDList>(bytes.constData());
  }

  // state
  bool m_created = false;
  bool m_creating = false;
  bool m_enabled = true;
  TspJIXFileViewerStyles m_viewStyle = kDefaultFileViewerStyles;
  bool m_showRemovable = true, m_showCD = true, m_showRAM = true;
  bool m_refreshGuard = false;
  bool m_percentMode = false;
  int m_treeWidth = 200;
  int m_nonClientWidth = 0;
  QString m_path, m_fileName, m_directoryName, m_filtersText;
  TJIXspFileFilters m_filters;
  int m_filterIndex = 1;
  TViewStyle m_listViewStyle = vsList;
  bool m_dragFiles = false;
  FVTreeDelegate::Look m_treeLook;
  QPointer<TspPNGImageList> m_btnImages;
  TspPNGImageList* m_stdBtnImages = nullptr;
  QPointer<QMenu> m_treePopupMenu, m_listPopupMenu;
  QPointer<TspSkinData> m_skinData;
  TFVDriveKindSource m_driveKinds;
  QPointer<MountChangeNotifier> m_deviceNotifier;

  ShellFolderPtr m_desktop;
  QByteArray m_desktopID, m_drivesID, m_networkID, m_controlsID, m_bitBucketID;
  ShellFolderPtr m_listFolder;
  QByteArray m_listFolderID;
  QByteArray m_levelUpFolder;
  QByteArray m_pendingTreePath;
  QByteArray m_pendingSelect;  // an entry to select once the list has read its folder (FileName, DirectoryName)
  bool m_pendingSelectScroll = false;
  quint64 m_listTicket = 0;
  QByteArray m_listTicketFolder;
  int m_pathRangeStart = -1, m_pathRangeLength = -1;
  QStringList m_selectedFiles, m_selectedFolders;

  // children
  TspSkinPanel* m_topPanel = nullptr;
  TspSkinComboBox* m_pathBox = nullptr;
  TspSkinSpeedButton *m_btnUp = nullptr, *m_btnNew = nullptr, *m_btnDelete = nullptr, *m_btnViews = nullptr;
  TspSkinSplitter* m_rightSplitter = nullptr;
  TspSkinSplitter* m_leftSplitter = nullptr;
  TspSkinPanel* m_rightPanel = nullptr;
  TspSkinPanel* m_treePanel = nullptr;
  TspSkinPanel* m_listPanel = nullptr;
  TspSkinTreeView* m_treeView = nullptr;
  FVTreeDelegate* m_treeDelegate = nullptr;
  TspSkinCustomListView* m_listView = nullptr;
  FVListModel* m_listModel = nullptr;
  QMenu* m_viewStyleMenu = nullptr;
  FVFolderReader* m_reader = nullptr;
  TJIXspFolderWatchers* m_watch = nullptr;
};
