#pragma once

#include "mainwindow/ChangedPhotoFiles.h"

#include <QList>
#include <QString>

// The store's list of its photos, kept in the store folder beside their files, so that a run that ends without
// closing its window (a crash, a kill, a power cut) leaves its edits where the next start finds them: each photo's
// path, its state file and what its file was like when the edits were stored.
//
//   <ChangedPhotos>
//     <Photo path="/home/u/a.jpg" state_file="100_xml.xml" size="52311" modified="1766044800123"/>
//   </ChangedPhotos>
class ChangedPhotosManifest {
 public:
  struct Entry {
    QString Photo;
    TempPaths Files;
    bool operator==(const Entry& other) const = default;
  };

  // What a crashed run's list offers: the entries whose photo and state file are still as they were, in order, and
  // how many were left out.
  struct Recovery {
    QList<Entry> Restorable;
    int LeftOut = 0;
  };

  static QString FileName();

  // Takes the photo file's size and modification time into `files`; false when there is no such file.
  static bool TakeIdentity(const QString& photo, TempPaths& files);
  // True when the photo's file is still the one the entry was stored for.
  static bool PhotoUnchanged(const Entry& entry);

  // Replaces the list atomically: a crash while writing leaves the previous list whole.
  static bool Write(const QString& path, const QList<Entry>& entries);
  // The list in a file; nothing for a missing or malformed one. Entries that could not have been written by the
  // store (a state file name that is not a store name, a photo path that is not absolute, a second entry of a photo
  // or of a state file) are dropped, so nothing read here can point outside the store folder.
  static QList<Entry> Read(const QString& path);

  // Splits a crashed run's entries into those that can come back and those that cannot: a photo whose file vanished
  // or changed since, or whose state file is missing from `storeFolder` (ending in a separator).
  static Recovery Check(const QList<Entry>& entries, const QString& storeFolder);
};
