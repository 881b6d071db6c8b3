#include <QBuffer>
#include <QDomDocument>
#include <exiv2/exiv2.hpp>

#include "EngineFixture.h"

namespace {

// The host reads the root's children as name and text.
QMap<QString, QString> Fields(const QString& xml) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(xml));
  QMap<QString, QString> out;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    out.insert(e.tagName(),
               e.firstChildElement().isNull() ? e.text() : QStringLiteral("<%1 parts>").arg(e.childNodes().size()));
  return out;
}

}  // namespace

TEST_F(EngineTest, MetadataCarriesTheCameraFieldsAndSurvivesASave) {
  const QString path = WritePicture("camera.jpg");
  {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Kandra & Sons <cameras>";
    exif["Exif.Image.Model"] = "K-1";
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 125);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
    exif["Exif.Photo.DateTimeOriginal"] = "2021:07:14 10:20:30";
    image->setExifData(exif);
    image->writeMetadata();
  }
  ASSERT_TRUE(engine.Open(path));
  const QMap<QString, QString> fields = Fields(engine.GetMetaData());
  EXPECT_EQ(fields.value("ExposureTime"), "1/125");
  EXPECT_EQ(fields.value("EquipmentType"), "Kandra & Sons <cameras>");  // escaped in the XML, plain here
  EXPECT_EQ(fields.value("EquipmentModel"), "K-1");
  EXPECT_EQ(fields.value("DateTime"), "<6 parts>");
  EXPECT_EQ(fields.value("BitDepth"), "24");
  EXPECT_EQ(fields.value("MultiPageImage"), "false");
  EXPECT_FALSE(fields.contains("Title"));  // absent fields are left out

  Write(vek::editor::ParamId::Exposure, 50);
  ASSERT_TRUE(engine.Save(Path("saved.jpg")));
  ASSERT_TRUE(engine.Open(Path("saved.jpg")));
  EXPECT_EQ(Fields(engine.GetMetaData()).value("EquipmentModel"), "K-1");
}

// A camera picture's small EXIF preview is made again from the saved picture, upright and with the edits: the JPEG
// save asked for it before it had rendered a row, and dropped it.
TEST_F(EngineTest, ASavedJpegCarriesAFreshUprightExifThumbnail) {
  const QString path = WritePicture("camera.jpg");
  {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Kandra";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    QByteArray preview;
    QBuffer buffer(&preview);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Picture(48, 32).save(&buffer, "JPEG"));
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(preview.constData()),
                                            long(preview.size()));
    image->setExifData(exif);
    image->writeMetadata();
  }
  ASSERT_TRUE(engine.Open(path));
  engine.FlushRendering();
  Write(vek::editor::ParamId::Exposure, 60);
  ASSERT_TRUE(engine.Save(Path("saved.jpg")));

  auto saved = Exiv2::ImageFactory::open(Path("saved.jpg").toStdString());
  saved->readMetadata();
  const Exiv2::DataBuf bytes = Exiv2::ExifThumbC(saved->exifData()).copy();
  ASSERT_GT(bytes.size_, 0) << "no EXIF thumbnail";
  const QImage thumbnail = QImage::fromData(bytes.pData_, int(bytes.size_), "JPEG");
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_GT(thumbnail.height(), thumbnail.width()) << "upright, as the saved picture is";
  const QImage picture(Path("saved.jpg"));
  const QImage shrunk = picture.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QPoint middle(thumbnail.width() / 2, thumbnail.height() / 4);
  EXPECT_NEAR(qGray(thumbnail.pixel(middle)), qGray(shrunk.pixel(middle)), 24) << "the edited picture, not the old one";
}
