/*
 * Translates between item-ID lists, native paths and names, and lists, orders and describes what
 * the lists point to. A folder is either the desktop, whose items are places gathered anew on each
 * call, or a directory with a native path. Most queries start with Resolve, which turns a list
 * into a path or a virtual word, and then ask the file system about that path at that moment.
 * ParseDisplayName goes the other way, from text to list. Enumeration and CompareIDs both order by
 * kind, then natural name, then raw bytes.
 */
#include "platform/shellnamespace/ShellFolder.h"

#include "platform/shellnamespace/DirectoryReader.h"
#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/NaturalNameOrder.h"
#include "platform/shellnamespace/ShellEnvironment.h"
#include "platform/shellnamespace/ShellItemData.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What Resolve found in a list. Both the desktop itself and virtual items leave path empty, so
// callers test desktopItself and isVirtual before they use it.
struct ShellFolder::Resolved {
  bool desktopItself = false;
  bool isVirtual = false;
  QByteArray virtualWord;
  QByteArray path;                      // native path of the item (empty for virtual items)
  std::optional<ShellItemData> last;    // the last item, none for the folder itself
};

namespace {

// Bounds the work of HasSubfolders in a huge folder.
constexpr int kSubfolderScanLimit = 4096;

struct Place {
  ShellItemData::PlaceKind kind;
  QByteArray path;
};

// The word is what an item stores and what follows "::" in a parsing name, matched byte for byte;
// displayName is just shown. "::RecycleBin" is parsed and "Trash" is displayed, so changing a word
// breaks names saved earlier.
struct VirtualItem {
  const char* word;
  const char* displayName;
};

constexpr VirtualItem kVirtualItems[] = {
    {"Network", "Network"}, {"ControlPanel", "Control Panel"}, {"RecycleBin", "Trash"}, {"Printers", "Printers"},
    {"Recent", "Recent"},   {"SendTo", "Send To"},             {"NetHood", "Network Shortcuts"},
};

// Paths stay in native bytes throughout and become QString at the edges, because a Linux file name
// need not be valid text and might not survive decoding and encoding again.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }
QString Decoded(const QByteArray& native) { return QFile::decodeName(native); }

// The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
QByteArray Join(const QByteArray& base, const QByteArray& name) {
  if (base.endsWith('/')) return base + name;
  return base + '/' + name;
}

// Follows links, so a link to a folder counts as a folder.
bool IsFolderPath(const QByteArray& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The item and what it points to: a broken link is a file that is a link.
bool StatItem(const QByteArray& path, struct stat& target, bool& isLink) {
  struct stat own {};
  if (::lstat(path.constData(), &own) != 0) return false;
  isLink = S_ISLNK(own.st_mode);
  if (!isLink || ::stat(path.constData(), &target) != 0) target = own;
  return true;
}

// Both tests are needed. For the superuser access() can succeed on a file without write bits,
// which the mode still shows; access() in turn notices a read-only mount or another owner's file,
// which the owner's bit does not.
bool IsReadOnly(const QByteArray& path, const struct stat& info) {
  return !(info.st_mode & S_IWUSR) || ::access(path.constData(), W_OK) != 0;
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int NaturalCompare(const QString& a, const QString& b) { return NaturalNameOrder::CompareNames(a, b); }

// The desktop's places; given a native path, its drives are only those whose mount point holds the path (the
// others could never be the place of that path, and typing a drive reads the kernel's flags).
QList<Place> CurrentPlaces(const QByteArray* holding = nullptr) {
  QList<Place> places;
  const QByteArray home = Native(QDir::cleanPath(ShellEnvironment::HomeFolder()));
  const QByteArray pictures = Native(QDir::cleanPath(ShellEnvironment::PicturesFolder()));
  const QByteArray root = Native(QDir::cleanPath(ShellEnvironment::FileSystemRoot()));
  // The order of the places decides ties: ParseDisplayName keeps the first of equally long paths,
  // so a home folder that is also the root is taken as home. Folders that do not exist are left
  // out.
  if (!home.isEmpty() && IsFolderPath(home)) places.append({ShellItemData::HomePlace, home});
  if (!pictures.isEmpty() && pictures != home && IsFolderPath(pictures))
    places.append({ShellItemData::PicturesPlace, pictures});
  if (!root.isEmpty() && IsFolderPath(root)) places.append({ShellItemData::FileSystemPlace, root});
  const DriveInfo driveInfo;
  if (holding) {
    // A mount point that is already a place (the root's mount, most often) is not typed at all: that means
    // reading its device's flags from the kernel on every folder listed.
    QList<QByteArray> taken;
    for (const Place& place : places) taken.append(place.path);
    for (const MountEntry& drive : driveInfo.DrivesHolding(*holding, taken))
      places.append({ShellItemData::DrivePlace, drive.mountPoint});
    return places;
  }
  // A drive mounted on a folder already listed, or on the same point as an earlier drive, is
  // dropped so that no drive repeats a path.
  for (const MountEntry& drive : driveInfo.Drives()) {
    const bool taken = std::any_of(places.cbegin(), places.cend(), [&](const Place& p) { return p.path == drive.mountPoint; });
    if (!taken) places.append({ShellItemData::DrivePlace, drive.mountPoint});
  }
  return places;
}

QString VirtualDisplayName(const QByteArray& word) {
  for (const VirtualItem& item : kVirtualItems)
    if (word == item.word) return QString::fromLatin1(item.displayName);
  return Decoded(word);
}

bool IsKnownVirtualWord(const QByteArray& word) {
  return std::any_of(std::begin(kVirtualItems), std::end(kVirtualItems),
                     [&](const VirtualItem& item) { return word == item.word; });
}

QString DriveDisplayName(const QByteArray& mountPoint) {
  const QStorageInfo storage(Decoded(mountPoint));
  // QStorageInfo answers for the volume that contains the path. Comparing its root with the mount
  // point keeps a parent volume's label from being shown once the drive is no longer mounted
  // there.
  if (storage.isValid() && Native(storage.rootPath()) == mountPoint && !storage.name().isEmpty())
    return storage.name();
  // Falls back to the last part of the path, "usb1" for "/media/usb1". Nothing follows the slash
  // in "/", so that is shown whole.
  const int slash = mountPoint.lastIndexOf('/');
  return Decoded(slash >= 0 && slash + 1 < mountPoint.size() ? mountPoint.mid(slash + 1) : mountPoint);
}

QString PlaceDisplayName(const ShellItemData& place) {
  switch (place.PlaceKindOf()) {
    case ShellItemData::HomePlace: return QStringLiteral("Home");
    case ShellItemData::PicturesPlace: return QStringLiteral("Pictures");
    case ShellItemData::FileSystemPlace: return QStringLiteral("File System");
    case ShellItemData::DrivePlace: return DriveDisplayName(place.name);
    case ShellItemData::VirtualPlace: return VirtualDisplayName(place.name);
  }
  return {};
}

int KindRank(const ShellItemData& data) { return data.kind == ShellItemData::Place ? 0 : (data.kind == ShellItemData::Folder ? 1 : 2); }

// Natural order takes "A" and "a" for equal, so the raw bytes decide last. Without that step, two
// different files could compare as the same item.
int CompareItemData(const ShellItemData& a, const ShellItemData& b) {
  if (KindRank(a) != KindRank(b)) return KindRank(a) < KindRank(b) ? -1 : 1;
  if (a.kind == ShellItemData::Place) {
    if (a.sub != b.sub) return a.sub < b.sub ? -1 : 1;
    const int byName = NaturalCompare(PlaceDisplayName(a), PlaceDisplayName(b));
    if (byName != 0) return byName;
  } else {
    const int byName = NaturalCompare(Decoded(a.name), Decoded(b.name));
    if (byName != 0) return byName;
  }
  return Sign(a.name.compare(b.name));
}

// Items that do not decode still need a steady order, so if either fails, both are compared by
// their raw payload.
int CompareItems(PCItemIDList a, PCItemIDList b) {
  const std::optional<ShellItemData> da = ShellItemData::Decode(a);
  const std::optional<ShellItemData> db = ShellItemData::Decode(b);
  if (da && db) return CompareItemData(*da, *db);
  return Sign(ItemIDs::Payload(a).compare(ItemIDs::Payload(b)));
}

// Builds entries for each part below base; every part must exist and all but the last must be folders.
bool AppendEntries(QByteArray base, const QList<QByteArray>& parts, QList<QByteArray>& payloads) {
  for (int i = 0; i < parts.size(); ++i) {
    const QByteArray& part = parts[i];
    // QDir::cleanPath keeps the leading ".." of a relative name such as "../x" and turns "./" into
    // "."; refusing such parts keeps the result below base.
    if (part.isEmpty() || part == "." || part == "..") return false;
    base = Join(base, part);
    struct stat info {};
    bool isLink = false;
    if (!StatItem(base, info, isLink)) return false;
    const bool folder = S_ISDIR(info.st_mode);
    // StatItem has followed links by now, so a link to a folder may stand in the middle of a path.
    // On failure payloads may hold the parts added so far, and the callers drop it.
    if (i + 1 < parts.size() && !folder) return false;
    payloads.append(ShellItemData::MakeEntry(folder, part, isLink).Encode());
  }
  return true;
}

bool HasSubfolders(const QByteArray& path, const struct stat& info) {
  // Most local file systems count a folder's subfolders in its link count.
  if (info.st_nlink > 2) return true;
  // A folder traditionally has two links, its name in the parent and its own ".", and each
  // subfolder's ".." adds one, so three means a subfolder. Two or fewer settles nothing, since
  // some file systems do not count this way, and the entries have to be read.
  DIR* dir = ::opendir(path.constData());
  if (!dir) return false;
  bool found = false;
  int seen = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (++seen > kSubfolderScanLimit) {
      found = true;  // too many to look through: offer to expand, as network folders do
      break;
    }
    if (entry->d_type == DT_DIR) {
      found = true;
      break;
    }
    // The entry's type does not say whether a link leads to a folder, and some file systems give
    // no type at all. This call follows links; it fails on a broken one, which is then passed
    // over.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat child {};
      if (::fstatat(::dirfd(dir), entry->d_name, &child, 0) == 0 && S_ISDIR(child.st_mode)) {
        found = true;
        break;
      }
    }
  }
  ::closedir(dir);
  return found;
}

// One entry of a folder being read; its name lies in the read's shared buffer.
struct EnumeratedEntry {
  // An offset, since the buffer may move while names are still being appended.
  quint32 nameStart = 0;
  quint32 nameSize = 0;
  // Kind first, then flags: IsFolder reads the first byte, and EnumObjects puts both unchanged at
  // the head of the item's payload.
  char head[2] = {};  // the entry's kind and flags, the first bytes of its item

