/*
 * Checks what becomes of a picture's EXIF, XMP and appended data when the engine opens, edits and
 * saves it. The tests put the metadata into a freshly written file before the engine opens it,
 * then make an exposure edit, a quarter turn or both, and save under another name. The results are
 * mostly read back from the saved file with Exiv2 or byte helpers, so they don't depend on what
 * the engine holds in memory. A turn is a Crop command whose parameters are set between
 * StartCommand and StopCommand(true).
 */
#include <QBuffer>
#include <QDomDocument>
#include <exiv2/exiv2.hpp>

#include "externals/imaging/codecs/ImageMetadata.h"

#include "EngineFixture.h"
#include "MotionPhotoFixture.h"
#include "XmpFixture.h"

namespace {

// The host reads the root's children as name and text.
QMap<QString, QString> Fields(const QString& xml) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(xml));
  // An element with child elements is recorded by its number of child nodes instead of its
  // run-together text, so a date split into six parts reads "<6 parts>". If a tag name came twice,
  // the later one would replace the earlier.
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
    // The inner block ends the life of this Exiv2 image before the engine opens the same path.
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    // The ampersand and angle brackets would make the XML malformed if they went in unescaped, and
    // Fields would then fail at setContent.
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
  // A colour JPEG decodes to three channels of 8 bits, 24 in all.
  EXPECT_EQ(fields.value("BitDepth"), "24");
  EXPECT_EQ(fields.value("MultiPageImage"), "false");
  EXPECT_FALSE(fields.contains("Title"));  // absent fields are left out

  Write(vek::editor::ParamId::Exposure, 50);
  ASSERT_TRUE(engine.Save(Path("saved.jpg")));
  // Opening the saved file makes the next GetMetaData describe that file, so the model is found
  // there if the save wrote it.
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
    // Orientation 6 means the stored pixels need a quarter turn clockwise to stand upright, so the
    // 96 x 64 picture is shown as 64 x 96.
    exif["Exif.Image.Orientation"] = uint16_t(6);
    QByteArray preview;
    QBuffer buffer(&preview);
    buffer.open(QIODevice::WriteOnly);
    // The old preview is 48 x 32, wider than high, and made from the unedited drawing. Copied over
    // unchanged, it would fail the upright check below.
    ASSERT_TRUE(Picture(48, 32).save(&buffer, "JPEG"));
    // The thumbnail is written into the local EXIF data, so this has to come before setExifData
    // hands that data to the image.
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
  // Exiv2 gives an empty buffer when there is no thumbnail, which is why the size is checked
  // before decoding.
  const Exiv2::DataBuf bytes = Exiv2::ExifThumbC(saved->exifData()).copy();
  ASSERT_GT(bytes.size_, 0) << "no EXIF thumbnail";
  const QImage thumbnail = QImage::fromData(bytes.pData_, int(bytes.size_), "JPEG");
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_GT(thumbnail.height(), thumbnail.width()) << "upright, as the saved picture is";
  const QImage picture(Path("saved.jpg"));
  // Both pictures get exactly the same size, so one point addresses the same place in each.
  const QImage shrunk = picture.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A quarter of the way down is clear of both discs: in the upright 64 x 96 picture it is 32, 24,
  // while the discs lie near 32, 67 and 38, 29. The margin of 24 grey levels leaves room for JPEG
  // loss and different scaling.
  const QPoint middle(thumbnail.width() / 2, thumbnail.height() / 4);
  EXPECT_NEAR(qGray(thumbnail.pixel(middle)), qGray(shrunk.pixel(middle)), 24) << "the edited picture, not the old one";
}

