/*
 * Turns a picture's metadata into a single XML element, returned as a string. Most fields name
 * several metadata keys in order of preference; the first value that isn't blank goes to a small
 * writing lambda that drops empty strings, so a missing value leaves no element behind. The date
 * and the comment need extra parsing on the way, while bit depth, colour space and the multi-page
 * flag come from the source info instead of the metadata.
 */
#include "externals/imaging/core/MetadataXml.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace vek::editor::MetadataXml {

namespace {

// The order of the keys is their priority. Values are trimmed before the test, so a tag holding
// only spaces counts as missing and the next key gets its turn.
QString FirstOf(const ImageMetadata& m, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const QString v = m.Text(QString::fromLatin1(key)).trimmed();
    if (!v.isEmpty()) return v;
  }
  return {};
}

// EXIF comments may carry a "charset=..." prefix from exiv2's printing.
QString CleanComment(QString text) {
  // Anchored at the start, so only a leading prefix goes: "charset=Ascii Hello" becomes "Hello",
  // and a later "charset=" in the text stays.
  static const QRegularExpression charset(QStringLiteral("^charset=\\S+\\s*"));
  return text.remove(charset).trimmed();
}

}  // namespace

QString Build(const SourceInfo& info) {
  QString out;
  QXmlStreamWriter xml(&out);
  xml.writeStartElement(QStringLiteral("MetaData"));
  auto field = [&xml](const char* name, const QString& value) {
    if (!value.isEmpty()) xml.writeTextElement(QString::fromLatin1(name), value);
  };
  // Stands in when the picture has no metadata, so the lookups below need no null check and the
  // fields taken from `info` are still written.
  static const ImageMetadata empty;
  const ImageMetadata& m = info.metadata ? *info.metadata : empty;

  field("Title", FirstOf(m, {"Exif.Image.XPTitle", "Xmp.dc.title", "Title"}));
  field("Author", FirstOf(m, {"Exif.Image.Artist", "Xmp.dc.creator", "Author"}));
  const QString when = FirstOf(m, {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime", "Creation Time"});
  // Accepts both "2021:06:05 14:03:09" and "2021-06-05T14:03:09". The end is not anchored, so
  // fractions or a zone after the seconds are ignored; text in another form writes no DateTime
  // element.
  static const QRegularExpression stamp(QStringLiteral("^(\\d{4})[:\\-](\\d{2})[:\\-](\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})"));
  const QRegularExpressionMatch match = stamp.match(when);
  if (match.hasMatch()) {
    xml.writeStartElement(QStringLiteral("DateTime"));
    const char* parts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
    // Children in the order the host lists them.
    const int order[] = {2, 1, 0, 3, 4, 5};
    // Group 0 is the whole match, hence the + 1: the first entry, 2, writes "Day" from group 3.
    // The captured text is written as it is, so "05" keeps its zero.
    for (int i : order) xml.writeTextElement(QString::fromLatin1(parts[i]), match.captured(i + 1));
    xml.writeEndElement();
  }
  field("Description", FirstOf(m, {"Exif.Image.ImageDescription", "Xmp.dc.description", "Description"}));
  field("Copyright", FirstOf(m, {"Exif.Image.Copyright", "Xmp.dc.rights", "Copyright"}));
  field("Disclaimer", FirstOf(m, {"Disclaimer"}));
  QString comment = CleanComment(FirstOf(m, {"Exif.Photo.UserComment", "Comment"}));
  // Tested after cleaning, so a tag that held nothing but the charset prefix also falls back to
  // the picture's own comment.
  if (comment.isEmpty()) comment = m.Comment().trimmed();
  field("Comment", comment);
  field("EquipmentType", FirstOf(m, {"Exif.Image.Make"}));
  field("EquipmentModel", FirstOf(m, {"Exif.Image.Model"}));
  field("SoftwareID", FirstOf(m, {"Exif.Image.Software", "Software"}));
  field("VersionNumber", FirstOf(m, {"VersionNumber"}));
  field("VersionLetter", FirstOf(m, {"VersionLetter"}));
  field("HostComputer", FirstOf(m, {"Exif.Image.HostComputer"}));
  field("Warning", FirstOf(m, {"Warning"}));
  field("DocumentName", FirstOf(m, {"Exif.Image.DocumentName"}));
  field("ExposureTime", m.Fraction(QStringLiteral("Exif.Photo.ExposureTime")));
  field("ExposureCompensation", FirstOf(m, {"Exif.Photo.ExposureBiasValue"}));
  field("ExposureProgram", FirstOf(m, {"Exif.Photo.ExposureProgram"}));
  field("ShutterSpeed", FirstOf(m, {"Exif.Photo.ShutterSpeedValue"}));
  field("LensAperture", FirstOf(m, {"Exif.Photo.ApertureValue"}));
  field("FocalLength", FirstOf(m, {"Exif.Photo.FocalLength"}));
  field("FNumber", FirstOf(m, {"Exif.Photo.FNumber"}));
  field("ISOSpeed", FirstOf(m, {"Exif.Photo.ISOSpeedRatings"}));
  field("MeteringMode", FirstOf(m, {"Exif.Photo.MeteringMode"}));
  field("FlashMode", FirstOf(m, {"Exif.Photo.Flash"}));
  if (info.bitDepth > 0) field("BitDepth", QString::number(info.bitDepth));
  field("ColorSpace", info.colorSpaceName);
  // "false" is written out too, so this element is present for every picture.
  field("MultiPageImage", info.IsMultiPage() ? QStringLiteral("true") : QStringLiteral("false"));
  xml.writeEndElement();
  return out;
}

}  // namespace vek::editor::MetadataXml