  bool IsFolder() const { return head[0] == static_cast<char>(ShellItemData::Folder); }
};

// The entries of a folder the flags ask for, "." and ".." left out; false when it cannot be opened.
bool ReadEntries(const QByteArray& path, quint32 flags, std::vector<EnumeratedEntry>& entries, QByteArray& names) {
  DirectoryReader dir(path.constData());
  if (!dir.IsOpen()) return false;
  while (const dirent64* entry = dir.Next()) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (name[0] == '.' && !(flags & ShellEnum::IncludeHidden)) continue;
    bool folder = entry->d_type == DT_DIR;
    const bool isLink = entry->d_type == DT_LNK;
    // A type known from the directory entry costs no stat call. Links are followed to see whether
    // they lead to a folder; a broken one fails here and is listed as a non-folder. Names are
    // looked up relative to the open directory, which saves building a path for each.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      folder = ::fstatat(dir.Descriptor(), name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (folder ? !(flags & ShellEnum::Folders) : !(flags & ShellEnum::NonFolders)) continue;
    bool link = isLink;
    // The call above followed the link and so cannot tell that there was one; an entry of unknown
    // type needs a second look at itself.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat own {};
      link = ::fstatat(dir.Descriptor(), name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
    }
    const std::size_t size = std::strlen(name);
    // names.size() is read before the name is appended, which makes it the name's start.
    entries.push_back({quint32(names.size()), quint32(size),
                       {static_cast<char>(folder ? ShellItemData::Folder : ShellItemData::File),
                        static_cast<char>(ShellItemData::EntryFlags(QByteArrayView(name, qsizetype(size)), link))}});
    names.append(name, qsizetype(size));
  }
  return true;
}

