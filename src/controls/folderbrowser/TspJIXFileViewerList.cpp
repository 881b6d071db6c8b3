// The browser's file list: reading the shown folder, details, selection, keys, renaming, deleting, new folders.
#include "controls/folderbrowser/TspJIXFileViewer.h"

#include "controls/folderbrowser/FVFileOps.h"
#include "controls/folderbrowser/FVListModel.h"
#include "controls/folderbrowser/FVNodeRoles.h"
#include "controls/spJIXFileViewerShell.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "platform/skin/TspSkinCustomListView.h"
#include "platform/skin/TspSkinPanel.h"
#include "platform/skin/TspSkinTreeView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStandardItem>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills the browser's list and acts on what the user does there. SetListPath records the folder's
// id and path and asks m_reader for its contents; ListReadDone builds the entries from the answer,
// provided its ticket is still the current one. Keys and double clicks come in through eventFilter
// and the hooks set by ConnectListView, and opening a folder goes through SetTreePath, so the
// tree's selection leads and the list follows. Renaming, deleting and creating change the disk
// first, then bring the entry and the selected node's children into step. A row number is a
// position in m_listModel->Entries(), which owns the entries.
QByteArray Bytes(PCItemIDList list) {
  return list ? QByteArray(reinterpret_cast<const char*>(list), ItemIDs::ListSize(list)) : QByteArray();
}

// The result points into `bytes`, so the array must outlive it and stay unchanged. An empty array
// gives null.
PCItemIDList AsList(const QByteArray& bytes) {
  return bytes.isEmpty() ? nullptr : reinterpret_cast<PCItemIDList>(bytes.constData());
}

// Bounds the search in BtnNewFolderClick: the last name tried is "New Folder65533".
constexpr int kMaxNewFolderNumber = 65533;

}  // namespace

// --- entries

int TspJIXFileViewer::EntryCount() const { return m_listModel ? m_listModel->rowCount() : 0; }

// The pointer is borrowed from the model and dies with its entry. A row out of range, -1 included,
// gives null, so callers can pass a current row without testing it first.
PspFVShellItem TspJIXFileViewer::GetShellItem(int index) const {
  if (index < 0 || index >= EntryCount()) return nullptr;
  return m_listModel->Entries()[static_cast<std::size_t>(index)].get();
}

// Entries() is emptied behind the model's back, so Reset has to follow at once to tell the views.
void TspJIXFileViewer::ClearIDList() {
  if (!m_listModel) return;
  m_listModel->Entries().clear();
  m_listModel->Reset();
}

// Searches from the last row up, so among equal ids the highest row is returned; -1 means no
// match.
int TspJIXFileViewer::FindIDInList(PCItemIDList relative) const {
  for (int i = EntryCount() - 1; i >= 0; --i)
    if (ItemIDs::Equal(GetShellItem(i)->ItemID, relative)) return i;
  return -1;
}

// Fills in the slower details of one entry when the model asks for them through OnCheckItem, which
// keeps ListReadDone down to ids and names.
void TspJIXFileViewer::CheckShellItems(int index) {
  PspFVShellItem entry = GetShellItem(index);
  if (!entry || !entry->NeedsDetails || !m_listFolder) return;
  // Cleared before the lookups, so an entry whose details can't be read isn't tried again each
  // time the model asks.
  entry->NeedsDetails = 0;
  entry->ImageIndex = SystemImageList::Instance().IndexOf(entry->FullItemID, false);
  entry->TypeName = m_listFolder->TypeName(entry->ItemID);
  ShellFindData data;
  // On failure the icon and type name set above stay, while size, time and attributes keep their
  // earlier values.
  if (!m_listFolder->GetFindData(entry->ItemID, data)) return;
  entry->Size = TspFVShellItem::SizeInThousands(data.size);
  if (data.lastWrite.isValid()) {
    const QDateTime local = data.lastWrite.toLocalTime();
    const QLocale locale;
    entry->Modified = locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      locale.toString(local.time(), QLocale::LongFormat);
  }
  entry->Attributes = data.attributes;
}

// --- reading the shown folder

