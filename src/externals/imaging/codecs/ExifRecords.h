#pragma once

// The exiv2 side of ImageMetadata, for codec sources that read or write records directly. Include only from .cpp
// files: exiv2's headers are large and carry deprecated declarations.

#include "externals/imaging/codecs/ImageMetadata.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
#include <exiv2/exiv2.hpp>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vek {

struct ImageMetadata::Records {
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
  Exiv2::XmpData xmp;
  bool hadExifThumbnail = false;
  // The EXIF block's byte order: maker notes exiv2 does not know are kept as bytes in it.
  Exiv2::ByteOrder exifByteOrder = Exiv2::invalidByteOrder;
  QByteArray xmpPacket;        // the main XMP packet as stored, where exiv2 could not parse it
  QByteArray extendedXmp;      // a JPEG's extended XMP packet, reassembled
  QByteArray extendedXmpGuid;  // the GUID the main packet named it by
  QByteArray motionVideo;      // a motion photo's video, stored after a JPEG's picture (JpegTrailer.h)
};

}  // namespace vek