// A stable sort by a 64-bit key, one byte at a time from the lowest. Bytes that every key shares are skipped: the
// numbered names of a photo folder take two or three passes.
template <class Item, class Key>
void RadixSort(std::vector<Item>& items, Key key) {
  if (items.size() < 2) return;
  const quint64 first = key(items.front());
  // Gathers each bit in which some key differs from the first; a byte with no such bit is the same
  // in all keys, and a pass over it would change nothing.
  quint64 differing = 0;
  for (const Item& item : items) differing |= key(item) ^ first;
  std::vector<Item> scratch(items.size());
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xFF) == 0) continue;
    // Counts sit one slot up, so that after the sum start[b] is the number of keys whose byte is
    // below b. For bytes 2, 0, 2 the sums begin 0, 1, 1, 3: the 0 goes to slot 0 and the two 2s to
    // slots 1 and 2.
    std::array<std::size_t, 257> start{};
    for (const Item& item : items) ++start[((key(item) >> shift) & 0xFF) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    // Going front to back keeps keys with the same byte in their order; otherwise this pass would
    // undo the passes over lower bytes.
    for (const Item& item : items) scratch[start[(key(item) >> shift) & 0xFF]++] = item;
    items.swap(scratch);
  }
}

// An entry's place in the order: folders (rank 1) before files (rank 2), then the name's quick key if it has one.
struct SortableEntry {
  quint64 quick;
  // Serves both as the index into the entries and as the name's number in the natural order, so
  // names must be added in the order of the entries.
  quint32 index;
  int rank;
};

