// The browser's folder tree: nodes read on demand, followed paths, refreshing, renaming and deleting folders.
#include "controls/folderbrowser/TspJIXFileViewer.h"

#include "controls/folderbrowser/FVFileOps.h"
#include "controls/folderbrowser/FVListModel.h"
#include "controls/folderbrowser/FVMessageBox.h"
#include "controls/folderbrowser/FVNodeRoles.h"
#include "controls/spJIXFileViewerShell.h"
#include "platform/MountChangeNotifier.h"
#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellEnvironment.h"
#include "platform/shellnamespace/SpecialFolders.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "platform/skin/TspSkinCustomListView.h"
#include "platform/skin/TspSkinTreeView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItem>
#include <QStandardItemModel>


namespace {

// Builds the folder tree on demand and keeps it in step with the disk. Expanding a node adds a
// watcher and starts a read; TreeReadDone turns the answer into child nodes and then resumes the
// path held in m_pendingTreePath, which is how a deep path opens level by level. Selecting a node
// makes the list read that folder. Each node carries its full id and the ticket of its running
// read, and m_refreshGuard keeps a refresh from moving the list when nodes disappear. Nodes are
// taken out through RemoveNode or collapsing, which first stop their reads and watchers.
QByteArray Bytes(PCItemIDList list) {
  return list ? QByteArray(reinterpret_cast<const char*>(list), ItemIDs::ListSize(list)) : QByteArray();
}

PCItemIDList AsList(const QByteArray& bytes) {
  return bytes.isEmpty() ? nullptr : reinterpret_cast<PCItemIDList>(bytes.constData());
}

// The desktop is level 0, its places level 1 and a folder on a drive level 2. Null also gives 0.
int Level(const QStandardItem* node) {
  int level = 0;
  for (const QStandardItem* at = node ? node->parent() : nullptr; at; at = at->parent()) ++level;
  return level;
}

}  // namespace

// --- nodes

PCItemIDList TspJIXFileViewer::NodeData(const QStandardItem* node) {
  if (!node) return nullptr;
  // The copy shares the node's bytes, so the pointer lives as long as the node keeps its list.
  return AsList(node->data(FVNodeRoles::Data).toByteArray());
}

// The list is a snapshot, so callers may remove nodes while looping over it. The "Reading" row is
// left out, so a node waiting for its first answer counts as having no children.
QList<QStandardItem*> TspJIXFileViewer::ChildNodes(const QStandardItem* node) {
  QList<QStandardItem*> children;
  if (!node) return children;
  for (int row = 0; row < node->rowCount(); ++row)
    if (QStandardItem* child = node->child(row); child && !child->data(FVNodeRoles::Placeholder).toBool())
      children << child;
  return children;
}

// A cleared ticket reads as 0, which means no read is running.
bool TspJIXFileViewer::NodeIsLoading(const QStandardItem* node) {
  return node && node->data(FVNodeRoles::Ticket).toULongLong() != 0;
}

// Null until InitRootData has added the desktop; SetPath, SetFileName and SetDirectoryName use
// that to tell whether they can act yet.
QStandardItem* TspJIXFileViewer::RootNode() const {
  return m_treeView ? m_treeView->Items()->item(0) : nullptr;
}

QStandardItem* TspJIXFileViewer::SelectedNode() const { return m_treeView ? m_treeView->Selected() : nullptr; }

QStandardItem* TspJIXFileViewer::NodeAtIndex(const QModelIndex& index) const {
  return m_treeView && index.isValid() ? m_treeView->Items()->itemFromIndex(index) : nullptr;
}

// The caller owns the node until it is appended to a parent. `hasChildren` lets it be opened
// before its children have been read.
QStandardItem* TspJIXFileViewer::MakeNode(const QString& text, const QByteArray& data, int icon, int openIcon,
                                          bool hasChildren) {
  auto* node = new QStandardItem(text);
  node->setData(data, FVNodeRoles::Data);
  node->setData(icon, FVNodeRoles::Icon);
  node->setData(openIcon, FVNodeRoles::OpenIcon);
  node->setData(SystemImageList::Instance().Icon(icon), Qt::DecorationRole);
  node->setEditable(true);
  TspSkinTreeView::SetHasChildren(node, hasChildren);
  return node;
}

