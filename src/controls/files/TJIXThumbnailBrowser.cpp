/*
 * Shows a shell folder as a strip of cells and keeps it in step with navigation, the folder
 * watcher and mount changes. Navigation and refreshes end in FillFolder, which drops the old
 * entries, lists the folder through ListItem, sorts, and only then sets m_current and tells the
 * host. m_entries owns the entries, while strip items and the thumbnail worker hold plain pointers
 * to them, so an entry is freed only after both have let it go. QueueVisibleThumbnails keeps the
 * worker's queue to the entries around the visible range.
 */
#include "controls/files/TJIXThumbnailBrowser.h"

#include "controls/files/TJIXFolderWatcher.h"
#include "controls/files/TJIXTBItem.h"
#include "controls/files/TJIXThumbTread.h"
#include "platform/MountChangeNotifier.h"
#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellFolder.h"
#include "platform/shellnamespace/SpecialFolders.h"
#include "platform/shellnamespace/SystemImageList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

void TJIXThumbnailViewerStyles::Set(Code code, bool value) {
  // An unchanged value stops here, which spares the browser a full refill of the folder.
  if (m_values[code] == value) return;
  m_values[code] = value;
  if (OnChange) OnChange(code);
}

TJIXThumbnailBrowser::TJIXThumbnailBrowser(QWidget* parent) : TspSkinCustomControl(parent) {
  setObjectName(QStringLiteral("JIXThumbnailBrowser"));
  m_desktop = ItemIDs::Empty();
  m_drives = SpecialFolders::Location(SpecialFolderId::Drives);
  m_network = SpecialFolders::Location(SpecialFolderId::Network);
  m_controls = SpecialFolders::Location(SpecialFolderId::Controls);
  m_bitBucket = SpecialFolders::Location(SpecialFolderId::BitBucket);
  SetSkinDataName(QStringLiteral("JIXThumbnailItems"));
  // Multi-selection only concerns the strip; any other option can change which items are listed,
  // so the folder is filled again.
  m_options.OnChange = [this](int code) {
    if (code == TJIXThumbnailViewerStyles::AllowMultiSelect)
      m_strip->SetMultySelect(m_options.fvsAllowMultiSelect());
    else
      Refresh(false, false);
  };

  m_worker = std::make_unique<TJIXThumbTread>();
  m_worker->SetCellSize(m_thumbnailWidth, m_thumbnailHeight);
  // This runs on the worker thread. With no host handler the picture stays null, and the pass ends
  // without a thumbnail.
  m_worker->OnLoadSourceImage = [this](QObject*, const QString& fileName, TJIXTBItem* entry) {
    if (OnLoadSourceImage)
      OnLoadSourceImage(this, fileName, entry);
    else
      entry->SourceImage = QImage();
  };
  m_worker->OnRepaint = [this] { m_strip->RePaint(); };
  m_watcher = std::make_unique<TJIXFolderWatcher>();
  m_watcher->OnFolderItemAdded = [this](const QString& name) { WMFolderItemAdded(name); };
  m_watcher->OnFolderItemRemoved = [this](const QString& name) { WMFolderItemRemoved(name); };
  // Each browser listens to mount changes on its own, so no control has to take over its form's event handling.
  connect(&MountChangeNotifier::Instance(), &MountChangeNotifier::DeviceChange, this,
          [this](quint32 event, const QString&) { WMDeviceChange(event); });

  m_strip = new TJIXListViewer(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_strip);
  setFocusProxy(m_strip);
  m_strip->SetMultySelect(m_options.fvsAllowMultiSelect());
  m_strip->SetOrientation(m_orientation);
  m_strip->SetBigScrollButton(false);
  m_strip->SetAutoSize(m_autoSize);
  m_strip->SetCanExistNoSelectItem(false);
  m_strip->OnDrawItem = [this](QObject* s, QPainter& p, TJIXListItem* i, const TRect& r, bool& d) {
    PaintItem(s, p, i, r, d);
  };
  // A reason already pending is kept; scrolling sets its own only when there is none.
  m_strip->OnScroll = [this](QObject*) {
    if (m_repaintReason == 0) m_repaintReason = 1;
  };
  // The folder is entered before the host is told. Entering destroys the old items, so the pressed
  // item must not be used after that call.
  m_strip->OnDblClick = [this](QObject*) {
    TJIXListItem* item = m_strip->PressedItem();
    if (item) EnterFolder(static_cast<TJIXTBItem*>(item->Data));
    if (OnDblClick) OnDblClick(this);
  };
  m_strip->OnWMChar = [this](QObject*, int key) { KeyNavigation(key); };
  // The level-up entry sits first and may be selected alone, but it is taken out as soon as a
  // multiple selection holds more than one item.
  m_strip->OnChangeSelection = [this](QObject*) {
    TJIXListItem* first = m_strip->Items(0);
    if (first && first->Selected() && Entry(0)->IsLevelUp() && m_strip->MultySelect() && m_strip->SelectedCount() > 1)
      first->SetSelected(false);
    if (OnChangeSelection) OnChangeSelection(this);
  };
  WireDragEvents();
  m_strip->SetSkinDataName(SkinDataName());
  m_strip->SetSkinData(SkinData());
  m_repaintReason = 2;
  // m_current is still null here, so this first fill lists the desktop.
  Refresh(false, false);
  UpdateItemSize();
}

