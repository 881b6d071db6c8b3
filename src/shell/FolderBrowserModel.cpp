/*
 * Serves a lazily read tree of folders to a Qt view. Each row's index points at a Node, which owns
 * its children and carries an ID list counted from the desktop, so the one desktop folder object
 * can answer for any row. Fetch fills a node once, on the view's request or while IndexForPath
 * walks down a path. CreateFolder and setData change the disk first and the tree afterwards.
 * Changes to the rows are announced through the begin and end calls of the base class.
 */
#include "shell/FolderBrowserModel.h"

#include "platform/shellnamespace/SystemImageList.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

// One folder of the tree. Model indexes hold its address, so nodes live behind unique_ptr: the
// vector of siblings may grow or shift without moving them.
struct FolderBrowserModel::Node {
  UniquePidl absolute;
  QString name;
  int icon = 0;
  // The shell's hint, used until the children have been read.
  bool mayHaveChildren = false;
  // Set as soon as a reading is tried, also when it fails or finds nothing.
  bool fetched = false;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;

  // Searches the siblings instead of storing a number, so that an insertion needs no renumbering;
  // the cost grows with the number of siblings.
  int Row() const {
    if (!parent) return 0;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
      if (parent->children[i].get() == this) return static_cast<int>(i);
    return 0;
  }
};

namespace {

// Renames without ever replacing what is already there.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the flag is not supported here, and the plain way below is tried.
  // Any other error, such as an existing target, is final.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  struct stat info {};
  // lstat does not follow links, so a link that leads nowhere also counts as a name already taken.
  if (::lstat(to.constData(), &info) == 0) return false;
  return std::rename(from.constData(), to.constData()) == 0;
}

}  // namespace

FolderBrowserModel::FolderBrowserModel(QObject* parent)
    : QAbstractItemModel(parent), m_desktop(ShellFolder::Desktop()), m_root(std::make_unique<Node>()) {
  // The empty list stands for the desktop itself. This node is the parent of the top rows and has
  // no row of its own.
  m_root->absolute = ItemIDs::Empty();
  m_root->mayHaveChildren = true;
}

// Defined here because destroying m_root needs the complete Node, which the header only declares.
FolderBrowserModel::~FolderBrowserModel() = default;

// Builds a node that knows its parent but is not yet among the parent's children; the caller adds
// it between the begin and end calls.
std::unique_ptr<FolderBrowserModel::Node> FolderBrowserModel::MakeNode(Node* parent, UniquePidl absolute) const {
  auto node = std::make_unique<Node>();
  node->parent = parent;
  m_desktop->GetDisplayNameOf(absolute.get(), ShellName::InFolder, node->name);
  node->icon = SystemImageList::Instance().IndexOf(absolute.get(), false);
  quint32 attributes = ShellAttr::HasSubFolder;
  node->mayHaveChildren = m_desktop->GetAttributesOf(absolute.get(), attributes) && (attributes & ShellAttr::HasSubFolder);
  // Moved last, because the calls above still read the list.
  node->absolute = std::move(absolute);
  return node;
}

FolderBrowserModel::Node* FolderBrowserModel::NodeOf(const QModelIndex& index) const {
  // Qt passes an invalid index for the top level, which here means the root node. Callers that
  // need a real row must test the index first.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderBrowserModel::IndexOf(Node* node) const {
  if (!node || node == m_root.get()) return {};
  return createIndex(node->Row(), 0, node);
}

// Knows just the children read so far and does not read the disk itself.
QModelIndex FolderBrowserModel::index(int row, int column, const QModelIndex& parent) const {
  Node* node = NodeOf(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
  return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderBrowserModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOf(NodeOf(child)->parent);
}

int FolderBrowserModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention for trees, children hang below the first column.
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderBrowserModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderBrowserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* node = NodeOf(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return node->name;
    case Qt::DecorationRole: return SystemImageList::Instance().Icon(node->icon);
    case Qt::ToolTipRole: return QDir::toNativeSeparators(PathOf(index));
    default: return {};
  }
}

Qt::ItemFlags FolderBrowserModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  quint32 attributes = ShellAttr::CanRename;
  if (m_desktop->GetAttributesOf(NodeOf(index)->absolute.get(), attributes) && (attributes & ShellAttr::CanRename))
    result |= Qt::ItemIsEditable;
  return result;
}

bool FolderBrowserModel::IsValidFolderName(const QString& name) {
  // The length counts encoded bytes, not characters: in UTF-8, 100 characters of three bytes each
  // make 300 and are refused. A null character would cut the name short in the system calls.
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && QFile::encodeName(name).size() <= 255;
}

// Renames the folder on disk and then brings its node up to date. False leaves the row with its
// old name.
bool FolderBrowserModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  Node* node = NodeOf(index);
  const QString name = value.toString();
  // An unchanged name must be settled here, since RenameNoReplace would find the folder itself in
  // the way and fail.
  if (name == node->name) return true;
  if (!IsValidFolderName(name)) return false;
  const QByteArray from = m_desktop->PathOf(node->absolute.get());
  // Keeps everything up to the last slash: "/data/Old" renamed to "New" gives "/data/" and then
  // "/data/New".
  const QByteArray to = from.left(from.lastIndexOf('/') + 1) + QFile::encodeName(name);
  if (from.isEmpty() || !RenameNoReplace(from, to)) return false;
  // The ID list describes the old name, so a new one is made from the new path.
  UniquePidl renamed = m_desktop->ParseDisplayName(QFile::decodeName(to));
  if (!renamed) return false;
  // The children's lists carry the old name: read them again when needed.
  if (!node->children.empty()) {
    beginRemoveRows(index, 0, static_cast<int>(node->children.size()) - 1);
    node->children.clear();
    endRemoveRows();
  }
  node->fetched = false;
  node->absolute = std::move(renamed);
  node->name = name;
  emit dataChanged(index, index);
  return true;
}