QString TspJIXFileViewer::ParsingName(PCItemIDList absolute) const {
  return absolute ? FVDisplayNameABS(m_desktop.get(), absolute, true) : QString();
}

// Searches depth first, starting with `start` itself, and sees loaded nodes alone: a folder inside
// a branch not yet opened gives null.
QStandardItem* TspJIXFileViewer::FindDir(PCItemIDList list, QStandardItem* start) const {
  if (!start || !list) return nullptr;
  PCItemIDList own = NodeData(start);
  if (own && m_desktop->CompareIDs(0, own, list) == 0) return start;
  for (QStandardItem* child : ChildNodes(start))
    if (QStandardItem* found = FindDir(list, child)) return found;
  return nullptr;
}

bool TspJIXFileViewer::IsInNode(QStandardItem* node, PCItemIDList list) const {
  for (QStandardItem* child : ChildNodes(node))
    if (m_desktop->CompareIDs(0, NodeData(child), list) == 0) return true;
  return false;
}

bool TspJIXFileViewer::NeedWatch(QStandardItem* node) const {
  // Every open folder watches its own as well: a place's watch of its whole subtree is one watch per folder, which
  // stops short at its cap, at the user's watch limit, at hidden folders and at other file systems, and the names
  // below it went stale.
  return node != nullptr;
}

bool TspJIXFileViewer::WatchesSubtree(QStandardItem* node) const {
  // The desktop and its places (the drives among them) watch their whole subtree.
  return node && Level(node) <= 1;
}

// Returns a position in m_watch or -1. Callers look it up right before use instead of storing it.
int TspJIXFileViewer::FindWatch(QStandardItem* node) const {
  PCItemIDList data = NodeData(node);
  return data ? m_watch->FindWatch(data) : -1;
}

// Walks the visible rows from the top and counts those above the node: the root has 0 and is even,
// the row below it has 1 and is odd. Rows inside collapsed nodes don't count.
bool TspJIXFileViewer::TreeViewNodeIsEven(QStandardItem* node) const {
  if (!node || !m_treeView) return true;
  int count = 0;
  for (QModelIndex at = m_treeView->model()->index(0, 0); at.isValid() && at != node->index(); at = m_treeView->indexBelow(at))
    ++count;
  return count % 2 == 0;
}

FVDriveFilter TspJIXFileViewer::DriveFilter() const {
  FVDriveFilter filter;
  // The viewer stores what to show and the filter what to hide, so the flags are turned round.
  filter.hideRemovable = !m_showRemovable;
  filter.hideCD = !m_showCD;
  filter.hideRAM = !m_showRAM;
  filter.kinds = m_driveKinds;
  return filter;
}

// Like ListRequest but without files or extensions, and with the recycle bin skipped as well.
FVReadRequest TspJIXFileViewer::TreeRequest(const QByteArray& list) const {
  FVReadRequest request;
  request.desktop = m_desktop;
  request.list = list;
  request.flags = ShellEnum::Folders | ShellEnum::IncludeHidden;
  request.forTree = true;
  request.drives = DriveFilter();
  request.skipped = {m_controlsID, m_bitBucketID};
  return request;
}

// --- building the tree

