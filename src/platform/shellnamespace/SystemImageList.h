#pragma once

#include "platform/shellnamespace/ItemIdList.h"

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The process-wide list of item icons, reached by index as list and tree views expect. An index stands for a
// kind of icon (a folder, an open folder, a drive of some type, a file type), so every item of one kind shares it;
// small (16 px) and large (32 px) pictures share the indexes. Index 0 is the plain document icon, which also
// stands in when an item cannot be resolved.
// IndexOf and IndexOfKey may be called on any thread; the pictures are made on the GUI thread only.
class SystemImageList {
 public:
  static SystemImageList& Instance();

  // The icon of the item an absolute list names; open picks the open-folder picture for folders.
  int IndexOf(PCItemIDList absolute, bool open);
  // The index of an icon key ("folder", "drive-removable", "mime:image-jpeg|image-x-generic", ...), added when new.
  int IndexOfKey(const QString& key);
  QString KeyAt(int index) const;
  int Count() const;

  // GUI thread only.
  QIcon Icon(int index);
  QPixmap Pixmap(int index, bool large);

 private:
  SystemImageList();
  QIcon MakeIcon(const QString& key) const;

  mutable QMutex m_mutex;
  QStringList m_keys;
  QHash<QString, int> m_indexes;
  QHash<int, QIcon> m_icons;  // GUI thread only
  // A grid draws the same few pictures in every cell, and asking the icon for one costs a cache lookup by a
  // string key: the pictures made, by index and size, with the pixel ratio they were made for. GUI thread only.
  struct MadePixmap {
    qreal ratio;
    QPixmap pixmap;
  };
  QHash<qint64, MadePixmap> m_pixmaps;
};
