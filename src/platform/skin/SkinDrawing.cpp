/*
 * Draws rectangular parts of a picture: cut into nine pieces that grow with the target, with one
 * colour made transparent, or blended at a given opacity. The nine-piece path goes from
 * DrawSkinPicture, which fits the slices to the target, through CreateSkinImage to FillPiece for
 * each piece. Source parts must lie wholly inside the picture; otherwise nothing is drawn, or a
 * null image is returned. The painter's state is saved and restored around each drawing. The keyed
 * copies are the only state kept between calls, in a cache behind a mutex.
 */
#include "platform/skin/SkinDrawing.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace {

bool InsidePicture(const QImage& picture, const TRect& r) {
  return !picture.isNull() && !r.IsEmpty() && TRect(0, 0, picture.width(), picture.height()).Contains(r);
}

// Paints one piece: the picture part src fills dst, stretched along the axes that say so and tiled (from dst's
// top-left) along the others.
void FillPiece(QPainter& painter, const QImage& picture, const TRect& src, const TRect& dst, bool stretchX,
               bool stretchY) {
  if (src.IsEmpty() || dst.IsEmpty()) return;
  // An axis that already has the right length needs neither stretching nor tiling, so a single
  // drawImage covers the piece.
  if ((stretchX || src.Width() == dst.Width()) && (stretchY || src.Height() == dst.Height())) {
    painter.drawImage(dst.ToQRectF(), picture, src.ToQRectF());
    return;
  }
  QImage tile = picture.copy(src.ToQRect());
  const int tileWidth = stretchX ? dst.Width() : src.Width();
  const int tileHeight = stretchY ? dst.Height() : src.Height();
  // Only the stretched axis is scaled before tiling. A 10 x 4 piece filling 35 x 8, tiled across
  // and stretched down, becomes a 10 x 8 tile laid three and a half times.
  if (tile.size() != QSize(tileWidth, tileHeight))
    tile = tile.scaled(tileWidth, tileHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  painter.save();
  // A brush pattern otherwise starts at the painter's origin, and the tiles would shift with the
  // control's position instead of starting at the piece's corner.
  painter.setBrushOrigin(dst.Left, dst.Top);
  painter.fillRect(dst.ToQRect(), QBrush(tile));
  painter.restore();
}

TRect Shifted(TRect r, TPoint by) {
  r.Offset(by.X, by.Y);
  return r;
}

}  // namespace

// Both slice sets are relative to the top-left of their own rectangle, from to source and to to
// dest; the piece lambda adds the offsets. The clip is intersected with the caller's, so a piece
// reaching past dest is cut there.
void CreateSkinImage(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                     const TspSkinSlices& from, const TspSkinSlices& to, const TspSkinStretch& stretch) {
  if (dest.IsEmpty() || !InsidePicture(picture, source) || !from.FitsIn(source.Width(), source.Height())) return;
  const int w = source.Width(), h = source.Height();
  const int dw = dest.Width(), dh = dest.Height();
  const TPoint s = source.TopLeft(), d = dest.TopLeft();

  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setClipRect(dest.ToQRect(), Qt::IntersectClip);
  // At its own size the part is one picture. Drawn as nine pieces on a screen scaled by a fraction, each piece
  // starts on a fraction of a screen pixel and the seams between them lose whole rows and columns.
  if (dw == w && dh == h && from == to && stretch.DrawClient) {
    painter.drawImage(dest.ToQRectF(), picture, source.ToQRectF());
    painter.restore();
    return;
  }
  auto piece = [&](TRect src, TRect dst, bool stretchX, bool stretchY) {
    FillPiece(painter, picture, Shifted(src, s), Shifted(dst, d), stretchX, stretchY);
  };

  // Middle first and corners last, so that where a small target makes parts overlap the corners stay whole.
  if (stretch.DrawClient) {
    // The type names the axis that tiles: spstVert stretches across the width and repeats
    // downwards, spstHorz stretches the height and repeats sideways. With Client off, the middle
    // tiles both ways whatever the type.
    const bool full = stretch.Client && stretch.Type == spstFull;
    piece(from.Client, to.Client, full || (stretch.Client && stretch.Type == spstVert),
          full || (stretch.Client && stretch.Type == spstHorz));
  }
  // Each edge strip is always fitted to the thickness of its border; its flag only chooses between
  // stretching and tiling along its length.
  piece({from.LT.X, 0, from.RT.X, from.Client.Top}, {to.LT.X, 0, to.RT.X, to.Client.Top}, stretch.Top, true);
  piece({from.LB.X, from.Client.Bottom, from.RB.X, h}, {to.LB.X, to.Client.Bottom, to.RB.X, dh}, stretch.Bottom,
        true);
  piece({0, from.LT.Y, from.Client.Left, from.LB.Y}, {0, to.LT.Y, to.Client.Left, to.LB.Y}, true, stretch.Left);
  piece({from.Client.Right, from.RT.Y, w, from.RB.Y}, {to.Client.Right, to.RT.Y, dw, to.RB.Y}, true,
        stretch.Right);
  // Corners are fitted on both axes, which is a plain copy as long as the two slice sets give them
  // the same size.
  piece({0, 0, from.LT.X, from.LT.Y}, {0, 0, to.LT.X, to.LT.Y}, true, true);
  piece({from.RT.X, 0, w, from.RT.Y}, {to.RT.X, 0, dw, to.RT.Y}, true, true);
  piece({0, from.LB.Y, from.LB.X, h}, {0, to.LB.Y, to.LB.X, dh}, true, true);
  piece({from.RB.X, from.RB.Y, w, h}, {to.RB.X, to.RB.Y, dw, dh}, true, true);
  painter.restore();
}

