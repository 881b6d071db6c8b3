/*
 * Draws rectangles of a skin picture as nine slices through CreateSkinImage, which both drawing
 * paths end in. The OxbCreateSkinImage path takes two split points and a blend, and checks the
 * split on source and destination alike; the OxbDrawSkinRect path takes four corners and a client
 * rectangle, checks them against the source and paints opaquely. In each pair the shorter overload
 * works out the missing geometry and forwards. Unsuitable input draws nothing and reports nothing,
 * and the painter's state is put back afterwards. OxbScaleRgbByAlpha stands apart and changes a
 * picture's pixels in place.
 */
#include "itemviews/OxbSkinPainting.h"

#include <QPainter>

#include "platform/skin/SkinDrawing.h"

namespace {
// The inequality and the ordering together demand rb strictly beyond lt, so the centre is at least
// one pixel each way. In a rectangle 10 wide, 3 and 7 pass while 7 and 7 fail.
bool SplitFits(const TRect& rect, TPoint lt, TPoint rb) {
  return rb.X != lt.X && rb.Y != lt.Y && lt.X >= 0 && lt.Y >= 0 && rb.X >= lt.X && rb.Y >= lt.Y &&
         rb.X <= rect.Width() && rb.Y <= rect.Height();
}

// Changes the painter's mode and opacity for good, so the caller must bracket it with save and
// restore. A copy ignores ConstantAlpha; otherwise 255 gives opacity 1.0 and 51 gives 0.2.
void ApplyBlend(QPainter& painter, const OxbBlend& blend) {
  if (blend.Copy) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    return;
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setOpacity(blend.ConstantAlpha / 255.0);
}
}  // namespace

void OxbCreateSkinImage(QPainter& dest, const QImage& source, const TRect& sourceRect, TPoint LT, TPoint RB,
                        const TRect& destRect, TPoint destLT, TPoint destRB, bool drawClient, bool leftStretch,
                        bool topStretch, bool rightStretch, bool bottomStretch, bool clientStretch,
                        TspStretchType stretchType, const OxbBlend& blend) {
  if (source.isNull() || !SplitFits(sourceRect, LT, RB) || !SplitFits(destRect, destLT, destRB)) return;
  QImage picture = source;
  // Without per-pixel alpha the channel is dropped, leaving ConstantAlpha alone to govern the
  // blend. A copy keeps it, because there the alpha has to reach the target.
  if (!blend.Copy && !blend.PerPixelAlpha && picture.hasAlphaChannel())
    picture = picture.convertToFormat(QImage::Format_RGB32);
  TspSkinStretch stretch;
  stretch.DrawClient = drawClient;
  stretch.Left = leftStretch;
  stretch.Top = topStretch;
  stretch.Right = rightStretch;
  stretch.Bottom = bottomStretch;
  stretch.Client = clientStretch;
  stretch.Type = stretchType;
  dest.save();
  ApplyBlend(dest, blend);
  CreateSkinImage(dest, destRect, picture, sourceRect, TspSkinSlices::FromCorners(LT, RB),
                  TspSkinSlices::FromCorners(destLT, destRB), stretch);
  dest.restore();
}

void OxbCreateSkinImage(QPainter& dest, const QImage& source, const TRect& sourceRect, TPoint LT, TPoint RB,
                        const TRect& destRect, const OxbBlend& blend) {
  const TPoint grow(destRect.Width() - sourceRect.Width(), destRect.Height() - sourceRect.Height());
  // Moving RB by the growth keeps the right and bottom margins: 20 wide split at 5 and 15, drawn
  // 50 wide, splits at 5 and 45. Drawn 10 wide, RB lands on 5 as well, the centre is empty and
  // nothing is drawn.
  OxbCreateSkinImage(dest, source, sourceRect, LT, RB, destRect, LT, RB + grow, true, true, true, true, true, true,
                     spstFull, blend);
}

bool OxbCheckSkinRectParam(const TRect& skinRect, const TRect& clientRect, TPoint LT, TPoint RB, TPoint LB,
                           TPoint RT) {
  const int w = skinRect.Width();
  const int h = skinRect.Height();
  auto inX = [w](int x) { return x >= 0 && x <= w; };
  auto inY = [h](int y) { return y >= 0 && y <= h; };
  auto in = [&](TPoint p) { return inX(p.X) && inY(p.Y); };
  // The points are offsets from skinRect's corner, and the far edge counts as inside: with a width
  // of 20, an X of 20 passes and 21 fails.
  return inX(clientRect.Left) && inX(clientRect.Right) && inY(clientRect.Top) && inY(clientRect.Bottom) &&
         in(LT) && in(RB) && in(LB) && in(RT);
}

void OxbDrawSkinRect(const QImage& picture, QPainter& target, const TRect& destRect, const TRect& skinRect,
                     const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB, bool drawClient) {
  if (picture.isNull() || destRect.Width() <= 0 || destRect.Height() <= 0 || clientRect.Width() <= 0 ||
      clientRect.Height() <= 0 || skinRect.Width() <= 0 || skinRect.Height() <= 0)
    return;
  if (!OxbCheckSkinRectParam(skinRect, clientRect, LT, RB, LB, RT)) return;
  const TspSkinSlices from{LT, RT, LB, RB, clientRect};
  const TspSkinSlices to =
      from.Resized(destRect.Width() - skinRect.Width(), destRect.Height() - skinRect.Height());
  TspSkinStretch stretch;
  stretch.DrawClient = drawClient;
  const QImage opaque = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_RGB32) : picture;
  target.save();
  target.setCompositionMode(QPainter::CompositionMode_SourceOver);
  CreateSkinImage(target, destRect, opaque, skinRect, from, to, stretch);
  target.restore();
}

void OxbDrawSkinRect(const QImage& picture, QPainter& target, const TRect& destRect, const TRect& skinRect,
                     TPoint LT, TPoint RB) {
  // The other two corners follow from these: (4,4) and (16,12) give RT (16,4) and LB (4,12).
  OxbDrawSkinRect(picture, target, destRect, skinRect, TRect(LT, RB), LT, TPoint(RB.X, LT.Y), TPoint(LT.X, RB.Y),
                  RB, true);
}

void OxbScaleRgbByAlpha(QImage* bitmap) {
  if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1) return;
  if (bitmap->format() != QImage::Format_ARGB32) *bitmap = bitmap->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < bitmap->height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap->scanLine(y));
    for (int x = 0; x < bitmap->width(); ++x) {
      const QRgb p = line[x];
      const unsigned a = unsigned(qAlpha(p));
      // With alpha 128 a red of 200 becomes 200 * 128 >> 8 = 100. No colour can end up above its
      // alpha, as the premultiplied format requires.
      line[x] = qRgba(int(unsigned(qRed(p)) * a >> 8), int(unsigned(qGreen(p)) * a >> 8),
                      int(unsigned(qBlue(p)) * a >> 8), int(a));
    }
  }
  // Only the label changes here; convertToFormat would multiply the colours by alpha a second
  // time.
  bitmap->reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}
