/*
 * Turns an image file, or a picture supplied by the load event, into a thumbnail that covers the
 * requested box. Process first gets a source through LoadImage, whose order of attempts follows
 * the collection's switches, then records the full picture size and passes the source to
 * GetThumbnailImage. That size has to be set before the scaling, which takes its proportions from
 * it. Both stages work on what the constructor copied.
 */
#include "itemviews/layouts/OxbTaskLoadThumbnail.h"

#include <QPainter>

#include <algorithm>

#include "externals/imaging/codecs/Thumbnailer.h"
#include "itemviews/OxbContainer.h"
#include "itemviews/layouts/OxbImageFileItem.h"

namespace {

// A first decode this much larger than the request covers the cell for pictures up to 3:2 against a square cell;
// other proportions are decoded once more at the size they need.
constexpr int kFirstDecodeMarginPercent = 150;

bool Usable(const QImage& image) { return !image.isNull() && image.width() > 0 && image.height() > 0; }

}  // namespace

// Must run while the collection and item are alive, since it reads both. A null item gives serial
// 0 and an empty file name, which makes the file load fail; a null collection gives default
// loading and no events.
OxbTaskLoadThumbnail::OxbTaskLoadThumbnail(OxbFileCollection* collection, TSize requested, OxbImageFileItem* item,
                                           OxbContainer* container)
    : m_collection(collection),
      m_requested(requested),
      m_item(item),
      m_itemSerial(item ? item->Serial() : 0),
      m_generation(collection ? collection->LoadGeneration() : 0),
      m_container(container),
      m_fileName(item ? item->GetFileName(true) : QString()),
      m_allowDefaultLoading(collection ? collection->AllowDefaultThumbLoading : true),
      m_callbackMode(collection ? collection->ThumbLoadCallbackMode : tlcmAsync),
      m_onLoadThumb(collection ? collection->OnLoadThumb : nullptr),
      m_onGenerateThumb(collection ? collection->OnGenerateThumb : nullptr) {}

OxbContainer* OxbTaskLoadThumbnail::Container() const { return m_container.data(); }

bool OxbTaskLoadThumbnail::Process() {
  m_thumbnail = QImage();
  try {
    QImage source;
    // Stays zero unless LoadImageFromFile succeeds; a picture from the event is then measured by
    // its own pixels below.
    m_fullSize = {};
    // Both tests are needed: LoadAsync can return true without a picture, to end the search. False
    // leaves the task unprocessed, so a later Execute tries again.
    if (!LoadImage(source) || !Usable(source)) return false;
    m_source = m_fullSize.cx > 0 && m_fullSize.cy > 0 ? m_fullSize : TSize(source.width(), source.height());
    m_thumbnail = GetThumbnailImage(source);
    return true;
  } catch (...) {
    // An exception from an event ends here as a failed load, so it does not end the worker's run.
    m_thumbnail = QImage();
    return false;
  }
}

bool OxbTaskLoadThumbnail::LoadImage(QImage& bitmap) {
  const bool async = m_callbackMode == tlcmAsync;
  if (m_allowDefaultLoading) {
    if (LoadImageFromFile(bitmap)) return true;
    return async ? LoadAsync(bitmap) : LoadSync(bitmap);
  }
  // With default loading off the event comes first, and the file is read only when that attempt
  // returns false.
  if (async ? LoadAsync(bitmap) : LoadSync(bitmap)) return true;
  return LoadImageFromFile(bitmap);
}

bool OxbTaskLoadThumbnail::LoadImageFromFile(QImage& bitmap) {
  bitmap = QImage();
  if (m_fileName.isEmpty()) return false;
  // The engine decodes at a reduced scale where the format allows, upright, and refuses pictures whose header
  // claims more pixels than it may allocate.
  const int firstSide = std::max(1, std::max(m_requested.cx, m_requested.cy) * kFirstDecodeMarginPercent / 100);
  vek::SourceInfo info;
  QImage image = vek::LoadThumbnail(m_fileName, firstSide, &info);
  if (!Usable(image)) return false;
  const TSize full = info.size.isValid() && !info.size.isEmpty() ? TSize(info.size.width(), info.size.height())
                                                                  : TSize(image.width(), image.height());
  // For a 100x100 request the first decode asks for 150. A 3000x2000 picture needs 150x100 and is
  // done; a 4000x1000 one needs 400x100, so it is decoded again at 401.
  const TSize needed = ThumbnailSize(full, m_requested);
  // A picture already decoded at full size has no more detail to give, so it is never read twice.
  const bool reduced = image.width() < full.cx || image.height() < full.cy;
  if (reduced && (image.width() < needed.cx || image.height() < needed.cy)) {
    QImage larger = vek::LoadThumbnail(m_fileName, std::max(needed.cx, needed.cy) + 1, &info);
    // If the second decode fails, the smaller first one is kept and scaled up later.
    if (Usable(larger)) image = larger;
  }
  bitmap = image;
  m_fullSize = full;
  return true;
}

