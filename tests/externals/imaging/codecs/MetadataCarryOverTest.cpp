#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "DngFixture.h"
#include "FormatFixtures.h"
#include "ImagingFixtures.h"
#include "XmpFixture.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>

#include <cstdlib>
#include <functional>

using namespace vek;

namespace {

// A camera-like JPEG: turned by its EXIF orientation, with EXIF, IPTC and XMP records and an EXIF thumbnail.
QString CameraJpeg(const QTemporaryDir& dir, int quality, bool chroma444) {
  QByteArray bytes;
  EncodeJpeg(fixtures::Gradient(120, 80), {quality, chroma444, false}, bytes);
  const QString path = dir.filePath("camera.jpg");
  fixtures::WriteBytes(path, bytes);
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "VekCam";
  exif["Exif.Image.Orientation"] = uint16_t(6);
  exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
  exif["Exif.Photo.PixelXDimension"] = uint32_t(120);
  exif["Exif.Photo.PixelYDimension"] = uint32_t(80);
  QByteArray thumb;
  EncodeJpeg(fixtures::Gradient(16, 12), {}, thumb);
  Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()), thumb.size());
  image->setExifData(exif);
  Exiv2::IptcData iptc;
  iptc["Iptc.Application2.Caption"] = "Harbour at dawn";
  image->setIptcData(iptc);
  Exiv2::XmpData xmp;
  xmp["Xmp.dc.title"] = "lang=x-default Harbour";
  xmp["Xmp.tiff.Orientation"] = "6";
  image->setXmpData(xmp);
  image->writeMetadata();
  return path;
}

// A profile of Adobe RGB's primaries: the picture is converted to sRGB through it when it opens.
QByteArray AdobeRgbLikeProfile() {
  return fixtures::RgbProfile({{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 2.2);
}

// A camera's Adobe RGB JPEG says so in its records, and perhaps with an embedded profile too. Without "R03" an
// uncalibrated file names no space at all.
QString AdobeRgbJpeg(const QTemporaryDir& dir, const QString& name, bool profile, const char* interop = "R03") {
  QByteArray bytes;
  EncodeJpeg(fixtures::Gradient(40, 30), {90, false, false}, bytes);
  const QString path = dir.filePath(name);
  fixtures::WriteBytes(path, bytes);
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "VekCam";
  exif["Exif.Photo.ColorSpace"] = uint16_t(0xFFFF);
  if (*interop) exif["Exif.Iop.InteroperabilityIndex"] = interop;
  image->setExifData(exif);
  if (profile) {
    const QByteArray icc = AdobeRgbLikeProfile();
    Exiv2::DataBuf iccBytes(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
    image->setIccProfile(iccBytes);
  }
  image->writeMetadata();
  return path;
}

// Rewrites the records of a picture file as another program would, through `edit`.
void EditRecords(const QString& path,
                 const std::function<void(Exiv2::ExifData&, Exiv2::IptcData&, Exiv2::XmpData&)>& edit) {
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  Exiv2::IptcData iptc = image->iptcData();
  Exiv2::XmpData xmp = image->xmpData();
  edit(exif, iptc, xmp);
  image->setExifData(exif);
  image->setIptcData(iptc);
  image->setXmpData(xmp);
  image->writeMetadata();
}

struct PngChunk {
  QByteArray type, data, whole;
};

std::vector<PngChunk> PngChunks(const QByteArray& png) {
  std::vector<PngChunk> chunks;
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
    chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length), png.mid(at, length + 12)});
    at += 12 + length;
  }
  return chunks;
}

}  // namespace