void TspJIXFileViewer::InitRootData() {
  m_listFolderID.clear();
  m_levelUpFolder.clear();
  if (!m_desktop) {
    FVMessageBox::Show(this, QStringLiteral("Can not access desktop folder."), QStringLiteral("Error"), QMessageBox::Ok);
    return;
  }
  const int ids[] = {SpecialFolderId::Desktop, SpecialFolderId::Drives, SpecialFolderId::Network,
                     SpecialFolderId::Controls, SpecialFolderId::BitBucket};
  // Matched with `ids` by position, so both arrays must keep the same order.
  QByteArray* lists[] = {&m_desktopID, &m_drivesID, &m_networkID, &m_controlsID, &m_bitBucketID};
  for (int i = 0; i < 5; ++i) {
    UniquePidl list = SpecialFolders::Location(ids[i]);
    // One missing location ends the setup before the root is added, so RootNode() stays null and
    // later paths are just stored.
    if (!list) return;
    *lists[i] = Bytes(list.get());
  }
  m_listFolder = m_desktop;
  const QString name = FVDisplayName(m_desktop.get(), AsList(m_desktopID), false);
  const int icon = SystemImageList::Instance().IndexOf(AsList(m_desktopID), false);
  const int openIcon = SystemImageList::Instance().IndexOf(AsList(m_desktopID), true);
  // The root is marked as having children so that it can be expanded before they are read.
  m_treeView->Items()->appendRow(MakeNode(name, m_desktopID, icon, openIcon, true));
  RootNode()->setEditable(false);
  m_treeView->SetExpanded(RootNode(), true);
  // Values set before the tree existed are applied now: the file name first, then the directory
  // name, then the path. With none of them the desktop is selected.
  if (!m_fileName.isEmpty()) SetFileName(m_fileName);
  else if (!m_directoryName.isEmpty()) SetDirectoryName(m_directoryName);
  else if (!m_path.isEmpty()) SetPath(m_path);
  else m_treeView->SetSelected(RootNode());
}

void TspJIXFileViewer::TreeNodeExpanding(QStandardItem* node) {
  // Children already loaded are reused. Reading anew takes a collapse first, which drops them.
  if (!node || NodeIsLoading(node) || !ChildNodes(node).isEmpty()) return;
  // The watcher is in place before the read starts, so a change made during the read can still be
  // noticed.
  if (NeedWatch(node) && FindWatch(node) < 0)
    m_watch->AddTreeWatcher(ParsingName(NodeData(node)), NodeData(node), WatchesSubtree(node));
  StartTreeRead(node, false);
}

// With `merge` the existing children stay and are compared with the answer; without it the node is
// filled for the first time.
void TspJIXFileViewer::StartTreeRead(QStandardItem* node, bool merge) {
  if (!node) return;
  // A node has one read at a time; a new one replaces the old.
  if (const quint64 old = node->data(FVNodeRoles::Ticket).toULongLong()) m_reader->Cancel(old);
  if (!merge && node->rowCount() == 0) {
    auto* placeholder = new QStandardItem(QStringLiteral("Reading\u2026"));
    placeholder->setData(true, FVNodeRoles::Placeholder);
    placeholder->setEditable(false);
    placeholder->setSelectable(false);
    node->appendRow(placeholder);
  }
  // The node may be removed before the answer arrives. A persistent index then turns invalid,
  // where a plain pointer would dangle.
  const QPersistentModelIndex where(node->index());
  const quint64 ticket = m_reader->Start(
      TreeRequest(node->data(FVNodeRoles::Data).toByteArray()),
      [this, where, merge](quint64 done, const FVReadResultPtr& result) { TreeReadDone(where, done, merge, result); });
  node->setData(ticket, FVNodeRoles::Ticket);
}

