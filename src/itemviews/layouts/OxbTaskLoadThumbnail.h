#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

#include "itemviews/layouts/OxbFileCollection.h"
#include "itemviews/layouts/OxbTask.h"
#include "platform/Geometry.h"

class OxbContainer;
class OxbImageFileItem;

// One thumbnail request: made on the GUI thread from what the collection and the item say at that moment (the
// file's path, the loading switches and events are copied, so the worker never reads the collection or the item),
// decoded and scaled on the worker, and given to the item on the GUI thread only when the item is the very one that
// asked (same serial, same folder load).
class OxbTaskLoadThumbnail : public OxbTask {
 public:
  OxbTaskLoadThumbnail(OxbFileCollection* collection, TSize requested, OxbImageFileItem* item,
                       OxbContainer* container);

  bool Process() override;
  // Each fills `bitmap` (null on entry) and gives whether a picture with both sides above 0 is there.
  virtual bool LoadImage(QImage& bitmap);
  virtual bool LoadImageFromFile(QImage& bitmap);
  virtual bool LoadAsync(QImage& bitmap);
  virtual bool LoadSync(QImage& bitmap);
  // The thumbnail of a decoded source; null when nothing can be made.
  virtual QImage GetThumbnailImage(const QImage& source);

  // The thumbnail's size for a source of `source` pixels: it covers the requested box by the smaller of the two
  // ratios and is never larger than the source.
  static TSize ThumbnailSize(TSize source, TSize requested);
  // The white and grey checkerboard drawn under transparent pictures.
  static QImage CheckerboardTile();
  // An opaque copy: transparent parts over black.
  static QImage OverBlack(const QImage& image);

  OxbFileCollection* Collection() const { return m_collection; }
  int RequestedWidth() const { return m_requested.cx; }
  int RequestedHeight() const { return m_requested.cy; }
  int SourceWidth() const { return m_source.cx; }
  int SourceHeight() const { return m_source.cy; }
  OxbImageFileItem* Item() const { return m_item; }
  quint64 ItemSerial() const { return m_itemSerial; }
  quint64 Generation() const { return m_generation; }
  // Null once the container is gone.
  OxbContainer* Container() const;
  const QString& FileName() const { return m_fileName; }
  const QImage& Thumbnail() const { return m_thumbnail; }
  bool Succeeded() const { return m_succeeded; }
  // Whether the request has been given to the processor (at most once).
  bool HandedOver() const { return m_handedOver; }
  void SetHandedOver() { m_handedOver = true; }
  // The room the painter had, before the request was sized from it.
  TSize CellSize() const { return m_cell; }
  void SetCellSize(TSize size) { m_cell = size; }

 private:
  OxbFileCollection* m_collection;
  TSize m_requested;
  TSize m_cell;
  TSize m_source;
  TSize m_fullSize;  // the file's own size, when the decode was reduced
  OxbImageFileItem* m_item;  // compared only, never touched off the GUI thread
  quint64 m_itemSerial;
  quint64 m_generation;
  QPointer<OxbContainer> m_container;
  QString m_fileName;
  QImage m_thumbnail;
  bool m_succeeded = false;
  bool m_handedOver = false;

  // Copied from the collection when the request is made.
  bool m_allowDefaultLoading;
  OxbThumbLoadCallbackMode m_callbackMode;
  decltype(OxbFileCollection::OnLoadThumb) m_onLoadThumb;
  decltype(OxbFileCollection::OnGenerateThumb) m_onGenerateThumb;
};