// Merge sorts: a name the collator and the digit runs disagree on cannot send them out of bounds. When every name
// has a quick key, as in a folder of photos, rank and key order them in a few passes and only names of one key
// meet `before`.
template <class Before>
void SortEntries(std::vector<SortableEntry>& sorted, Before before) {
  // A key of 0 says nothing about where its name belongs, so a single name without a key rules out
  // sorting by keys.
  if (!std::all_of(sorted.begin(), sorted.end(), [](const SortableEntry& s) { return s.quick != 0; })) {
    std::stable_sort(sorted.begin(), sorted.end(), before);
    return;
  }
  // QuickKey leaves bit 63 clear; setting it for files puts every folder ahead of them in the same
  // sort.
  RadixSort(sorted, [](const SortableEntry& s) { return (quint64(s.rank == 2) << 63) | s.quick; });
  for (auto run = sorted.begin(); run != sorted.end();) {
    // Finds the end of a stretch with the same rank and key. "IMG_1.jpg" and "IMG_01.png" share a
    // key, as it covers just the letters and the number, so the full comparison has to order them.
    const auto end = std::find_if(run + 1, sorted.end(), [&](const SortableEntry& s) {
      return s.quick != run->quick || s.rank != run->rank;
    });
    if (end - run > 1) std::stable_sort(run, end, before);
    run = end;
  }
}

// Lets EnumObjects hand a plain ASCII name to the natural order as Latin-1, without decoding it
// into a QString first.
bool IsAscii(const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

}  // namespace

ShellFolder::ShellFolder(bool desktop, QByteArray path, UniquePidl absolute)
    : m_desktop(desktop), m_path(std::move(path)), m_absolute(std::move(absolute)) {}

