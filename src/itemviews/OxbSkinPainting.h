#pragma once

#include <QImage>

#include "platform/Geometry.h"
#include "platform/skin/SkinSlices.h"

class QPainter;

// How a piece is put on the target: a plain copy (colour and alpha replace what is there), or blended over it at
// a constant alpha, with or without the picture's own alpha.
struct OxbBlend {
  bool Copy = false;
  int ConstantAlpha = 255;
  bool PerPixelAlpha = true;

  static OxbBlend CopyBlend() { return {true, 255, false}; }
};

// Nine-slice copy of sourceRect of source, split at LT and RB (relative to sourceRect), into destRect of the
// painter split at destLT and destRB. Nothing is drawn unless both centres are non-empty and the split points lie
// within their rectangles in order.
void OxbCreateSkinImage(QPainter& dest, const QImage& source, const TRect& sourceRect, TPoint LT, TPoint RB,
                        const TRect& destRect, TPoint destLT, TPoint destRB, bool drawClient, bool leftStretch,
                        bool topStretch, bool rightStretch, bool bottomStretch, bool clientStretch,
                        TspStretchType stretchType, const OxbBlend& blend);
// The same with the corners keeping their size, the centre drawn and every part stretched.
void OxbCreateSkinImage(QPainter& dest, const QImage& source, const TRect& sourceRect, TPoint LT, TPoint RB,
                        const TRect& destRect, const OxbBlend& blend);

// True when every coordinate of clientRect and of the four points lies within skinRect's size.
bool OxbCheckSkinRectParam(const TRect& skinRect, const TRect& clientRect, TPoint LT, TPoint RB, TPoint LB,
                           TPoint RT);

// Opaque nine-slice drawing of skinRect of picture into destRect of target, everything stretched.
void OxbDrawSkinRect(const QImage& picture, QPainter& target, const TRect& destRect, const TRect& skinRect,
                     const TRect& clientRect, TPoint LT, TPoint RT, TPoint LB, TPoint RB, bool drawClient);
void OxbDrawSkinRect(const QImage& picture, QPainter& target, const TRect& destRect, const TRect& skinRect,
                     TPoint LT, TPoint RB);

// Premultiplies a 32-bit picture in place the way the skins were made: each colour becomes c * a >> 8 (not / 255),
// so a white opaque pixel comes out as 254. The result is marked premultiplied.
void OxbScaleRgbByAlpha(QImage* bitmap);
