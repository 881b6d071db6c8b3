#pragma once

// The marker segments at the head of a JPEG file (up to its first scan), for the records that exiv2 neither reads
// nor writes: they are found and placed by hand.
//
//   QFile file(path); file.open(QIODevice::ReadOnly);
//   for (const auto& segment : vek::ReadJpegSegments(file)) if (segment.marker == 0xE1) use(segment.payload);
//   jpeg.insert(segment.end, vek::JpegSegmentBytes(0xE1, payload));

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace vek {

// The most a segment's payload can hold: its length field counts itself and is 16 bits wide.
constexpr int kJpegSegmentPayloadLimit = 0xFFFF - 2;

struct JpegSegment {
  unsigned char marker = 0;  // the byte after 0xFF (0xE1 for APP1)
  qint64 end = 0;            // just past its payload
  QByteArray payload;        // read for the marker asked for only
};

// The segments from the start of image up to the first scan. Reading stops at the first thing that is not a
// segment; what came before it is returned (nothing for a file that is not a JPEG). Payloads are read for
// `keptMarker` segments only.
std::vector<JpegSegment> ReadJpegSegments(QIODevice& jpeg, unsigned char keptMarker = 0xE1);

// Where the picture that starts a JPEG file ends: just past the end-of-image marker that follows its scans. Phones
// append other files after it (a video, a second picture). -1 when the bytes do not hold a picture that ends.
qint64 JpegPictureEnd(const QByteArray& jpeg);

// The bytes of a segment. Empty when the payload does not fit one.
QByteArray JpegSegmentBytes(unsigned char marker, const QByteArray& payload);

}  // namespace vek