void TJIXThumbnailBrowser::WireDragEvents() {
  m_strip->OnStartDrag = [this](QObject*) {
    if (OnStartDrag) OnStartDrag(this);
  };
  // The browser's own entries are never dropped back on it; other sources go to the host, and without a host
  // handler nothing is taken.
  m_strip->OnDragOver = [this](QObject*, QObject* source, int x, int y, TDragState state, bool& accept) {
    accept = false;
    // Leaving here keeps accept false, which refuses the drop; past this line it starts as true
    // and the host's handler only has to clear it to refuse.
    if (source == m_strip || !OnDragOver) return;
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
  };
  m_strip->OnDragDrop = [this](QObject*, QObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
  };
  m_strip->OnEndDrag = [this](QObject*, QObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
  };
}

void TJIXThumbnailBrowser::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  // The constructor sets the skin name before it creates the strip, so a call that comes that
  // early has nothing to lay out.
  if (!m_strip) return;
  // The strip lays out inside the entry's margins; it takes the skin first so the cells fit its new client area.
  m_strip->SetSkinData(SkinData());
  m_strip->SetSkinDataName(SkinDataName());
  m_strip->ChangeSkinData();
  UpdateItemSize();
  BuildCellSkin();
  m_strip->RePaint();
}

// The order matters. The worker is stopped first, so that no thread reads an entry any more. The
// strip is a child widget that outlives this body, so the handlers that would call back into the
// browser are removed before its items go. Only then are the entries freed.
TJIXThumbnailBrowser::~TJIXThumbnailBrowser() {
  m_worker->OnRepaint = nullptr;
  m_worker->Stop();
  m_watcher.reset();
  m_strip->OnDrawItem = nullptr;
  m_strip->OnChangeSelection = nullptr;
  DestroyEntries();
}

TJIXTBItem* TJIXThumbnailBrowser::Entry(int index) const {
  TJIXListItem* item = m_strip->Items(index);
  return item ? static_cast<TJIXTBItem*>(item->Data) : nullptr;
}

void TJIXThumbnailBrowser::DestroyEntries() {
  // Clear returns only when the worker reads no entry, and the strip drops its Data pointers next;
  // freeing the entries before either would leave dangling pointers.
  m_worker->Clear();
  m_strip->SetItemCount(0);
  m_entries.clear();
}

void TJIXThumbnailBrowser::DeleteEntryAt(int index) {
  // The pointer is fetched first because the index no longer names this entry once the strip has
  // deleted its item.
  TJIXTBItem* entry = Entry(index);
  m_worker->RemoveItem(entry);
  m_strip->DeleteItem(index);
  std::erase_if(m_entries, [entry](const auto& owned) { return owned.get() == entry; });
}

QString TJIXThumbnailBrowser::ParsingPath(PCItemIDList absolute) const {
  QString name;
  ShellFolder::Desktop()->GetDisplayNameOf(absolute, ShellName::ForParsing, name);
  return name;
}

// ---- history

void TJIXThumbnailBrowser::AddToHistory(const QString& path) {
  if (m_maxHistoryCount <= 0) return;
  // Once the position has reached the limit, the oldest path makes room and the position stays:
  // with a limit of 3, adding D to A, B, C leaves B, C, D at position 3.
  if (m_currItemInHistory != m_maxHistoryCount) {
    m_history.append(path);
    ++m_currItemInHistory;
    return;
  }
  m_history.removeFirst();
  m_history.append(path);
}

