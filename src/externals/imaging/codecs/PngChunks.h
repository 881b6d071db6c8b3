#pragma once

// Touches on the chunks of a PNG file just written, where the writers we use leave them in a form other programs
// read differently from us.

#include <QByteArray>

namespace vek {

// The EXIF records of a PNG file belong in the chunk the PNG format defines for them ("eXIf", before the pixel
// data). exiv2 writes them into a "Raw profile type exif" text chunk instead, which only a few programs read:
// viewers and file managers showed a saved PNG without its date, camera or position. Puts `tiffExif` (a TIFF header
// and its directories) into `png` as its eXIf chunk, in place of any eXIf chunk and EXIF text chunk it had.
// False, with `png` unchanged, when its chunks do not add up.
bool PutPngExifChunk(QByteArray& png, const QByteArray& tiffExif);

// Qt writes text that Latin-1 cannot hold as international text chunks tagged with the language "UTF-8", which is no
// language: other programs then list a title as the title in that language and find no plain title. The tag is
// cleared, as other writers leave it. False, with `png` unchanged, when its chunks do not add up.
bool ClearPngTextLanguages(QByteArray& png);

}  // namespace vek
