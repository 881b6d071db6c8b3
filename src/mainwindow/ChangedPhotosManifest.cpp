/*
 * Stores the list of changed photos as XML, one element per photo with everything in attributes,
 * and sorts out which entries can still be used. Write produces the file, Read parses it and drops
 * entries that fail its checks, and Check then compares the remaining ones with the disk. That
 * comparison goes through TakeIdentity, so the size and time in an entry must have been taken the
 * same way to match.
 */
#include "mainwindow/ChangedPhotosManifest.h"

#include "platform/FileIdentity.h"
#include "shell/XMLWrapper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kRoot = QStringLiteral("ChangedPhotos");
const QString kPhoto = QStringLiteral("Photo");
const QString kPath = QStringLiteral("path");
const QString kStateFile = QStringLiteral("state_file");
const QString kSize = QStringLiteral("size");
const QString kModified = QStringLiteral("modified");

// Far more than a list of every number the store can give out; a larger file is not one of ours.
constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

// A missing attribute comes back as empty text, which EntryOf then refuses: it is neither a number
// nor an absolute path.
QString Attribute(const XML::XMLNodeWrapper& node, const QString& name) {
  QString value;
  node.GetAttributeValue(name, value, QString());
  return value;
}

// The entry of one element; an empty photo when the element does not describe one the store could have written.
ChangedPhotosManifest::Entry EntryOf(const XML::XMLNodeWrapper& node) {
  QString name;
  if (!node.GetName(name) || name != kPhoto) return {};
  ChangedPhotosManifest::Entry entry{Attribute(node, kPath), {Attribute(node, kStateFile)}};
  bool sizeOk = false, modifiedOk = false;
  entry.Files.PhotoSize = Attribute(node, kSize).toLongLong(&sizeOk);
  entry.Files.PhotoModifiedMs = Attribute(node, kModified).toLongLong(&modifiedOk);
  // A negative size is refused, so the -1 of an unset TempPaths never passes. The time has no such
  // limit, because a file dated before 1970 has a negative one.
  if (!sizeOk || !modifiedOk || entry.Files.PhotoSize < 0 || !QDir::isAbsolutePath(entry.Photo) ||
      ChangedPhotoFiles::NumberOf(entry.Files.StateFile) < 0)
    return {};
  return entry;
}

}  // namespace

QString ChangedPhotosManifest::FileName() { return QStringLiteral("ChangedPhotos.xml"); }

bool ChangedPhotosManifest::TakeIdentity(const QString& photo, TempPaths& files) {
  const FileIdentity file = FileIdentity::Of(photo);
  // On failure `files` keeps its old values; on success only size and time change, never
  // StateFile.
  if (!file.regular) return false;
  files.PhotoSize = file.size;
  // The division drops the part below a millisecond: 1766044800123456789 ns becomes 1766044800123.
  files.PhotoModifiedMs = file.modifiedNs / 1'000'000;
  return true;
}

bool ChangedPhotosManifest::PhotoUnchanged(const Entry& entry) {
  TempPaths now;
  return TakeIdentity(entry.Photo, now) && now.PhotoSize == entry.Files.PhotoSize &&
         now.PhotoModifiedMs == entry.Files.PhotoModifiedMs;
}

bool ChangedPhotosManifest::Write(const QString& path, const QList<Entry>& entries) {
  XML::XMLDocumentWrapper document;
  XML::XMLNodeWrapper root = document.AppendNode(kRoot);
  if (!root) return false;
  for (const Entry& entry : entries) {
    XML::XMLNodeWrapper node = root.AppendNode(kPhoto);
    node.SetAttributeValue(kPath, entry.Photo);
    node.SetAttributeValue(kStateFile, entry.Files.StateFile);
    node.SetAttributeValue(kSize, QString::number(entry.Files.PhotoSize));
    node.SetAttributeValue(kModified, QString::number(entry.Files.PhotoModifiedMs));
  }
  return document.Save(path);
}

QList<ChangedPhotosManifest::Entry> ChangedPhotosManifest::Read(const QString& path) {
  const QFileInfo info(path);
  XML::XMLDocumentWrapper document;
  // The size is tested before loading, so an oversized file is never parsed.
  if (!info.isFile() || info.size() > kMaxFileSize || !document.Load(path)) return {};
  const XML::XMLNodeWrapper root = document.GetRootNode();
  QString name;
  if (!root || !root.GetName(name) || name != kRoot) return {};
  QList<Entry> entries;
  QSet<QString> photos, stateFiles;
  for (int i = 0; i < root.GetNodesCount(); ++i) {
    const Entry entry = EntryOf(root.GetNode(i));
    // An empty photo is how EntryOf reports a refused element. Sharing either the photo or the
    // state file with an earlier entry is enough to be dropped, so the first one in the file wins.
    if (entry.Photo.isEmpty() || photos.contains(entry.Photo) || stateFiles.contains(entry.Files.StateFile)) continue;
    photos.insert(entry.Photo);
    stateFiles.insert(entry.Files.StateFile);
    entries.append(entry);
  }
  return entries;
}

ChangedPhotosManifest::Recovery ChangedPhotosManifest::Check(const QList<Entry>& entries,
                                                             const QString& storeFolder) {
  Recovery recovery;
  for (const Entry& entry : entries) {
    // The names are joined as they stand, so "/store/" and "100_xml.xml" give
    // "/store/100_xml.xml".
    if (PhotoUnchanged(entry) && QFileInfo(storeFolder + entry.Files.StateFile).isFile())
      recovery.Restorable.append(entry);
    else
      ++recovery.LeftOut;
  }
  return recovery;
}