// The directory shown counts as the entry after the stored ones: with A and B stored and the
// position at 2, index 2 gives the current directory and index 3 an empty string.
QString TJIXThumbnailBrowser::History(int index) const {
  if (index >= 0 && index < HistoryCount()) return m_history[index];
  if (index == m_currItemInHistory && index == HistoryCount()) return m_directory;
  return {};
}

void TJIXThumbnailBrowser::SetMaxHistoryCount(int value) {
  value = std::max(value, 0);  // a negative count keeps no history
  if (value < m_maxHistoryCount) {
    // The position is lowered before the paths are cut, so it never points past them: going from 5
    // stored paths to a limit of 2 removes the last three and leaves the position at 2 or less.
    m_currItemInHistory = std::min(m_currItemInHistory, value);
    while (HistoryCount() > value) m_history.removeLast();
  }
  m_maxHistoryCount = value;
}

// ---- properties

void TJIXThumbnailBrowser::SetFilters(const QString& value) {
  if (m_filtersText == value) return;
  m_filtersText = value;
  m_filters.Parse(value);
  // Filter numbers start at 1. The old number may not exist in the new text, so the first filter
  // is chosen again.
  m_filterIndex = 1;
  Refresh(false, false);
}

void TJIXThumbnailBrowser::SetFilterIndex(int value) {
  // Out-of-range values fall back to the first filter: with 3 filters, 0 and 4 both become 1. With
  // no filters the number is also 1, and ListItem then skips the filter test.
  if (value <= 0 || value > m_filters.Count()) value = 1;
  m_filterIndex = value;
  Refresh(false, false);
}

void TJIXThumbnailBrowser::SetAssociation(const QString& value) {
  if (m_associationText == value) return;
  m_associationText = value;
  m_associationList.Parse(value);
  // Build has to follow Parse: it reads the freshly parsed entries and then takes those without
  // masks out of the same list.
  m_associations.Build(m_associationList);
  m_strip->RePaint();
}

void TJIXThumbnailBrowser::SetFileSortType(TJIXSortFileType value) {
  if (m_sortType == value) return;
  m_sortType = value;
  m_strip->Sort(CompareFunctionFor(value));
  // Sorting puts other entries at the visible positions, so the queued index range means nothing
  // any more and the queue is built anew.
  QueueVisibleThumbnails(true);
  m_strip->RePaint();
}

void TJIXThumbnailBrowser::SetShowLevelUp(bool value) {
  if (m_showLevelUp == value) return;
  m_showLevelUp = value;
  Refresh(false, false);
}

void TJIXThumbnailBrowser::SetItemCaptions(const QStringList& value) {
  m_itemCaptions = value;
  while (m_itemCaptions.size() < 6) m_itemCaptions.append(QString());
  m_strip->RePaint();
}

void TJIXThumbnailBrowser::SetViewStyle(TBBView value) {
  if (m_viewStyle == value) return;
  m_viewStyle = value;
  UpdateItemSize();
  m_strip->RePaint();
}

// The single-value setters pass the other four values through unchanged, so the worker's cell and
// the strip's item size are always updated together.
void TJIXThumbnailBrowser::SetMetrics(int tw, int th, int hi, int vi, int cw) {
  m_thumbnailWidth = tw;
  m_thumbnailHeight = th;
  m_horizontalInterval = hi;
  m_verticalInterval = vi;
  m_captionWidth = cw;
  m_worker->SetCellSize(tw, th);
  UpdateItemSize();
}

void TJIXThumbnailBrowser::SetThumbnailWidth(int v) {
  if (v != m_thumbnailWidth) SetMetrics(v, m_thumbnailHeight, m_horizontalInterval, m_verticalInterval, m_captionWidth);
}
void TJIXThumbnailBrowser::SetThumbnailHeight(int v) {
  if (v != m_thumbnailHeight) SetMetrics(m_thumbnailWidth, v, m_horizontalInterval, m_verticalInterval, m_captionWidth);
}
void TJIXThumbnailBrowser::SetCaptionWidth(int v) {
  if (v != m_captionWidth) SetMetrics(m_thumbnailWidth, m_thumbnailHeight, m_horizontalInterval, m_verticalInterval, v);
}
void TJIXThumbnailBrowser::SetVerticalInterval(int v) {
  if (v != m_verticalInterval) SetMetrics(m_thumbnailWidth, m_thumbnailHeight, m_horizontalInterval, v, m_captionWidth);
}
void TJIXThumbnailBrowser::SetHorizontalInterval(int v) {
  // In astInterval mode a value from the host is ignored.
  if (v == m_horizontalInterval || m_autoSize == astInterval) return;
  SetMetrics(m_thumbnailWidth, m_thumbnailHeight, v, m_verticalInterval, m_captionWidth);
}