void TspJIXFileViewer::SetListPath(PCItemIDList list) {
  if (!m_created || !list) return;
  // Held here first: `list` may point into m_listFolderID, which is replaced below (Refresh passes it so).
  const QByteArray id = Bytes(list);
  // From here on `list` points into the local copy and survives the assignment to m_listFolderID.
  list = AsList(id);
  ShellFolderPtr folder = m_desktop->BindToObject(list);
  // A folder that can't be bound leaves the path, the list and a read under way as they were.
  if (!folder) return;
  // The id and path change now, but m_listFolder changes when the read is done; until then the old
  // entries are still shown.
  m_listFolderID = id;
  m_path = ParsingName(list);
  UpdateComboBoxData();
  // One list read counts at a time: the earlier one is cancelled and its ticket replaced.
  if (m_listTicket) m_reader->Cancel(m_listTicket);
  const QByteArray shown = m_listFolderID;
  m_listTicket = m_reader->Start(ListRequest(shown), [this, shown](quint64 ticket, const FVReadResultPtr& result) {
    ListReadDone(ticket, shown, result);
  });
}

// Asks for folders and files, hidden ones included, where TreeRequest asks for folders alone.
FVReadRequest TspJIXFileViewer::ListRequest(const QByteArray& list) const {
  FVReadRequest request;
  request.desktop = m_desktop;
  request.list = list;
  request.flags = ShellEnum::Folders | ShellEnum::NonFolders | ShellEnum::IncludeHidden;
  request.drives = DriveFilter();
  request.skipped = {m_controlsID};
  // m_filterIndex counts from 1 and Items from 0, so index 1 reads Items(0). With no filter there,
  // extensions don't restrict the read.
  if (const TJIXspFileFilter* filter = m_filters.Items(m_filterIndex - 1)) {
    request.useExtensions = true;
    request.extensions = filter->Extensions;
  }
  return request;
}

void TspJIXFileViewer::ListReadDone(quint64 ticket, const QByteArray& list, const FVReadResultPtr& result) {
  // An answer to a read that has since been replaced or cancelled is dropped here.
  if (ticket != m_listTicket) return;
  m_listTicket = 0;
  // Taken and cleared in one step, so the folder just left is looked for in one read and not in
  // later ones, even if this read fails.
  const QByteArray levelUp = std::exchange(m_levelUpFolder, QByteArray());
  if (!result->enumerated) {
    // A folder that couldn't be enumerated shows an empty list and gives up its watcher.
    ClearIDList();
    m_watch->ClearListWatcher();
    return;
  }
  // The same folder read again keeps its selected rows.
  const bool same = m_listFolder && m_listFolder != m_desktop && result->folder &&
                    m_listFolder->NativePath() == result->folder->NativePath();
  // Ids are saved as bytes because clearing the entries below frees the originals, and row numbers
  // may differ after the read.
  QList<QByteArray> kept;
  if (same)
    for (int row : SelectedRows()) kept << Bytes(GetShellItem(row)->ItemID);
  m_listFolder = result->folder;
  SetShellItemsSortFolder(m_listFolder);

  m_listModel->Entries().clear();
  m_listModel->Entries().reserve(result->items.size());
  int remembered = -1;
  for (const FVReadItem& item : result->items) {
    // The host can keep a file out of the list by setting `accept` to false; folders are added
    // without asking.
    if (!item.folder && OnAddition) {
      bool accept = true;
      OnAddition(this, item.parsingName, accept);
      if (!accept) continue;
    }
    auto entry = std::make_unique<TspFVShellItem>();
    // release() hands the copied lists to the entry, which holds them as raw pointers.
    entry->ItemID = ItemIDs::Copy(AsList(item.relative)).release();
    entry->FullItemID = ItemIDs::Copy(AsList(item.full)).release();
    entry->Name = item.name;
    // The size before push_back is the row this entry will get: with three entries already in, it
    // becomes row 3. The first match is kept.
    if (!levelUp.isEmpty() && remembered < 0 && m_desktop->CompareIDs(0, AsList(levelUp), entry->FullItemID) == 0)
      remembered = static_cast<int>(m_listModel->Entries().size());
    m_listModel->Entries().push_back(std::move(entry));
  }
  // Selecting rows below works on model indexes, so the model has to know the new rows first.
  m_listModel->Reset();

  // The folder just left comes first, then the rows kept from the same folder, and otherwise the
  // first row.
  if (remembered >= 0) {
    SelectRow(remembered, true);
    m_listView->CurrentView()->scrollTo(m_listModel->index(remembered, 0));
  } else if (same && !kept.isEmpty()) {
    for (int row = 0; row < EntryCount(); ++row)
      if (kept.contains(Bytes(GetShellItem(row)->ItemID))) SelectRow(row, true);
    // If none of the kept rows gave the view a current row, the first row becomes current without
    // being selected.
    if (EntryCount() > 0 && m_listView->ItemIndex() < 0) SetCurrentRow(0);
  } else if (EntryCount() > 0) {
    SelectRow(0, true);
  }
  // A name asked for by SetFileName or SetDirectoryName overrides the selection made above. It is
  // used up here whether or not a row matches.
  if (!m_pendingSelect.isEmpty()) {
    const QByteArray wanted = std::exchange(m_pendingSelect, QByteArray());
    for (int row = 0; row < EntryCount(); ++row) {
      if (m_desktop->CompareIDs(0, GetShellItem(row)->FullItemID, AsList(wanted)) != 0) continue;
      DeselectAll();
      SelectRow(row, true);
      if (m_pendingSelectScroll) m_listView->CurrentView()->scrollTo(m_listModel->index(row, 0));
      break;
    }
  }

  // A running watcher for this same folder is kept; one that has ended or belongs to another
  // folder is replaced.
  TJIXspFolderWatcher* watcher = m_watch->ListWatcher();
  if (!watcher || watcher->Terminated() || watcher->Finished() || !ItemIDs::Equal(watcher->ItemID(), AsList(list)))
    m_watch->SetListWatcher(ParsingName(AsList(list)), AsList(list));
}