void TspJIXFileViewer::TreeReadDone(const QPersistentModelIndex& where, quint64 ticket, bool merge,
                                    const FVReadResultPtr& result) {
  QStandardItem* node = NodeAtIndex(where);
  // Drops the answer if the node is gone or its ticket has been cleared or replaced.
  if (!node || node->data(FVNodeRoles::Ticket).toULongLong() != ticket) return;
  // Cleared before ContinueTreePath runs below, because that stops at a node still marked as
  // loading.
  node->setData(QVariant(), FVNodeRoles::Ticket);
  // Counts down so that removing a row doesn't shift those still to be checked.
  for (int row = node->rowCount() - 1; row >= 0; --row)
    if (node->child(row)->data(FVNodeRoles::Placeholder).toBool()) node->removeRow(row);

  const bool wasGuarded = m_refreshGuard;
  m_refreshGuard = merge;  // a refresh never moves the list by itself
  QList<QStandardItem*> added;
  QSet<QByteArray> present;
  // Children are matched to the answer by the bytes of their full ids, so a renamed folder counts
  // as one gone and one added.
  for (const FVReadItem& item : result->items) present.insert(item.full);
  if (merge) {
    for (QStandardItem* child : ChildNodes(node)) {
      const QByteArray data = child->data(FVNodeRoles::Data).toByteArray();
      if (!present.contains(data)) RemoveNode(child);
    }
  }
  // Built after the removals, so it holds no pointer to a deleted node.
  QHash<QByteArray, QStandardItem*> existing;
  for (QStandardItem* child : ChildNodes(node)) existing.insert(child->data(FVNodeRoles::Data).toByteArray(), child);
  for (const FVReadItem& item : result->items) {
    if (QStandardItem* child = existing.value(item.full)) {
      // An open child keeps its mark, since its own read below settles whether it has children.
      if (!m_treeView->Expanded(child)) TspSkinTreeView::SetHasChildren(child, item.hasSubFolders);
      continue;
    }
    added << MakeNode(item.name, item.full, item.icon, item.openIcon, item.hasSubFolders);
  }
  if (!added.isEmpty()) node->appendRows(added);
  // A first read keeps the order of the answer; nodes merged in are appended last and need sorting
  // into place.
  if (merge && !added.isEmpty()) SortChildren(node);
  if (!result->enumerated || ChildNodes(node).isEmpty()) TspSkinTreeView::SetHasChildren(node, false);
  if (merge)
    for (QStandardItem* child : ChildNodes(node))
      if (m_treeView->Expanded(child)) StartTreeRead(child, true);
  // Restored rather than set to false, so a refresh already under way keeps its guard.
  m_refreshGuard = wasGuarded;

  // The desktop's entries in the list are its nodes: show them once they are there.
  if (node == RootNode() && SelectedNode() == node && !HasStyle(spfvsShowFileFromDesktop)) SelectRootEntries();
  // A path waiting for these children can now go a step further.
  ContinueTreePath();
}

void TspJIXFileViewer::SortChildren(QStandardItem* node) {
  QList<QStandardItem*> children;
  for (int row = 0; row < node->rowCount(); ++row) children << node->child(row);
  // Gives each child its rank first and leaves the moving of rows to the model.
  std::stable_sort(children.begin(), children.end(), [this](QStandardItem* a, QStandardItem* b) {
    if (a->data(FVNodeRoles::Placeholder).toBool() || b->data(FVNodeRoles::Placeholder).toBool()) return false;
    // The order sits in the low 16 bits as a signed number: 0xFFFF becomes -1, so `a` goes before
    // `b`. Without the cast it would read as 65535.
    return static_cast<qint16>(m_desktop->CompareIDs(0, NodeData(a), NodeData(b)) & 0xFFFF) < 0;
  });
  // Sorted in place by the model: taking the rows out and back closed the open ones below the node and dropped
  // the selection, while their children stayed behind unread.
  for (int rank = 0; rank < children.size(); ++rank) children[rank]->setData(rank, FVNodeRoles::SortRank);
  node->model()->setSortRole(FVNodeRoles::SortRank);
  node->sortChildren(0);
}

void TspJIXFileViewer::StopNodeReads(QStandardItem* node) {
  if (const quint64 ticket = node->data(FVNodeRoles::Ticket).toULongLong()) m_reader->Cancel(ticket);
  // With the ticket cleared, an answer that still arrives fails the test in TreeReadDone.
  node->setData(QVariant(), FVNodeRoles::Ticket);
}

// Stops reads and watchers for a whole branch, children first. It must run while the nodes still
// exist, since FindWatch needs their ids.
void TspJIXFileViewer::ForgetNodeWatchers(QStandardItem* node) {
  for (QStandardItem* child : ChildNodes(node)) ForgetNodeWatchers(child);
  StopNodeReads(node);
  if (NeedWatch(node)) {
    const int index = FindWatch(node);
    if (index >= 0) m_watch->RemoveTreeWatcher(index);
  }
}