void TJIXThumbnailBrowser::SetAutoSizeThumbnail(eAutoSizeType value) {
  if (m_autoSize == value) return;
  m_autoSize = value;
  m_strip->SetAutoSize(value);
}

void TJIXThumbnailBrowser::SetOrientation(TJIXOrientation value) {
  if (m_orientation == value) return;
  m_orientation = value;
  m_strip->SetOrientation(value);
  UpdateItemSize();
}

// ---- counts and paths

namespace {
// The level-up entry counts as neither a folder nor a file, because it is marked as a folder and
// then excluded by name. In a listing that shows it, FolderCount plus FileCount is therefore one
// less than the strip's count.
bool IsFolderEntry(const TJIXTBItem* e) { return e && e->IsFolder && !e->IsLevelUp(); }
bool IsFileEntry(const TJIXTBItem* e) { return e && !e->IsFolder; }
}  // namespace

// index is decremented only for entries that pick accepts, since && stops before it otherwise. For
// Folders(1) over "..", a folder, a file and a folder, the first folder lowers index to 0 and the
// second is returned. A negative index never meets 0 and gives an empty string, as does one past
// the end.
template <typename Pick>
QString TJIXThumbnailBrowser::NthPath(int index, Pick pick) const {
  for (int i = 0; i < m_strip->Count(); ++i) {
    const TJIXTBItem* entry = Entry(i);
    if (pick(m_strip->Items(i), entry) && index-- == 0) return ParsingPath(entry->ItemIDList.get());
  }
  return {};
}

int TJIXThumbnailBrowser::FolderCount() const {
  int n = 0;
  for (int i = 0; i < m_strip->Count(); ++i) n += IsFolderEntry(Entry(i));
  return n;
}
int TJIXThumbnailBrowser::FileCount() const {
  int n = 0;
  for (int i = 0; i < m_strip->Count(); ++i) n += IsFileEntry(Entry(i));
  return n;
}
int TJIXThumbnailBrowser::SelectFolderCount() const {
  int n = 0;
  for (int i = 0; i < m_strip->Count(); ++i) n += m_strip->Items(i)->Selected() && IsFolderEntry(Entry(i));
  return n;
}
int TJIXThumbnailBrowser::SelectFileCount() const {
  int n = 0;
  for (int i = 0; i < m_strip->Count(); ++i) n += m_strip->Items(i)->Selected() && IsFileEntry(Entry(i));
  return n;
}
QString TJIXThumbnailBrowser::Folders(int index) const {
  return NthPath(index, [](TJIXListItem*, const TJIXTBItem* e) { return IsFolderEntry(e); });
}
QString TJIXThumbnailBrowser::Files(int index) const {
  return NthPath(index, [](TJIXListItem*, const TJIXTBItem* e) { return IsFileEntry(e); });
}
QString TJIXThumbnailBrowser::SelectedFolders(int index) const {
  return NthPath(index, [](TJIXListItem* i, const TJIXTBItem* e) { return i->Selected() && IsFolderEntry(e); });
}
QString TJIXThumbnailBrowser::SelectedFile(int index) const {
  return NthPath(index, [](TJIXListItem* i, const TJIXTBItem* e) { return i->Selected() && IsFileEntry(e); });
}

// ---- filling

void TJIXThumbnailBrowser::Refresh(bool notify, bool incremental) {
  // The flag keeps FillFolder from recording a refresh as a step in the history.
  m_refreshing = true;
  // The list is copied because FillFolder resets m_current while it works; without a current
  // folder the desktop is listed.
  FillFolder(m_current ? ItemIDs::Copy(m_current.get()) : ItemIDs::Empty(), notify, incremental);
  m_strip->RePaint();
  m_refreshing = false;
}

void TJIXThumbnailBrowser::OpenFolder(PCItemIDList list) { FillFolder(ItemIDs::Copy(list), false, false); }

void TJIXThumbnailBrowser::SetDirectory(const QString& path) {
  // An empty path stands for the desktop, while a path that cannot be parsed leaves the current
  // listing in place.
  if (path.isEmpty()) {
    FillFolder(ItemIDs::Empty(), false, false);
    return;
  }
  m_worker->Clear();
  UniquePidl list = ShellFolder::Desktop()->ParseDisplayName(path);
  if (list) FillFolder(std::move(list), true, false);
}

