#pragma once

#include "controls/files/TJIXFileFilters.h"
#include "controls/files/TJIXListViewer.h"
#include "controls/files/TJIXSpecialAssotiation.h"
#include "controls/files/ThumbnailBrowserSort.h"
#include "platform/Geometry.h"
#include "platform/shellnamespace/ItemIdList.h"
#include "platform/skin/TspSkinCustomControl.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class ShellFolder;
class TJIXFolderWatcher;
class TJIXThumbnailBrowserData;
class TJIXThumbTread;
struct TJIXTBItem;

enum TBBView : int { tbbIconTop = 0, tbbIconLeft = 1, tbbPreviewTop = 2, tbbPreviewTopWithoutInfo = 3, tbbPreviewLeft = 4 };

// The browser's options; each change reports its code to the owner.
class TJIXThumbnailViewerStyles {
 public:
  enum Code { ShowRemovable = 0, ShowCD = 1, ShowRAM = 2, AllowMultiSelect = 3, ShowFileFromDesctop = 4, ShowFolder = 5 };
  bool Get(Code code) const { return m_values[code]; }
  void Set(Code code, bool value);
  bool fvsShowRemovable() const { return Get(ShowRemovable); }
  bool fvsShowCD() const { return Get(ShowCD); }
  bool fvsShowRAM() const { return Get(ShowRAM); }
  bool fvsAllowMultiSelect() const { return Get(AllowMultiSelect); }
  bool fvsShowFileFromDesctop() const { return Get(ShowFileFromDesctop); }
  bool fvsShowFolder() const { return Get(ShowFolder); }
  std::function<void(int code)> OnChange;

 private:
  bool m_values[6] = {true, true, true, true, true, true};
};

// Lists one shell folder as thumbnail or icon cells in an item strip, with navigation, filters, sorting and a
// history of visited folders. Thumbnails are made on a worker thread for about three screenfuls around the visible
// cells, and a folder watcher keeps the listing current.
class TJIXThumbnailBrowser : public TspSkinCustomControl {
  Q_OBJECT
 public:
  explicit TJIXThumbnailBrowser(QWidget* parent = nullptr);
  ~TJIXThumbnailBrowser() override;

  TJIXListViewer* Strip() const { return m_strip; }
  TJIXThumbTread* Worker() const { return m_worker.get(); }
  TJIXTBItem* Entry(int index) const;

  // Navigation.
  QString Directory() const { return m_directory; }
  void SetDirectory(const QString& path);
  void Refresh(bool notify, bool incremental);
  void FillFolder(UniquePidl list, bool notify, bool incremental);
  void OpenFolder(PCItemIDList list);
  PCItemIDList CurrentFolder() const { return m_current.get(); }

  // History.
  void AddToHistory(const QString& path);
  QString History(int index) const;
  int HistoryCount() const { return static_cast<int>(m_history.size()); }
  int CurrItemInHistory() const { return m_currItemInHistory; }
  int MaxHistoryCount() const { return m_maxHistoryCount; }
  void SetMaxHistoryCount(int value);

  // Listing.
  QString Filters() const { return m_filtersText; }
  void SetFilters(const QString& value);
  int FilterIndex() const { return m_filterIndex; }
  void SetFilterIndex(int value);
  QString Association() const { return m_associationText; }
  void SetAssociation(const QString& value);
  TJIXSortFileType FileSortType() const { return m_sortType; }
  void SetFileSortType(TJIXSortFileType value);
  bool ShowLevelUp() const { return m_showLevelUp; }
  void SetShowLevelUp(bool value);
  TJIXThumbnailViewerStyles& Options() { return m_options; }
  QStringList ItemCaptions() const { return m_itemCaptions; }
  void SetItemCaptions(const QStringList& value);
  QList<QImage> ItemIcons;  // the host's icons, indexed by the association records and extensions