TEST(MetadataCarryOver, RecordsTravelToEveryContainerThatHoldsThem) {
  QTemporaryDir dir;
  const DecodedImage source = DecodeImage(CameraJpeg(dir, 88, false));
  ASSERT_TRUE(source.IsOk());
  ASSERT_EQ(source.info.size, QSize(80, 120));

  for (const char* extension : {"jpg", "png", "tif"}) {
    const QString path = dir.filePath(QStringLiteral("saved.%1").arg(extension));
    ASSERT_TRUE(SaveImage(path, source.pixels, &source.info)) << extension;
    const auto saved = ImageMetadata::ReadFromFile(path);
    EXPECT_EQ(saved->Text("Exif.Image.Make"), "VekCam") << extension;
    EXPECT_EQ(saved->Fraction("Exif.Photo.ExposureTime"), "1/250") << extension;
    EXPECT_EQ(saved->Orientation(), 1) << extension << ": the pixels are upright now";
    EXPECT_EQ(saved->Number("Xmp.tiff.Orientation"), 1.0) << extension;
    EXPECT_EQ(saved->Number("Exif.Photo.PixelXDimension"), 80.0) << extension;
    EXPECT_EQ(saved->Number("Exif.Photo.PixelYDimension"), 120.0) << extension;
    EXPECT_EQ(saved->Text("Iptc.Application2.Caption"), "Harbour at dawn") << extension;
    EXPECT_EQ(saved->Text("Xmp.dc.title"), "Harbour") << extension;
    EXPECT_FALSE(saved->Text("Exif.Image.Software").isEmpty()) << extension;
    // Opened again, the picture is upright exactly once.
    EXPECT_EQ(DecodeImage(path).info.size, QSize(80, 120)) << extension;
  }
  const auto savedJpeg = ImageMetadata::ReadFromFile(dir.filePath("saved.jpg"));
  Exiv2::ExifThumbC thumbnail(savedJpeg->GetRecords().exif);
  EXPECT_GT(thumbnail.copy().size_, 0) << "the thumbnail is rebuilt";
  EXPECT_EQ(savedJpeg->Number("Exif.Thumbnail.XResolution"), 72.0) << "its directory has the fields readers require";
  EXPECT_EQ(savedJpeg->Number("Exif.Thumbnail.ResolutionUnit"), 2.0);
}

// A TIFF file's directories are its pages: an EXIF thumbnail there is a second directory without the fields every
// TIFF reader requires of one (libtiff calls the file broken). JPEG keeps its thumbnail.
TEST(MetadataCarryOver, TiffSavesGetNoExifThumbnailDirectory) {
  QTemporaryDir dir;
  const DecodedImage source = DecodeImage(CameraJpeg(dir, 88, false));
  ASSERT_TRUE(source.IsOk());
  const QString tiff = dir.filePath("saved.tif");
  ASSERT_TRUE(SaveImage(tiff, source.pixels, &source.info));
  EXPECT_EQ(ImageMetadata::ReadFromFile(tiff)->Text("Exif.Thumbnail.JPEGInterchangeFormat"), "");
  EXPECT_EQ(QImageReader(tiff).imageCount(), 1);
  EXPECT_EQ(ImageMetadata::ReadFromFile(tiff)->Text("Exif.Image.Make"), "VekCam");
  const QString jpeg = dir.filePath("saved.jpg");
  ASSERT_TRUE(SaveImage(jpeg, source.pixels, &source.info));
  EXPECT_GT(Exiv2::ExifThumbC(ImageMetadata::ReadFromFile(jpeg)->GetRecords().exif).copy().size_, 0);
}

TEST(MetadataCarryOver, JpegQualityChromaAndTiffCompressionFollowTheSource) {
  QTemporaryDir dir;
  for (const auto& [quality, chroma444] : {std::pair{70, false}, std::pair{95, true}}) {
    const DecodedImage source = DecodeImage(CameraJpeg(dir, quality, chroma444));
    const QString path = dir.filePath("again.jpg");
    ASSERT_TRUE(SaveImage(path, source.pixels, &source.info));
    JpegDecoder saved(fixtures::ReadBytes(path));
    ASSERT_TRUE(saved.ReadHeader());
    EXPECT_EQ(saved.Header().quality, quality);
    EXPECT_EQ(saved.Header().chroma444, chroma444);
  }
  const QImage picture = fixtures::Gradient(50, 30);
  EncodeOptions plain;
  plain.tiffCompression = 1;
  ASSERT_TRUE(SaveImage(dir.filePath("plain.tif"), picture, nullptr, plain));
  ASSERT_TRUE(SaveImage(dir.filePath("default.tif"), picture));
  const DecodedImage plainSource = DecodeImage(dir.filePath("plain.tif"));
  EXPECT_EQ(plainSource.info.tiffCompression, 1);
  EXPECT_EQ(DecodeImage(dir.filePath("default.tif")).info.tiffCompression, 5);
  ASSERT_TRUE(SaveImage(dir.filePath("copy.tif"), plainSource.pixels, &plainSource.info));
  EXPECT_EQ(DecodeImage(dir.filePath("copy.tif")).info.tiffCompression, 1);
}