bool TJIXThumbnailBrowser::IsVirtualRoot(PCItemIDList list) const {
  // A root that was not found on this desktop is null and is passed over.
  for (const UniquePidl* root : {&m_controls, &m_bitBucket, &m_network})
    if (*root && ItemIDs::Equal(root->get(), list)) return true;
  return false;
}

void TJIXThumbnailBrowser::FillFolder(UniquePidl list, bool notify, bool incremental) {
  if (!list) list = ItemIDs::Empty();
  // Going from the desktop to the desktop changes nothing for the host, so OnChangeDir stays quiet
  // unless notify asks for it.
  const bool silent = !notify && m_current && ItemIDs::IsEmpty(m_current.get()) && ItemIDs::IsEmpty(list.get());
  m_painting = false;
  m_filled = false;
  // The handler is parked in a local, so every way out of this method has to put it back or the
  // strip stops drawing its items.
  auto draw = std::move(m_strip->OnDrawItem);  // no painting of a half-built list
  m_strip->OnDrawItem = nullptr;
  // An incremental fill keeps its entries, so their queued thumbnails stay valid and the queue is
  // left alone.
  if (!incremental) m_worker->Clear();
  const QString previous = m_directory;
  m_directory = ParsingPath(list.get());
  // The directory being left is what goes into the history. The very first fill has no m_current
  // and records nothing.
  if (!m_refreshing && m_current && m_directory != previous) AddToHistory(previous);
  m_current.reset();

  if (!incremental) DestroyEntries();
  const ShellFolderPtr desktop = ShellFolder::Desktop();
  ShellFolderPtr folder = ItemIDs::IsEmpty(list.get()) ? desktop : desktop->BindToObject(list.get());
  if (!folder) {  // a folder that cannot be listed shows the desktop
    folder = desktop;
    list = ItemIDs::Empty();
    m_directory = ParsingPath(list.get());
  }
  if (!incremental) {
    if (!folder->IsDesktop() && m_showLevelUp) AddLevelUp(*folder, list.get());
    // Virtual roots and paths starting with "//" are not watched; the null list tells the watcher
    // so. An incremental fill stays in the same folder and keeps the watch it has.
    m_watcher->SetFolder(IsVirtualRoot(list.get()) || m_directory.startsWith(QLatin1String("//")) ? nullptr
                                                                                                 : list.get());
  }
  std::vector<UniquePidl> items;
  if (!folder->EnumObjects(ShellEnum::Folders | ShellEnum::NonFolders | ShellEnum::IncludeHidden, items)) {
    // The handler goes back before the nested Refresh, which parks it again itself. m_current is
    // still null at this point, so that Refresh lists the desktop, and the IsDesktop test stops
    // the recursion if the desktop cannot be listed either.
    m_strip->OnDrawItem = std::move(draw);
    if (!folder->IsDesktop()) Refresh(true, false);
    return;
  }
  // An incremental fill looks names up in a set: comparing each with every entry took seconds in a folder of
  // tens of thousands of pictures, at every picture added to it.
  QSet<QString> listed;
  if (incremental)
    for (const auto& entry : m_entries) listed.insert(entry->Name);
  for (const UniquePidl& relative : items) ListItem(*folder, relative.get(), incremental ? &listed : nullptr);
  m_strip->Sort(CompareFunctionFor(m_sortType));
  UpdateItemSize();
  m_strip->OnDrawItem = std::move(draw);
  m_strip->RePaint();
  // Set only once the listing is complete, and before OnChangeDir, so a handler sees the new
  // folder and its entries together.
  m_current = std::move(list);
  if (!silent && OnChangeDir) OnChangeDir(this);
}

void TJIXThumbnailBrowser::AddLevelUp(const ShellFolder& folder, PCItemIDList list) {
  auto entry = std::make_unique<TJIXTBItem>();
  // The entry carries the list of the folder being shown, not its parent's; EnterFolder recognises
  // it by its name and goes through OpenParent instead of using this list.
  entry->ItemIDList = ItemIDs::Copy(list);
  entry->RelativeIDList = ItemIDs::Copy(list);
  entry->TypeName = ShellFolder::Desktop()->TypeName(list);
  entry->Name = QStringLiteral("..");
  entry->SystemIcon = true;
  entry->IsFolder = true;
  // The null folder limits the match to the kinds that need none, which are the level-up and
  // any-folder records.
  m_associations.Match(*entry, nullptr);
  TJIXListItem* item = m_strip->AddItem();
  // The pointer stays good after the move below, since only the ownership changes hands and the
  // entry itself does not move.
  item->Data = entry.get();
  m_entries.push_back(std::move(entry));
  (void)folder;
}

