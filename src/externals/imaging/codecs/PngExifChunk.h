#pragma once

// The EXIF records of a PNG file in the chunk the PNG format defines for them ("eXIf", before the pixel data).
// exiv2 writes them into a "Raw profile type exif" text chunk instead, which only a few programs read: viewers and
// file managers showed a saved PNG without its date, camera or position.

#include <QByteArray>

namespace vek {

// Puts `tiffExif` (a TIFF header and its directories) into `png` as its eXIf chunk, in place of any eXIf chunk
// and EXIF text chunk it had. False, with `png` unchanged, when its chunks do not add up.
bool PutPngExifChunk(QByteArray& png, const QByteArray& tiffExif);

}  // namespace vek
