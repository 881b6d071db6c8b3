#include "itemviews/layouts/OxbFileItem.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>

#include "itemviews/layouts/OxbFileCollection.h"
#include "itemviews/layouts/OxbFileController.h"
#include "itemviews/layouts/OxbItemBatch.h"
#include "platform/shellnamespace/ShellItemData.h"
#include "platform/shellnamespace/SystemImageList.h"
#include "shell/VEKShellItems.h"

namespace {

struct EntryReadOnce {
  PCItemIDList list = nullptr;
  std::optional<ShellItemData::View> entry;
};
thread_local EntryReadOnce t_shared;

// Read in place: a large folder asks this of every entry several times while it is listed.
std::optional<ShellItemData::View> LastEntry(PCItemIDList absolute) {
  if (absolute && absolute == t_shared.list) return t_shared.entry;
  if (!absolute || ItemIDs::IsEmpty(absolute)) return std::nullopt;
  std::optional<ShellItemData::View> data = ShellItemData::Peek(ItemIDs::Last(absolute));
  if (!data || data->IsPlace()) return std::nullopt;
  return data;
}

// Most names are ASCII, which reads the same in every encoding and converts without the decoder's set-up.
QString DecodedName(QByteArrayView name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; }))
    return QString::fromLatin1(name.data(), name.size());
  return QFile::decodeName(QByteArray::fromRawData(name.data(), name.size()));
}

QString NamePart(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  return slash >= 0 && slash + 1 < path.size() ? path.mid(slash + 1) : path;
}

// The system icon of a file depends on its extension only: asking the type database once per extension instead of
// once per file keeps a large folder's listing quick.
int IconIndexOf(PCItemIDList absolute, const std::optional<ShellItemData::View>& entry) {
  const qsizetype dot = entry && entry->kind == ShellItemData::File ? entry->name.lastIndexOf('.') : -1;
  if (dot <= 0) return VEKUTILS::ImageIndex(absolute, false, false);
  const QByteArrayView tail = entry->name.sliced(dot);
  // A folder's files mostly share one extension: the last one asked for on this thread is answered at once.
  thread_local QByteArray lastExtension;
  thread_local int lastIndex = -1;
  if (lastIndex >= 0 && tail == lastExtension) return lastIndex;
  static QMutex lock;
  static QHash<QByteArray, int> byExtension;
  const QByteArray extension = QByteArray::fromRawData(tail.data(), tail.size());
  {
    QMutexLocker locker(&lock);
    const auto known = byExtension.constFind(extension);
    if (known != byExtension.constEnd()) {
      lastExtension = tail.toByteArray();
      lastIndex = known.value();
      return lastIndex;
    }
  }
  const int index = VEKUTILS::ImageIndex(absolute, false, false);
  if (index >= 0) {
    QMutexLocker locker(&lock);
    byExtension.insert(tail.toByteArray(), index);
  }
  return index;
}

}  // namespace

OxbFileItem::SharedEntryRead::SharedEntryRead(PCItemIDList absolute) {
  t_shared = {};
  t_shared.entry = LastEntry(absolute);
  t_shared.list = absolute;
}

OxbFileItem::SharedEntryRead::~SharedEntryRead() { t_shared = {}; }

OxbFileItem::OxbFileItem() = default;

OxbFileItem::OxbFileItem(PItemIDList absolute) { SetPidl(absolute); }

OxbFileItem::~OxbFileItem() = default;

void* OxbFileItem::operator new(std::size_t size) { return OxbItemBatch::Allocate(size); }

void OxbFileItem::operator delete(void* item) noexcept { OxbItemBatch::Free(item); }

OxbFileCollection* OxbFileItem::FileCollection() const { return dynamic_cast<OxbFileCollection*>(Collection()); }

void OxbFileItem::SetPidl(PItemIDList absolute) {
  if (absolute == m_pidl.get()) return;
  if (!absolute) Caption();  // a caption still to be made from the old list is kept
  m_pidl.reset(absolute);
  RefreshItemInfo();
}

