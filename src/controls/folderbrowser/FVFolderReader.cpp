/*
 * Enumerates shell folders on a pool of two threads and hands each result back on the reader's own
 * thread. Start files a cancel flag and a callback under a ticket and queues a task; the task runs
 * Read and posts to Deliver, which calls back. m_pending has no lock, so the calls that use it
 * must stay on the reader's thread, while the worker looks only at the atomic flag.
 */
#include "controls/folderbrowser/FVFolderReader.h"

#include "platform/ThreadHandOver.h"
#include "platform/shellnamespace/SystemImageList.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The pointer borrows the array's memory, so the array must outlive it unchanged.
PCItemIDList AsList(const QByteArray& bytes) { return reinterpret_cast<PCItemIDList>(bytes.constData()); }

// Makes a deep copy, so the bytes outlive the list they come from.
QByteArray Bytes(PCItemIDList list) {
  return QByteArray(reinterpret_cast<const char*>(list), ItemIDs::ListSize(list));
}

bool PassesExtensions(const FVReadRequest& request, const QString& parsingName) {
  if (!request.useExtensions) return true;
  const QString suffix = QFileInfo(parsingName).suffix();
  // A file without a suffix gives an empty extension, which only a ".*" entry lets through;
  // "photo.JPG" gives ".JPG" and matches ".jpg".
  const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  for (const QString& allowed : request.extensions)
    if (allowed == QLatin1String(".*") || (!extension.isEmpty() && allowed.compare(extension, Qt::CaseInsensitive) == 0))
      return true;
  return false;
}

}  // namespace

FVFolderReader::FVFolderReader(QObject* parent) : QObject(parent) { m_pool.setMaxThreadCount(2); }

FVFolderReader::~FVFolderReader() {
  // The flags must be set before the wait, or it would last until the folders were read to the
  // end.
  CancelAll();
  m_pool.waitForDone();
}

quint64 FVFolderReader::Start(FVReadRequest request, Done done) {
  const quint64 ticket = m_nextTicket++;
  // Shared ownership is needed because Cancel erases the table entry while the task may still look
  // at the flag.
  auto cancelled = std::make_shared<std::atomic_bool>(false);
  m_pending.insert(ticket, {cancelled, std::move(done)});
  ThreadHandOver::Start(m_pool, [this, ticket, cancelled, request = std::move(request)] {
    FVReadResultPtr result = Read(request, *cancelled);
    if (cancelled->load()) return;
    ThreadHandOver::Publish(result.get());
    // The reader outlives every task (its destructor waits for the pool), so `this` is safe to queue to.
    QMetaObject::invokeMethod(
        this,
        [this, ticket, result] {
          ThreadHandOver::Receive(result.get());
          Deliver(ticket, result);
        },
        Qt::QueuedConnection);
  });
  return ticket;
}

void FVFolderReader::Cancel(quint64 ticket) {
  auto it = m_pending.find(ticket);
  if (it == m_pending.end()) return;
  it->cancelled->store(true);
  m_pending.erase(it);
}

void FVFolderReader::CancelAll() {
  for (const Reading& pending : std::as_const(m_pending)) pending.cancelled->store(true);
  m_pending.clear();
}

void FVFolderReader::Deliver(quint64 ticket, const FVReadResultPtr& result) {
  auto it = m_pending.find(ticket);
  if (it == m_pending.end()) return;  // cancelled after the read had finished
  // The callback is moved out and the entry erased before the call, since the callback may start
  // or cancel reads and so change m_pending.
  Done done = std::move(it->done);
  m_pending.erase(it);
  if (done) done(ticket, result);
}

bool FVFolderReader::HiddenByDrive(const FVDriveFilter& filter, const DriveInfo* table, const QString& path) {
  if (!filter.Active() || path.isEmpty()) return false;
  // A source given by the filter replaces the mount table; with neither, the kind is Unknown and
  // nothing is hidden.
  const DriveType kind = filter.kinds ? filter.kinds(path) : (table ? table->TypeOf(path) : DriveType::Unknown);
  return (kind == DriveType::CDROM && filter.hideCD) || (kind == DriveType::Removable && filter.hideRemovable) ||
         (kind == DriveType::RAMDisk && filter.hideRAM);
}

// Each early return gives a non-null result whose flags tell how far the read came. A cancelled
// read returns the items gathered so far, unsorted, with enumerated already true; Start discards
// it.
FVReadResultPtr FVFolderReader::Read(const FVReadRequest& request, const std::atomic_bool& cancelled) {
  auto result = std::make_shared<FVReadResult>();
  if (!request.desktop) return result;
  PCItemIDList list = AsList(request.list);
  result->folder = request.desktop->BindToObject(list);
  if (!result->folder) return result;
  result->bound = true;
  std::vector<UniquePidl> relatives;
  if (!result->folder->EnumObjects(request.flags, relatives)) return result;
  result->enumerated = true;

  std::optional<DriveInfo> table;
  if (request.drives.Active() && !request.drives.kinds) table.emplace();
  result->items.reserve(relatives.size());
  for (const UniquePidl& relative : relatives) {
    if (cancelled.load()) return result;
    UniquePidl full = ItemIDs::Concat(list, relative.get());
    if (!full) continue;
    const QByteArray fullBytes = Bytes(full.get());
    if (request.skipped.contains(fullBytes)) continue;
    FVReadItem item;
    result->folder->GetDisplayNameOf(relative.get(), ShellName::ForParsing, item.parsingName);
    if (HiddenByDrive(request.drives, table ? &*table : nullptr, item.parsingName)) continue;
    // The mask names the attributes to ask for and holds the answers after the call.
    quint32 attributes = ShellAttr::Folder | (request.forTree ? ShellAttr::HasSubFolder : 0u);
    result->folder->GetAttributesOf(relative.get(), attributes);
    item.folder = attributes & ShellAttr::Folder;
    // Folders are exempt from the extension filter, so they stay reachable whatever files are
    // wanted.
    if (!item.folder && !PassesExtensions(request, item.parsingName)) continue;
    item.hasSubFolders = attributes & ShellAttr::HasSubFolder;
    result->folder->GetDisplayNameOf(relative.get(), ShellName::InFolder, item.name);
    item.relative = Bytes(relative.get());
    item.full = fullBytes;
    if (request.forTree) {
      item.icon = SystemImageList::Instance().IndexOf(full.get(), false);
      item.openIcon = SystemImageList::Instance().IndexOf(full.get(), true);
    }
    result->items.push_back(std::move(item));
  }
  // The tree sorts its children from the desktop, the list its entries in the folder it shows.
  const ShellFolderPtr& sorter = request.forTree ? request.desktop : result->folder;
  // Stable, so entries that compare equal keep their enumeration order.
  std::stable_sort(result->items.begin(), result->items.end(), [&](const FVReadItem& a, const FVReadItem& b) {
    return request.forTree ? sorter->CompareIDs(0, AsList(a.full), AsList(b.full)) < 0
                           : sorter->CompareIDs(0, AsList(a.relative), AsList(b.relative)) < 0;
  });
  return result;
}