ShellFolderPtr ShellFolder::Desktop() {
  return ShellFolderPtr(new ShellFolder(true, {}, ItemIDs::Empty()));
}

QString ShellFolder::DesktopParsingName() { return QStringLiteral("::Desktop"); }

// Walks the list from the left. On the desktop the first item must be a place, which gives the
// starting path; elsewhere the walk starts at m_path. Each later item must be an entry and adds
// one name: the place "/data" with entries "photos" and "a.jpg" gives "/data/photos/a.jpg".
// Success does not mean the path exists, and after a failure out may be partly filled.
bool ShellFolder::Resolve(PCItemIDList relative, Resolved& out) const {
  if (!relative) return false;
  out = Resolved{};
  PCItemIDList item = relative;
  if (ItemIDs::IsEmpty(relative)) {
    out.desktopItself = m_desktop;
    out.path = m_path;
    return true;
  }
  if (m_desktop) {
    std::optional<ShellItemData> place = ShellItemData::Decode(item);
    if (!place || !place->IsPlace()) return false;
    out.last = place;
    item = ItemIDs::Next(item);
    if (place->IsVirtual()) {
      out.isVirtual = true;
      out.virtualWord = place->name;
      return ItemIDs::IsEmpty(item);  // virtual items hold nothing
    }
    // A relative path would be looked up from the process's working directory, so such a place is
    // refused.
    if (!place->name.startsWith('/')) return false;
    out.path = place->name;
  } else {
    out.path = m_path;
  }
  int total = 0;
  for (; !ItemIDs::IsEmpty(item); item = ItemIDs::Next(item)) {
    // Sums the items' own sizes and gives up past the limit, so an overlong list is not followed
    // to its end.
    total += ItemIDs::ItemSize(item);
    if (total > ItemIDs::kMaxListBytes) return false;
    std::optional<ShellItemData> entry = ShellItemData::Decode(item);
    if (!entry || entry->IsPlace()) return false;
    out.path = Join(out.path, entry->name);
    out.last = entry;
  }
  return true;
}

UniquePidl ShellFolder::ParseDisplayName(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  if (m_desktop) {
    if (name == DesktopParsingName()) return ItemIDs::Empty();
    if (name.startsWith(QStringLiteral("::"))) {
      const QByteArray word = name.mid(2).toUtf8();
      if (!IsKnownVirtualWord(word)) return nullptr;
      return ItemIDs::FromPayloads({ShellItemData::MakePlace(ShellItemData::VirtualPlace, word).Encode()});
    }
    if (!QDir::isAbsolutePath(name)) return nullptr;
    const QByteArray path = Native(QDir::cleanPath(name));
    const Place* best = nullptr;
    // best points into this list, so the list must outlive its last use below.
    const QList<Place> places = CurrentPlaces(&path);
    // The longest place that holds the path wins. With places "/" and "/data", "/data/x" becomes
    // the place "/data" and the entry "x", not the root followed by two entries.
    for (const Place& place : places)
      if (MountInfo::Holds(place.path, path) && (!best || place.path.size() > best->path.size())) best = &place;
    if (!best) return nullptr;
    QList<QByteArray> payloads{ShellItemData::MakePlace(best->kind, best->path).Encode()};
    // Skips the place and the slash after it; for "/" they are the same character. "/data/x"
    // leaves "x" below "/data" and "data/x" below "/". When the path is the place itself nothing
    // is left, and the list is the place alone.
    const QByteArray rest = path.mid(best->path == "/" ? 1 : best->path.size() + 1);
    if (!rest.isEmpty() && !AppendEntries(best->path, rest.split('/'), payloads)) return nullptr;
    return ItemIDs::FromPayloads(payloads);
  }
  // Below the desktop names are relative to this folder, and each part has to exist on disk for
  // the parse to succeed.
  if (QDir::isAbsolutePath(name)) return nullptr;
  const QByteArray rest = Native(QDir::cleanPath(name));
  QList<QByteArray> payloads;
  if (!AppendEntries(m_path, rest.split('/'), payloads)) return nullptr;
  return ItemIDs::FromPayloads(payloads);
}

