#pragma once

// Thumbnails for the photo collection: as fast as the file allows, upright, 8-bit sRGB.
//
//   QImage thumb = vek::LoadThumbnail(path, 300);   // long side <= 300, never enlarged
//
// - JPEG: the EXIF thumbnail when it is big enough, else a DCT-scaled decode (1/2..1/8) and an area resize;
// - camera RAW: the embedded preview, else a half-size RAW decode;
// - HEIF and AVIF: the file's own thumbnail when it is big enough, else a full decode and an area resize;
// - other formats: a full decode and an area resize.
// Reentrant and free of shared mutable state: call it from any number of worker threads at once.

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/SourceInfo.h"

#include <QImage>
#include <QString>

namespace vek {

// Format_RGB32 (Format_ARGB32 for transparent pictures); null on failure. `info`, when given, receives what the
// decoder learnt (format, the full upright size in info->size when known, ...).
QImage LoadThumbnail(const QString& path, int maxSide, SourceInfo* info = nullptr, DecodeStatus* status = nullptr);

}  // namespace vek