  // Cells.
  TBBView ViewStyle() const { return m_viewStyle; }
  void SetViewStyle(TBBView value);
  int ThumbnailWidth() const { return m_thumbnailWidth; }
  int ThumbnailHeight() const { return m_thumbnailHeight; }
  int CaptionWidth() const { return m_captionWidth; }
  int HorizontalInterval() const { return m_horizontalInterval; }
  int VerticalInterval() const { return m_verticalInterval; }
  void SetThumbnailWidth(int value);
  void SetThumbnailHeight(int value);
  void SetCaptionWidth(int value);
  void SetHorizontalInterval(int value);
  void SetVerticalInterval(int value);
  void SetMetrics(int thumbnailWidth, int thumbnailHeight, int horizontalInterval, int verticalInterval,
                  int captionWidth);
  eAutoSizeType AutoSizeThumbnail() const { return m_autoSize; }
  void SetAutoSizeThumbnail(eAutoSizeType value);
  TJIXOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TJIXOrientation value);
  QSize CellSize() const { return {m_cellWidth, m_cellHeight}; }
  void UpdateItemSize();
  TRect FitPicture(int width, int height, bool noEnlarging) const;
  static QString SizeText(qint64 size);

  // Counts and paths of the listed entries ("..": not counted).
  int FolderCount() const;
  int FileCount() const;
  int SelectFolderCount() const;
  int SelectFileCount() const;
  QString Folders(int index) const;
  QString Files(int index) const;
  QString SelectedFolders(int index) const;
  QString SelectedFile(int index) const;

  // What the watcher reports; an empty name refreshes the whole listing.
  void WMFolderItemAdded(const QString& name);
  void WMFolderItemRemoved(const QString& name);
  // Mount changes: 0x8000 arrival, 0x8004 removal.
  void WMDeviceChange(quint32 event);
  void QueueVisibleThumbnails(bool restart);
  bool Filled() const { return m_filled; }

  // The browser and its strip draw from the same entry; a TJIXThumbnailBrowserData entry gives the cells their
  // frames in three states (normal, hot, selected) and the captions their fonts. Skin data and entry name pass
  // on to the strip.
  void ChangeSkinData() override;
  // The cells' frames as last built: three cells side by side, normal, hot and selected; none without a skin.
  const QImage& CellSkin() const { return m_cellSkin; }
  void BuildCellSkin();

  // Dragging entries out of the browser (dmAutomatic) and dropping on it go through the strip; the events
  // come from the browser.
  TDragMode DragMode() const { return m_strip->DragMode; }
  void SetDragMode(TDragMode value) { m_strip->DragMode = value; }
  std::function<void(QObject*)> OnStartDrag;
  std::function<void(QObject*, QObject* source, int x, int y, TDragState state, bool& accept)> OnDragOver;
  std::function<void(QObject*, QObject* source, int x, int y)> OnDragDrop;
  std::function<void(QObject*, QObject* target, int x, int y)> OnEndDrag;

  std::function<void(QObject*)> OnChangeDir;
  std::function<void(QObject*)> OnChangeSelection;
  std::function<void(QObject*)> OnRunFile;
  std::function<void(QObject*)> OnFolderWatcher;
  std::function<void(QObject*)> OnDblClick;
  // Runs on the thumbnail worker's thread: it may set entry->SourceImage to a picture decoded by other means,
  // and must not touch any widget.
  std::function<void(QObject*, const QString& fileName, TJIXTBItem* entry)> OnLoadSourceImage;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void CreateControlDefaultImage(QImage& image) override;

 private:
  void PaintItem(QObject* sender, QPainter& painter, TJIXListItem* item, const TRect& rect, bool& defaultDraw);
  void DrawThumb(TJIXTBItem& entry, QPainter& painter, const TRect& picture);
  void DrawCaptions(QPainter& painter, const TJIXTBItem& entry, const TRect& text);
  // Draw a cell's frame and give its picture and caption rectangles.
  void PlacePlainCell(QPainter& painter, const TJIXListItem* item, const TRect& cell, TRect& picture,
                      TRect& text) const;
  void PlaceSkinnedCell(QPainter& painter, const TJIXThumbnailBrowserData& data, const TJIXListItem* item,
                        const TRect& cell, TRect& picture, TRect& text) const;
  void WireDragEvents();
  TJIXThumbnailBrowserData* CellData() const;
  void EnterFolder(TJIXTBItem* entry);
  void OpenParent();
  bool LeaveVanishedFolder();
  void KeyNavigation(int key);
  void DestroyEntries();
  void DeleteEntryAt(int index);
  QString ParsingPath(PCItemIDList absolute) const;
  bool Skipped(const QString& path) const;
  // listed: the names of an incremental fill's entries, none for a full fill.
  void ListItem(const ShellFolder& folder, PCItemIDList relative, const QSet<QString>* listed);
  bool AlreadyListed(const QSet<QString>& listed, const QString& name) const;
  void AddLevelUp(const ShellFolder& folder, PCItemIDList list);
  bool IsVirtualRoot(PCItemIDList list) const;
  int TextHeight() const;
  template <typename Pick>
  QString NthPath(int index, Pick pick) const;

  TJIXListViewer* m_strip = nullptr;
  std::unique_ptr<TJIXThumbTread> m_worker;
  std::unique_ptr<TJIXFolderWatcher> m_watcher;
  std::vector<std::unique_ptr<TJIXTBItem>> m_entries;  // owned; the strip items point at them

  UniquePidl m_desktop, m_drives, m_network, m_controls, m_bitBucket;
  UniquePidl m_current;
  QString m_directory;
  QStringList m_history;
  int m_currItemInHistory = 0;
  int m_maxHistoryCount = 10;
  bool m_refreshing = false;
  bool m_filled = false;
  int m_repaintReason = 0;
  int m_queuedFirst = 0, m_queuedLast = 0;

  QString m_filtersText, m_associationText;
  TJIXFileFilters m_filters, m_associationList;
  TJIXSpecialAssotiation m_associations;
  int m_filterIndex = -1;
  TJIXSortFileType m_sortType = stName;
  bool m_showLevelUp = true;
  TJIXThumbnailViewerStyles m_options;
  QStringList m_itemCaptions{"", "", "", "Create", "Modify", "Level Up"};

  TBBView m_viewStyle = tbbIconLeft;
  int m_thumbnailWidth = 40, m_thumbnailHeight = 40, m_captionWidth = 40;
  int m_horizontalInterval = 10, m_verticalInterval = 10;
  eAutoSizeType m_autoSize = astNone;
  TJIXOrientation m_orientation = TJIXOrientation::Vertical;
  int m_cellWidth = 0, m_cellHeight = 0, m_marginA = 0, m_marginB = 0;
  bool m_painting = false;
  QImage m_cellSkin;
  int m_lineHeight = 0;
};
