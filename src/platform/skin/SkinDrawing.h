#pragma once

#include <QImage>
#include <QPainter>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/skin/SkinSlices.h"

// The skin's drawing routines. Pictures are premultiplied ARGB32 images; scaling is nearest-neighbour everywhere,
// so skin art stays crisp and a drawing is the same on every machine. Each routine draws nothing when its
// picture is null or its rectangles do not fit the picture.

// The nine-slice image builder. The part `source` of the picture is cut as `from` says (relative to source's
// top-left) and drawn into `dest` of the painter cut as `to` says (relative to dest's top-left): corners are
// copied, edges and the middle stretched or tiled as `stretch` says, the middle only when stretch.DrawClient.
// Pieces that end up with no area are skipped, so a target smaller than the corners still draws. The painter's
// composition mode and opacity apply, which makes this the alpha-blend variant as well.
void CreateSkinImage(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                     const TspSkinSlices& from, const TspSkinSlices& to, const TspSkinStretch& stretch);

// The same into a new transparent image of width x height, pieces copied with their alpha; a null image when
// nothing can be drawn.
QImage CreateSkinImage(const QImage& picture, const TRect& source, const TspSkinSlices& from,
                       const TspSkinSlices& to, int width, int height, const TspSkinStretch& stretch);

// The common case: `source` drawn at dest's size with its corners kept.
void DrawSkinPicture(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                     const TspSkinSlices& slices, const TspSkinStretch& stretch = {});

// A copy of part of a picture in which every opaque pixel of the key colour is fully transparent.
QImage KeyColorToAlpha(const QImage& picture, const TRect& source, TColor keyColor);

// Draws part of a picture scaled to dest, leaving the pixels of the key colour out. Keyed copies are cached.
void TransparentBlt(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                    TColor keyColor);

// Draws part of a picture scaled to dest over what is there, at constantAlpha (0..255); with perPixelAlpha the
// picture's own alpha counts too, without it the picture is taken as opaque.
void AlphaBlend(QPainter& painter, const TRect& dest, const QImage& picture, const TRect& source,
                int constantAlpha, bool perPixelAlpha);
