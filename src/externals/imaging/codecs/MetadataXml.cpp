/*
 * Turns a source's metadata into a flat XML document under one MetaData element. Values that may
 * be recorded in several places are looked up through an ordered list of keys, and the first
 * non-empty one wins; the date is then parsed and split into its parts. Text elements pass through
 * one helper that drops empty values, so a reader of the document must expect nearly any element
 * to be absent. The bit depth, colour space and multi-page flag come from the source info itself
 * rather than from its metadata.
 */
#include "externals/imaging/codecs/MetadataXml.h"

#include <QDateTime>
#include <QXmlStreamWriter>

namespace vek {
namespace {

// The first non-empty value among the sources, each an exiv2 key or a text-chunk key.
QString FirstOf(const ImageMetadata& metadata, std::initializer_list<const char*> keys, bool interpreted = false) {
  // The order of the keys is their priority, and `interpreted` applies to all of them alike.
  for (const char* key : keys) {
    const QString value = interpreted ? metadata.Interpreted(QLatin1String(key)) : metadata.Text(QLatin1String(key));
    if (!value.isEmpty()) return value;
  }
  return {};
}

QDateTime ParseDateTime(const QString& text) {
  if (text.isEmpty()) return {};
  for (const char* format : {"yyyy:MM:dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
    // Each of the three formats is 19 characters long, so the cut drops fractions of a second and
    // a zone suffix that would make the match fail: "2023-05-01T10:20:30+02:00" gives 10:20:30,
    // the time as written.
    const QDateTime parsed = QDateTime::fromString(text.left(19), QLatin1String(format));
    if (parsed.isValid()) return parsed;
  }
  // Reached by texts of another shape, such as a date alone or the RFC 2822 style usual in PNG's
  // "Creation Time". The result may still be invalid, which the caller has to check.
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
  if (!parsed.isValid()) parsed = QDateTime::fromString(text, Qt::RFC2822Date);
  return parsed;
}

void Add(QXmlStreamWriter& xml, const char* name, const QString& value) {
  if (!value.isEmpty()) xml.writeTextElement(QLatin1String(name), value);
}

}  // namespace

QString BuildMetadataXml(const SourceInfo& info) {
  const ImageMetadata empty;
  // Without metadata the lookups go to an empty object, so the document is still written with what
  // the source info holds.
  const ImageMetadata& m = info.metadata ? *info.metadata : empty;
  QString text;
  QXmlStreamWriter xml(&text);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("MetaData"));
  // The Windows XP tags store UTF-16 bytes, which exiv2's interpretation turns into readable text.
  Add(xml, "Title", FirstOf(m, {"Exif.Image.XPTitle", "Xmp.dc.title", "Title"}, true));
  Add(xml, "Author", FirstOf(m, {"Exif.Image.Artist", "Exif.Image.XPAuthor", "Xmp.dc.creator", "Author"}, true));

  // Read as plain text, since the parser needs the digits as stored. The moment of capture comes
  // before Exif.Image.DateTime, which editing programs update when they change a file.
  const QDateTime when = ParseDateTime(
      FirstOf(m, {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime", "Xmp.exif.DateTimeOriginal", "Creation Time"}));
  // An unset camera clock, "0000:00:00 00:00:00", does not parse, and then the whole element is
  // left out rather than filled with zeros.
  if (when.isValid()) {
    xml.writeStartElement(QStringLiteral("DateTime"));
    // The parts are written without leading zeros: 2023:04:05 gives Day 5, Month 4, Year 2023.
    xml.writeTextElement(QStringLiteral("Day"), QString::number(when.date().day()));
    xml.writeTextElement(QStringLiteral("Month"), QString::number(when.date().month()));
    xml.writeTextElement(QStringLiteral("Year"), QString::number(when.date().year()));
    xml.writeTextElement(QStringLiteral("Hour"), QString::number(when.time().hour()));
    xml.writeTextElement(QStringLiteral("Minute"), QString::number(when.time().minute()));
    xml.writeTextElement(QStringLiteral("Second"), QString::number(when.time().second()));
    xml.writeEndElement();
  }

  Add(xml, "Description",
      FirstOf(m, {"Exif.Image.ImageDescription", "Iptc.Application2.Caption", "Xmp.dc.description", "Description"}));
  Add(xml, "Copyright", FirstOf(m, {"Exif.Image.Copyright", "Xmp.dc.rights", "Copyright"}));
  Add(xml, "Disclaimer", m.Text(QStringLiteral("Disclaimer")));
  // The raw EXIF value can begin with a character set prefix, hence the interpreted form; the
  // file's own comment is used only when this one is empty.
  QString comment = FirstOf(m, {"Exif.Photo.UserComment"}, true);
  if (comment.isEmpty()) comment = m.Comment();
  Add(xml, "Comment", comment);
  Add(xml, "EquipmentType", m.Text(QStringLiteral("Exif.Image.Make")));
  Add(xml, "EquipmentModel", m.Text(QStringLiteral("Exif.Image.Model")));
  Add(xml, "SoftwareID", FirstOf(m, {"Exif.Image.Software", "SoftwareID", "Software"}));
  Add(xml, "VersionNumber", m.Text(QStringLiteral("VersionNumber")));
  Add(xml, "VersionLetter", m.Text(QStringLiteral("VersionLetter")));
  Add(xml, "HostComputer", m.Text(QStringLiteral("Exif.Image.HostComputer")));
  Add(xml, "Warning", m.Text(QStringLiteral("Warning")));
  Add(xml, "DocumentName", FirstOf(m, {"Exif.Image.DocumentName", "DocumentName"}));
  Add(xml, "ExposureTime", m.Fraction(QStringLiteral("Exif.Photo.ExposureTime")));
  Add(xml, "ExposureCompensation", m.Interpreted(QStringLiteral("Exif.Photo.ExposureBiasValue")));
  Add(xml, "ExposureProgram", m.Interpreted(QStringLiteral("Exif.Photo.ExposureProgram")));
  Add(xml, "ShutterSpeed", m.Interpreted(QStringLiteral("Exif.Photo.ShutterSpeedValue")));
  Add(xml, "LensAperture", m.Interpreted(QStringLiteral("Exif.Photo.ApertureValue")));
  Add(xml, "FocalLength", m.Interpreted(QStringLiteral("Exif.Photo.FocalLength")));
  Add(xml, "FNumber", m.Interpreted(QStringLiteral("Exif.Photo.FNumber")));
  Add(xml, "ISOSpeed", m.Text(QStringLiteral("Exif.Photo.ISOSpeedRatings")));
  Add(xml, "MeteringMode", m.Interpreted(QStringLiteral("Exif.Photo.MeteringMode")));
  Add(xml, "FlashMode", m.Interpreted(QStringLiteral("Exif.Photo.Flash")));
  // The helper drops only empty strings, so a depth of 0 would be written as "0" without this
  // test.
  if (info.bitDepth > 0) Add(xml, "BitDepth", QString::number(info.bitDepth));
  Add(xml, "ColorSpace", info.colorSpaceName);
  // Written for every source, as neither value is empty.
  Add(xml, "MultiPageImage", info.IsMultiPage() ? QStringLiteral("true") : QStringLiteral("false"));
  xml.writeEndElement();
  xml.writeEndDocument();
  return text;
}

}  // namespace vek