// Text beyond Latin-1 goes into international text chunks, which carry no language: tagged "UTF-8" (no language),
// other programs listed the title as one in that language and found no plain title.
TEST(MetadataCarryOver, PngTextChunksAreKept) {
  QTemporaryDir dir;
  QImage picture = fixtures::Gradient(10, 10);
  picture.setText("Title", QStringLiteral("Fyr på Lindesnes ✓"));
  picture.setText("Author", "A. Keeper");
  ASSERT_TRUE(picture.save(dir.filePath("text.png")));
  const DecodedImage source = DecodeImage(dir.filePath("text.png"));
  EXPECT_EQ(source.info.metadata->Text("Title"), QStringLiteral("Fyr på Lindesnes ✓"));
  ASSERT_TRUE(SaveImage(dir.filePath("again.png"), source.pixels, &source.info));
  const DecodedImage again = DecodeImage(dir.filePath("again.png"));
  EXPECT_EQ(again.info.metadata->Text("Author"), "A. Keeper");
  EXPECT_EQ(again.info.metadata->Text("Title"), QStringLiteral("Fyr på Lindesnes ✓"));
  const QByteArray bytes = fixtures::ReadBytes(dir.filePath("again.png"));
  const QByteArray untagged = QByteArray("iTXtTitle\0\0\0\0\0", 14) + QStringLiteral("Fyr på").toUtf8();
  EXPECT_TRUE(bytes.contains(untagged)) << "the title's chunk has no language";
}