QImage CreateSkinImage(const QImage& picture, const TRect& source, const TspSkinSlices& from,
                       const TspSkinSlices& to, int width, int height, const TspSkinStretch& stretch) {
  if (width <= 0 || height <= 0 || !InsidePicture(picture, source) ||
      !from.FitsIn(source.Width(), source.Height()))
    return {};
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Source mode replaces pixels instead of blending, so the part's alpha reaches the image as it
  // is. Where pieces overlap, a corner's transparent pixels also replace what lies beneath.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  CreateSkinImage(painter, TRect(0, 0, width, height), picture, source, from, to, stretch);
  return image;
}

void DrawSkinPicture(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                     const TspSkinSlices& slices, const TspSkinStretch& stretch) {
  // The slices grow by the difference in size: a 20 x 20 part drawn at 50 x 20 passes 30 and 0. A
  // target smaller than the part passes negative numbers.
  const TspSkinSlices to = slices.Resized(dest.Width() - source.Width(), dest.Height() - source.Height());
  CreateSkinImage(painter, dest, picture, source, slices, to, stretch);
}

QImage KeyColorToAlpha(const QImage& picture, const TRect& source, TColor keyColor) {
  if (!InsidePicture(picture, source)) return {};
  QImage copy = picture.copy(source.ToQRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const TColor plain = ColorToRGB(keyColor);
  // qRgb sets alpha to 255, so only fully opaque pixels of exactly this colour match; a near shade
  // stays. Matches become 0, which is complete transparency in the premultiplied format.
  const QRgb key = qRgb(GetRValue(plain), GetGValue(plain), GetBValue(plain));
  for (int y = 0; y < copy.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return copy;
}

void TransparentBlt(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                    TColor keyColor) {
  if (dest.IsEmpty() || !InsidePicture(picture, source)) return;
  // Keyed copies are made once per picture part: controls blit the same thumbs and glyphs on every paint.
  static QMutex mutex;
  static QCache<QString, QImage> cache(4 * 1024 * 1024);  // cost: pixels
  // The picture's cacheKey changes when its pixels do, so an altered picture gets a new entry
  // rather than an old copy.
  const QString key = QStringLiteral("%1/%2,%3,%4,%5/%6")
                          .arg(picture.cacheKey())
                          .arg(source.Left)
                          .arg(source.Top)
                          .arg(source.Right)
                          .arg(source.Bottom)
                          .arg(ColorToRGB(keyColor));
  QImage keyed;
  {
    QMutexLocker lock(&mutex);
    // Copied while the lock is held, because the cache owns its objects and another thread's
    // insert may delete this one. The QImage copy shares the pixels, so it costs little.
    if (const QImage* cached = cache.object(key)) keyed = *cached;
  }
  if (keyed.isNull()) {
    // The copy is made outside the lock so that other threads need not wait. Two threads may then
    // key the same part at once; the second insert replaces the first.
    keyed = KeyColorToAlpha(picture, source, keyColor);
    QMutexLocker lock(&mutex);
    // At one unit per pixel, a 32 x 32 glyph costs 1024 and 4096 of them fill the cache. An image
    // above the whole limit is deleted at once by insert, yet keyed still holds its pixels for the
    // drawing below.
    cache.insert(key, new QImage(keyed), qMax<qsizetype>(1, qsizetype(keyed.width()) * keyed.height()));
  }
  painter.save();
  // A part blitted at its own size is only scaled by the screen: smoothed there, as a glyph. A stretched one keeps
  // hard pixels, as the blit did.
  const bool ownSize = dest.Width() == source.Width() && dest.Height() == source.Height();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, ownSize);
  painter.drawImage(dest.ToQRectF(), keyed);
  painter.restore();
}

void AlphaBlend(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                int constantAlpha, bool perPixelAlpha) {
  if (dest.IsEmpty() || !InsidePicture(picture, source) || constantAlpha <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Multiplies the opacity already set instead of replacing it: with the painter at 0.5, an alpha
  // of 128 gives about 0.25. Values above 255 count as 255.
  painter.setOpacity(painter.opacity() * qMin(constantAlpha, 255) / 255.0);
  if (perPixelAlpha || !picture.hasAlphaChannel()) {
    painter.drawImage(dest.ToQRectF(), picture, source.ToQRectF());
  } else {
    // RGB32 carries no alpha, so the picture's own transparency is left out and constantAlpha
    // alone sets the blend. Pictures without an alpha channel skip this copy.
    const QImage opaque = picture.copy(source.ToQRect()).convertToFormat(QImage::Format_RGB32);
    painter.drawImage(dest.ToQRectF(), opaque);
  }
  painter.restore();
}
