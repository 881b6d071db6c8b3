#include "externals/imaging/codecs/XmpBeside.h"

#include "externals/imaging/codecs/JpegSegments.h"
#include "externals/imaging/codecs/JpegTrailer.h"
#include "externals/imaging/codecs/XmpRegions.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUtf8StringView>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <set>

namespace vek {
namespace {

constexpr unsigned char kApp1 = 0xE1;
const QByteArray kMainXmpId("http://ns.adobe.com/xap/1.0/", 29);  // with its terminating zero
const QByteArray kExtendedXmpId("http://ns.adobe.com/xmp/extension/", 35);
constexpr int kGuidLength = 32;
constexpr int kPieceHeader = 35 + kGuidLength + 4 + 4;  // id, GUID, length of the packet, offset of the piece
constexpr int kPieceLimit = kJpegSegmentPayloadLimit - kPieceHeader;
const char* const kGuidKey = "Xmp.xmpNote.HasExtendedXMP";
// A JPEG's main packet holds at most 64 KB, less its segment's header and the wrapper exiv2 puts around it.
constexpr size_t kMainPacketLimit = 65000;
// What moves into a JPEG's extended packet from the main one makes it at most this long; the rest goes. Phones keep
// a few megabytes there (a depth map, the unblurred picture).
constexpr size_t kExtendedPacketLimit = size_t(16) << 20;
constexpr auto kExtendedFormat = uint16_t(Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitPacketWrapper);

// Namespaces whose records are pictures of the stored pixels, made by the camera: a depth map, and the picture
// before its background was blurred. Over pixels that were turned, cropped or resized they would lie.
bool DescribesPixels(const std::string& prefix) {
  static const char* const kNamespaces[] = {"http://ns.google.com/photos/1.0/depthmap/",
                                            "http://ns.google.com/photos/1.0/image/"};
  std::string ns;
  try {
    ns = Exiv2::XmpProperties::ns(prefix);
  } catch (...) {
    return false;
  }
  return std::any_of(std::begin(kNamespaces), std::end(kNamespaces), [&](const char* known) { return ns == known; });
}

void ErasePixelRecords(Exiv2::XmpData& xmp) {
  for (auto it = xmp.begin(); it != xmp.end();) it = DescribesPixels(it->groupName()) ? xmp.erase(it) : std::next(it);
}

// What a main packet that exiv2 cannot parse says, as far as a plain XML reader sees.
struct PacketFacts {
  bool wellFormed = false;
  bool turned = false;   // it sets an orientation other than upright
  bool regions = false;  // it holds a region list
  QByteArray extendedGuid;
};

void NoteProperty(PacketFacts& facts, QStringView ns, QStringView name, const QString& value) {
  if (ns == QLatin1String("http://ns.adobe.com/tiff/1.0/") && name == QLatin1String("Orientation") &&
      value.trimmed() != QLatin1String("1"))
    facts.turned = true;
  if (ns == QLatin1String("http://ns.adobe.com/xmp/note/") && name == QLatin1String("HasExtendedXMP"))
    facts.extendedGuid = value.trimmed().toLatin1();
}

bool IsRegionList(QStringView ns, QStringView name) {
  return (ns == QLatin1String("http://www.metadataworkinggroup.com/schemas/regions/") &&
          name == QLatin1String("Regions")) ||
         (ns == QLatin1String("http://ns.microsoft.com/photo/1.2/") && name == QLatin1String("RegionInfo")) ||
         (ns == QLatin1String("http://iptc.org/std/Iptc4xmpExt/2008-02-29/") && name == QLatin1String("ImageRegion"));
}

PacketFacts Examine(const QByteArray& packet) {
  PacketFacts facts;
  QXmlStreamReader reader(packet);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
      NoteProperty(facts, attribute.namespaceUri(), attribute.name(), attribute.value().toString());
    const QString ns = reader.namespaceUri().toString(), name = reader.name().toString();
    if (IsRegionList(ns, name)) facts.regions = true;
    if ((name == QLatin1String("Orientation") || name == QLatin1String("HasExtendedXMP")) &&
        reader.attributes().isEmpty())
      NoteProperty(facts, ns, name, reader.readElementText(QXmlStreamReader::SkipChildElements));
  }
  facts.wellFormed = !reader.hasError();
  return facts;
}

// A TIFF file's packet, which exiv2 leaves among the EXIF records where it cannot parse it.
std::string TiffXmpPacket(const Exiv2::ExifData& exif) {
  auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
  if (it == exif.end() || it->size() <= 0) return {};
  std::string packet(size_t(it->size()), '\0');
  it->copy(reinterpret_cast<Exiv2::byte*>(packet.data()), Exiv2::invalidByteOrder);
  return packet;
}

// The extended packet fitted to pixels that changed; empty when nothing of it is left or it cannot be read.
QByteArray RefitExtendedXmp(const QByteArray& packet, const PictureGeometry* geometry, QSize after) {
  if (packet.isEmpty()) return {};
  try {
    Exiv2::XmpData data;
    std::string before, refitted;
    if (Exiv2::XmpParser::decode(data, packet.toStdString()) != 0 ||
        Exiv2::XmpParser::encode(before, data, kExtendedFormat) != 0)
      return {};
    ErasePixelRecords(data);
    if (geometry) MoveXmpRegions(data, *geometry, after);
    if (data.empty() || Exiv2::XmpParser::encode(refitted, data, kExtendedFormat) != 0) return {};
    return refitted == before ? packet : QByteArray::fromStdString(refitted);
  } catch (...) {
    return {};
  }
}

struct Piece {
  quint32 offset = 0;
  QByteArray data;
};

// Whether a main packet kept as its bytes may go with the saved pixels. Bytes that are not XML would be an XMP
// packet that every reader rejects. Over pixels that changed, a packet that cannot be fitted to them lies where it
// describes them: an orientation would turn the upright picture again, regions would tag the wrong faces. One that
// names a video or a gain map after the picture names bytes the saved file does not hold.
bool KeepsUnparsedPacket(const PacketFacts& facts, bool samePixels, const QByteArray& packet) {
  return facts.wellFormed && (samePixels || (!facts.turned && !facts.regions)) && !PacketNamesTrailer(packet);
}

// `packet` without its xmpNote:HasExtendedXMP, as an attribute or an element, the bytes around it as they were. Where
// the name cannot be taken out cleanly the packet stays whole: a name that leads nowhere loses less than the packet.
QByteArray WithoutExtendedName(const QByteArray& packet) {
  // A byte a character, so that the bytes come back as they were; and XML's spaces only: in UTF-8 read so, a
  // character may end in a byte that Unicode counts as a space.
  const QString space = QStringLiteral("[ \\t\\r\\n]");
  QString text = QString::fromLatin1(packet);
  const QString declaration =
      QStringLiteral("xmlns:([\\w.-]+)%1*=%1*[\"']http://ns\\.adobe\\.com/xmp/note/[\"']").arg(space);
  const QRegularExpressionMatch prefix = QRegularExpression(declaration).match(text);
  if (!prefix.hasMatch()) return packet;
  const QString name = QRegularExpression::escape(prefix.captured(1)) + QStringLiteral(":HasExtendedXMP");
  text.remove(QRegularExpression(QStringLiteral("%1+%2%1*=%1*(\"[^\"]*\"|'[^']*')").arg(space, name)));
  text.remove(QRegularExpression(QStringLiteral("<%2%1*>[^<]*</%2%1*>").arg(space, name)));
  const QByteArray rest = text.toLatin1();
  const PacketFacts facts = Examine(rest);
  return facts.wellFormed && facts.extendedGuid.isEmpty() ? rest : packet;
}

// The descriptions of the extended packet `extended` put into the unparsed main `packet`, at the end of its RDF: a
// file that holds its XMP in one piece keeps them there. `packet` as it was where they do not go in cleanly.
QByteArray WithExtendedDescriptions(const QByteArray& packet, const QByteArray& extended) {
  std::string encoded;
  try {
    Exiv2::XmpData data;
    if (extended.isEmpty() || Exiv2::XmpParser::decode(data, extended.toStdString()) != 0 || data.empty() ||
        Exiv2::XmpParser::encode(encoded, data, kExtendedFormat) != 0)
      return packet;
  } catch (...) {
    return packet;
  }
  // exiv2 writes one RDF under the prefix "rdf", and declares every other namespace where it is used.
  const QByteArray rdf = QByteArray::fromStdString(encoded);
  const qsizetype open = rdf.indexOf("<rdf:RDF");
  const qsizetype from = open < 0 ? 0 : rdf.indexOf('>', open) + 1;
  const qsizetype to = rdf.lastIndexOf("</rdf:RDF>");
  const qsizetype end = packet.lastIndexOf("</rdf:RDF>");
  if (from <= 0 || to < from || end < 0) return packet;
  const QByteArray merged = QByteArray(packet).insert(end, rdf.mid(from, to - from));
  return Examine(merged).wellFormed ? merged : packet;
}

// The property a record belongs to: "Xmp.mwg-rs.Regions" for "Xmp.mwg-rs.Regions/mwg-rs:RegionList[1]/...". A
// property moves or merges whole: split over two packets, a struct or an array would be two halves nobody reads.
std::string PropertyOf(const std::string& key) {
  const size_t prefixEnd = key.find('.', 4);
  return prefixEnd == std::string::npos ? key : key.substr(0, key.find_first_of("/[", prefixEnd));
}

void EraseProperty(Exiv2::XmpData& xmp, const std::string& property) {
  for (auto it = xmp.begin(); it != xmp.end();) it = PropertyOf(it->key()) == property ? xmp.erase(it) : std::next(it);
}

void EraseExtendedName(Exiv2::XmpData& xmp) {
  auto named = xmp.findKey(Exiv2::XmpKey(kGuidKey));
  if (named != xmp.end()) xmp.erase(named);
}

// The properties of the extended `packet` that `xmp` does not have, added to it.
void MergeExtendedXmp(Exiv2::XmpData& xmp, const QByteArray& packet) {
  Exiv2::XmpData extended;
  if (packet.isEmpty() || Exiv2::XmpParser::decode(extended, packet.toStdString()) != 0) return;
  std::set<std::string> own;
  for (const Exiv2::Xmpdatum& datum : xmp) own.insert(PropertyOf(datum.key()));
  for (const Exiv2::Xmpdatum& datum : extended)
    if (own.count(PropertyOf(datum.key())) == 0) xmp.add(datum);
}

size_t EncodedSize(const Exiv2::XmpData& xmp) {
  std::string packet;
  return Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat) == 0 ? packet.size() : 0;
}