ShellFolderPtr ShellFolder::BindToObject(PCItemIDList relative) const {
  Resolved resolved;
  if (!Resolve(relative, resolved) || resolved.isVirtual) return nullptr;
  if (resolved.desktopItself) return Desktop();
  if (!IsFolderPath(resolved.path)) return nullptr;
  // The new folder's absolute list is this one's with the relative list appended, so it again
  // starts at the desktop. An empty relative list gives another object for the same folder.
  UniquePidl absolute = ItemIDs::Concat(m_absolute.get(), relative);
  if (!absolute) return nullptr;
  return ShellFolderPtr(new ShellFolder(false, resolved.path, std::move(absolute)));
}

bool ShellFolder::EnumDesktop(quint32 flags, std::vector<UniquePidl>& items) const {
  // Places count as folders, so a request without folders succeeds with an empty list rather than
  // failing.
  if (!(flags & ShellEnum::Folders)) return true;
  std::vector<ShellItemData> places;
  for (const Place& place : CurrentPlaces()) places.push_back(ShellItemData::MakePlace(place.kind, place.path));
  std::sort(places.begin(), places.end(),
            [](const ShellItemData& a, const ShellItemData& b) { return CompareItemData(a, b) < 0; });
  for (const ShellItemData& place : places) {
    UniquePidl item = ItemIDs::FromPayloads({place.Encode()});
    if (item) items.push_back(std::move(item));
  }
  return true;
}

bool ShellFolder::EnumObjects(quint32 flags, std::vector<UniquePidl>& items, PCItemIDList prefix) const {
  items.clear();
  if (m_desktop) {
    if (!EnumDesktop(flags, items)) return false;
    // The items were made relative to the desktop; each is rebuilt behind the prefix. Lists that
    // could not be built are null and are removed below.
    if (prefix)
      for (UniquePidl& item : items) item = ItemIDs::Concat(prefix, item.get());
    std::erase(items, nullptr);
    return true;
  }
  // Names go into one buffer and one natural order, so that a folder of thousands of files is read and sorted
  // with a handful of allocations instead of several per file.
  std::vector<EnumeratedEntry> entries;
  QByteArray names;
  NaturalNameOrder order;
  if (!ReadEntries(m_path, flags, entries, names)) return false;
  auto nameOf = [&](const EnumeratedEntry& entry) {
    return QByteArrayView(names.constData() + entry.nameStart, entry.nameSize);
  };
  // Added once the count is known, so that the order's tables are sized once instead of grown by copying.
  order.Reserve(qsizetype(entries.size()), names.size());
  for (const EnumeratedEntry& entry : entries) {
    const QByteArrayView name = nameOf(entry);
    if (IsAscii(name.data(), std::size_t(name.size()))) order.Add(QLatin1StringView(name.data(), name.size()));
    else order.Add(Decoded(name.toByteArray()));
  }
  order.Prepare();
  std::vector<SortableEntry> sorted(entries.size());
  for (quint32 i = 0; i < sorted.size(); ++i)
    sorted[i] = {order.QuickKey(int(i)), i, entries[i].IsFolder() ? 1 : 2};
  // This must be one consistent order even when some names have quick keys and others do not.
  // Comparing two differing keys is a mere shortcut: it agrees with what Compare would answer.
  SortEntries(sorted, [&](const SortableEntry& a, const SortableEntry& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.quick && b.quick && a.quick != b.quick) return a.quick < b.quick;
    const int byName = order.Compare(int(a.index), int(b.index));
    // "A1" and "a01" are equal to the natural order; their bytes settle it, so the same folder is
    // listed the same way however the file system returns its entries.
    return byName != 0 ? byName < 0 : nameOf(entries[a.index]) < nameOf(entries[b.index]);
  });
  // The pieces are views into entries and names, so neither may change until AppendEach has
  // returned.
  items = ItemIDs::AppendEach(prefix, sorted.size(), [&](std::size_t i) {
    const EnumeratedEntry& entry = entries[sorted[i].index];
    // A payload is the two head bytes, the name and a closing zero byte: eight bytes for "a.txt".
    // Resolve decodes these items later, so the layout must stay what ShellItemData::Decode reads.
    return ItemIDs::PayloadPieces{QByteArrayView(entry.head, 2), nameOf(entry), QByteArrayView("\0", 1)};
  });
  std::erase(items, nullptr);
  return true;
}