// A camera set to Adobe RGB says so in its records alone. Saved pixels are sRGB: records that still claimed Adobe
// RGB would make every viewer that reads them show the saved picture oversaturated.
TEST(MetadataCarryOver, ColourSpaceRecordsSaySrgbAfterASave) {
  QTemporaryDir dir;
  const QString path = CameraJpeg(dir, 90, false);
  {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Photo.ColorSpace"] = uint16_t(0xFFFF);
    exif["Exif.Iop.InteroperabilityIndex"] = "R03";
    image->setExifData(exif);
    Exiv2::XmpData xmp = image->xmpData();
    xmp["Xmp.exif.ColorSpace"] = "65535";
    xmp["Xmp.photoshop.ICCProfile"] = "Adobe RGB (1998)";
    image->setXmpData(xmp);
    const QByteArray icc = AdobeRgbLikeProfile();
    Exiv2::DataBuf iccBytes(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
    image->setIccProfile(iccBytes);
    image->writeMetadata();
  }
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  ASSERT_FALSE(source.info.iccProfile.isEmpty());

  for (const char* extension : {"jpg", "png", "tif"}) {
    const QString saved = dir.filePath(QStringLiteral("srgb.%1").arg(extension));
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << extension;
    const auto records = ImageMetadata::ReadFromFile(saved);
    EXPECT_EQ(records->Number("Exif.Photo.ColorSpace"), 1.0) << extension;
    EXPECT_EQ(records->Text("Exif.Iop.InteroperabilityIndex"), "R98") << extension;
    EXPECT_EQ(records->Number("Xmp.exif.ColorSpace"), 1.0) << extension;
    EXPECT_TRUE(records->Text("Xmp.photoshop.ICCProfile").isEmpty()) << extension;
    EXPECT_EQ(records->Text("Exif.Image.Make"), "VekCam") << extension << ": the rest stays";
    EXPECT_EQ(DecodeImage(saved).info.colorSpaceName, "sRGB") << extension;
  }
}

// Adobe RGB pictures, with a profile or named by the camera's records alone, are saved as sRGB and say so; what the
// saved file shows is what the source showed. A file that names no space keeps its pixels and its records as they were.
TEST(MetadataCarryOver, TheColourSpaceRecordsFollowThePixels) {
  struct Case {
    const char* name;
    bool profile;
    const char* interop;
    double savedSpace;
    const char* savedInterop;
  };
  QTemporaryDir dir;
  for (const Case& c : {Case{"icc.jpg", true, "R03", 1.0, "R98"}, Case{"records.jpg", false, "R03", 1.0, "R98"},
                        Case{"uncalibrated.jpg", false, "", 65535.0, ""}}) {
    const DecodedImage source = DecodeImage(AdobeRgbJpeg(dir, c.name, c.profile, c.interop));
    ASSERT_TRUE(source.IsOk()) << c.name;
    const QString path = dir.filePath(QStringLiteral("saved-%1").arg(c.name));
    ASSERT_TRUE(SaveImage(path, source.pixels, &source.info)) << c.name;
    const auto saved = ImageMetadata::ReadFromFile(path);
    EXPECT_EQ(saved->Number("Exif.Photo.ColorSpace"), c.savedSpace) << c.name;
    EXPECT_EQ(saved->Text("Exif.Iop.InteroperabilityIndex"), c.savedInterop) << c.name;
    const QImage before = LinearToImage8(source.pixels.rgb);
    const QImage after = DecodeDisplayImage(path);
    ASSERT_EQ(after.size(), before.size()) << c.name;
    for (const QPoint at : {QPoint(5, 5), QPoint(20, 15), QPoint(35, 25)}) {
      EXPECT_NEAR(qRed(after.pixel(at)), qRed(before.pixel(at)), 6) << c.name;
      EXPECT_NEAR(qGreen(after.pixel(at)), qGreen(before.pixel(at)), 6) << c.name;
      EXPECT_NEAR(qBlue(after.pixel(at)), qBlue(before.pixel(at)), 6) << c.name;
    }
  }
}

// Files from other programs can carry more XMP than the one 64 KB segment a JPEG has room for. Saved as JPEG, the
// oversized property moves into the extended packet that the main packet names by its digest; the rating, the
// keywords and the camera's records stay where they were.
TEST(MetadataCarryOver, XmpTooLargeForAJpegMovesItsLargestPropertyIntoTheExtendedPacket) {
  QTemporaryDir dir;
  const QString path = dir.filePath("layered.png");
  ASSERT_TRUE(fixtures::Gradient(40, 30).save(path));
  const std::string description(100000, 'w');
  EditRecords(path, [&](Exiv2::ExifData& exif, Exiv2::IptcData& iptc, Exiv2::XmpData& xmp) {
    exif["Exif.Image.Make"] = "VekCam";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    iptc["Iptc.Application2.Keywords"] = "harbour";
    xmp["Xmp.xmp.Rating"] = "4";
    xmp["Xmp.dc.subject"] = "harbour";
    xmp["Xmp.dc.description"] = "lang=x-default " + description;
  });
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  const QString saved = dir.filePath("saved.jpg");
  ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info));
  const auto records = ImageMetadata::ReadFromFile(saved);
  EXPECT_EQ(records->Text("Exif.Image.Make"), "VekCam");
  EXPECT_EQ(records->Text("Exif.GPSInfo.GPSLatitudeRef"), "N");
  EXPECT_EQ(records->Text("Iptc.Application2.Keywords"), "harbour");
  EXPECT_EQ(records->Number("Xmp.xmp.Rating"), 4.0);
  EXPECT_EQ(records->Text("Xmp.dc.subject"), "harbour");
  EXPECT_TRUE(records->Text("Xmp.dc.description").isEmpty()) << "not in the main packet";
  const fixtures::SavedXmp segments = fixtures::ReadSavedXmp(saved);
  EXPECT_TRUE(segments.piecesFollowMain);
  const QByteArray guid = records->Text("Xmp.xmpNote.HasExtendedXMP").toLatin1();
  const QByteArray extended = fixtures::ExtendedOf(segments, guid);
  ASSERT_FALSE(extended.isEmpty());
  EXPECT_EQ(fixtures::Md5(extended), guid);
  Exiv2::XmpData moved;
  ASSERT_EQ(Exiv2::XmpParser::decode(moved, extended.toStdString()), 0);
  EXPECT_EQ(moved["Xmp.dc.description"].toString(0), description);
  EXPECT_EQ(moved.count(), 1) << "nothing else moved";
  EXPECT_EQ(DecodeImage(saved).info.size, QSize(40, 30));
}

