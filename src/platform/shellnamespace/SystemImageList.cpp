/*
 * Turns an item's ID list into a small integer that stands for its icon, and makes the icon or
 * pixmap later from that integer. IndexOf reduces the last item to a text key, and IndexOfKey
 * gives each distinct key its position in m_keys, so files of one type share an index. Icon goes
 * back from index to key, builds through MakeIcon and caches the result; Pixmap keeps a second
 * cache by size. The mutex covers the key table, not these two caches.
 */
#include "platform/shellnamespace/SystemImageList.h"

#include "platform/shellnamespace/DriveInfo.h"
#include "platform/shellnamespace/ShellItemData.h"

#include <QFile>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QMimeDatabase>

namespace {

const QString kFileKey = QStringLiteral("file");

QString PlaceKey(const ShellItemData& place) {
  switch (place.PlaceKindOf()) {
    case ShellItemData::HomePlace: return QStringLiteral("home");
    case ShellItemData::PicturesPlace: return QStringLiteral("pictures");
    case ShellItemData::FileSystemPlace: return QStringLiteral("filesystem");
    case ShellItemData::VirtualPlace: return QStringLiteral("virtual:") + QString::fromLatin1(place.name);
    case ShellItemData::DrivePlace: break;
  }
  switch (DriveInfo().TypeOf(QFile::decodeName(place.name))) {
    case DriveType::Removable: return QStringLiteral("drive-removable");
    case DriveType::CDROM: return QStringLiteral("drive-optical");
    case DriveType::Remote: return QStringLiteral("drive-remote");
    default: return QStringLiteral("drive-harddisk");
  }
}

// MatchExtension goes by the name alone, so the bare name is enough and no content is read. For
// instance, photo.jpg gives mime:image-jpeg|image-x-generic, while a name of no known type shares
// the plain file key.
QString FileKey(const QByteArray& name) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(name), QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return kFileKey;
  return QStringLiteral("mime:") + type.iconName() + QLatin1Char('|') + type.genericIconName();
}

}  // namespace

SystemImageList& SystemImageList::Instance() {
  static SystemImageList list;
  return list;
}

// The order fixes file at 0, folder at 1 and folder-open at 2. Index 0 must stay the plain file,
// since IndexOf returns it for a null or undecodable list.
SystemImageList::SystemImageList() {
  for (const QString& key : {kFileKey, QStringLiteral("folder"), QStringLiteral("folder-open")}) {
    m_indexes.insert(key, static_cast<int>(m_keys.size()));
    m_keys.append(key);
  }
}

int SystemImageList::IndexOfKey(const QString& key) {
  QMutexLocker lock(&m_mutex);
  const auto found = m_indexes.constFind(key);
  if (found != m_indexes.constEnd()) return found.value();
  // The size before the append is the new key's position, so the first key added after the
  // constructor's three gets 3. Search and append share one lock, so two threads cannot give the
  // same key two indexes.
  const int index = static_cast<int>(m_keys.size());
  m_keys.append(key);
  m_indexes.insert(key, index);
  return index;
}

int SystemImageList::IndexOf(PCItemIDList absolute, bool open) {
  if (!absolute) return 0;
  if (ItemIDs::IsEmpty(absolute)) return IndexOfKey(QStringLiteral("desktop"));
  const std::optional<ShellItemData> last = ShellItemData::Decode(ItemIDs::Last(absolute));
  if (!last) return 0;
  if (last->IsPlace()) return IndexOfKey(PlaceKey(*last));
  if (last->kind == ShellItemData::Folder) return IndexOfKey(open ? QStringLiteral("folder-open") : QStringLiteral("folder"));
  return IndexOfKey(FileKey(last->name));
}

QString SystemImageList::KeyAt(int index) const {
  QMutexLocker lock(&m_mutex);
  // An index out of range gives an empty string, which Icon then treats as the plain file key.
  return m_keys.value(index);
}

int SystemImageList::Count() const {
  QMutexLocker lock(&m_mutex);
  return static_cast<int>(m_keys.size());
}

QIcon SystemImageList::MakeIcon(const QString& key) const {
  using Type = QAbstractFileIconProvider::IconType;
  const QFileIconProvider provider;
  // The theme's icon of that name where it has one, else the standard icon of the kind; only the icon asked for is
  // made.
  const auto themed = [&provider](const char* name, Type kind) {
    return QIcon::fromTheme(QLatin1String(name), provider.icon(kind));
  };
  if (key == QLatin1String("folder")) return provider.icon(Type::Folder);
  if (key == QLatin1String("folder-open")) return themed("folder-open", Type::Folder);
  if (key == QLatin1String("home")) return themed("user-home", Type::Folder);
  if (key == QLatin1String("pictures")) return themed("folder-pictures", Type::Folder);
  if (key == QLatin1String("desktop")) return provider.icon(Type::Desktop);
  if (key == QLatin1String("filesystem") || key == QLatin1String("drive-harddisk"))
    return themed("drive-harddisk", Type::Drive);
  if (key == QLatin1String("drive-removable")) return themed("drive-removable-media", Type::Drive);
  if (key == QLatin1String("drive-optical")) return themed("drive-optical", Type::Drive);
  if (key == QLatin1String("drive-remote") || key == QLatin1String("virtual:Network"))
    return provider.icon(Type::Network);
  if (key == QLatin1String("virtual:RecycleBin")) return provider.icon(Type::Trashcan);
  // Must come after the exact tests for Network and RecycleBin, because this prefix matches their
  // keys too.
  if (key.startsWith(QLatin1String("virtual:"))) return provider.icon(Type::Computer);
  if (key.startsWith(QLatin1String("mime:"))) {
    const QStringList names = key.mid(5).split(QLatin1Char('|'));
    // Built from the inside out: the specific name wins, then the generic one, then the provider's
    // file icon.
    const QIcon generic = QIcon::fromTheme(names.value(1), provider.icon(Type::File));
    return QIcon::fromTheme(names.value(0), generic);
  }
  return provider.icon(Type::File);
}

QIcon SystemImageList::Icon(int index) {
  const auto cached = m_icons.constFind(index);
  if (cached != m_icons.constEnd()) return cached.value();
  const QString key = KeyAt(index);
  const QIcon icon = MakeIcon(key.isEmpty() ? kFileKey : key);
  m_icons.insert(index, icon);
  return icon;
}

QPixmap SystemImageList::Pixmap(int index, bool large) {
  const int side = large ? 32 : 16;
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // Doubling leaves the low bit for the size: index 5 uses slot 10 for small and 11 for large.
  const qint64 slot = qint64(index) * 2 + (large ? 1 : 0);
  const auto made = m_pixmaps.constFind(slot);
  // A pixmap made for another ratio counts as a miss, and the insert below replaces it.
  if (made != m_pixmaps.constEnd() && made->ratio == ratio) return made->pixmap;
  const QPixmap pixmap = Icon(index).pixmap(side, side);
  m_pixmaps.insert(slot, {ratio, pixmap});
  return pixmap;
}