void TspJIXFileViewer::RemoveNode(QStandardItem* node) {
  if (!node) return;
  ForgetNodeWatchers(node);
  // A top-level item has no parent(), so the model's invisible root takes its place.
  QStandardItem* parent = node->parent() ? node->parent() : m_treeView->Items()->invisibleRootItem();
  // Deletes the node and everything below it; pointers to them are invalid from here on.
  parent->removeRow(node->row());
}

void TspJIXFileViewer::TreeNodeCollapsing(QStandardItem* node) {
  if (!node) return;
  // Selection moves to the node first, since a selected folder below it is about to be removed.
  m_treeView->SetSelected(node);
  for (QStandardItem* child : ChildNodes(node)) ForgetNodeWatchers(child);
  StopNodeReads(node);
  // Dropping the children makes the next expansion read them again; TreeNodeExpanding does nothing
  // while there are any.
  node->removeRows(0, node->rowCount());
  if (NeedWatch(node)) {
    const int index = FindWatch(node);
    if (index >= 0) m_watch->RemoveTreeWatcher(index);
  }
  // With no rows left the node needs this mark to be opened again.
  TspSkinTreeView::SetHasChildren(node, true);
}

// --- following a path

void TspJIXFileViewer::SetPath(const QString& value) {
  if (!m_created || !RootNode()) {
    m_path = value;
    return;
  }
  if (value.isEmpty()) {
    // Forgets a path still being followed, so a late read doesn't move the selection away from the
    // desktop.
    m_pendingTreePath.clear();
    m_treeView->SetSelected(RootNode());
    return;
  }
  UniquePidl list = m_desktop->ParseDisplayName(QDir::cleanPath(value));
  if (list) {
    SetTreePath(list.get());
  } else if (!SelectedNode()) {
    m_treeView->SetSelected(RootNode());
  }
}

void TspJIXFileViewer::SetTreePath(PCItemIDList list) {
  if (!RootNode() || !list) return;
  // Keeps its own copy, because the path may have to outlast several reads and the caller's list
  // may not. An earlier path still waiting is replaced.
  m_pendingTreePath = Bytes(list);
  ContinueTreePath();
}

// Starts from the root on each call, so it can be called again after any read. For a list of three
// ids it opens the nodes for the first one and the first two, then looks for the whole list among
// the children of the last node.
void TspJIXFileViewer::ContinueTreePath() {
  if (m_pendingTreePath.isEmpty()) return;
  PCItemIDList list = AsList(m_pendingTreePath);
  QStandardItem* node = RootNode();
  const int count = ItemIDs::Count(list);
  for (int i = 1; i < count; ++i) {
    // Expanding a node can start its read; the walk then ends here and TreeReadDone calls back.
    if (NodeIsLoading(node)) return;  // followed on when its children are there
    UniquePidl prefix = ItemIDs::Prefix(list, i);
    for (QStandardItem* child : ChildNodes(node)) {
      if (m_desktop->CompareIDs(0, NodeData(child), prefix.get()) != 0) continue;
      node = child;
      if (!m_treeView->Expanded(node)) m_treeView->SetExpanded(node, true);
      break;
    }
  }
  if (NodeIsLoading(node)) return;
  QStandardItem* target = nullptr;
  for (QStandardItem* child : ChildNodes(node))
    if (m_desktop->CompareIDs(0, NodeData(child), list) == 0) target = child;
  // A list without ids is the desktop itself.
  if (count == 0) target = RootNode();
  // Cleared before selecting, since that raises OnChangePath and a handler may set a new path.
  // `list` points into these bytes and isn't used after this.
  m_pendingTreePath.clear();
  if (!target) return;
  // Selecting the node that is already selected would change nothing, so it is handled directly to
  // get the list reread.
  if (target == SelectedNode()) TreeNodeSelect(target, true);
  else m_treeView->SetSelected(target);
  m_treeView->scrollTo(target->index());
}