bool TJIXThumbnailBrowser::Skipped(const QString& path) const {
  // When nothing would be hidden, the drive lookup is saved for every item. Items without a path,
  // such as virtual places, are never skipped.
  if (m_options.fvsShowRemovable() && m_options.fvsShowCD() && m_options.fvsShowRAM()) return false;
  if (path.isEmpty()) return false;
  switch (DriveInfo().TypeOf(path)) {
    case DriveType::CDROM: return !m_options.fvsShowCD();
    case DriveType::Removable: return !m_options.fvsShowRemovable();
    case DriveType::RAMDisk: return !m_options.fvsShowRAM();
    default: return false;
  }
}

bool TJIXThumbnailBrowser::AlreadyListed(const QSet<QString>& listed, const QString& name) const {
  // The slower scan below runs only for names the set misses, which in an incremental fill are
  // mostly the new ones.
  if (listed.contains(name)) return true;
  // Names the locale counts as equal without being the same text.
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&](const auto& entry) { return QString::localeAwareCompare(entry->Name, name) == 0; });
}

void TJIXThumbnailBrowser::ListItem(const ShellFolder& folder, PCItemIDList relative, const QSet<QString>* listed) {
  UniquePidl absolute = ItemIDs::Concat(folder.AbsoluteIDList(), relative);
  // The items at m_controls and m_bitBucket are left out of every listing, whatever the options
  // say.
  if ((m_controls && ItemIDs::Equal(absolute.get(), m_controls.get())) ||
      (m_bitBucket && ItemIDs::Equal(absolute.get(), m_bitBucket.get())))
    return;
  quint32 attributes = ShellAttr::Folder;
  folder.GetAttributesOf(relative, attributes);
  const bool isFolder = attributes & ShellAttr::Folder;
  const QString path = QFile::decodeName(folder.PathOf(relative));
  QString name;
  if (isFolder)
    folder.GetDisplayNameOf(relative, ShellName::InFolder, name);
  else
    name = QFileInfo(path).fileName();
  if (Skipped(path)) return;
  // The extension keeps its dot and is lower-cased: "Photo.JPG" gives ".jpg", "a.tar.gz" gives
  // ".gz", and a name without a dot gives an empty string.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
  if (!isFolder) {
    if (folder.IsDesktop() && !m_options.fvsShowFileFromDesctop()) return;
    if (m_filters.Count() > 0) {
      // m_filterIndex starts at 1 and Items at 0. A filter holding ".*" takes every file,
      // including one without an extension; a missing filter takes none.
      const TJIXFileFilter* filter = m_filters.Items(m_filterIndex - 1);
      if (!filter || !(filter->Contains(QStringLiteral(".*")) || filter->Contains(extension))) return;
    }
  }
  if (listed && AlreadyListed(*listed, name)) return;
  if (isFolder && !m_options.fvsShowFolder()) return;

  // The tests that reject an item come first, so the file data, type name and icon are looked up
  // only for items that are listed.
  ShellFindData find;
  folder.GetFindData(relative, find);
  auto entry = std::make_unique<TJIXTBItem>();
  entry->Name = name;
  entry->TypeName = folder.TypeName(relative);
  const QLocale locale;
  if (find.lastWrite.isValid()) entry->Modified = locale.toString(find.lastWrite.toLocalTime(), QLocale::ShortFormat);
  // Not every file system records a birth time; the last write time then stands in. Without a
  // valid write time, Created stays empty even if a birth time is known.
  const QDateTime born = path.isEmpty() ? QDateTime() : QFileInfo(path).birthTime();
  const QDateTime created = born.isValid() ? born : find.lastWrite;
  if (created.isValid() && find.lastWrite.isValid())
    entry->Created = locale.toString(created.toLocalTime(), QLocale::ShortFormat);
  // Looked up while absolute still holds the list, which moves into the entry a few lines down.
  // Folders keep this icon unless Match replaces it; files get theirs below.
  entry->ImageIndex = SystemImageList::Instance().IndexOf(absolute.get(), false);
  entry->Size = find.size;
  entry->IsFolder = isFolder;
  entry->SystemIcon = true;
  entry->ItemIDList = std::move(absolute);
  entry->RelativeIDList = ItemIDs::Copy(relative);
  if (isFolder) {
    m_associations.Match(*entry, &folder, &find);
  } else {
    const int e = m_associationList.IndexOfExtension(extension);
    if (e >= 0) {
      // Build has removed the entries without masks, so e counts only the remaining ones, and the
      // number of special records is added back. With 3 special entries followed by 2 with masks,
      // a hit on the first of those has e = 0 and gets icon 3. This relies on the special entries
      // standing first in the text.
      entry->ImageIndex = e + m_associations.Count();
      entry->SystemIcon = false;
    } else {
      entry->ImageIndex = SystemImageList::Instance().IndexOf(entry->ItemIDList.get(), true);
    }
  }
  TJIXListItem* item = m_strip->AddItem();
  item->ShowHint = true;
  item->Hint = name;
  item->Data = entry.get();
  m_entries.push_back(std::move(entry));
}