bool FolderBrowserModel::hasChildren(const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  // Before the reading the hint decides, so the view can show an expander without opening the
  // folder.
  return node->fetched ? !node->children.empty() : node->mayHaveChildren;
}

bool FolderBrowserModel::canFetchMore(const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  return !node->fetched && node->mayHaveChildren;
}

void FolderBrowserModel::fetchMore(const QModelIndex& parent) { Fetch(NodeOf(parent)); }

void FolderBrowserModel::Fetch(Node* node) {
  if (node->fetched) return;
  // Set before the reading, so that a folder that cannot be read is not tried again at each
  // request.
  node->fetched = true;
  const ShellFolderPtr folder = m_desktop->BindToObject(node->absolute.get());
  std::vector<UniquePidl> items;
  if (!folder || !folder->EnumObjects(ShellEnum::Folders, items) || items.empty()) {
    node->mayHaveChildren = false;
    return;
  }
  std::vector<std::unique_ptr<Node>> children;
  for (UniquePidl& item : items) {
    // The enumerated lists are relative to their folder; nodes keep them joined to the parent's
    // list.
    UniquePidl absolute = ItemIDs::Concat(node->absolute.get(), item.get());
    if (absolute) children.push_back(MakeNode(node, std::move(absolute)));
  }
  beginInsertRows(IndexOf(node), 0, static_cast<int>(children.size()) - 1);
  node->children = std::move(children);
  endInsertRows();
}

// Puts a new node before the first sibling that sorts after it, or at the end: B goes to row 1
// between A and C. It does not look for duplicates, so callers make sure that the folder has no
// row yet.
FolderBrowserModel::Node* FolderBrowserModel::InsertChild(Node* parent, UniquePidl absolute) {
  auto& siblings = parent->children;
  auto position = std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<Node>& sibling) {
    return m_desktop->CompareIDs(0, absolute.get(), sibling->absolute.get()) < 0;
  });
  const int row = static_cast<int>(position - siblings.begin());
  beginInsertRows(IndexOf(parent), row, row);
  Node* node = siblings.insert(position, MakeNode(parent, std::move(absolute)))->get();
  endInsertRows();
  parent->mayHaveChildren = true;
  return node;
}

// Walks down one item at a time: for a list of three items it matches the prefixes of one, two and
// three items, each among the children of the node found before.
QModelIndex FolderBrowserModel::IndexForPath(const QString& path) {
  const UniquePidl target = m_desktop->ParseDisplayName(path);
  quint32 attributes = ShellAttr::Folder;
  if (!target || !m_desktop->GetAttributesOf(target.get(), attributes) || !(attributes & ShellAttr::Folder)) return {};
  Node* node = m_root.get();
  const int count = ItemIDs::Count(target.get());
  for (int depth = 1; depth <= count; ++depth) {
    UniquePidl prefix = ItemIDs::Prefix(target.get(), depth);
    Fetch(node);
    Node* next = nullptr;
    for (const auto& child : node->children)
      if (m_desktop->CompareIDs(0, child->absolute.get(), prefix.get()) == 0) next = child.get();
    node = next ? next : InsertChild(node, std::move(prefix));  // a hidden folder on the way
  }
  return IndexOf(node);
}

QString FolderBrowserModel::PathOf(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return QFile::decodeName(m_desktop->PathOf(NodeOf(index)->absolute.get()));
}

PCItemIDList FolderBrowserModel::IDListOf(const QModelIndex& index) const {
  // The node keeps ownership; the pointer ends with the node or with a rename of its folder.
  return index.isValid() ? NodeOf(index)->absolute.get() : nullptr;
}

QModelIndex FolderBrowserModel::CreateFolder(const QModelIndex& parent, const QString& baseName) {
  Node* node = NodeOf(parent);
  const QByteArray base = m_desktop->PathOf(node->absolute.get());
  if (!parent.isValid() || base.isEmpty() || !IsValidFolderName(baseName)) return {};
  // Must come before mkdir: a later reading would find the new folder as well, and InsertChild
  // would add it a second time.
  Fetch(node);
  // Tries the plain name, then "(2)" up to "(999)".
  for (int n = 1; n < 1000; ++n) {
    const QString name = n == 1 ? baseName : QStringLiteral("%1 (%2)").arg(baseName).arg(n);
    const QByteArray path = base + '/' + QFile::encodeName(name);
    // mkdir is itself the test for a free name, so no separate check can go stale in between.
    if (::mkdir(path.constData(), 0777) == 0) {
      UniquePidl absolute = m_desktop->ParseDisplayName(QFile::decodeName(path));
      return absolute ? IndexOf(InsertChild(node, std::move(absolute))) : QModelIndex();
    }
    // A taken name leads to the next number; another error, such as a missing permission, would
    // meet every number alike.
    if (errno != EEXIST) return {};
  }
  return {};
}