struct PropertySize {
  std::string property;
  size_t size = 0;
};

// The properties of `xmp` but the name of the extended packet, the largest first, with the bytes each takes.
std::vector<PropertySize> PropertiesBySize(const Exiv2::XmpData& xmp) {
  std::vector<PropertySize> properties;
  std::map<std::string, size_t> index;
  for (const Exiv2::Xmpdatum& datum : xmp) {
    const std::string property = PropertyOf(datum.key());
    if (property == kGuidKey) continue;
    const auto [at, added] = index.emplace(property, properties.size());
    if (added) properties.push_back({property, 0});
    properties[at->second].size += size_t(std::max(datum.size(), 1L)) + datum.key().size();
  }
  std::stable_sort(properties.begin(), properties.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
  return properties;
}

// Moves `property` from `from` into `to`, in place of what `to` held of it.
void MoveProperty(Exiv2::XmpData& from, Exiv2::XmpData& to, const std::string& property) {
  EraseProperty(to, property);
  for (const Exiv2::Xmpdatum& datum : from)
    if (PropertyOf(datum.key()) == property) to.add(datum);
  EraseProperty(from, property);
}

}  // namespace

QByteArray ReassembleExtendedXmp(const std::vector<QByteArray>& app1Payloads, const QByteArray& guid) {
  if (guid.size() != kGuidLength) return {};
  std::vector<Piece> pieces;
  quint32 length = 0;
  for (const QByteArray& payload : app1Payloads) {
    if (payload.size() < kPieceHeader || !payload.startsWith(kExtendedXmpId) ||
        payload.mid(kExtendedXmpId.size(), kGuidLength) != guid)
      continue;
    const quint32 claimed = qFromBigEndian<quint32>(payload.constData() + kPieceHeader - 8);
    const quint32 offset = qFromBigEndian<quint32>(payload.constData() + kPieceHeader - 4);
    if (pieces.empty()) length = claimed;
    if (claimed != length || quint64(offset) + quint64(payload.size() - kPieceHeader) > length) continue;
    pieces.push_back({offset, payload.mid(kPieceHeader)});
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
  QByteArray packet;
  for (const Piece& piece : pieces) {
    const qsizetype overlap = packet.size() - qsizetype(piece.offset);
    if (overlap < 0) return {};
    const qsizetype shared = std::min(overlap, piece.data.size());
    if (packet.mid(qsizetype(piece.offset), shared) != piece.data.left(shared)) continue;
    packet += piece.data.mid(shared);
  }
  return packet.size() == qsizetype(length) && length > 0 ? packet : QByteArray();
}

std::vector<QByteArray> ExtendedXmpPayloads(const QByteArray& packet, const QByteArray& guid) {
  std::vector<QByteArray> payloads;
  QByteArray numbers(8, Qt::Uninitialized);
  qToBigEndian(quint32(packet.size()), numbers.data());
  for (qsizetype offset = 0; offset < packet.size(); offset += kPieceLimit) {
    qToBigEndian(quint32(offset), numbers.data() + 4);
    payloads.push_back(kExtendedXmpId + guid + numbers + packet.mid(offset, kPieceLimit));
  }
  return payloads;
}

QByteArray ExtendedXmpGuid(const QByteArray& packet) {
  return QCryptographicHash::hash(packet, QCryptographicHash::Md5).toHex().toUpper();
}

void ReadXmpBeside(const QString& path, std::string packet, ImageMetadata::Records& records) {
  if (packet.empty()) packet = TiffXmpPacket(records.exif);
  QByteArray guid;
  if (records.xmp.empty() && !packet.empty()) {
    Exiv2::XmpData probe;
    if (Exiv2::XmpParser::decode(probe, packet) == 0) return;
    records.xmpPacket = QByteArray::fromStdString(packet);
    guid = Examine(records.xmpPacket).extendedGuid;
  } else {
    auto it = records.xmp.findKey(Exiv2::XmpKey(kGuidKey));
    if (it != records.xmp.end()) guid = QByteArray::fromStdString(it->toString()).trimmed();
  }
  if (guid.size() != kGuidLength) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  std::vector<QByteArray> payloads;
  for (JpegSegment& segment : ReadJpegSegments(file, kApp1)) payloads.push_back(std::move(segment.payload));
  records.extendedXmp = ReassembleExtendedXmp(payloads, guid);
  if (!records.extendedXmp.isEmpty()) records.extendedXmpGuid = guid;
}

XmpSegments KeepXmpSegments(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool samePixels,
                            const PictureGeometry* geometry, QSize after) {
  XmpSegments kept;
  if (!records.xmpPacket.isEmpty()) {
    const PacketFacts facts = Examine(records.xmpPacket);
    if (!KeepsUnparsedPacket(facts, samePixels, records.xmpPacket) ||
        kMainXmpId.size() + records.xmpPacket.size() > kJpegSegmentPayloadLimit)
      return kept;
    kept.mainPacket = records.xmpPacket;
    if (samePixels && !facts.extendedGuid.isEmpty() && facts.extendedGuid == records.extendedXmpGuid) {
      kept.extended = records.extendedXmp;
      kept.guid = records.extendedXmpGuid;
    } else if (!facts.extendedGuid.isEmpty()) {
      kept.mainPacket = WithoutExtendedName(records.xmpPacket);
    }
    return kept;
  }
  if (!samePixels) ErasePixelRecords(xmp);
  kept.extended = samePixels ? records.extendedXmp : RefitExtendedXmp(records.extendedXmp, geometry, after);
  kept.guid = kept.extended == records.extendedXmp ? records.extendedXmpGuid : ExtendedXmpGuid(kept.extended);
  auto named = xmp.findKey(Exiv2::XmpKey(kGuidKey));
  if (named != xmp.end()) xmp.erase(named);
  if (!kept.extended.isEmpty()) xmp[kGuidKey] = kept.guid.toStdString();
  return kept;
}

QByteArray KeepXmpWhole(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool samePixels,
                        const PictureGeometry* geometry, QSize after) {
  if (!records.xmpPacket.isEmpty()) {
    const PacketFacts facts = Examine(records.xmpPacket);
    // A PNG's international text and a TIFF's packet are UTF-8.
    if (!KeepsUnparsedPacket(facts, samePixels, records.xmpPacket) || !QUtf8StringView(records.xmpPacket).isValidUtf8())
      return {};
    if (facts.extendedGuid.isEmpty()) return records.xmpPacket;
    const QByteArray unnamed = WithoutExtendedName(records.xmpPacket);
    if (facts.extendedGuid != records.extendedXmpGuid) return unnamed;
    return WithExtendedDescriptions(
        unnamed, samePixels ? records.extendedXmp : RefitExtendedXmp(records.extendedXmp, geometry, after));
  }
  if (!samePixels) ErasePixelRecords(xmp);
  EraseExtendedName(xmp);
  MergeExtendedXmp(xmp, samePixels ? records.extendedXmp : RefitExtendedXmp(records.extendedXmp, geometry, after));
  return {};
}

void FitXmpIntoSegments(Exiv2::XmpData& xmp, XmpSegments& kept) {
  if (EncodedSize(xmp) <= kMainPacketLimit) return;
  Exiv2::XmpData extended;
  const bool extendable = kept.extended.isEmpty() ||
                          Exiv2::XmpParser::decode(extended, kept.extended.toStdString()) == 0;
  // Measured with the name the main packet will carry: a GUID is as long as any other.
  xmp[kGuidKey] = std::string(kGuidLength, '0');
  size_t size = EncodedSize(xmp);
  size_t extendedSize = size_t(kept.extended.size());
  bool moved = false;
  std::vector<PropertySize> properties = PropertiesBySize(xmp);
  for (auto next = properties.begin(); next != properties.end() && size > kMainPacketLimit;) {
    // The largest go first, as many as it takes, so that the rating and the keywords stay in the main packet.
    for (size_t freed = 0; next != properties.end() && freed < size - kMainPacketLimit; ++next) {
      if (extendable && extendedSize + next->size <= kExtendedPacketLimit) {
        MoveProperty(xmp, extended, next->property);
        extendedSize += next->size;
        moved = true;
      } else {
        EraseProperty(xmp, next->property);
      }
      freed += next->size;
    }
    size = EncodedSize(xmp);
  }
  std::string packet;
  if (moved && !extended.empty() && Exiv2::XmpParser::encode(packet, extended, kExtendedFormat) == 0) {
    kept.extended = QByteArray::fromStdString(packet);
    kept.guid = ExtendedXmpGuid(kept.extended);
  }
  EraseExtendedName(xmp);
  if (!kept.extended.isEmpty()) xmp[kGuidKey] = kept.guid.toStdString();
}

void PutUnparsedXmp(Exiv2::Image& image, const QByteArray& packet) {
  // A TIFF file takes the packet from the records, a PNG file from the image.
  Exiv2::XmpData records;
  records.setPacket(packet.toStdString());
  image.setXmpData(records);
  image.xmpPacket() = packet.toStdString();
  image.writeXmpFromPacket(true);
}

void PutXmpSegments(QByteArray& jpeg, const XmpSegments& segments, const Exiv2::XmpData& written) {
  if (segments.mainPacket.isEmpty() && segments.extended.isEmpty()) return;
  QBuffer buffer;
  buffer.setData(jpeg);
  if (!buffer.open(QIODevice::ReadOnly)) return;
  qint64 mainEnd = -1, leadingEnd = 2;
  bool leading = true;
  for (const JpegSegment& segment : ReadJpegSegments(buffer, kApp1)) {
    if (segment.marker == kApp1 && segment.payload.startsWith(kMainXmpId)) mainEnd = segment.end;
    leading = leading && (segment.marker == 0xE0 || segment.marker == kApp1);
    if (leading) leadingEnd = segment.end;
  }
  QByteArray added;
  bool named = false;
  if (!segments.mainPacket.isEmpty()) {
    if (mainEnd >= 0) return;
    added = JpegSegmentBytes(kApp1, kMainXmpId + segments.mainPacket);
    mainEnd = leadingEnd;
    named = true;
  } else {
    auto it = written.findKey(Exiv2::XmpKey(kGuidKey));
    named = mainEnd >= 0 && it != written.end() && it->toString() == segments.guid.toStdString();
  }
  if (named && !segments.extended.isEmpty())
    for (const QByteArray& payload : ExtendedXmpPayloads(segments.extended, segments.guid))
      added += JpegSegmentBytes(kApp1, payload);
  if (!added.isEmpty()) jpeg.insert(mainEnd, added);
}

}  // namespace vek