// ---- navigation

void TJIXThumbnailBrowser::OpenParent() {
  if (!m_current || ItemIDs::IsEmpty(m_current.get())) return;
  // Dropping the last id gives the parent: a list of 3 ids becomes its first 2, and a list of 1
  // becomes the desktop's empty list.
  FillFolder(ItemIDs::Prefix(m_current.get(), ItemIDs::Count(m_current.get()) - 1), false, false);
}

void TJIXThumbnailBrowser::EnterFolder(TJIXTBItem* entry) {
  if (!entry || !entry->IsFolder) return;
  // Both branches lead to FillFolder, which destroys the entry, so its list is copied before the
  // call and nothing may touch the entry afterwards.
  if (entry->IsLevelUp())
    OpenParent();
  else
    FillFolder(ItemIDs::Copy(entry->ItemIDList.get()), false, false);
}

// The folder shown was deleted or moved away: the nearest folder above it that still exists is shown instead. A
// refill of the lost folder itself would fall back to the desktop, far from where the user was.
bool TJIXThumbnailBrowser::LeaveVanishedFolder() {
  if (!m_current) return false;
  const ShellFolderPtr desktop = ShellFolder::Desktop();
  // A place without a path is virtual and cannot vanish from the disk, so it never counts as lost.
  auto lost = [&desktop](PCItemIDList list) {
    const QString path = QFile::decodeName(desktop->PathOf(list));
    return !path.isEmpty() && !QFileInfo(path).isDir();
  };
  if (!lost(m_current.get())) return false;
  // With three ids for folders a, b and c and b deleted, the prefixes of 3 and 2 ids are lost and
  // the one of 1 id exists, so a is shown. A count of 0 is the desktop and ends the walk.
  int count = ItemIDs::Count(m_current.get());
  while (count > 0 && lost(ItemIDs::Prefix(m_current.get(), count).get())) --count;
  FillFolder(ItemIDs::Prefix(m_current.get(), count), false, false);
  return true;
}

void TJIXThumbnailBrowser::KeyNavigation(int key) {
  if (key == Qt::Key_Backspace) {
    OpenParent();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter acts on the first selected item only; a folder is entered here, while a file is left
    // to the host.
    TJIXListItem* first = m_strip->FirstSelected();
    TJIXTBItem* entry = first ? static_cast<TJIXTBItem*>(first->Data) : nullptr;
    if (!entry) return;
    if (entry->IsFolder)
      EnterFolder(entry);
    else if (OnRunFile)
      OnRunFile(this);
  }
}

// ---- notices

void TJIXThumbnailBrowser::WMFolderItemAdded(const QString& name) {
  // FillFolder clears this flag, so notices that arrive before the listing counts as filled are
  // ignored.
  if (!m_filled) return;
  // An empty name means the change cannot be tied to one item, so the whole folder is read again,
  // or left if it no longer exists.
  if (name.isEmpty()) {
    if (!LeaveVanishedFolder()) Refresh(false, false);
    return;
  }
  bool known = false;
  for (const auto& entry : m_entries) {
    if (QString::localeAwareCompare(entry->Name, name) != 0) continue;
    known = true;
    // A known name means the file was written again. AddItem refuses an entry that is still queued
    // or in flight, so it is removed first; that also drops a result made from the old contents
    // and makes sure the worker is not reading SourceImage while it is cleared.
    m_worker->RemoveItem(entry.get());
    entry->SourceImage = QImage();
    m_worker->AddItem(entry.get());
  }
  if (!known) Refresh(false, true);
  if (OnFolderWatcher) OnFolderWatcher(this);
}

