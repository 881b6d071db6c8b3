#pragma once

// Regions that a picture's XMP tags (faces, pets, areas) in coordinates of the picture. Include only from .cpp
// files: it brings in exiv2 (see ExifRecords.h).

#include "externals/imaging/codecs/ExifRecords.h"

#include <QSize>

namespace vek {

// Moves the regions of the working group's region list, the MP region list and the IPTC image regions from the
// upright source into the saved picture of `after` pixels that `geometry` describes. A region becomes the box
// around its moved outline, clipped to the picture; one left without area goes, and a list left empty goes whole.
void MoveXmpRegions(Exiv2::XmpData& xmp, const PictureGeometry& geometry, QSize after);

}  // namespace vek