// A face tagged on a camera picture stored on its side (its region in the upright picture, as the tag's readers
// take it) still covers the face after the picture is turned in the editor and saved upright.
TEST_F(EngineTest, AFaceTagFollowsAQuarterTurnIntoTheSavedPicture) {
  const QString path = WritePicture("camera.jpg");  // stored 96 x 64, upright 64 x 96
  {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = uint16_t(6);
    image->setExifData(exif);
    Exiv2::XmpData xmp;
    // These empty values carry a type and no text: they mark a node as a structure or a bag, so
    // that the nested paths below have a parent of the right kind.
    Exiv2::XmpTextValue structure;
    structure.setXmpStruct();
    Exiv2::XmpTextValue bag;
    bag.setXmpArrayType(Exiv2::XmpValue::xaBag);
    // XMP arrays count from 1, so [1] is the first region.
    const std::string regions = "Xmp.mwg-rs.Regions", item = regions + "/mwg-rs:RegionList[1]";
    xmp.add(Exiv2::XmpKey(regions), &structure);
    xmp.add(Exiv2::XmpKey(regions + "/mwg-rs:AppliedToDimensions"), &structure);
    xmp[regions + "/mwg-rs:AppliedToDimensions/stDim:w"] = "64";
    xmp[regions + "/mwg-rs:AppliedToDimensions/stDim:h"] = "96";
    xmp.add(Exiv2::XmpKey(regions + "/mwg-rs:RegionList"), &bag);
    xmp.add(Exiv2::XmpKey(item), &structure);
    xmp[item + "/mwg-rs:Name"] = "Ann";
    xmp.add(Exiv2::XmpKey(item + "/mwg-rs:Area"), &structure);
    // Pixels 16..32 x 9.6..28.8 of the upright picture.
    xmp[item + "/mwg-rs:Area/stArea:x"] = "0.375";
    // An area gives its centre, not a corner: 0.2 * 96 = 19.2, and a height of 0.2 * 96 = 19.2
    // around it reaches from 9.6 to 28.8.
    xmp[item + "/mwg-rs:Area/stArea:y"] = "0.2";
    xmp[item + "/mwg-rs:Area/stArea:w"] = "0.25";
    xmp[item + "/mwg-rs:Area/stArea:h"] = "0.2";
    xmp[item + "/mwg-rs:Area/stArea:unit"] = "normalized";
    image->setXmpData(xmp);
    image->writeMetadata();
  }
  ASSERT_TRUE(engine.Open(path));
  engine.FlushRendering();
  ASSERT_TRUE(engine.StartCommand(vek::editor::CommandId::Crop));
  Tool(vek::editor::ParamId::OnlyRotate)->SetValue(1);
  Tool(vek::editor::ParamId::CropAngle)->SetValue(90);
  ASSERT_TRUE(engine.StopCommand(true));

  // The same turned picture is saved twice, in two formats. The second save must give the same
  // numbers as the first, so saving may not turn the regions once more.
  for (const char* name : {"saved.jpg", "saved.png"}) {
    ASSERT_TRUE(engine.Save(Path(name))) << name;
    auto saved = Exiv2::ImageFactory::open(Path(name).toStdString());
    saved->readMetadata();
    const Exiv2::XmpData& xmp = saved->xmpData();
    // A missing key gives -1, which none of the expected values comes near, so a lost tag fails
    // the check instead of passing as zero.
    const auto number = [&](const std::string& key) {
      auto it = xmp.findKey(Exiv2::XmpKey(key));
      return it == xmp.end() ? -1.0 : QString::fromStdString(it->toString()).toDouble();
    };
    // Turned clockwise into 96 x 64, the face covers pixels 67.2..86.4 x 16..32.
    const std::string area = "Xmp.mwg-rs.Regions/mwg-rs:RegionList[1]/mwg-rs:Area/stArea:";
    // A clockwise turn takes a normalized point x, y to 1 - y, x: the centre 0.375, 0.2 becomes
    // 0.8, 0.375, and width and height change places. The small tolerance allows for rounding when
    // the numbers are written as text.
    EXPECT_NEAR(number(area + "x"), 0.8, 1e-5) << name;
    EXPECT_NEAR(number(area + "y"), 0.375, 1e-5) << name;
    EXPECT_NEAR(number(area + "w"), 0.2, 1e-5) << name;
    EXPECT_NEAR(number(area + "h"), 0.25, 1e-5) << name;
    EXPECT_EQ(number("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"), 96) << name;
    EXPECT_EQ(number("Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:h"), 64) << name;
  }
}

