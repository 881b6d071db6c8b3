#pragma once

// What phones store after a JPEG's picture, named by its main XMP packet: a motion photo's video (GCamera:MotionPhoto
// with a Container:Directory of items, or the older GCamera:MicroVideo with its MicroVideoOffset from the file's end)
// and an HDR gain map (a second JPEG, Item:Semantic "GainMap", with hdrgm: properties and an MPF segment pointing
// at it). Include only from .cpp files: it brings in exiv2 (see ExifRecords.h).
//
//   ReadJpegTrailer(path, records);                          // on open: the video, when the records describe it
//   const QByteArray trailer = FitTrailerRecords(records, xmp, jpeg);  // before the records are written
//   AppendJpegTrailer(savedJpeg, trailer, xmp);              // once they are

#include "externals/imaging/codecs/ExifRecords.h"

namespace vek {

// Takes the video of a motion photo at `path` into `records` (whose XMP exiv2 read from it). Only a video the
// records place exactly: the items they list, with their lengths and paddings, or the offset, must fill the file
// from the end of its picture to its last byte.
void ReadJpegTrailer(const QString& path, ImageMetadata::Records& records);

// Fits `xmp` (the records about to be written into a saved file) to what will follow the saved picture, and gives
// that: the video, for a JPEG, with the directory and offset counting its bytes after the new picture. A gain map
// describes the pixels as they were and goes with its directory entry and hdrgm: properties; so does everything
// about a video that is not kept (another format, or none that added up).
QByteArray FitTrailerRecords(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool jpeg);

// Whether a main packet kept as its text (one exiv2 cannot parse, so never fitted) says anything of what follows a
// JPEG's picture: the saved file would not hold what it names.
bool PacketNamesTrailer(const QByteArray& packet);

// Appends `trailer` to the saved `jpeg` where `written`, the records it was written with, still place it there.
void AppendJpegTrailer(QByteArray& jpeg, const QByteArray& trailer, const Exiv2::XmpData& written);

}  // namespace vek