// On entry attributes holds the bits the caller wants, on return those of them that are set; after
// a failure it is 0.
bool ShellFolder::GetAttributesOf(PCItemIDList relative, quint32& attributes) const {
  const quint32 mask = attributes;
  attributes = 0;
  Resolved resolved;
  if (!Resolve(relative, resolved)) return false;
  if (resolved.desktopItself) {
    attributes = (ShellAttr::Folder | ShellAttr::HasSubFolder) & mask;
    return true;
  }
  if (resolved.isVirtual) {
    attributes = ShellAttr::Folder & mask;
    return true;
  }
  struct stat info {};
  bool isLink = false;
  if (!StatItem(resolved.path, info, isLink)) return false;
  const bool folder = S_ISDIR(info.st_mode);
  const bool isPlace = resolved.last && resolved.last->IsPlace();
  quint32 bits = ShellAttr::FileSystem;
  if (folder) bits |= ShellAttr::Folder | ShellAttr::FileSysAncestor;
  else bits |= ShellAttr::Stream;
  if (isLink) bits |= ShellAttr::Link;
  if (resolved.last && resolved.last->IsHidden()) bits |= ShellAttr::Hidden | ShellAttr::Ghosted;
  // Places are left out, and so is the folder itself, which an empty list names and which has no
  // last item here.
  if (resolved.last && !isPlace) bits |= ShellAttr::CanRename | ShellAttr::CanDelete;
  // These three bits cost extra work: a permission check, perhaps reading a directory, and finding
  // the drive's type. They are worked out just when asked for; the cheaper ones are set regardless
  // and cut by the mask at the end.
  if ((mask & ShellAttr::ReadOnly) && IsReadOnly(resolved.path, info)) bits |= ShellAttr::ReadOnly;
  if ((mask & ShellAttr::HasSubFolder) && folder && HasSubfolders(resolved.path, info)) bits |= ShellAttr::HasSubFolder;
  if ((mask & ShellAttr::Removable) && isPlace && resolved.last->PlaceKindOf() == ShellItemData::DrivePlace) {
    const DriveType type = DriveInfo().TypeOf(Decoded(resolved.path));
    if (type == DriveType::Removable || type == DriveType::CDROM) bits |= ShellAttr::Removable;
  }
  attributes = bits & mask;
  return true;
}

// For an item on disk the parsing name is its full path, which the desktop's ParseDisplayName
// accepts. The desktop and virtual items have no path, so their branches must come first.
bool ShellFolder::GetDisplayNameOf(PCItemIDList relative, quint32 flags, QString& name) const {
  name.clear();
  Resolved resolved;
  if (!Resolve(relative, resolved)) return false;
  const bool forParsing = flags & ShellName::ForParsing;
  if (resolved.desktopItself) {
    name = forParsing ? DesktopParsingName() : QStringLiteral("Desktop");
  } else if (resolved.isVirtual) {
    name = forParsing ? QStringLiteral("::") + Decoded(resolved.virtualWord) : VirtualDisplayName(resolved.virtualWord);
  } else if (forParsing) {
    name = Decoded(resolved.path);
  } else if (resolved.last) {
    name = resolved.last->IsPlace() ? PlaceDisplayName(*resolved.last) : Decoded(resolved.last->name);
  } else {
    // An empty list names the folder itself, shown by the last part of its path: "data" for
    // "/srv/data", and "/" whole for the root.
    const int slash = m_path.lastIndexOf('/');
    name = Decoded(slash >= 0 && slash + 1 < m_path.size() ? m_path.mid(slash + 1) : m_path);
  }
  return !name.isEmpty();
}