// A phone keeps its depth map and long region lists in an extended XMP packet. An edit of the colours keeps it byte
// for byte; after a quarter turn the depth map of the old pixels goes and the regions turn with the picture.
TEST_F(EngineTest, APhonesExtendedXmpSurvivesASaveAndFollowsATurn) {
  // The 70000 bytes of depth data make the packet larger than one JPEG segment, whose length field
  // ends at 65535, so it has to be split. This picture has no orientation tag, so its regions are
  // given for 96 x 64.
  const QByteArray extended =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:GDepth=\"http://ns.google.com/photos/1.0/depthmap/\""
      " xmlns:mwg-rs=\"http://www.metadataworkinggroup.com/schemas/regions/\""
      " xmlns:stArea=\"http://ns.adobe.com/xmp/sType/Area#\""
      " xmlns:stDim=\"http://ns.adobe.com/xap/1.0/sType/Dimensions#\" GDepth:Data=\"" +
      QByteArray(70000, 'Q') +
      "\"><mwg-rs:Regions rdf:parseType=\"Resource\"><mwg-rs:AppliedToDimensions stDim:w=\"96\" stDim:h=\"64\""
      " stDim:unit=\"pixel\"/><mwg-rs:RegionList><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
      "<mwg-rs:Name>Ann</mwg-rs:Name><mwg-rs:Area stArea:x=\"0.25\" stArea:y=\"0.5\" stArea:w=\"0.25\""
      " stArea:h=\"0.25\" stArea:unit=\"normalized\"/></rdf:li></rdf:Bag></mwg-rs:RegionList></mwg-rs:Regions>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  // The digest is taken over the finished packet, and the main packet names the extended one by
  // it. Changing the extended text after this point would break that link.
  const QByteArray guid = fixtures::Md5(extended);
  const QByteArray main =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"" +
      guid + "\"/></rdf:RDF></x:xmpmeta>";
  const auto total = quint32(extended.size());
  const QString path = WritePicture("phone.jpg");
  // The pieces carry the digest, the full length and their own offset, from which a reader joins
  // them again. Cutting at 40000 leaves a little over 30000 bytes for the second piece, so both
  // fit into a segment.
  const std::vector<QByteArray> segments = {fixtures::kMainId + main,
                                            fixtures::Piece(guid, total, 0, extended.left(40000)),
                                            fixtures::Piece(guid, total, 40000, extended.mid(40000))};
  ASSERT_TRUE(fixtures::WriteBytes(path, fixtures::WithApp1(fixtures::ReadBytes(path), segments)));
  ASSERT_TRUE(engine.Open(path));
  engine.FlushRendering();
  Write(vek::editor::ParamId::Exposure, 50);
  ASSERT_TRUE(engine.Save(Path("edited.jpg")));
  // Looking the packet up under the old digest also shows that the main packet's reference to it
  // still holds.
  EXPECT_EQ(fixtures::ExtendedOf(fixtures::ReadSavedXmp(Path("edited.jpg")), guid), extended);

  ASSERT_TRUE(engine.StartCommand(vek::editor::CommandId::Crop));
  Tool(vek::editor::ParamId::OnlyRotate)->SetValue(1);
  Tool(vek::editor::ParamId::CropAngle)->SetValue(90);
  ASSERT_TRUE(engine.StopCommand(true));
  ASSERT_TRUE(engine.Save(Path("turned.jpg")));
  auto saved = Exiv2::ImageFactory::open(Path("turned.jpg").toStdString());
  saved->readMetadata();
  // The turn changes the packet's content and with it the digest, so the new name has to be read
  // from the saved main packet instead of reusing the old one.
  const std::string named = saved->xmpData()["Xmp.xmpNote.HasExtendedXMP"].toString();
  const QByteArray turned =
      fixtures::ExtendedOf(fixtures::ReadSavedXmp(Path("turned.jpg")), QByteArray::fromStdString(named));
  ASSERT_FALSE(turned.isEmpty());
  EXPECT_EQ(fixtures::Md5(turned).toStdString(), named);
  Exiv2::XmpData regions;
  // decode returns 0 on success. The extended packet is parsed by itself here, so the regions
  // found below are known to come from it and not from the main packet.
  ASSERT_EQ(Exiv2::XmpParser::decode(regions, turned.toStdString()), 0);
  EXPECT_FALSE(turned.contains("GDepth"));
  // Turned clockwise into 64 x 96, Ann's centre at pixel 24, 32 lies at 32, 24.
  const std::string area = "Xmp.mwg-rs.Regions/mwg-rs:RegionList[1]/mwg-rs:Area/stArea:";
  // The centre 0.25, 0.5 goes to 1 - 0.5 = 0.5, 0.25. These fractions are exact in binary, so the
  // text can be compared without a tolerance.
  EXPECT_EQ(regions[area + "x"].toString(), "0.5");
  EXPECT_EQ(regions[area + "y"].toString(), "0.25");
  EXPECT_EQ(regions["Xmp.mwg-rs.Regions/mwg-rs:AppliedToDimensions/stDim:w"].toString(), "64");
}

