/*
 * Checks the XML that BuildMetadataXml makes from a decoded picture's info. Each test writes a
 * small picture with known metadata to a temporary directory, decodes it and parses the resulting
 * XML into a flat map, so that expectations are plain lookups by element name. One test feeds EXIF
 * records in a JPEG, the other text fields in a PNG.
 */
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/MetadataXml.h"

#include "ImagingFixtures.h"

#include <QDomDocument>
#include <QFile>

using namespace vek;

namespace {

// Maps the root's child elements to their text. An element with children of its own gets the
// marker "<children>", and DateTime's parts are added under keys such as "DateTime/Year". A
// repeated tag keeps its last text.
QMap<QString, QString> Elements(const QString& xml, QString* root = nullptr) {
  QDomDocument document;
  document.setContent(xml);
  if (root) *root = document.documentElement().tagName();
  QMap<QString, QString> values;
  for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    values.insert(e.tagName(), e.firstChildElement().isNull() ? e.text() : QStringLiteral("<children>"));
  const QDomElement when = document.documentElement().firstChildElement("DateTime");
  for (QDomElement e = when.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    values.insert("DateTime/" + e.tagName(), e.text());
  return values;
}

}  // namespace

TEST(MetadataXml, NamesTheFactsTheWindowShowsAndLeavesOutMissingOnes) {
  QTemporaryDir dir;
  QByteArray bytes;
  EncodeJpeg(fixtures::Gradient(30, 20), {}, bytes);
  const QString path = dir.filePath("m.jpg");
  fixtures::WriteBytes(path, bytes);
  {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "VekCam";
    // The angle brackets and ampersand must be escaped in the XML to come back unchanged from the
    // parser.
    exif["Exif.Image.Model"] = "Model <7> & more";
    // Deliberately unreduced: 10/1250 s is expected as "1/125".
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(10, 1250);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.DateTimeOriginal"] = "2021:07:04 18:30:05";
    image->setExifData(exif);
    image->writeMetadata();
  }
  QString root;
  const auto values = Elements(BuildMetadataXml(DecodeImage(path).info), &root);
  EXPECT_EQ(root, "MetaData");
  EXPECT_EQ(values.value("EquipmentType"), "VekCam");
  EXPECT_EQ(values.value("EquipmentModel"), "Model <7> & more");
  EXPECT_EQ(values.value("ExposureTime"), "1/125");
  EXPECT_EQ(values.value("FNumber"), "F2.8");
  EXPECT_EQ(values.value("ISOSpeed"), "200");
  EXPECT_EQ(values.value("DateTime/Year"), "2021");
  // Date parts carry no leading zero: "07" becomes "7", and the second "05" becomes "5".
  EXPECT_EQ(values.value("DateTime/Month"), "7");
  EXPECT_EQ(values.value("DateTime/Second"), "5");
  EXPECT_EQ(values.value("BitDepth"), "24");
  EXPECT_EQ(values.value("ColorSpace"), "sRGB");
  EXPECT_EQ(values.value("MultiPageImage"), "false");
  // Tests for the key itself, since value() gives an empty string for a missing element and an
  // empty one alike.
  EXPECT_FALSE(values.contains("Title"));
  EXPECT_FALSE(values.contains("Copyright"));
}

TEST(MetadataXml, TextChunksOfOtherFormatsAreUsed) {
  QTemporaryDir dir;
  // The alpha channel makes the expected depth 32 bits, against 24 for the JPEG.
  QImage picture = fixtures::Gradient(10, 10, QImage::Format_ARGB32);
  picture.setText("Title", "Lighthouse");
  // An ISO date with dashes and a "T", unlike EXIF's colons, must also be split into DateTime
  // parts.
  picture.setText("Creation Time", "2020-02-29T12:00:00");
  picture.setText("Disclaimer", "none");
  ASSERT_TRUE(picture.save(dir.filePath("t.png")));
  const auto values = Elements(BuildMetadataXml(DecodeImage(dir.filePath("t.png")).info));
  EXPECT_EQ(values.value("Title"), "Lighthouse");
  EXPECT_EQ(values.value("Disclaimer"), "none");
  EXPECT_EQ(values.value("DateTime/Day"), "29");
  EXPECT_EQ(values.value("BitDepth"), "32");
}