void TJIXThumbnailBrowser::WMFolderItemRemoved(const QString& name) {
  if (!m_filled) return;
  if (name.isEmpty()) {
    Refresh(false, false);
    return;
  }
  // Walked from the end, because deleting an entry shifts the indexes of those after it.
  for (int i = m_strip->Count() - 1; i >= 0; --i) {
    const TJIXTBItem* entry = Entry(i);
    bool gone = QString::localeAwareCompare(entry->Name, name) == 0;
    // Only items with a place on disk can have vanished from it; virtual places of the desktop stay listed.
    const QString path = QFile::decodeName(ShellFolder::Desktop()->PathOf(entry->ItemIDList.get()));
    if (!gone && !path.isEmpty()) {
      const QFileInfo info(path);
      // The kind has to fit as well: a folder entry whose path is now a file is gone, and so is a
      // file entry whose path is now a folder.
      gone = entry->IsFolder ? !info.isDir() : !(info.exists() && !info.isDir());
    }
    if (gone) DeleteEntryAt(i);
  }
  m_strip->RePaint();
  if (OnFolderWatcher) OnFolderWatcher(this);
}

void TJIXThumbnailBrowser::WMDeviceChange(quint32 event) {
  const bool atDrives = m_current && m_drives && ItemIDs::Equal(m_current.get(), m_drives.get());
  // When the removed device takes the shown directory with it, the browser moves to the list of
  // drives; that fill is already up to date, so the refresh below is not needed.
  if (event == MountChangeNotifier::DeviceRemoveComplete && !atDrives && !m_directory.isEmpty() &&
      !QFileInfo(m_directory).isDir() && m_drives) {
    OpenFolder(m_drives.get());
    return;
  }
  if ((event == MountChangeNotifier::DeviceArrival || event == MountChangeNotifier::DeviceRemoveComplete) && atDrives)
    Refresh(false, false);
}

void TJIXThumbnailBrowser::QueueVisibleThumbnails(bool restart) {
  const TJIXListItem* firstItem = m_strip->FirstVisibleItem();
  const TJIXListItem* lastItem = m_strip->LastVisibleItem();
  if (!firstItem || !lastItem) return;
  const int f = firstItem->Index, l = lastItem->Index, n = l - f + 1, count = m_strip->Count();
  // The range reaches one page beyond the visible one on each side. With items 20 to 29 of 100
  // visible, n is 10 and the range is 10 to 39. At the ends it is cut: 5 to 14 visible gives 0 to
  // 24, and 90 to 99 gives 80 to 99.
  const int lo = n > f ? 0 : f - n;
  const int hi = l < count - n ? l + n : count - 1;
  auto queue = [&](int from, int to) {
    for (int i = from; i <= to && i < count; ++i) m_worker->AddItem(Entry(i));
  };
  if (restart) {
    // After a sort the old index range names other entries, so nothing of it can be kept.
    m_worker->Clear();
    queue(lo, hi);
  } else {
    // Entries that left the range are cancelled. Moving from 10 to 39 on to 20 to 49 removes 10 to
    // 19 and then queues 39 to 49; the shared edge 39 is offered again, and AddItem refuses it
    // while it is still queued or in flight.
    for (int i = m_queuedFirst; i < lo && i < count; ++i) m_worker->RemoveItem(Entry(i));
    for (int i = hi + 1; i <= m_queuedLast && i < count; ++i) m_worker->RemoveItem(Entry(i));
    // Only the new range is queued: after a jump past the old range, the entries between the two ranges would
    // otherwise all be decoded before the ones in view.
    queue(lo, std::min(m_queuedFirst, hi));
    queue(std::max(m_queuedLast, lo), hi);
  }
  m_queuedFirst = lo;
  m_queuedLast = hi;
}

void TJIXThumbnailBrowser::resizeEvent(QResizeEvent* event) {
  TspSkinCustomControl::resizeEvent(event);
  // A horizontal strip has its item size worked out again; otherwise the resize only changes which
  // entries are in view, so just the queue is brought up to date.
  if (m_orientation == TJIXOrientation::Horizontal)
    UpdateItemSize();
  else
    QueueVisibleThumbnails(false);
}
