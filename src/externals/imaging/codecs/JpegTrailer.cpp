#include "externals/imaging/codecs/JpegTrailer.h"

#include "externals/imaging/codecs/JpegSegments.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <vector>

namespace vek {
namespace {

const char* const kContainerNs = "http://ns.google.com/photos/1.0/container/";
const char* const kCameraNs = "http://ns.google.com/photos/1.0/camera/";
const char* const kGainMapNs = "http://ns.adobe.com/hdr-gain-map/1.0/";

// Files name these namespaces by prefixes of their own choosing.
bool InNamespace(const Exiv2::Xmpdatum& datum, const char* ns) {
  try {
    return Exiv2::XmpProperties::ns(datum.groupName()) == ns;
  } catch (...) {
    return false;
  }
}

bool IsDirectoryRecord(const Exiv2::Xmpdatum& datum) { return InNamespace(datum, kContainerNs); }

bool NamesTrailer(QStringView ns, QStringView name) {
  return ns == QLatin1String(kContainerNs) || ns == QLatin1String(kGainMapNs) ||
         (ns == QLatin1String(kCameraNs) &&
          (name.startsWith(QLatin1String("MotionPhoto")) || name.startsWith(QLatin1String("MicroVideo"))));
}

// The records of a motion photo's video (GCamera:MotionPhoto, GCamera:MicroVideoOffset and their kin); the camera's
// other records say nothing about what follows the picture.
bool IsVideoRecord(const Exiv2::Xmpdatum& datum) {
  if (!InNamespace(datum, kCameraNs)) return false;
  const std::string name = datum.tagName();
  return name.rfind("MotionPhoto", 0) == 0 || name.rfind("MicroVideo", 0) == 0;
}

bool IsGainMapRecord(const Exiv2::Xmpdatum& datum) { return InNamespace(datum, kGainMapNs); }

void EraseIf(Exiv2::XmpData& xmp, const std::function<bool(const Exiv2::Xmpdatum&)>& unwanted) {
  for (auto it = xmp.begin(); it != xmp.end();) it = unwanted(*it) ? xmp.erase(it) : std::next(it);
}

// Where a directory record stands: "Directory[2]/Container:Item/Item:Length" is the field "Length" of entry 2.
struct EntryPlace {
  int entry = -1;  // from 1; 0 for the list itself, -1 for a record that is neither
  QString rest;    // what follows "Directory[n]"
  QString field;   // the last name of it, without its prefix
};

EntryPlace PlaceOf(const Exiv2::Xmpdatum& datum) {
  static const QRegularExpression pattern(QStringLiteral("^Directory\\[(\\d+)\\](.*)$"));
  const QString tag = QString::fromStdString(datum.tagName());
  const QRegularExpressionMatch match = pattern.match(tag);
  EntryPlace place;
  if (!match.hasMatch()) {
    if (tag == QLatin1String("Directory")) place.entry = 0;
    return place;
  }
  bool numbered = false;
  place.entry = match.captured(1).toInt(&numbered);
  if (!numbered || place.entry == 0) place.entry = -1;
  place.rest = match.captured(2);
  place.field = place.rest.section(QLatin1Char('/'), -1).section(QLatin1Char(':'), -1);
  return place;
}

struct Entry {
  QString semantic;
  qint64 length = -1;  // not given
  qint64 padding = 0;
  bool counted = true;  // its length and padding, where given, are counts of bytes
};

qint64 Count(const Exiv2::Xmpdatum& datum, bool& counted) {
  bool ok = false;
  const qint64 count = QString::fromStdString(datum.toString()).trimmed().toLongLong(&ok);
  counted = counted && ok && count >= 0;
  return count;
}

// The directory's entries in their order; empty when there is none or its numbering has gaps.
std::vector<Entry> Entries(const Exiv2::XmpData& xmp) {
  std::vector<Entry> entries;
  for (const Exiv2::Xmpdatum& datum : xmp) {
    if (!IsDirectoryRecord(datum)) continue;
    const EntryPlace place = PlaceOf(datum);
    if (place.entry <= 0) continue;
    if (size_t(place.entry) > entries.size() + 1) return {};
    if (size_t(place.entry) > entries.size()) entries.emplace_back();
    Entry& entry = entries[size_t(place.entry) - 1];
    if (place.field == QLatin1String("Semantic")) entry.semantic = QString::fromStdString(datum.toString()).trimmed();
    if (place.field == QLatin1String("Length")) entry.length = Count(datum, entry.counted);
    if (place.field == QLatin1String("Padding")) entry.padding = Count(datum, entry.counted);
  }
  return entries;
}

bool IsVideo(const Entry& entry) { return entry.semantic == QLatin1String("MotionPhoto"); }

qint64 MicroVideoOffset(const Exiv2::XmpData& xmp) {
  for (const Exiv2::Xmpdatum& datum : xmp) {
    if (!InNamespace(datum, kCameraNs) || datum.tagName() != "MicroVideoOffset") continue;
    bool counted = true;
    const qint64 offset = Count(datum, counted);
    return counted ? offset : -1;
  }
  return -1;
}

struct Span {
  qint64 start = 0;
  qint64 length = 0;
  bool operator==(const Span& other) const { return start == other.start && length == other.length; }
};

// Where the records place the video in a file of `fileSize` bytes whose picture ends at `pictureEnd`: the directory's
// entries follow the picture one after the other, each with its padding, up to the file's last byte; without a
// directory the older offset counts the video's bytes back from the end. Empty unless it all adds up exactly.
Span PlacedVideo(const Exiv2::XmpData& xmp, qint64 pictureEnd, qint64 fileSize) {
  const std::vector<Entry> entries = Entries(xmp);
  if (entries.empty()) {
    const qint64 offset = MicroVideoOffset(xmp);
    return offset > 0 && fileSize - offset == pictureEnd ? Span{pictureEnd, offset} : Span();
  }
  if (entries.size() < 2 || entries[0].semantic != QLatin1String("Primary") || !entries[0].counted ||
      entries[0].padding > fileSize)
    return {};
  Span video;
  int videos = 0;
  qint64 at = pictureEnd + entries[0].padding;
  for (size_t i = 1; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    if (!entry.counted || entry.length < 0 || entry.length > fileSize || entry.padding > fileSize) return {};
    if (IsVideo(entry)) {
      video = {at, entry.length};
      ++videos;
    }
    at += entry.length + entry.padding;
    if (at > fileSize) return {};
  }
  return at == fileSize && videos == 1 && video.length > 0 ? video : Span();
}

// The directory of a file that holds the new picture and `videoLength` bytes of video after it: the primary entry
// and the video's, renumbered, their other entries gone. Without a video there is no directory.
void RewriteDirectory(Exiv2::XmpData& xmp, qint64 videoLength) {
  const std::vector<Entry> entries = Entries(xmp);
  std::vector<int> renumbered(entries.size() + 1, 0);
  int kept = 0;
  for (size_t i = 0; i < entries.size() && videoLength > 0; ++i)
    if (i == 0 || IsVideo(entries[i])) renumbered[i + 1] = ++kept;
  std::vector<Exiv2::Xmpdatum> rewritten;
  for (const Exiv2::Xmpdatum& datum : xmp) {
    if (!IsDirectoryRecord(datum) || kept < 2) continue;
    const EntryPlace place = PlaceOf(datum);
    if (place.entry == 0) rewritten.push_back(datum);
    if (place.entry <= 0) continue;
    const int entry = size_t(place.entry) < renumbered.size() ? renumbered[size_t(place.entry)] : 0;
    if (entry == 0 || (entry == 1 && place.field == QLatin1String("Length"))) continue;
    const std::string key = "Xmp." + datum.groupName() + ".Directory[" + std::to_string(entry) + "]" +
                            place.rest.toStdString();
    Exiv2::Xmpdatum moved(Exiv2::XmpKey(key), &datum.value());
    if (place.field == QLatin1String("Length")) moved.setValue(std::to_string(videoLength));
    if (place.field == QLatin1String("Padding")) moved.setValue("0");
    rewritten.push_back(moved);
  }
  EraseIf(xmp, IsDirectoryRecord);
  for (const Exiv2::Xmpdatum& datum : rewritten) xmp.add(datum);
}

}  // namespace

void ReadJpegTrailer(const QString& path, ImageMetadata::Records& records) {
  // Most phones' pictures name a gain map alone: they are not read again for it.
  const std::vector<Entry> entries = Entries(records.xmp);
  if (std::none_of(entries.begin(), entries.end(), IsVideo) && MicroVideoOffset(records.xmp) <= 0) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  const qint64 pictureEnd = JpegPictureEnd(bytes);
  if (pictureEnd < 0) return;
  const Span video = PlacedVideo(records.xmp, pictureEnd, bytes.size());
  if (video.length > 0) records.motionVideo = bytes.mid(video.start, video.length);
}

QByteArray FitTrailerRecords(const ImageMetadata::Records& records, Exiv2::XmpData& xmp, bool jpeg) {
  const QByteArray video = jpeg ? records.motionVideo : QByteArray();
  EraseIf(xmp, IsGainMapRecord);
  RewriteDirectory(xmp, video.size());
  if (video.isEmpty()) {
    EraseIf(xmp, IsVideoRecord);
    return {};
  }
  for (Exiv2::Xmpdatum& datum : xmp)
    if (InNamespace(datum, kCameraNs) && datum.tagName() == "MicroVideoOffset")
      datum.setValue(std::to_string(video.size()));
  return video;
}

bool PacketNamesTrailer(const QByteArray& packet) {
  QXmlStreamReader reader(packet);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (NamesTrailer(reader.namespaceUri(), reader.name())) return true;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
      if (NamesTrailer(attribute.namespaceUri(), attribute.name())) return true;
  }
  return false;
}

void AppendJpegTrailer(QByteArray& jpeg, const QByteArray& trailer, const Exiv2::XmpData& written) {
  if (trailer.isEmpty() || JpegPictureEnd(jpeg) != jpeg.size()) return;
  if (PlacedVideo(written, jpeg.size(), jpeg.size() + trailer.size()) == Span{jpeg.size(), trailer.size()})
    jpeg += trailer;
}

}  // namespace vek
