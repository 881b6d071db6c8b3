#pragma once

// Pictures as phones write them: a motion photo's video and an HDR gain map stored after the picture, named by its
// XMP (and the gain map by an MPF segment), built by hand.

#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/JpegSegments.h"

#include <QBuffer>
#include <QtEndian>

#include "ImagingFixtures.h"
#include "XmpFixture.h"

namespace fixtures {

inline QByteArray BigEndian32(quint32 value) {
  QByteArray bytes(4, Qt::Uninitialized);
  qToBigEndian(value, bytes.data());
  return bytes;
}

// An MP4 file as far as a reader of the first box can tell, with end-of-image markers among its bytes.
inline QByteArray FakeVideo() {
  QByteArray data;
  for (int i = 0; i < 3000; ++i) data += char(i % 7 == 0 ? 0xFF : i % 7 == 1 ? 0xD9 : i * 31);
  return BigEndian32(24) + "ftypmp42" + BigEndian32(0) + "mp42isom" + BigEndian32(quint32(data.size() + 8)) + "mdat" +
         data;
}

inline QByteArray PhoneXmp(const QByteArray& attributes, const QByteArray& body = {}) {
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
         " xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\""
         " xmlns:Container=\"http://ns.google.com/photos/1.0/container/\""
         " xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\""
         " xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" " +
         attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

inline QByteArray DirectoryItem(const QByteArray& semantic, const QByteArray& mime, const QByteArray& more = {}) {
  return "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Semantic=\"" + semantic + "\" Item:Mime=\"" + mime +
         "\" " + more + "/></rdf:li>";
}

inline QByteArray Directory(const std::vector<QByteArray>& items) {
  QByteArray list;
  for (const QByteArray& item : items) list += item;
  return "<Container:Directory><rdf:Seq>" + list + "</rdf:Seq></Container:Directory>";
}

inline QByteArray ItemLength(qsizetype bytes) { return "Item:Length=\"" + QByteArray::number(bytes) + "\""; }

inline QByteArray PrimaryItem(const QByteArray& more = {}) { return DirectoryItem("Primary", "image/jpeg", more); }
inline QByteArray VideoItem(const QByteArray& more) { return DirectoryItem("MotionPhoto", "video/mp4", more); }
inline QByteArray GainMapItem(qsizetype bytes) { return DirectoryItem("GainMap", "image/jpeg", ItemLength(bytes)); }

// An HDR gain map as phones store it: a small JPEG with its own hdrgm: records.
inline QByteArray GainMap() {
  QByteArray bytes;
  EXPECT_TRUE(vek::EncodeJpeg(Gradient(16, 12, QImage::Format_Grayscale8), {}, bytes));
  return WithApp1(bytes, {kMainId + PhoneXmp("hdrgm:Version=\"1.0\" hdrgm:GainMapMax=\"2.3\"")});
}

// The APP2 "MPF" segment of a picture of `primary` bytes followed by a second one of `secondary` bytes, `offset`
// bytes after the segment's TIFF header.
inline QByteArray MpfSegment(quint32 primary, quint32 secondary, quint32 offset) {
  const auto entry = [](quint16 tag, quint16 type, quint32 count, const QByteArray& value) {
    QByteArray bytes(8, '\0');
    qToBigEndian(tag, bytes.data());
    qToBigEndian(type, bytes.data() + 2);
    qToBigEndian(count, bytes.data() + 4);
    return bytes + value;
  };
  const QByteArray images = BigEndian32(0x20030000) + BigEndian32(primary) + BigEndian32(0) + BigEndian32(0) +
                            BigEndian32(0) + BigEndian32(secondary) + BigEndian32(offset) + BigEndian32(0);
  const QByteArray tiff = QByteArray("MM\0\x2A", 4) + BigEndian32(8) + QByteArray("\0\x03", 2) +
                          entry(0xB000, 7, 4, "0100") + entry(0xB001, 4, 1, BigEndian32(2)) +
                          entry(0xB002, 7, 32, BigEndian32(50)) + BigEndian32(0) + images;
  QByteArray segment = QByteArray("\xFF\xE2\0\0MPF\0", 8) + tiff;
  qToBigEndian(quint16(segment.size() - 2), segment.data() + 2);
  return segment;
}

// A phone's picture: `xmp` as its main packet, an MPF segment naming what follows it when that starts with the
// gain map, then `trailer`.
inline QByteArray PhoneJpeg(const QByteArray& xmp, const QByteArray& trailer, qsizetype gainMapBytes = 0,
                            const QImage& image = Gradient(60, 40)) {
  QByteArray picture;
  EXPECT_TRUE(vek::EncodeJpeg(image, {}, picture));
  picture = WithApp1(picture, {kMainId + xmp});
  if (gainMapBytes > 0) {
    constexpr int kAt = 2;  // the segment goes first, its TIFF header 8 bytes into it
    const qsizetype size = picture.size() + MpfSegment(0, 0, 0).size();
    picture.insert(kAt, MpfSegment(quint32(size), quint32(gainMapBytes), quint32(size - kAt - 8)));
  }
  return picture + trailer;
}

inline bool HasMpfSegment(const QByteArray& jpeg) {
  QBuffer buffer;
  buffer.setData(jpeg);
  buffer.open(QIODevice::ReadOnly);
  for (const vek::JpegSegment& segment : vek::ReadJpegSegments(buffer, 0xE2))
    if (segment.marker == 0xE2 && segment.payload.startsWith(QByteArray("MPF\0", 4))) return true;
  return false;
}

}  // namespace fixtures