void TspJIXFileViewer::TreeNodeSelect(QStandardItem* node, bool selected) {
  // During a refresh, selection changes caused by removed nodes are ignored; ReloadDir updates the
  // list itself afterwards.
  if (!selected || m_refreshGuard || !node || node->data(FVNodeRoles::Placeholder).toBool()) return;
  DeselectAll();
  if (node == RootNode()) {
    // Any list read still under way is for another folder.
    if (m_listTicket) m_reader->Cancel(m_listTicket);
    // With the ticket at 0, a late answer can't overwrite the desktop's entries.
    m_listTicket = 0;
    SelectRootEntries();
  } else {
    SetListPath(NodeData(node));
  }
  // Raised when the read has been started, not when the list has been filled.
  FireEvent(OnChangePath, this);
}

void TspJIXFileViewer::SelectRootEntries() {
  QStandardItem* root = RootNode();
  m_listFolder = m_desktop;
  ClearIDList();
  // With this style the desktop is read like any other folder, files included.
  if (HasStyle(spfvsShowFileFromDesktop)) {
    SetListPath(AsList(m_desktopID));
    return;
  }
  for (QStandardItem* child : ChildNodes(root)) {
    auto entry = std::make_unique<TspFVShellItem>();
    // A child of the root is one step below the desktop, so the same list serves as relative and
    // as full id.
    entry->ItemID = ItemIDs::Copy(NodeData(child)).release();
    entry->FullItemID = ItemIDs::Copy(NodeData(child)).release();
    entry->Name = child->text();
    entry->ImageIndex = child->data(FVNodeRoles::Icon).toInt();
    entry->TypeName = m_desktop->TypeName(NodeData(child));
    // Icon and type are set here already, so CheckShellItems passes over these entries.
    entry->NeedsDetails = 0;
    m_listModel->Entries().push_back(std::move(entry));
  }
  m_listModel->Reset();
  if (EntryCount() > 0) SelectRow(0, true);
  // Empty while the combo box is updated; the desktop's own path is set afterwards.
  m_path.clear();
  m_listFolderID = m_desktopID;
  UpdateComboBoxData();
  m_path = ShellFolder::DesktopParsingName();
}

// --- refreshing

void TspJIXFileViewer::ReloadDir(PCItemIDList list) {
  // A folder that isn't loaded in the tree needs no refresh, since it is read when it is opened.
  QStandardItem* node = FindDir(list, RootNode());
  if (!node) return;
  // Worked out before RefreshDir, which may remove the node. During a rename the list is left
  // alone, because a reread would replace the row being edited.
  const bool listShowsIt = !m_listFolderID.isEmpty() && m_desktop->CompareIDs(0, AsList(m_listFolderID), list) == 0 &&
                           !ListIsEditing();
  m_refreshGuard = true;
  RefreshDir(node);
  m_refreshGuard = false;
  if (listShowsIt && SelectedNode()) {
    // Uses the node selected now, since the refresh may have removed the one that was selected
    // before.
    if (SelectedNode() == RootNode()) SelectRootEntries();
    else SetListPath(NodeData(SelectedNode()));
  }
}

void TspJIXFileViewer::RefreshDir(QStandardItem* node) {
  if (!node) return;
  const QString path = ParsingName(NodeData(node));
  // The desktop and its places needn't exist as folders on disk, so they are not removed for
  // lacking one.
  const bool virtualItem = node == RootNode() || Level(node) == 1;
  if (!virtualItem && !QFileInfo(path).isDir()) {
    RemoveNode(node);
    return;
  }
  // A closed node needs nothing, as it is read when it is next expanded.
  if (m_treeView->Expanded(node) && !ChildNodes(node).isEmpty()) StartTreeRead(node, true);
}

