#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One change inside a watched folder, with the action codes the callers compare: 1 added, 2 removed, 3 modified,
// 4 the old name of a rename, 5 the new name of a rename. A rename inside one folder gives 4 then 5; an entry moved
// between two folders of a watched tree is removed from one and added to the other; an entry moved in from outside
// is added and one moved out is removed.
struct FolderChange {
  enum Action : int { Added = 1, Removed = 2, Modified = 3, RenamedOldName = 4, RenamedNewName = 5 };

  Action action = Added;
  QString path;            // full path of the entry
  QString name;            // its path below the watched folder ("photo.jpg", "2024/photo.jpg")
  bool isFolder = false;

  friend bool operator==(const FolderChange&, const FolderChange&) = default;
};

Q_DECLARE_METATYPE(FolderChange)