int ShellFolder::CompareIDs(int column, PCItemIDList a, PCItemIDList b) const {
  Q_UNUSED(column);  // one order only: by name
  // A null list sorts before a real one, and two nulls are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  PCItemIDList ia = a, ib = b;
  // In the shell's format each item starts with a two-byte size, so a list within the limit has at
  // most half as many items as bytes. The bound ends the walk when neither list does.
  for (int guard = 0; guard < ItemIDs::kMaxListBytes / 2; ++guard) {
    const bool endA = ItemIDs::IsEmpty(ia), endB = ItemIDs::IsEmpty(ib);
    // The list that ends first comes first, which puts a folder ahead of everything inside it.
    if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
    const int order = CompareItems(ia, ib);
    if (order != 0) return order;
    ia = ItemIDs::Next(ia);
    ib = ItemIDs::Next(ib);
  }
  return 0;
}

bool ShellFolder::GetFindData(PCItemIDList relative, ShellFindData& data) const {
  data = ShellFindData{};
  Resolved resolved;
  // The desktop itself resolves to an empty path and has no file data either.
  if (!Resolve(relative, resolved) || resolved.isVirtual || resolved.path.isEmpty()) return false;
  struct stat info {};
  bool isLink = false;
  // For a link, size and time are those of its target, and the link shows in the attributes alone;
  // a broken link reports its own.
  if (!StatItem(resolved.path, info, isLink)) return false;
  const bool folder = S_ISDIR(info.st_mode);
  data.size = folder ? 0 : static_cast<qint64>(info.st_size);
  // Seconds and nanoseconds are joined into milliseconds: 5 s and 250000000 ns give 5250.
  data.lastWrite = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.st_mtim.tv_sec) * 1000 +
                                                  info.st_mtim.tv_nsec / 1000000);
  if (folder) data.attributes |= FileAttr::Directory;
  if (IsReadOnly(resolved.path, info)) data.attributes |= FileAttr::ReadOnly;
  if (resolved.last && resolved.last->IsHidden()) data.attributes |= FileAttr::Hidden;
  if (isLink) data.attributes |= FileAttr::ReparsePoint;
  return true;
}

// Empty for a list that does not resolve, for virtual items and for the desktop itself; the result
// alone does not tell these apart.
QByteArray ShellFolder::PathOf(PCItemIDList relative) const {
  Resolved resolved;
  if (!Resolve(relative, resolved) || resolved.isVirtual) return {};
  return resolved.path;
}

QString ShellFolder::TypeName(PCItemIDList relative) const {
  Resolved resolved;
  if (!Resolve(relative, resolved)) return {};
  if (resolved.desktopItself || resolved.isVirtual) return QStringLiteral("System Folder");
  if (resolved.last && resolved.last->IsPlace() && resolved.last->PlaceKindOf() == ShellItemData::DrivePlace) {
    switch (DriveInfo().TypeOf(Decoded(resolved.path))) {
      case DriveType::Removable: return QStringLiteral("Removable Disk");
      case DriveType::CDROM: return QStringLiteral("CD Drive");
      case DriveType::Remote: return QStringLiteral("Network Drive");
      default: return QStringLiteral("Local Disk");
    }
  }
  const QMimeDatabase mimes;
  // Folders must be caught before the match by extension, or a folder called "backup.zip" would be
  // described as an archive.
  if (IsFolderPath(resolved.path)) return mimes.mimeTypeForName(QStringLiteral("inode/directory")).comment();
  const QString fileName = resolved.last ? Decoded(resolved.last->name) : Decoded(resolved.path);
  // Goes by the name alone and never opens the file, which keeps a long listing quick; the
  // description follows the extension whatever the file contains.
  return mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).comment();
}