void TspJIXFileViewer::WMDeviceChange(quint32 event) {
  if (event != MountChangeNotifier::DeviceArrival && event != MountChangeNotifier::DeviceRemoveComplete) return;
  QStandardItem* drives = FindDir(AsList(m_drivesID), RootNode());
  if (!drives || !m_treeView->Expanded(drives)) return;
  // Collapsing selects the drives node, which can change m_path, so the path is saved first.
  const QString remembered = m_path;
  // Collapsing drops the drive nodes and expanding reads them anew.
  m_treeView->SetExpanded(drives, false);
  m_treeView->SetExpanded(drives, true);
  // Goes back to the folder shown before if it still exists, otherwise shows the drives.
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) SetPath(remembered);
  else TreeNodeSelect(drives, true);
}

// --- keys, renaming, deleting

void TspJIXFileViewer::TreeViewKeyDown(int& key, TShiftState shift) {
  if (key == VK::DELETE_) {
    DeleteTreeItem();
    // Zero tells the caller that the key has been used.
    key = 0;
    return;
  }
  FireEvent(OnKeyDown, this, key, shift);
}

// Accepts a plain name for joining to a folder path. Two dots in a row are refused anywhere, so
// "a..b" fails while "notes.txt" passes.
bool TspJIXFileViewer::IsSafeItemName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && !name.contains(QLatin1String(".."));
}

// Answers true when in doubt: an empty, relative or unparsable path counts as protected.
bool TspJIXFileViewer::IsProtectedFolder(const QString& path) const {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return true;  // the desktop and virtual items
  const QString clean = QDir::cleanPath(path);
  UniquePidl list = m_desktop->ParseDisplayName(clean);
  if (!list || ItemIDs::Count(list.get()) <= 1) return true;  // a place of the desktop
  // The resolved path is compared as well, so a link that leads to the home folder is protected
  // too.
  const QString canonical = QFileInfo(clean).canonicalFilePath();
  for (const QString& home : {ShellEnvironment::HomeFolder(), QDir::homePath()})
    if (clean == QDir::cleanPath(home) || canonical == QFileInfo(home).canonicalFilePath()) return true;
  return clean == QLatin1String("/") || DriveInfo().IsDriveRoot(clean);
}

void TspJIXFileViewer::DeleteTreeItem() {
  if (HasStyle(spfvsReadOnly) || !SelectedNode()) return;
  // Copied because m_path can change while the handlers below run.
  const QString path = m_path;
  if (SelectedNode() == RootNode() || IsProtectedFolder(path)) return;
  bool accept = false;
  // One folder is deleted, but OnMultiDelete still goes before OnDeletion. With neither set,
  // `accept` stays false.
  if (OnMultiDelete) {
    OnMultiDelete(this, accept);
  } else if (OnDeletion) {
    OnDeletion(this, path, accept);
  }
  if (!accept) return;
  m_watch->SetChangedItem(path);
  if (DeleteFolderTree(path)) RemoveNode(SelectedNode());
  else SetPath(m_path);
}

void TspJIXFileViewer::TreeNodeEdited(QStandardItem* node, const QString& newText) {
  // The desktop and its places can't be renamed from the tree.
  if (!node || node == RootNode() || Level(node) <= 1 || !IsSafeItemName(newText)) return;
  const QString old = ParsingName(NodeData(node));
  const QString renamed = NormalizeSlashes(ParsingName(NodeData(node->parent())) + QLatin1Char('/') + newText);
  if (old == renamed) return;
  m_watch->SetChangedItem(old);
  if (FVFileOps::MoveWithoutReplacing(old, renamed)) {
    UniquePidl list = m_desktop->ParseDisplayName(renamed);
    if (!list) {
      // The renamed folder can't be found under its new name, so the node goes together with its
      // reads and watchers.
      RemoveNode(node);
    } else {
      node->setText(newText);
      node->setData(Bytes(list.get()), FVNodeRoles::Data);
      // ContinueTreePath finds the node by its id, so the new id has to be stored before this
      // call.
      SetPath(renamed);
    }
  }
  m_listView->update();
}

void TspJIXFileViewer::MSGDeleteNode(QStandardItem* node) { RemoveNode(node); }
