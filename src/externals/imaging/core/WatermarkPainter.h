#pragma once

#include <QPainterPath>
#include <functional>

#include "externals/imaging/core/WatermarkSet.h"

namespace vek::editor::WatermarkPainter {

// Decodes the picture of an image watermark; replaced in tests, by default the engine's decoder.
using PictureLoader = std::function<QImage(const QString& path)>;
void SetPictureLoader(PictureLoader loader);

// The boxes in force for a frame of `frame` pixels: the set's own, or the defaults (text: centred, half the
// frame's width, the text's proportions; picture: its own size when it fits, else fitted, centred).
QRectF TextBox(const WatermarkSet& set, QSizeF frame);
QRectF ImageBox(const WatermarkSet& set, QSizeF frame);

// Draws both watermarks on `image`, which shows the whole frame (at any scale). Unreadable descriptions and
// pictures that cannot be decoded draw nothing.
void Paint(QImage& image, const WatermarkSet& set, QSizeF frame);
// The same for an image that shows only `region` of the frame (a tile of a zoomed view).
void PaintRegion(QImage& image, const WatermarkSet& set, QSizeF frame, const QRectF& region);

}  // namespace vek::editor::WatermarkPainter