// A motion photo's video still belongs to the picture after an edit and a turn, and follows it in the saved file; its
// gain map fits the old pixels only and goes, with the MPF segment that pointed at it. A PNG holds no video.
TEST_F(EngineTest, AMotionPhotoKeepsItsVideoAndLosesItsGainMapInASave) {
  using namespace fixtures;
  const QByteArray video = FakeVideo(), gainMap = GainMap();
  // The directory lists the items in the order of their bytes after the primary picture: gain map
  // first, then video, with the lengths of both.
  const QByteArray xmp = PhoneXmp("GCamera:MotionPhoto=\"1\" hdrgm:Version=\"1.0\"",
                                  Directory({PrimaryItem(), GainMapItem(gainMap.size()),
                                             VideoItem(ItemLength(video.size()))}));
  const QString path = Path("motion.jpg");
  ASSERT_TRUE(WriteBytes(path, PhoneJpeg(xmp, gainMap + video, gainMap.size(), Picture())));
  ASSERT_TRUE(engine.Open(path));
  engine.FlushRendering();
  Write(vek::editor::ParamId::Exposure, 50);
  ASSERT_TRUE(engine.Save(Path("edited.jpg")));
  ASSERT_TRUE(engine.StartCommand(vek::editor::CommandId::Crop));
  Tool(vek::editor::ParamId::OnlyRotate)->SetValue(1);
  Tool(vek::editor::ParamId::CropAngle)->SetValue(90);
  ASSERT_TRUE(engine.StopCommand(true));
  ASSERT_TRUE(engine.Save(Path("turned.jpg")));
  // Both files must pass the same checks: the exposure edit alone already costs the gain map,
  // while the video stays through the edit and the turn.
  for (const char* name : {"edited.jpg", "turned.jpg"}) {
    const QByteArray saved = ReadBytes(Path(name));
    EXPECT_TRUE(saved.endsWith(video)) << name;
    // The picture has to end exactly where the video starts. Gain map bytes left between them
    // would make this end come too early.
    EXPECT_EQ(vek::JpegPictureEnd(saved), saved.size() - video.size()) << name;
    EXPECT_FALSE(HasMpfSegment(saved)) << name;
    const auto records = vek::ImageMetadata::ReadFromFile(Path(name));
    // With the gain map's entry gone, the video moves up from the third place in the directory to
    // the second.
    EXPECT_EQ(records->Text("Xmp.Container.Directory[2]/Container:Item/Item:Semantic"), "MotionPhoto") << name;
    EXPECT_EQ(records->Text("Xmp.Container.Directory[2]/Container:Item/Item:Length"), QString::number(video.size()));
    EXPECT_EQ(records->Text("Xmp.hdrgm.Version"), "") << name;
  }
  // This save comes from the same turned picture as the JPEG before it, so the missing directory
  // and motion photo mark are due to the format and not to another edit.
  ASSERT_TRUE(engine.Save(Path("turned.png")));
  const auto png = vek::ImageMetadata::ReadFromFile(Path("turned.png"));
  EXPECT_EQ(png->Text("Xmp.Container.Directory"), "");
  EXPECT_EQ(png->Text("Xmp.GCamera.MotionPhoto"), "");
}
