#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// Bits of an item's attributes, with the values the callers' numbers use.
namespace ShellAttr {
constexpr quint32 CanRename = 0x00000010;
constexpr quint32 CanDelete = 0x00000020;
constexpr quint32 Ghosted = 0x00008000;      // shown dimmed: hidden entries
constexpr quint32 Link = 0x00010000;         // a symbolic link
constexpr quint32 ReadOnly = 0x00040000;     // no write permission, or the owner's write bit is clear
constexpr quint32 Hidden = 0x00080000;       // the name begins with a full stop
constexpr quint32 Stream = 0x00400000;       // a file
constexpr quint32 Removable = 0x02000000;    // a removable or optical drive place
constexpr quint32 FileSysAncestor = 0x10000000;
constexpr quint32 Folder = 0x20000000;
constexpr quint32 FileSystem = 0x40000000;   // the item has a path on disk (virtual places do not)
constexpr quint32 HasSubFolder = 0x80000000u;
}  // namespace ShellAttr

// What to enumerate.
namespace ShellEnum {
constexpr quint32 Folders = 0x20;
constexpr quint32 NonFolders = 0x40;
constexpr quint32 IncludeHidden = 0x80;
}  // namespace ShellEnum

// Forms of display name.
namespace ShellName {
constexpr quint32 Normal = 0x0000;
constexpr quint32 InFolder = 0x0001;
constexpr quint32 ForParsing = 0x8000;  // full native path for file-system items, "::Name" for virtual ones
}  // namespace ShellName

// Windows-style file attribute bits, as find data and the file list report them.
namespace FileAttr {
constexpr quint32 ReadOnly = 0x01;
constexpr quint32 Hidden = 0x02;
constexpr quint32 System = 0x04;
constexpr quint32 Directory = 0x10;
constexpr quint32 Archive = 0x20;
constexpr quint32 ReparsePoint = 0x400;  // a symbolic link
}  // namespace FileAttr

struct ShellFindData {
  qint64 size = 0;
  QDateTime lastWrite;  // invalid when unknown
  quint32 attributes = 0;
};

class ShellFolder;
using ShellFolderPtr = std::shared_ptr<const ShellFolder>;

// One folder of the shell namespace: the desktop (a virtual root whose children are Home, Pictures, the file
// system's root and the mounted removable, optical and network drives) or a folder of the file system. Items are
// named by item-ID lists relative to the folder (for the desktop, relative and absolute lists are the same).
// A folder is immutable; every method may be called on any thread, and a folder may be shared between threads.
// Failures are results: null lists, false, empty names, 0; nothing throws. Links are followed to decide whether an
// item is a folder (a link to a folder can be browsed into), and reported with the Link attribute.
class ShellFolder {
 public:
  static ShellFolderPtr Desktop();

  bool IsDesktop() const { return m_desktop; }
  // The folder's absolute list (empty for the desktop); owned by the folder.
  PCItemIDList AbsoluteIDList() const { return m_absolute.get(); }
  // The folder's native path; empty for the desktop.
  const QByteArray& NativePath() const { return m_path; }

  // Parses a name into a list relative to this folder: on the desktop an absolute path (or "::Name" of a virtual
  // item), elsewhere a path relative to the folder. Every part must exist. Null on failure.
  UniquePidl ParseDisplayName(const QString& name) const;
  // The folder an item names; null when the item is not a folder of the file system or cannot be resolved.
  // An empty list on the desktop gives the desktop.
  ShellFolderPtr BindToObject(PCItemIDList relative) const;
  // The folder's children as one-item relative lists, folders first, then by name as people sort them. False
  // when the folder cannot be read (missing, not a folder, no permission); the items are then left empty.
  // With a prefix (the folder's absolute list, say) each child's list starts with the prefix's items.
  bool EnumObjects(quint32 flags, std::vector<UniquePidl>& items, PCItemIDList prefix = nullptr) const;
  // The attributes of `mask` that hold for the item (mask in, bits out). False when the item cannot be resolved
  // or no longer exists.
  bool GetAttributesOf(PCItemIDList relative, quint32& attributes) const;
  // The item's name: its own name (ShellName::Normal, ShellName::InFolder) or, with ShellName::ForParsing, its
  // full path. Refusal gives false and an empty name.
  bool GetDisplayNameOf(PCItemIDList relative, quint32 flags, QString& name) const;
  // Order of two lists relative to this folder, item by item: places first in their fixed order, folders before
  // files, then names as people sort them (case and digit runs considered), then their bytes; -1, 0 or 1.
  // 0 means both lists name the same item.
  int CompareIDs(int column, PCItemIDList a, PCItemIDList b) const;
  // Size, time of the last write and file attributes of an item; false when it cannot be read.
  bool GetFindData(PCItemIDList relative, ShellFindData& data) const;
  // The item's native path; empty for virtual items and lists that cannot be resolved.
  QByteArray PathOf(PCItemIDList relative) const;
  // The kind of item as people name it ("Folder", "JPEG image", ...); empty when the item cannot be resolved.
  QString TypeName(PCItemIDList relative) const;

  // Parsing names of the desktop and its virtual items.
  static QString DesktopParsingName();

 private:
  struct Resolved;
  ShellFolder(bool desktop, QByteArray path, UniquePidl absolute);
  bool Resolve(PCItemIDList relative, Resolved& out) const;
  bool EnumDesktop(quint32 flags, std::vector<UniquePidl>& items) const;

  bool m_desktop = false;
  QByteArray m_path;
  UniquePidl m_absolute;
};
