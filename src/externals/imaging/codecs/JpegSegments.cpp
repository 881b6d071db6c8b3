/*
 * Handles a JPEG's marker structure by hand, without decoding the picture. One walk reads segments
 * from a device and stops at the first scan; another runs over a whole file in memory, through its
 * scans, to find where the picture ends; a small builder makes the bytes of a new segment. A
 * segment's length field counts its own two bytes but not the marker, so the readers and the
 * builder must all allow for those two.
 */
#include "externals/imaging/codecs/JpegSegments.h"

#include <QtEndian>

#include <cstring>

namespace vek {
namespace {

constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;

// Markers that stand alone, without a length: the restart markers and TEM.
bool StandsAlone(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

std::vector<JpegSegment> ReadJpegSegments(QIODevice& jpeg, unsigned char keptMarker) {
  std::vector<JpegSegment> segments;
  const QByteArray start = jpeg.read(2);
  if (start.size() != 2 || uchar(start[0]) != 0xFF || uchar(start[1]) != kStartOfImage) return segments;
  for (;;) {
    char byte = 0;
    if (!jpeg.getChar(&byte) || uchar(byte) != 0xFF) return segments;
    // Any number of fill bytes may stand before a marker.
    while (jpeg.getChar(&byte) && uchar(byte) == 0xFF) {
    }
    const unsigned char marker = uchar(byte);
    // The byte is still 0xFF here only when the device ran out during the fill bytes.
    if (marker == 0xFF || marker == 0x00 || marker == kStartOfScan || marker == kEndOfImage) return segments;
    if (StandsAlone(marker)) continue;
    const QByteArray length = jpeg.read(2);
    if (length.size() != 2) return segments;
    const int payloadSize = int(qFromBigEndian<quint16>(length.constData())) - 2;
    if (payloadSize < 0) return segments;
    JpegSegment segment;
    segment.marker = marker;
    // Taken before the payload is read, while the position is still just past the length field.
    // Both branches below leave the device at this offset, where the next marker is expected.
    segment.end = jpeg.pos() + payloadSize;
    if (marker == keptMarker) {
      segment.payload = jpeg.read(payloadSize);
      if (segment.payload.size() != payloadSize) return segments;
    } else if (segment.end > jpeg.size() || !jpeg.seek(segment.end)) {
      return segments;
    }
    segments.push_back(std::move(segment));
  }
}

qint64 JpegPictureEnd(const QByteArray& jpeg) {
  const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
  const qint64 size = jpeg.size();
  if (size < 4 || bytes[0] != 0xFF || bytes[1] != kStartOfImage) return -1;
  bool inScan = false;
  for (qint64 at = 2; at < size;) {
    if (bytes[at] != 0xFF) {
      // Coded data, in which a 0xFF byte is always followed by a zero, a restart marker or the next segment's marker.
      const void* next = inScan ? std::memchr(bytes + at, 0xFF, size_t(size - at)) : nullptr;
      // Outside a scan each segment must be followed directly by a marker, so a stray byte there
      // ends the walk.
      if (!next) return -1;
      at = static_cast<const uchar*>(next) - bytes;
      continue;
    }
    while (at < size && bytes[at] == 0xFF) ++at;
    if (at == size) return -1;
    const unsigned char marker = bytes[at++];
    if (marker == 0x00 && !inScan) return -1;
    if (marker == 0x00 || StandsAlone(marker)) continue;
    if (marker == kEndOfImage) return at;
    if (marker == kStartOfImage || at + 2 > size) return -1;
    const int length = (int(bytes[at]) << 8) | int(bytes[at + 1]);
    if (length < 2) return -1;
    // With the length field at offset 4 holding 16, the walk goes on at 20. A length past the end
    // of the data ends the loop and gives -1.
    at += length;
    // A table segment between two scans turns this off until the next scan header turns it on
    // again.
    inScan = marker == kStartOfScan;
  }
  return -1;
}

QByteArray JpegSegmentBytes(unsigned char marker, const QByteArray& payload) {
  if (payload.size() > kJpegSegmentPayloadLimit) return {};
  QByteArray bytes(4, Qt::Uninitialized);
  bytes[0] = char(0xFF);
  bytes[1] = char(marker);
  // A payload of 10 bytes is written with length 12; the largest one allowed, 65533, gives 65535
  // and just fits 16 bits.
  qToBigEndian(quint16(payload.size() + 2), bytes.data() + 2);
  return bytes + payload;
}

}  // namespace vek
