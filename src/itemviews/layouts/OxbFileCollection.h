#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

#include "itemviews/OxbStandardList.h"
#include "platform/Geometry.h"
#include "platform/shellnamespace/ShellFolder.h"

class OxbContainer;
class OxbFileController;
class OxbFileFilters;
class OxbFileItem;
class OxbImageFileItem;
class OxbTask;
class OxbTaskList;
class OxbTaskProcessor;

enum OxbThumbLoadCallbackMode : std::uint8_t { tlcmAsync = 0, tlcmSync = 1 };
enum OxbCaptionContentKind : std::uint8_t { cckFullPath = 0, cckFullName = 1, cckNameAsInSystem = 2 };

// The entries of one shell folder as items: a path or a special name ("MyComputer", "Desktop", "MyDocuments", ...)
// is enumerated, the filters choose the entries, each becomes a file item (an image file item when its extension is
// one of HasThumbFiles), the folder's changes are followed as the watcher reports them, and thumbnails are decoded
// on a worker thread while the views are idle.
//
//   auto* photos = new OxbPhotoFileCollection(window);
//   photos->Filters()->SetShowFolders(false);
//   gridContainer->SetCollection(photos);          // and a filmstrip container too
//   photos->SetDirectory("/home/me/Pictures");
//
// GUI thread only; OnLoadThumb and OnGenerateThumb are raised on the worker thread.
class OxbFileCollection : public OxbStandardListCollection {
  Q_OBJECT
 public:
  static const QString DefaultHasThumbFiles;

  explicit OxbFileCollection(QObject* parent = nullptr);
  ~OxbFileCollection() override;

  using OxbStandardListCollection::IndexOf;
  // The first file item whose name (without folder) equals the text ignoring case; -1 when none.
  virtual int IndexOf(const QString& fileName) const;
  void OnViewIdle(OxbContainer* container) override;
  void OnViewIdleReset(OxbContainer*) override {}

  // Folder
  // Same name as before: nothing (use Refresh). "": no folder, no items.
  void SetDirectory(const QString& folderName);
  const QString& Directory() const { return m_folderName; }
  virtual void LoadDirectory();
  virtual void Refresh() { LoadDirectory(); }
  bool CanLevelUp() const;
  void LevelUp();
  // A new list without the last ID; null for null.
  static UniquePidl GetParentPidl(PCItemIDList absolute);
  PCItemIDList FolderPidl() const { return m_folderPidl.get(); }
  // Counts folder loads; thumbnails made for an earlier load are dropped.
  quint64 LoadGeneration() const { return m_loadGeneration; }
  void Sort();
  virtual int FileCompare(QObject* sender, const ShellFolder* folder, OxbItem* first, OxbItem* second);

  // Entries and changes
  void AddFile(OxbFileController* sender, UniquePidl absolute);
  void AddFileToCollection(UniquePidl absolute);
  void ChangeFile(OxbFileController* sender, int action, const QString& fullPath);
  virtual bool IsImageFile(PCItemIDList absolute);
  // Takes ownership of the list.
  virtual OxbFileItem* CreateFileItem(PItemIDList absolute);

  // Properties
  OxbFileFilters* Filters() { return GetFilters(); }
  virtual OxbFileFilters* GetFilters();
  virtual void SetFilters(OxbFileFilters*) {}  // the filters are edited in place
  virtual QString GetHasThumbFiles() const;
  virtual void SetHasThumbFiles(const QString& text);
  const QStringList& HasThumbExtensions() const { return m_thumbExtensions; }
  int MinThumbnailWidth() const { return m_minThumbnailWidth; }
  virtual void SetMinThumbnailWidth(int value);
  int MinThumbnailHeight() const { return m_minThumbnailHeight; }
  virtual void SetMinThumbnailHeight(int value);
  OxbCaptionContentKind CaptionContent() const { return m_captionContent; }
  virtual void SetCaptionContent(OxbCaptionContentKind value);
  bool UseGdiplusGraphicContainer() const { return m_useGdiplusGraphicContainer; }
  virtual void SetUseGdiplusGraphicContainer(bool value);
  bool AllowDefaultThumbLoading = true;
  OxbThumbLoadCallbackMode ThumbLoadCallbackMode = tlcmAsync;

  // Thumbnails
  // A painter's request for a thumbnail of this size.
  virtual void LoadThumbnail(TSize size, OxbImageFileItem* item, OxbContainer* container);
  void TaskComplete(OxbTaskProcessor* sender, OxbTask* task);
  // The file of an item was written anew: its thumbnail shows what the file held before and is made again.
  virtual void ThumbnailOutdated(OxbImageFileItem* item);
  // The size a thumbnail request ends up with, before the one-per-container rule (exposed for tests).
  TSize RequestSize(TSize cell, const OxbImageFileItem* item) const;

  OxbFileController* Controller() const { return m_controller.get(); }
  OxbTaskProcessor* Processor() const { return m_processor.get(); }
  OxbTaskList* PendingRequests() const { return m_requests.get(); }

  std::function<int(QObject* Sender, const ShellFolder* Folder, OxbItem* First, OxbItem* Second)> OnCompare;
  std::function<void(QObject* Sender, const QString& FileName, bool& Accept)> OnGetHasThumb;
  // Worker thread. Image is null on entry; a picture stored there is used. Left null, DefaultLoading = true asks the
  // collection to decode the file itself (when AllowDefaultThumbLoading is off).
  std::function<void(QObject* Sender, const QString& FileName, QImage& Image, bool& DefaultLoading)> OnLoadThumb;
  // Worker thread. A picture stored in Thumbnail replaces the built-in scaling.
  std::function<void(QObject* Sender, const QImage& Image, int ThumbWidth, int ThumbHeight, QImage& Thumbnail)>
      OnGenerateThumb;

 protected:
  virtual OxbFileFilters* CreateFileFilters();
  virtual void OnFilterChanged();

 private:
  void StopThumbnails();
  void InvalidateContainers();
  OxbFileItem* FindByName(const QString& name) const;
  void ContentChanged(OxbFileItem* item);
  void ReadAgainKeepingSelection();
  void HandOver(OxbTask* request);
  bool ProcessorHoldsRequestOf(OxbContainer* container) const;
  bool HasRequestOf(OxbContainer* container) const;
  void RequestNextVisible(OxbContainer* container, TSize cell);

  std::unique_ptr<OxbFileController> m_controller;
  std::unique_ptr<OxbTaskProcessor> m_processor;
  std::unique_ptr<OxbTaskList> m_requests;
  std::unique_ptr<OxbFileFilters> m_filters;
  QString m_folderName;
  UniquePidl m_folderPidl;
  QString m_renamedFrom;
  QStringList m_thumbExtensions;
  quint64 m_loadGeneration = 0;
  int m_minThumbnailWidth = 100;
  int m_minThumbnailHeight = 100;
  OxbCaptionContentKind m_captionContent = cckNameAsInSystem;
  bool m_useGdiplusGraphicContainer = false;
};