// The resolution decides the size a picture prints at. A JPEG save wrote none into its header, so a scan whose
// resolution only its header or its PNG chunk held printed at whatever size the next program guessed.
TEST(MetadataCarryOver, TheResolutionTravelsIntoJpegHeaders) {
  QTemporaryDir dir;
  for (const char* format : {"jpg", "png", "tif"}) {
    QImage picture = fixtures::Gradient(40, 30);
    picture.setDotsPerMeterX(23622);  // 600 dpi
    picture.setDotsPerMeterY(11811);  // 300 dpi
    const QString path = dir.filePath(QStringLiteral("scan.%1").arg(format));
    ASSERT_TRUE(picture.save(path)) << format;
    const DecodedImage source = DecodeImage(path);
    ASSERT_TRUE(source.IsOk()) << format;
    const QString saved = dir.filePath(QStringLiteral("from-%1.jpg").arg(format));
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << format;
    JpegDecoder header(fixtures::ReadBytes(saved));
    ASSERT_TRUE(header.ReadHeader()) << format;
    EXPECT_NEAR(header.Header().dpiX, 600.0, 0.5) << format;
    EXPECT_NEAR(header.Header().dpiY, 300.0, 0.5) << format;
  }
}

// A saved PNG's EXIF records sit in the chunk the PNG format defines for them, before the pixels, where viewers and
// file managers look; a text chunk that only a few programs read held them.
TEST(MetadataCarryOver, PngSavesCarryTheirExifInAnExifChunk) {
  QTemporaryDir dir;
  const DecodedImage source = DecodeImage(CameraJpeg(dir, 90, false));
  ASSERT_TRUE(source.IsOk());
  const QString path = dir.filePath("saved.png");
  ASSERT_TRUE(SaveImage(path, source.pixels, &source.info));

  QStringList chunks;  // type, and the keyword of text chunks
  for (const PngChunk& chunk : PngChunks(fixtures::ReadBytes(path))) {
    const QByteArray keyword = chunk.data.left(chunk.data.indexOf('\0'));
    chunks << QString::fromLatin1(chunk.type.endsWith("Xt") ? chunk.type + ' ' + keyword : chunk.type);
  }
  ASSERT_TRUE(chunks.contains("eXIf")) << chunks.join(", ").toStdString();
  EXPECT_LT(chunks.indexOf("eXIf"), chunks.indexOf("IDAT"));
  EXPECT_EQ(chunks.count("eXIf"), 1);
  EXPECT_FALSE(chunks.contains("zTXt Raw profile type exif")) << chunks.join(", ").toStdString();

  const auto saved = ImageMetadata::ReadFromFile(path);
  EXPECT_EQ(saved->Text("Exif.Image.Make"), "VekCam");
  EXPECT_EQ(saved->Fraction("Exif.Photo.ExposureTime"), "1/250");
  EXPECT_EQ(saved->Orientation(), 1);
  EXPECT_EQ(saved->Text("Iptc.Application2.Caption"), "Harbour at dawn");
  // Saved again, it still has the one chunk.
  const DecodedImage again = DecodeImage(path);
  ASSERT_TRUE(SaveImage(path, again.pixels, &again.info));
  EXPECT_EQ(fixtures::ReadBytes(path).count("eXIf"), 1);
  EXPECT_EQ(ImageMetadata::ReadFromFile(path)->Text("Exif.Image.Make"), "VekCam");
}

// A PNG's own text fields have no chunk to go to in a JPEG or TIFF file: the XMP properties of the same meaning take
// them, and never over what the records already say.
TEST(MetadataCarryOver, PngTextFieldsBecomeXmpInJpegAndTiff) {
  QTemporaryDir dir;
  QImage picture = fixtures::Gradient(20, 10);
  picture.setText("Title", QStringLiteral("Fjørd ✓"));
  picture.setText("Author", QStringLiteral("Jöns Åberg"));
  picture.setText("Copyright", QStringLiteral("© 2024 Jöns"));
  picture.setText("Description", QStringLiteral("Harbour at dawn"));
  const QString path = dir.filePath("text.png");
  ASSERT_TRUE(picture.save(path));
  EditRecords(path, [](Exiv2::ExifData&, Exiv2::IptcData&, Exiv2::XmpData& xmp) {
    xmp["Xmp.dc.rights"] = "lang=x-default Licensed to the agency";
  });
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  for (const char* extension : {"jpg", "tif"}) {
    const QString saved = dir.filePath(QStringLiteral("saved.%1").arg(extension));
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << extension;
    const auto records = ImageMetadata::ReadFromFile(saved);
    EXPECT_EQ(records->Text("Xmp.dc.title"), QStringLiteral("Fjørd ✓")) << extension;
    EXPECT_EQ(records->Text("Xmp.dc.creator"), QStringLiteral("Jöns Åberg")) << extension;
    EXPECT_EQ(records->Text("Xmp.dc.description"), "Harbour at dawn") << extension;
    EXPECT_EQ(records->Text("Xmp.dc.rights"), "Licensed to the agency") << extension;
  }
}