void TspJIXFileViewer::Refresh() {
  if (m_listFolderID.isEmpty()) return;
  // Without that style the desktop's entries come from the root's child nodes, so they are rebuilt
  // from the tree instead of being read.
  if (m_listFolderID == m_desktopID && !HasStyle(spfvsShowFileFromDesktop)) SelectRootEntries();
  else SetListPath(AsList(m_listFolderID));
}

void TspJIXFileViewer::SetFilters(const QString& value) {
  // The same text again returns early, so the chosen filter isn't reset to the first one.
  if (value == m_filtersText) return;
  m_filtersText = value;
  m_filters.Parse(value);
  m_filterIndex = 1;
  Refresh();
}

void TspJIXFileViewer::SetFilterIndex(int value) {
  // Out of range falls back to the first filter: with three filters, 0 and 4 both become 1.
  m_filterIndex = value < 1 || value > m_filters.Count() ? 1 : value;
  Refresh();
}

// --- selection

QList<int> TspJIXFileViewer::SelectedRows() const { return m_listView ? m_listView->SelectedItems() : QList<int>(); }

// Adds the row to the selection and leaves other selected rows alone; callers wanting a single row
// call DeselectAll first.
void TspJIXFileViewer::SelectRow(int row, bool makeCurrent) {
  QItemSelectionModel* selection = m_listView->CurrentView()->selectionModel();
  const QModelIndex index = m_listModel->index(row, 0);
  if (!index.isValid()) return;
  // Selecting raises the row selection (ListViewSelectItem) through the view.
  selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // NoUpdate moves the current row without touching the selection made above.
  if (makeCurrent) selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// Moves the current row but selects nothing. A row that doesn't exist, such as -1, leaves the view
// without a current row.
void TspJIXFileViewer::SetCurrentRow(int row) {
  QAbstractItemView* view = m_listView->CurrentView();
  const QModelIndex index = m_listModel->index(row, 0);
  view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  if (index.isValid()) view->scrollTo(index);
}

void TspJIXFileViewer::DeselectAll() {
  if (!m_listView) return;
  QItemSelectionModel* selection = m_listView->CurrentView()->selectionModel();
  selection->clearSelection();
  // clearSelection leaves the current index in place, so it is reset separately.
  selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TspJIXFileViewer::ListViewSelectItem(int row, bool selected) {
  if (OnSelectItem) OnSelectItem(this, row, GetShellItem(row), selected);
}

// While a name is being typed, eventFilter leaves keys to the editor and ReloadDir doesn't reread
// the list.
bool TspJIXFileViewer::ListIsEditing() const {
  if (!m_listView) return false;
  // An open editor lives on the view's viewport.
  for (const QLineEdit* editor : m_listView->CurrentView()->viewport()->findChildren<QLineEdit*>())
    if (editor->isVisible()) return true;
  return false;
}

void TspJIXFileViewer::ConnectListView() {
  m_listModel->OnCheckItem = [this](int row) { CheckShellItems(row); };
  m_listModel->OnEndEdit = [this](int row, const QString& text) { ListViewEndEdit(row, text); };
  m_listView->OnSelectItem = [this](QObject*, int row, bool selected) { ListViewSelectItem(row, selected); };
  m_listView->OnDblClick = [this](QObject*) { ListViewDblClick(); };
  connect(m_listView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (m_listPopupMenu) m_listPopupMenu->popup(m_listView->mapToGlobal(at));
  });
}

// Has to run again after a change of view style, because CurrentView() may then be another widget
// without the filter and click hook.
void TspJIXFileViewer::ApplyListEditTriggers() {
  QAbstractItemView* view = m_listView->CurrentView();
  // The property marks a view that is already hooked up; a second connect would raise
  // OnListViewClick twice per click.
  if (!view->property("fvConnected").toBool()) {
    view->setProperty("fvConnected", true);
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, [this] { FireEvent(OnListViewClick, m_listView); });
  }
  view->setEditTriggers(HasStyle(spfvsReadOnly) ? QAbstractItemView::NoEditTriggers
                                                : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  view->setDragEnabled(m_dragFiles);
}

bool TspJIXFileViewer::eventFilter(QObject* watched, QEvent* event) {
  if (m_listView && watched == m_listView->CurrentView() && event->type() == QEvent::KeyPress && !ListIsEditing()) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = VirtualKeys::FromKeyEvent(*key);
    if (code != 0) {
      // ListViewKeyDown takes the key by reference and a handler may zero it, so the test below
      // needs the original code.
      const int before = code;
      ListViewKeyDown(code, VirtualKeys::ShiftStateFrom(key->modifiers()));
      const bool own = before == VK::BACK || before == VK::RETURN || before == VK::DELETE_ ||
                       (before == VK::KEY_A && (key->modifiers() & Qt::ControlModifier));
      // Keys handled here, or zeroed by the host, stop at this point. Others, such as the arrows,
      // go on to the view.
      if (own || code == 0) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- opening, keys

void TspJIXFileViewer::ListViewDblClick() {
  // Opens the current row if it is selected, otherwise the first selected row. With nothing
  // selected the row is -1 and GetShellItem gives null.
  const QList<int> rows = SelectedRows();
  const int row = m_listView->ItemIndex() >= 0 && rows.contains(m_listView->ItemIndex()) ? m_listView->ItemIndex()
                                                                                            : rows.value(0, -1);
  PspFVShellItem entry = GetShellItem(row);
  if (!entry) return;
  // On the desktop an entry's ItemID is already a full list, being one step below the root.
  if (SelectedNode() == RootNode()) {
    SetTreePath(entry->ItemID);
    return;
  }
  // The value goes in as the attributes asked about and comes back with those that apply.
  quint32 attributes = ShellAttr::Folder | ShellAttr::Link;
  m_listFolder->GetAttributesOf(entry->ItemID, attributes);
  if ((attributes & ShellAttr::Folder) && (attributes & ShellAttr::Link)) {
    // A link to a folder is a shortcut: the tree goes to where it points.
    const QString target = QFileInfo(ParsingName(entry->FullItemID)).canonicalFilePath();
    // A link whose target doesn't resolve gives an empty path, so nothing opens and the host isn't
    // called.
    if (UniquePidl list = target.isEmpty() ? nullptr : m_desktop->ParseDisplayName(target)) SetTreePath(list.get());
    return;
  }
  if (attributes & ShellAttr::Folder) {
    SetTreePath(entry->FullItemID);
    return;
  }
  // Folders have returned by now, so the host hears of double clicks on files and on links that
  // don't lead to a folder.
  FireEvent(OnListViewDblClick, m_listView);
}

void TspJIXFileViewer::ListViewKeyDown(int& key, TShiftState shift) {
  switch (key) {
    case VK::BACK:
      BtnLevelUpClick();
      return;
    case VK::RETURN: {
      PspFVShellItem entry = GetShellItem(m_listView->ItemIndex());
      quint32 attributes = ShellAttr::Folder;
      if (entry && m_listFolder) m_listFolder->GetAttributesOf(entry->ItemID, attributes);
      // For a file the host gets the Return key first; ListViewDblClick follows whatever the
      // handler does to `key`.
      if (entry && SelectedNode() != RootNode() && !(attributes & ShellAttr::Folder)) FireEvent(OnKeyDown, this, key, shift);
      ListViewDblClick();
      return;
    }
    case VK::DELETE_:
      DeleteItem();
      return;
    default:
      break;
  }
  if (key == VK::KEY_A && (shift & ssCtrl)) {
    m_listView->CurrentView()->selectAll();
    return;
  }
  FireEvent(OnKeyDown, this, key, shift);
}

// --- changing the disk

void TspJIXFileViewer::ListViewEndEdit(int row, const QString& newText) {
  PspFVShellItem entry = GetShellItem(row);
  // The new name is joined to m_path below, so a name such as "a/b", which would move the item to
  // another folder, is refused.
  if (!entry || HasStyle(spfvsReadOnly) || SelectedNode() == RootNode() || !IsSafeItemName(newText)) return;
  const QString old = NormalizeSlashes(m_path + QLatin1Char('/') + entry->Name);
  const QString renamed = NormalizeSlashes(m_path + QLatin1Char('/') + newText);
  if (old == renamed) return;
  // Told before the disk changes, as in DeleteItem and BtnNewFolderClick.
  m_watch->SetChangedItem(old);
  if (!FVFileOps::MoveWithoutReplacing(old, renamed)) return;
  UniquePidl relative = m_listFolder->ParseDisplayName(newText);
  if (!relative) {
    // The item was moved but has no id under its new name, so its row can't be kept.
    m_listModel->RemoveEntry(row);
    return;
  }
  UniquePidl full = ItemIDs::Concat(AsList(m_listFolderID), relative.get());
  // The matching tree node is found by the entry's old full id, so this has to come before the
  // entry gets its new lists.
  if (QStandardItem* selected = SelectedNode(); selected && !ChildNodes(selected).isEmpty()) {
    for (QStandardItem* child : ChildNodes(selected)) {
      if (m_desktop->CompareIDs(0, NodeData(child), entry->FullItemID) != 0) continue;
      child->setText(newText);
      child->setData(Bytes(full.get()), FVNodeRoles::Data);
      SortChildren(selected);
      break;
    }
  }
  // Takes over the old lists, which are freed on return; the entry then receives the new ones.
  UniquePidl oldRelative(entry->ItemID), oldFull(entry->FullItemID);
  entry->ItemID = relative.release();
  entry->FullItemID = full.release();
  entry->Name = newText;
  // A new extension can mean another icon and type, so CheckShellItems has to fill the details
  // again.
  entry->NeedsDetails = 1;
  m_listView->update();
}

void TspJIXFileViewer::RemoveTreeChild(PCItemIDList full) {
  QStandardItem* selected = SelectedNode();
  if (!selected) return;
  for (QStandardItem* child : ChildNodes(selected))
    if (m_desktop->CompareIDs(0, NodeData(child), full) == 0) {
      // The node is gone after this call, so the loop ends here.
      RemoveNode(child);
      return;
    }
}

void TspJIXFileViewer::DeleteItem() {
  // With no handler to agree to it, nothing is deleted.
  if (HasStyle(spfvsReadOnly) || SelectedRows().isEmpty() || (!OnDeletion && !OnMultiDelete)) return;
  // The desktop's entries are its places: never deleted from here.
  if (SelectedNode() == RootNode()) return;
  bool multiAccepted = false;
  // OnMultiDelete is asked once for the whole selection; without it, OnDeletion is asked for each
  // path.
  if (OnMultiDelete) {
    OnMultiDelete(this, multiAccepted);
    if (!multiAccepted) return;
  }
  QList<int> rows = SelectedRows();
  // Highest row first, so removing one leaves the remaining numbers valid. With rows 2 and 5,
  // removing 2 first would turn 5 into 4.
  std::sort(rows.begin(), rows.end(), [](int a, int b) { return CompareIndexesDescending(a, b) < 0; });
  bool reread = false;
  for (int row : rows) {
    PspFVShellItem entry = GetShellItem(row);
    const QString path = NormalizeSlashes(m_path + QLatin1Char('/') + entry->Name);
    if (!OnMultiDelete) {
      bool accept = false;
      OnDeletion(this, path, accept);
      if (!accept) continue;
    }
    const bool link = FVFileOps::IsLink(path);
    quint32 attributes = ShellAttr::Folder;
    m_listFolder->GetAttributesOf(entry->ItemID, attributes);
    // A link to a folder skips this branch, so DeleteFolderTree isn't run on what it points to.
    if ((attributes & ShellAttr::Folder) && !link) {
      if (IsProtectedFolder(path)) continue;
      m_watch->SetChangedItem(path);
      if (DeleteFolderTree(path)) {
        // Has to precede RemoveEntry, which ends the entry that FullItemID belongs to.
        RemoveTreeChild(entry->FullItemID);
        m_listModel->RemoveEntry(row);
      } else {
        // A delete that failed halfway may have removed part of the tree, so the folder is shown
        // anew once the loop is done.
        reread = true;
      }
    } else {
      // A file, or a link of any kind: the link goes, never what it points to.
      if (::unlink(QFile::encodeName(path).constData()) == 0) {
        if (attributes & ShellAttr::Folder) RemoveTreeChild(entry->FullItemID);
        m_listModel->RemoveEntry(row);
      }
    }
  }
  // Leads back to the selected node, which ContinueTreePath then selects again, and that rereads
  // the list.
  if (reread) SetPath(m_path);
}

void TspJIXFileViewer::BtnNewFolderClick() {
  QStandardItem* selected = SelectedNode();
  if (!selected || selected == RootNode() || HasStyle(spfvsReadOnly) || !m_listFolder) return;
  m_watch->SetChangedItem(m_path);
  QString name = NormalizeSlashes(m_path + QStringLiteral("/New Folder"));
  // mkdir itself tests whether the name is free, with no gap between looking and creating. If "New
  // Folder" and "New Folder1" exist, the third call creates "New Folder2". An error other than
  // EEXIST ends the search.
  for (int n = 1; ::mkdir(QFile::encodeName(name).constData(), 0777) != 0; ++n) {
    if (errno != EEXIST || n > kMaxNewFolderNumber) return;
    name = NormalizeSlashes(m_path + QStringLiteral("/New Folder") + QString::number(n));
  }
  UniquePidl relative = m_listFolder->ParseDisplayName(QFileInfo(name).fileName());
  if (!relative) return;
  auto entry = std::make_unique<TspFVShellItem>();
  // Concat still reads `relative`, so it runs before release() gives that list away.
  entry->FullItemID = ItemIDs::Concat(AsList(m_listFolderID), relative.get()).release();
  entry->ItemID = relative.release();
  entry->Name = QFileInfo(name).fileName();
  // Copied out because the entry is moved into the model on the next line.
  const QByteArray full = Bytes(entry->FullItemID);
  m_listModel->AppendEntry(std::move(entry));
  // A node is added if the children are already read or the node was marked as having none.
  // Otherwise the coming read of the node will bring the folder in.
  if (!ChildNodes(selected).isEmpty() || !TspSkinTreeView::HasChildren(selected)) {
    quint32 attributes = ShellAttr::HasSubFolder;
    m_desktop->GetAttributesOf(AsList(full), attributes);
    const int icon = SystemImageList::Instance().IndexOf(AsList(full), false);
    const int openIcon = SystemImageList::Instance().IndexOf(AsList(full), true);
    selected->appendRow(MakeNode(QFileInfo(name).fileName(), full, icon, openIcon, attributes & ShellAttr::HasSubFolder));
    SortChildren(selected);
  }
  DeselectAll();
  // AppendEntry put the new folder last, so that is the row to make current and rename.
  const int last = EntryCount() - 1;
  SetCurrentRow(last);
  if (m_listPanel->isVisibleTo(this)) StartEditingRow(last);
}

void TspJIXFileViewer::StartEditingRow(int row) {
  QAbstractItemView* view = m_listView->CurrentView();
  view->setFocus();
  view->edit(m_listModel->index(row, 0));
}

// --- styles and the host's file names

void TspJIXFileViewer::SetListViewStyle(TViewStyle value) {
  const bool changed = value != m_listViewStyle;
  m_listViewStyle = value;
  // Before the view exists the style is just stored. Afterwards the call returns early if the
  // style is unchanged and already shown.
  if (!m_listView || (!changed && m_listView->ViewStyle() == value)) return;
  // Read before the switch, since the current row belongs to the view being left.
  const int current = m_listView->ItemIndex();
  m_listModel->LargeIcons = value == vsIcon;
  m_listView->SetViewStyle(value);
  for (QAction* action : m_viewStyleMenu->actions())
    action->setChecked(action->data().toInt() == value && value != vsSmallIcon);
  ApplyListEditTriggers();
  // Both styles share one selection; the current row comes along.
  if (current >= 0) SetCurrentRow(current);
  else if (EntryCount() > 0) SetCurrentRow(0);
  FireEvent(OnChange, this);
}

void TspJIXFileViewer::PopupMenuItemClick(QAction* item) {
  if (!item) return;
  // A click toggles a checkable action, and SetListViewStyle returns early for the style already
  // shown, so the check is put back here.
  item->setChecked(true);
  SetListViewStyle(static_cast<TViewStyle>(item->data().toInt()));
}

void TspJIXFileViewer::SetFileName(const QString& value) {
  // Before the tree has a root the name is just kept; InitRootData passes it in again later.
  if (!m_created || !RootNode()) {
    m_fileName = value;
    return;
  }
  if (value.isEmpty()) {
    DeselectAll();
    m_fileName.clear();
    return;
  }
  UniquePidl list = m_desktop->ParseDisplayName(QDir::cleanPath(value));
  // A name that can't be parsed leaves this empty, so its folder is still opened but nothing
  // special is selected.
  m_pendingSelect = Bytes(list.get());
  m_pendingSelectScroll = true;
  // Opens the parent and lets ListReadDone pick the file: for /home/a.txt the tree goes to /home
  // and a.txt is selected.
  SetPath(QFileInfo(QDir::cleanPath(value)).path());
}

void TspJIXFileViewer::SetDirectoryName(const QString& value) {
  if (!m_created || !RootNode()) {
    m_directoryName = value;
    return;
  }
  if (value.isEmpty()) {
    DeselectAll();
    m_directoryName.clear();
    return;
  }
  UniquePidl list = m_desktop->ParseDisplayName(QDir::cleanPath(value));
  m_pendingSelect = Bytes(list.get());
  m_pendingSelectScroll = false;
  // Shows the folder as a selected row in its parent's list instead of entering it.
  SetPath(QFileInfo(QDir::cleanPath(value)).path());
}

// Rebuilds the host's name lists from the selected rows. On the desktop both lists end up empty.
void TspJIXFileViewer::FillFileList() {
  m_selectedFiles.clear();
  m_selectedFolders.clear();
  if (SelectedNode() == RootNode()) return;
  const bool network = m_desktop->CompareIDs(0, NodeData(SelectedNode()), AsList(m_networkID)) == 0;
  for (int row : SelectedRows()) {
    PspFVShellItem entry = GetShellItem(row);
    quint32 attributes = ShellAttr::Folder;
    m_listFolder->GetAttributesOf(entry->ItemID, attributes);
    const QString name = ParsingName(entry->FullItemID);
    if (attributes & ShellAttr::Folder) m_selectedFolders << name;
    else if (!network) m_selectedFiles << name;
  }
  // The single names are the first of each list, or empty if the list is.
  m_fileName = m_selectedFiles.value(0);
  m_directoryName = m_selectedFolders.value(0);
}
