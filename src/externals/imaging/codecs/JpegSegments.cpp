#include "externals/imaging/codecs/JpegSegments.h"

#include <QtEndian>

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
    if (marker == 0xFF || marker == 0x00 || marker == kStartOfScan || marker == kEndOfImage) return segments;
    if (StandsAlone(marker)) continue;
    const QByteArray length = jpeg.read(2);
    if (length.size() != 2) return segments;
    const int payloadSize = int(qFromBigEndian<quint16>(length.constData())) - 2;
    if (payloadSize < 0) return segments;
    JpegSegment segment;
    segment.marker = marker;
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

QByteArray JpegSegmentBytes(unsigned char marker, const QByteArray& payload) {
  if (payload.size() > kJpegSegmentPayloadLimit) return {};
  QByteArray bytes(4, Qt::Uninitialized);
  bytes[0] = char(0xFF);
  bytes[1] = char(marker);
  qToBigEndian(quint16(payload.size() + 2), bytes.data() + 2);
  return bytes + payload;
}

}  // namespace vek