// A picture developed from a camera DNG is no DNG: its records keep the camera, the lens and the serial number, but
// not the DNG version, colour matrices and levels that made file tools list the saved TIFF as a raw file.
TEST(MetadataCarryOver, PicturesDevelopedFromADngDropItsDevelopmentRecords) {
  QTemporaryDir dir;
  const QString path = dir.filePath("camera.dng");
  ASSERT_TRUE(fixtures::WriteBytes(path, fixtures::MakeDng({})));
  EditRecords(path, [](Exiv2::ExifData& exif, Exiv2::IptcData&, Exiv2::XmpData&) {
    exif["Exif.Image.CameraSerialNumber"] = "SN-0042";
    // The camera was set to Adobe RGB; the development makes sRGB whatever it was set to.
    exif["Exif.Photo.ColorSpace"] = uint16_t(0xFFFF);
    exif["Exif.Iop.InteroperabilityIndex"] = "R03";
  });
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  ASSERT_FALSE(source.info.metadata->Text("Exif.Image.DNGVersion").isEmpty());
  for (const char* extension : {"tif", "jpg", "png"}) {
    const QString saved = dir.filePath(QStringLiteral("developed.%1").arg(extension));
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << extension;
    const auto records = ImageMetadata::ReadFromFile(saved);
    for (const char* gone : {"Exif.Image.DNGVersion", "Exif.Image.ColorMatrix1", "Exif.Image.AsShotNeutral",
                             "Exif.Image.WhiteLevel", "Exif.Image.CalibrationIlluminant1"})
      EXPECT_EQ(records->Text(gone), "") << extension << " " << gone;
    EXPECT_EQ(records->Text("Exif.Image.Make"), "VekTest") << extension;
    EXPECT_EQ(records->Text("Exif.Image.UniqueCameraModel"), "VekTest Bayer16") << extension;
    EXPECT_EQ(records->Text("Exif.Image.CameraSerialNumber"), "SN-0042") << extension;
    EXPECT_EQ(records->Number("Exif.Photo.ColorSpace"), 1.0) << extension;
    EXPECT_EQ(records->Text("Exif.Iop.InteroperabilityIndex"), "R98") << extension;
  }
}

// A PNG that states its resolution only in its EXIF records: Qt's reader gave it Qt's default of 96 dpi, and a save
// wrote that beside the records' 300.
TEST(MetadataCarryOver, AResolutionOnlyTheRecordsStateIsTheOneSaved) {
  QTemporaryDir dir;
  QByteArray written;
  {
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(fixtures::Gradient(20, 10).save(&buffer, "PNG"));
  }
  QByteArray png = written.left(8);
  for (const PngChunk& chunk : PngChunks(written))
    if (chunk.type != "pHYs") png += chunk.whole;
  const QString path = dir.filePath("stated.png");
  ASSERT_TRUE(fixtures::WriteBytes(path, png));
  EditRecords(path, [](Exiv2::ExifData& exif, Exiv2::IptcData&, Exiv2::XmpData&) {
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
  });
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  EXPECT_NEAR(source.info.dpiX, 300.0, 0.01);
  for (const char* extension : {"jpg", "tif", "png"}) {
    const QString saved = dir.filePath(QStringLiteral("saved.%1").arg(extension));
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << extension;
    EXPECT_NEAR(DecodeImage(saved).info.dpiX, 300.0, 0.05) << extension;
    EXPECT_NEAR(ImageMetadata::ReadFromFile(saved)->DpiX(), 300.0, 0.05) << extension;
  }
}

