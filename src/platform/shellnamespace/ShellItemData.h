#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// What one item of our item-ID lists holds: [kind][sub][name bytes][0].
// - A place is a child of the desktop. Its sub byte says which place, its name is the folder it stands for (an
//   absolute native path), or, for a virtual place, a word such as "Network". A list that starts with a place is
//   therefore self-contained: the path of any item is the place's path plus the names that follow.
// - A folder or file entry holds one name of the file system, as the raw bytes the kernel gave (names that are not
//   valid UTF-8 survive a round trip), and flags seen when the entry was read.
struct ShellItemData {
  enum Kind : quint8 { Place = 0x1F, Folder = 0x31, File = 0x32 };
  enum PlaceKind : quint8 { HomePlace = 1, PicturesPlace = 2, FileSystemPlace = 3, DrivePlace = 4, VirtualPlace = 5 };
  enum Flag : quint8 { HiddenFlag = 0x01, LinkFlag = 0x02 };

  Kind kind = File;
  quint8 sub = 0;  // the place kind for places, the flags for entries
  QByteArray name;

  static ShellItemData MakePlace(PlaceKind place, const QByteArray& pathOrWord);
  static ShellItemData MakeEntry(bool folder, const QByteArray& name, bool link);
  // The sub byte of an entry of this name.
  static quint8 EntryFlags(QByteArrayView name, bool link);

  bool IsPlace() const { return kind == Place; }
  bool IsVirtual() const { return kind == Place && sub == VirtualPlace; }
  bool IsFolderLike() const { return kind != File; }
  PlaceKind PlaceKindOf() const { return static_cast<PlaceKind>(sub); }
  bool IsHidden() const { return kind != Place && (sub & HiddenFlag); }
  bool IsLink() const { return kind != Place && (sub & LinkFlag); }

  QByteArray Encode() const;
  // The data of the item at this position; none for a damaged or foreign item.
  static std::optional<ShellItemData> Decode(PCItemIDList item);

  // What Decode reads, without copying: the name views the item's own bytes and lives as long as the list.
  struct View {
    Kind kind = File;
    quint8 sub = 0;
    QByteArrayView name;
    bool IsPlace() const { return kind == Place; }
    bool IsHidden() const { return kind != Place && (sub & HiddenFlag); }
    bool IsLink() const { return kind != Place && (sub & LinkFlag); }
  };
  static std::optional<View> Peek(PCItemIDList item);
};