bool OxbTaskLoadThumbnail::LoadAsync(QImage& bitmap) {
  if (!m_onLoadThumb) return true;  // nobody to ask: nothing more will come
  bool defaultLoading = false;
  try {
    m_onLoadThumb(m_collection, m_fileName, bitmap, defaultLoading);
  } catch (...) {
    bitmap = QImage();
  }
  if (Usable(bitmap)) return true;
  bitmap = QImage();
  // Without a picture, the handler's flag decides: left false, the true returned here stops
  // LoadImage from falling back to the file; set to true, it lets the fallback run.
  return !defaultLoading;
}

bool OxbTaskLoadThumbnail::LoadSync(QImage& bitmap) { return Usable(bitmap); }

TSize OxbTaskLoadThumbnail::ThumbnailSize(TSize source, TSize requested) {
  const int W = source.cx, H = source.cy, w = requested.cx, h = requested.cy;
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return {};
  if (w >= W && h >= H) return source;
  const double rx = double(W) / w, ry = double(H) / h;
  // The smaller ratio fills its side exactly and the other side overhangs: 400x300 for 100x100 has
  // ratios 4 and 3 and gives 133x100. A 50x1000 source would come out as 100x2000, so it keeps its
  // own size.
  TSize size = rx >= ry ? TSize(int(W / ry), h) : TSize(w, int(H / rx));
  // Covering a box wider than a narrow source would enlarge it: the source's own size is as large as it gets.
  if (size.cx > W || size.cy > H) size = source;
  return size;
}

QImage OxbTaskLoadThumbnail::CheckerboardTile() {
  // Squares of 4 pixels, white over grey (159).
  QImage tile(8, 8, QImage::Format_RGB32);
  // Two squares each way make the tile repeat without a seam as a brush.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tile.setPixel(x, y, ((x / 4) + (y / 4)) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(159, 159, 159));
  return tile;
}

QImage OxbTaskLoadThumbnail::OverBlack(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage opaque(image.size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the fill must come before the drawing.
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

QImage OxbTaskLoadThumbnail::GetThumbnailImage(const QImage& source) {
  if (!Usable(source)) return {};
  // Sized from the full picture because a reduced decode has rounded sides: 4000x3000 gives
  // 133x100 for a 100x100 request, while a 150x113 decode of it would give 132x100.
  const TSize full = m_source.cx > 0 && m_source.cy > 0 ? m_source : TSize(source.width(), source.height());
  const TSize size = ThumbnailSize(full, m_requested);
  if (size.cx <= 0 || size.cy <= 0) return {};
  if (m_onGenerateThumb) {
    QImage thumbnail;
    m_onGenerateThumb(m_collection, source, size.cx, size.cy, thumbnail);
    // A handler that leaves the image null hands the work back to the scaling below.
    if (Usable(thumbnail)) return thumbnail;
  }
  if (!source.hasAlphaChannel()) {
    if (source.width() == size.cx && source.height() == size.cy) return source.convertToFormat(QImage::Format_RGB32);
    // The aspect ratio can be ignored because the size already carries the picture's proportions.
    return source.scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
  }
  QImage thumbnail(size.cx, size.cy, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&thumbnail);
  // Covers every pixel before the picture is blended over it, so the result is opaque despite its
  // alpha format.
  painter.fillRect(thumbnail.rect(), QBrush(CheckerboardTile()));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(0, 0, size.cx, size.cy), source);
  painter.end();
  return thumbnail;
}