quint32 OxbFileItem::AttributesOf(const ShellFolder* desktop, PCItemIDList absolute, quint32 mask) {
  if (!desktop || !absolute) return 0;
  constexpr quint32 kFromList = ShellAttr::Folder | ShellAttr::Ghosted | ShellAttr::Hidden | ShellAttr::Link;
  if (!(mask & ~kFromList)) {
    if (const std::optional<ShellItemData::View> entry = LastEntry(absolute)) {
      quint32 bits = 0;
      if (entry->kind == ShellItemData::Folder) bits |= ShellAttr::Folder;
      if (entry->IsHidden()) bits |= ShellAttr::Ghosted | ShellAttr::Hidden;
      if (entry->IsLink()) bits |= ShellAttr::Link;
      return bits & mask;
    }
  }
  quint32 attributes = mask;
  return desktop->GetAttributesOf(absolute, attributes) ? attributes & mask : 0;
}

QString OxbFileItem::PathOf(const ShellFolder* desktop, PCItemIDList absolute) {
  if (!desktop || !absolute) return {};
  const QByteArray native = desktop->PathOf(absolute);
  if (!native.isEmpty()) return QFile::decodeName(native);
  return VEKUTILS::DisplayNameABS(desktop, absolute, true);
}

QString OxbFileItem::NameOf(const ShellFolder* desktop, PCItemIDList absolute) {
  if (const std::optional<ShellItemData::View> entry = LastEntry(absolute)) return DecodedName(entry->name);
  return NamePart(PathOf(desktop, absolute));
}

std::optional<ShellItemData::View> OxbFileItem::EntryOf(PCItemIDList absolute) { return LastEntry(absolute); }

bool OxbFileItem::TestItemFlag(quint32 mask) const {
  const OxbFileCollection* collection = FileCollection();
  if (!m_pidl || !collection) return false;
  return (AttributesOf(collection->Controller()->DesktopFolder(), m_pidl.get(), mask) & mask) == mask;
}

bool OxbFileItem::IsFolder() const { return TestItemFlag(ShellAttr::Folder); }
bool OxbFileItem::IsCompressed() const { return TestItemFlag(kCompressedAttribute); }
bool OxbFileItem::IsReadOnly() const { return TestItemFlag(ShellAttr::ReadOnly); }
bool OxbFileItem::IsHidden() const { return TestItemFlag(ShellAttr::Ghosted); }
bool OxbFileItem::IsShortcut() const { return TestItemFlag(ShellAttr::Link); }

QString OxbFileItem::GetFileName(bool full) const {
  if (!m_pidl) return {};
  // An entry's own name is in its list: no desktop is needed (an item not yet in a collection would make one).
  if (!full)
    if (const std::optional<ShellItemData::View> entry = LastEntry(m_pidl.get())) return DecodedName(entry->name);
  const OxbFileCollection* collection = FileCollection();
  ShellFolderPtr desktop = collection ? collection->Controller()->Desktop() : ShellFolder::Desktop();
  return full ? PathOf(desktop.get(), m_pidl.get()) : NameOf(desktop.get(), m_pidl.get());
}

QString OxbFileItem::MakeCaption() const {
  const std::optional<ShellItemData::View> entry = LastEntry(m_pidl.get());
  return entry ? DecodedName(entry->name) : QString();
}

void OxbFileItem::RefreshItemInfo() {
  if (!m_pidl) {
    m_iconIndex = -1;
    return;
  }
  try {
    // Read once for the icon and the caption: a large folder makes thousands of items in a row.
    const std::optional<ShellItemData::View> entry = LastEntry(m_pidl.get());
    m_iconIndex = IconIndexOf(m_pidl.get(), entry);
    const OxbFileCollection* collection = FileCollection();
    const ShellFolder* desktop = collection ? collection->Controller()->DesktopFolder() : nullptr;
    // An entry's own name, in every form but the full path, is decoded from the list when it is first shown.
    if (entry && (!desktop || collection->CaptionContent() != cckFullPath)) {
      DeferCaption();
      return;
    }
    if (!desktop) {
      StoreCaption(GetFileName(false));
      return;
    }
    switch (collection->CaptionContent()) {
      case cckFullPath: StoreCaption(PathOf(desktop, m_pidl.get())); break;
      case cckFullName: StoreCaption(NameOf(desktop, m_pidl.get())); break;
      // Places show the name the shell gives them.
      case cckNameAsInSystem: StoreCaption(VEKUTILS::DisplayNameABS(desktop, m_pidl.get(), false)); break;
    }
  } catch (...) {
    // What was set before stays.
  }
}
