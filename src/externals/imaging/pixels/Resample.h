#pragma once

// Downscaling of display pixels for thumbnails and previews (area averaging: sharp, no aliasing).

#include <QImage>

namespace vek {

// The picture scaled so that its long side is at most `maxSide` (aspect kept, never enlarged; the input itself when
// it already fits). 8-bit formats other than RGB32/ARGB32 are converted first.
QImage ScaleToFit(const QImage& image, int maxSide);

}  // namespace vek