// A saved picture is a new version of the file: its change date is the save's, in EXIF and XMP alike, and the old
// change date's sub-seconds do not stay beside it; the shot's own dates are kept.
TEST(MetadataCarryOver, TheChangeDateIsTheSavesAndTheShotsDatesStay) {
  QTemporaryDir dir;
  const QString path = CameraJpeg(dir, 90, false);
  EditRecords(path, [](Exiv2::ExifData& exif, Exiv2::IptcData&, Exiv2::XmpData& xmp) {
    exif["Exif.Image.DateTime"] = "2001:02:03 04:05:06";
    exif["Exif.Photo.SubSecTime"] = "42";
    exif["Exif.Photo.OffsetTime"] = "+09:30";
    exif["Exif.Photo.DateTimeOriginal"] = "2001:02:03 04:05:06";
    xmp["Xmp.xmp.ModifyDate"] = "2001-02-03T04:05:06+09:30";
  });
  const DecodedImage source = DecodeImage(path);
  ASSERT_TRUE(source.IsOk());
  for (const char* extension : {"jpg", "png", "tif"}) {
    const QString saved = dir.filePath(QStringLiteral("saved.%1").arg(extension));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(SaveImage(saved, source.pixels, &source.info)) << extension;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const auto records = ImageMetadata::ReadFromFile(saved);
    const QDateTime changed =
        QDateTime::fromString(records->Text("Exif.Image.DateTime"), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    EXPECT_TRUE(changed >= before && changed <= after) << extension;
    const QDateTime changedInXmp = QDateTime::fromString(records->Text("Xmp.xmp.ModifyDate"), Qt::ISODate);
    EXPECT_TRUE(changedInXmp >= before && changedInXmp <= after) << extension;
    EXPECT_EQ(records->Text("Exif.Photo.SubSecTime"), "") << extension;
    const int minutes = after.offsetFromUtc() / 60;
    EXPECT_EQ(records->Text("Exif.Photo.OffsetTime"),
              QString::asprintf("%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60, std::abs(minutes) % 60))
        << extension;
    EXPECT_EQ(records->Text("Exif.Photo.DateTimeOriginal"), "2001:02:03 04:05:06") << extension;
  }
}

// A maker note exiv2 does not know is kept as its bytes, and the numbers and offsets in them are in the byte order of
// the block around them: rewritten in the other order, the camera's settings read as nonsense. JPEG and PNG saves keep
// the source's order.
TEST(MetadataCarryOver, AMakerNoteKeepsTheByteOrderItWasWrittenIn) {
  // A directory of one short, 0x0102, big-endian.
  const QByteArray note("KANDRA\0\0\0\x01\0\x01\0\x03\0\0\0\x01\x01\x02\0\0\0\0\0\0", 26);
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Kandra";
  Exiv2::DataValue noteValue(reinterpret_cast<const Exiv2::byte*>(note.constData()), long(note.size()));
  exif.add(Exiv2::ExifKey("Exif.Photo.MakerNote"), &noteValue);
  Exiv2::Blob tiff;
  Exiv2::ExifParser::encode(tiff, nullptr, 0, Exiv2::bigEndian, exif);
  QByteArray jpeg;
  ASSERT_TRUE(EncodeJpeg(fixtures::Gradient(20, 10), {}, jpeg));
  const QByteArray payload = "Exif" + QByteArray(2, '\0') + QByteArray(reinterpret_cast<const char*>(tiff.data()),
                                                                        qsizetype(tiff.size()));
  QByteArray segment("\xFF\xE1\0\0", 4);
  qToBigEndian(quint16(payload.size() + 2), segment.data() + 2);
  jpeg.insert(2, segment + payload);
  QTemporaryDir dir;
  ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("camera.jpg"), jpeg));
  const DecodedImage source = DecodeImage(dir.filePath("camera.jpg"));
  ASSERT_TRUE(source.IsOk());

  for (const char* extension : {"jpg", "png"}) {
    const QString path = dir.filePath(QStringLiteral("saved.%1").arg(extension));
    ASSERT_TRUE(SaveImage(path, source.pixels, &source.info));
    const QByteArray saved = fixtures::ReadBytes(path);
    const qsizetype block = saved.indexOf(extension == QByteArray("jpg") ? QByteArray("Exif\0\0", 6) + "MM"
                                                                         : QByteArray("eXIfMM"));
    EXPECT_GE(block, 0) << extension << ": written big-endian";
    EXPECT_TRUE(saved.contains(note)) << extension;
    EXPECT_EQ(ImageMetadata::ReadFromFile(path)->Text("Exif.Image.Make"), "Kandra") << extension;
  }
}
