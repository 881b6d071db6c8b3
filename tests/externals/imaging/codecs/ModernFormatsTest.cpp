// WebP pictures (written by Qt), HEIF and AVIF pictures (written by libheif's encoders) read end to end: pixels,
// rotation, records, profiles, thumbnails, and damaged files.
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/HdrTransfer.h"
#include "externals/imaging/codecs/HeifDecoder.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "FormatFixtures.h"
#include "HeifFixture.h"
#include "ImagingFixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

using namespace vek;

namespace {

constexpr QRgb kRed = qRgb(200, 30, 30);
constexpr QRgb kBlue = qRgb(30, 30, 200);

// Red on the left, blue on the right: a turn or a mirror shows where red went.
QImage Halves(int width = 64, int height = 32) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kBlue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, kRed);
  return image;
}

bool Near(QRgb a, QRgb b, int tolerance = 12) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString Describe(QRgb colour) {
  return QStringLiteral("(%1, %2, %3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour));
}

// A camera's records: the maker, an exposure and a quarter turn to the right.
QByteArray CameraExif() {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "VekCam";
  exif["Exif.Image.Orientation"] = uint16_t(6);
  exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
  return fixtures::ExifBlock(exif);
}

const QByteArray kXmp =
    "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
    "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Label=\"Harbour\"/></rdf:RDF></x:xmpmeta>"
    "<?xpacket end=\"w\"?>";

// A WebP written by Qt, with records added the way photo tools add them.
QString WriteWebp(const QString& path, const QImage& picture, const QByteArray& exif = {}) {
  if (!picture.save(path, "WEBP", 95)) return {};
  if (!exif.isEmpty()) {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(exif.constData()), uint32_t(exif.size()));
    image->setExifData(data);
    image->writeMetadata();
  }
  return path;
}

struct HeifKind {
  heif_compression_format codec;
  const char* name;
  const char* format;
};
const HeifKind kHeifKinds[] = {{heif_compression_HEVC, "phone.heic", "heif"},
                               {heif_compression_AV1, "web.avif", "avif"}};

void ExpectRedOnTop(const QImage& image, const QString& what) {
  ASSERT_FALSE(image.isNull()) << what.toStdString();
  const QRgb top = image.pixel(image.width() / 2, image.height() / 5);
  const QRgb bottom = image.pixel(image.width() / 2, image.height() * 4 / 5);
  EXPECT_TRUE(Near(top, kRed)) << what.toStdString() << " top " << Describe(top).toStdString();
  EXPECT_TRUE(Near(bottom, kBlue)) << what.toStdString() << " bottom " << Describe(bottom).toStdString();
}

}  // namespace

TEST(ModernFormats, ExtensionsAreReadableNotWritableAndContentDecides) {
  for (const char* name : {"a.webp", "a.HEIC", "a.heif", "a.avif"}) {
    EXPECT_TRUE(IsReadableExtension(QLatin1String(name))) << name;
    EXPECT_FALSE(IsWritableExtension(QLatin1String(name))) << name;
  }
  struct Case {
    const char* name;
    QByteArray head;
    QByteArray format;
  };
  const Case cases[] = {
      {"a.webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp"},
      {"a.heic", QByteArray("\0\0\0\x18" "ftypheic", 12), "heif"},
      {"a.heic", QByteArray("\0\0\0\x18" "ftypmif1", 12), "heif"},
      {"a.heic", QByteArray("\0\0\0\x18" "ftypavif", 12), "avif"},  // an AV1 picture under a phone's name
      {"a.avif", QByteArray("\xFF\xD8\xFF\xE0", 4), "jpeg"},          // a JPEG under an AVIF name
      {"a.jpg", QByteArray("\0\0\0\x18" "ftypisom", 12), "jpeg"},     // a film is no picture: the name decides
  };
  for (const Case& c : cases) EXPECT_EQ(FormatOfFile(QLatin1String(c.name), c.head), c.format) << c.name;
}

TEST(ModernFormats, HeifAndAvifArePrimaryPicturesTurnedOnceWithTheirRecords) {
  QTemporaryDir dir;
  for (const HeifKind& kind : kHeifKinds) {
    const QString path = dir.filePath(QLatin1String(kind.name));
    fixtures::HeifOptions options;
    options.codec = kind.codec;
    options.orientation = heif_orientation_rotate_90_cw;
    options.exif = CameraExif();  // says the same turn again: it must not be applied twice
    options.xmp = kXmp;
    ASSERT_EQ(fixtures::WriteHeif(path, Halves(), options), QString()) << kind.name;

    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << kind.name << " status " << int(decoded.status);
    EXPECT_EQ(decoded.info.format, QByteArray(kind.format));
    EXPECT_EQ(decoded.info.size, QSize(32, 64)) << kind.name;
    EXPECT_EQ(decoded.pixels.Width(), 32) << kind.name;
    EXPECT_EQ(decoded.info.metadata->Text("Exif.Image.Make"), "VekCam") << kind.name;
    EXPECT_EQ(decoded.info.metadata->Fraction("Exif.Photo.ExposureTime"), "1/250") << kind.name;
    EXPECT_EQ(decoded.info.metadata->Text("Xmp.xmp.Label"), "Harbour") << kind.name;
    EXPECT_DOUBLE_EQ(decoded.info.dpiX, 72.0) << kind.name;
    ExpectRedOnTop(DecodeDisplayImage(path), QLatin1String(kind.name));
  }
}

TEST(ModernFormats, WebpTakesItsExifOrientationAndRecords) {
  QTemporaryDir dir;
  const QString path = WriteWebp(dir.filePath("turned.webp"), Halves(), CameraExif());
  ASSERT_FALSE(path.isEmpty());
  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
  EXPECT_EQ(decoded.info.format, "webp");
  EXPECT_EQ(decoded.info.size, QSize(32, 64));
  EXPECT_EQ(decoded.info.orientation, 6);
  EXPECT_EQ(decoded.info.metadata->Text("Exif.Image.Make"), "VekCam");
  ExpectRedOnTop(DecodeDisplayImage(path), QStringLiteral("webp"));
}

TEST(ModernFormats, EmbeddedProfilesAreConverted) {
  QTemporaryDir dir;
  const QByteArray profile = fixtures::SwappedPrimariesProfile();  // its red is sRGB green
  QImage tagged = Halves();
  tagged.setColorSpace(QColorSpace::fromIccProfile(profile));
  ASSERT_FALSE(WriteWebp(dir.filePath("tagged.webp"), tagged).isEmpty());
  for (const HeifKind& kind : kHeifKinds) {
    fixtures::HeifOptions options;
    options.codec = kind.codec;
    options.icc = profile;
    ASSERT_EQ(fixtures::WriteHeif(dir.filePath(QLatin1String(kind.name)), Halves(), options), QString());
  }
  for (const char* name : {"tagged.webp", "phone.heic", "web.avif"}) {
    SourceInfo info;
    const QImage shown = DecodeDisplayImage(dir.filePath(QLatin1String(name)), {}, &info);
    ASSERT_FALSE(shown.isNull()) << name;
    const QRgb left = shown.pixel(8, 16);
    EXPECT_GT(qGreen(left), qRed(left) + 60) << name << " " << Describe(left).toStdString();
    EXPECT_FALSE(info.iccProfile.isEmpty()) << name;
  }
}

TEST(ModernFormats, DeepHeifPicturesKeepSixteenBitsAndTheirColours) {
  QTemporaryDir dir;
  const QString path = dir.filePath("deep.heic");
  fixtures::HeifOptions options;
  options.bits = 10;
  ASSERT_EQ(fixtures::WriteHeif(path, Halves(), options), QString());
  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
  EXPECT_EQ(decoded.info.bitsPerChannel, 16);
  EXPECT_EQ(decoded.info.bitDepth, 48);
  const QImage shown = DecodeDisplayImage(path);
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(Near(shown.pixel(8, 16), kRed)) << Describe(shown.pixel(8, 16)).toStdString();
  EXPECT_TRUE(Near(shown.pixel(56, 16), kBlue)) << Describe(shown.pixel(56, 16)).toStdString();
}

// Web pictures often have transparent parts: the alpha plane comes with the colours.
TEST(ModernFormats, TransparentAvifPicturesKeepTheirAlpha) {
  QTemporaryDir dir;
  QImage picture = Halves().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width() / 2; ++x) picture.setPixel(x, y, qRgba(200, 30, 30, 0));
  const QString path = dir.filePath("clear.avif");
  fixtures::HeifOptions options;
  options.codec = heif_compression_AV1;
  ASSERT_EQ(fixtures::WriteHeif(path, picture, options), QString());
  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
  EXPECT_TRUE(decoded.info.hasAlpha);
  ASSERT_TRUE(decoded.pixels.HasAlpha());
  EXPECT_LT(decoded.pixels.alpha.at<float>(16, 8), 0.05f);
  EXPECT_GT(decoded.pixels.alpha.at<float>(16, 56), 0.95f);
  const cv::Vec3f blue = decoded.pixels.rgb.at<cv::Vec3f>(16, 56);
  EXPECT_GT(blue[2], blue[0] * 4) << blue[0] << " " << blue[2];
}

// Display P3 is the space of many phones' AVIF pictures, named by the colour description alone: its red lies
// beyond sRGB's, so the same stored red shows redder than a BT.709 picture's.
TEST(ModernFormats, WideGamutColourDescriptionsAreHonoured) {
  QTemporaryDir dir;
  double red[2] = {};
  for (const int primaries : {1, 12}) {
    fixtures::HeifOptions options;
    options.codec = heif_compression_AV1;
    options.nclxPrimaries = primaries;
    const QString path = dir.filePath(QStringLiteral("p%1.avif").arg(primaries));
    ASSERT_EQ(fixtures::WriteHeif(path, Halves(), options), QString());
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << primaries;
    const cv::Vec3f pixel = decoded.pixels.rgb.at<cv::Vec3f>(16, 8);
    red[primaries == 12] = pixel[0] / std::max(pixel[1], 1e-4f);
    EXPECT_EQ(decoded.info.iccProfile.isEmpty(), primaries == 1) << primaries;
  }
  EXPECT_GT(red[1], red[0] * 1.2) << "BT.709 " << red[0] << " against Display P3 " << red[1];
}

namespace {

// The signal a PQ or HLG picture stores for grey of `light` cd/m² on the screen (HLG's nominal 1000 cd/m² screen).
double PqSignal(double light) {
  constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
  constexpr double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
  const double y = std::pow(light / 10000.0, m1);
  return std::pow((c1 + c2 * y) / (1.0 + c3 * y), m2);
}

double HlgSignal(double light) {
  constexpr double a = 0.17883277, b = 0.28466892, c = 0.55991073;
  const double scene = std::pow(light / 1000.0, 1.0 / 1.2);
  return scene <= 1.0 / 12 ? std::sqrt(3.0 * scene) : a * std::log(12.0 * scene - b) + c;
}

// Patches 16 pixels wide of grey at the given light, then of BT.2020's green coded as grey of `green` cd/m² would be.
QImage HdrPatches(double (*signal)(double), const std::vector<double>& greys, double green) {
  QImage image(16 * int(greys.size() + 1), 16, QImage::Format_RGBX64);
  for (size_t i = 0; i <= greys.size(); ++i) {
    const auto level = [&](double light) { return quint16(std::lround(signal(light) * 65535)); };
    const quint16 grey = i < greys.size() ? level(greys[i]) : 0;
    const QRgba64 colour = i < greys.size() ? QRgba64::fromRgba64(grey, grey, grey, 65535)
                                             : QRgba64::fromRgba64(level(0.0), level(green), level(0.0), 65535);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) image.setPixelColor(int(i) * 16 + x, y, QColor::fromRgba64(colour));
  }
  return image;
}

}  // namespace

// Phones write their high dynamic range pictures with BT.2100's PQ or HLG curve over BT.2020 primaries: taken as
// sRGB they showed flat and washed out. Light becomes working data relative to reference white (203 cd/m²), the
// highlights rolled off into the displayable range, whichever the curve and the codec.
TEST(ModernFormats, HighDynamicRangePicturesAreBroughtIntoTheDisplayableRange) {
  QTemporaryDir dir;
  struct Case {
    heif_compression_format codec;
    int bits;  // libheif's AV1 encoder here writes 8 bits only
    int transfer;
    double (*signal)(double);
    const char* name;
    const char* space;
    bool box = true;  // false: the HEVC stream alone describes the colours (libheif 1.15's default)
  };
  const Case cases[] = {{heif_compression_HEVC, 10, 16, PqSignal, "pq.heic", "BT.2100 PQ"},
                        {heif_compression_HEVC, 10, 18, HlgSignal, "hlg.heic", "BT.2100 HLG"},
                        {heif_compression_AV1, 8, 16, PqSignal, "pq.avif", "BT.2100 PQ"},
                        {heif_compression_HEVC, 10, 16, PqSignal, "pq-stream.heic", "BT.2100 PQ", false},
                        {heif_compression_HEVC, 10, 18, HlgSignal, "hlg-stream.heic", "BT.2100 HLG", false}};
  const std::vector<double> greys = {20.0, 203.0, 1000.0};
  const float peak = 1000.0f / 203.0f;
  const float expected[] = {20.0f / 203.0f, HdrTransfer::Shoulder(1.0f, peak), 1.0f};
  for (const Case& c : cases) {
    fixtures::HeifOptions options;
    options.codec = c.codec;
    options.bits = c.bits;
    options.nclxPrimaries = 9;  // BT.2020
    options.nclxTransfer = c.transfer;
    options.nclxMatrix = 9;
    options.nclxBox = c.box;
    options.thumbnailSide = 32;
    const QString path = dir.filePath(QLatin1String(c.name));
    ASSERT_EQ(fixtures::WriteHeif(path, HdrPatches(c.signal, greys, 50.0), options), QString()) << c.name;
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << c.name << " " << int(decoded.status);
    EXPECT_EQ(decoded.info.colorSpaceName, QLatin1String(c.space)) << c.name;
    EXPECT_EQ(decoded.info.bitsPerChannel, c.bits > 8 ? 16 : 8) << c.name;
    // A step of 8 bits is some 3 % of the light in PQ's shadows.
    const float tolerance = c.bits > 8 ? 0.04f : 0.08f;
    for (size_t i = 0; i < greys.size(); ++i) {
      const cv::Vec3f grey = decoded.pixels.rgb.at<cv::Vec3f>(8, int(i) * 16 + 8);
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(grey[channel], expected[i], expected[i] * tolerance) << c.name << " " << greys[i] << " cd/m²";
    }
    // BT.2020's green lies beyond sRGB's: it needs sRGB's red taken away (-0.588 : 1.133 : -0.101). HLG's screen
    // gamma acts on luminance, which a pure green has less of than grey of its level.
    const cv::Vec3f green = decoded.pixels.rgb.at<cv::Vec3f>(8, int(greys.size()) * 16 + 8);
    const float greenLight = 50.0f / 203.0f * (c.transfer == 18 ? std::pow(0.678f, 0.2f) : 1.0f);
    EXPECT_NEAR(green[1], 1.133f * greenLight, 1.133f * greenLight * tolerance) << c.name;
    EXPECT_LT(green[0], -0.05f) << c.name;
    // The file's own thumbnail is coded the same way: diffuse white shows light grey, not the flat mid grey of
    // its code taken as sRGB.
    const QImage thumbnail = LoadThumbnail(path, 32);
    ASSERT_FALSE(thumbnail.isNull()) << c.name;
    EXPECT_NEAR(qGreen(thumbnail.pixel(thumbnail.width() * 3 / 8, 4)), LinearToSrgb8(expected[1]), 8) << c.name;
  }
}

// Phones name the space of their high dynamic range pictures "uncalibrated" in the EXIF records: BT.2100 has no EXIF
// number. Saved, the pixels are sRGB and the records say so, in every container that holds them. A picture whose
// colours were taken as they were (no profile, no colour description) keeps what its records say.
TEST(ModernFormats, SavedHighDynamicRangePicturesSaySrgb) {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "VekPhone";
  exif["Exif.Photo.ColorSpace"] = uint16_t(0xFFFF);
  const struct Case {
    const char* name;
    heif_compression_format codec;
    int transfer;  // of a BT.2020 colour description; none when 0
    double savedSpace;
  } cases[] = {{"pq.heic", heif_compression_HEVC, 16, 1.0},
               {"hlg.heic", heif_compression_HEVC, 18, 1.0},
               {"pq.avif", heif_compression_AV1, 16, 1.0},
               {"plain.heic", heif_compression_HEVC, 0, 65535.0}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    fixtures::HeifOptions options;
    options.codec = c.codec;
    options.exif = fixtures::ExifBlock(exif);
    if (c.transfer > 0) {
      options.bits = c.codec == heif_compression_HEVC ? 10 : 8;  // libheif's AV1 encoder here writes 8 bits only
      options.nclxPrimaries = 9;
      options.nclxTransfer = c.transfer;
      options.nclxMatrix = 9;
    }
    const QString path = dir.filePath(QLatin1String(c.name));
    ASSERT_EQ(fixtures::WriteHeif(path, Halves(), options), QString()) << c.name;
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << c.name;
    for (const char* extension : {"jpg", "png", "tif"}) {
      const QString saved = path + QLatin1Char('.') + QLatin1String(extension);
      ASSERT_TRUE(SaveImage(saved, decoded.pixels, &decoded.info)) << c.name << " as " << extension;
      const auto records = ImageMetadata::ReadFromFile(saved);
      EXPECT_EQ(records->Number("Exif.Photo.ColorSpace"), c.savedSpace) << c.name << " as " << extension;
      EXPECT_EQ(records->Text("Exif.Image.Make"), "VekPhone") << c.name << " as " << extension;
    }
  }
}

TEST(ModernFormats, DamagedFilesAreRefusedWithoutPixels) {
  QTemporaryDir dir;
  ASSERT_FALSE(WriteWebp(dir.filePath("whole.webp"), fixtures::Gradient(96, 64)).isEmpty());
  for (const HeifKind& kind : kHeifKinds) {
    fixtures::HeifOptions options;
    options.codec = kind.codec;
    ASSERT_EQ(fixtures::WriteHeif(dir.filePath(QStringLiteral("whole.") + kind.format), fixtures::Gradient(96, 64),
                                  options),
              QString());
  }
  for (const char* format : {"webp", "heif", "avif"}) {
    const QByteArray whole = fixtures::ReadBytes(dir.filePath(QStringLiteral("whole.") + format));
    ASSERT_GT(whole.size(), 100) << format;
    for (const qsizetype kept : {whole.size() * 3 / 5, qsizetype(40)}) {
      const QString path = dir.filePath(QStringLiteral("cut%1.").arg(kept) + format);
      ASSERT_TRUE(fixtures::WriteBytes(path, whole.left(kept)));
      const DecodedImage decoded = DecodeImage(path);
      EXPECT_EQ(decoded.status, DecodeStatus::Corrupt) << format << " kept " << kept;
      EXPECT_TRUE(decoded.pixels.IsEmpty()) << format;
      EXPECT_TRUE(DecodeDisplayImage(path).isNull()) << format;
      EXPECT_TRUE(LoadThumbnail(path, 32).isNull()) << format;
    }
  }
}

// A picture's stated size is all libheif goes by before it allocates the whole picture.
TEST(ModernFormats, AHeifClaimingTooManyPixelsIsRefusedUndecoded) {
  QTemporaryDir dir;
  const QString path = dir.filePath("huge.heic");
  ASSERT_EQ(fixtures::WriteHeif(path, Halves()), QString());
  QByteArray bytes = fixtures::ReadBytes(path);
  // Every picture of the file (the primary and the tiles it is made of) claims 60000 x 60000.
  const uchar claim[8] = {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60};
  int claims = 0;
  for (qsizetype ispe = bytes.indexOf("ispe"); ispe > 0; ispe = bytes.indexOf("ispe", ispe + 4), ++claims)
    bytes.replace(ispe + 8, 8, QByteArray(reinterpret_cast<const char*>(claim), 8));  // after version and flags
  ASSERT_GT(claims, 0);
  ASSERT_TRUE(fixtures::WriteBytes(path, bytes));
  EXPECT_EQ(DecodeImage(path).status, DecodeStatus::TooLarge);
  DecodeStatus status = DecodeStatus::Ok;
  EXPECT_TRUE(LoadThumbnail(path, 32, nullptr, &status).isNull());
  EXPECT_EQ(status, DecodeStatus::TooLarge);
}

// libheif hands out a colour description whose curve lies outside its tables with an error, and allocated all the
// same: every open of such a file left it behind, a folder of them costing memory at every pass of the thumbnails.
// The sanitizer build reports the leak itself; elsewhere the heap in use tells.
TEST(ModernFormats, AColourDescriptionOfAnUnknownCurveIsIgnoredAndLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath("unknown-curve.heic");
  fixtures::HeifOptions options;
  options.nclxPrimaries = 9;  // BT.2020
  options.nclxTransfer = 16;  // PQ, overwritten below
  ASSERT_EQ(fixtures::WriteHeif(path, Halves(), options), QString());
  QByteArray bytes = fixtures::ReadBytes(path);
  const qsizetype nclx = bytes.indexOf("nclx");
  ASSERT_GT(nclx, 0);
  const uchar unknownCurve[2] = {0x40, 0x12};  // after the primaries
  bytes.replace(nclx + 6, 2, QByteArray(reinterpret_cast<const char*>(unknownCurve), 2));
  ASSERT_TRUE(fixtures::WriteBytes(path, bytes));

  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
  // Shown as a picture without a colour box is: by the colours its stream describes.
  EXPECT_EQ(decoded.info.colorSpaceName, QLatin1String("BT.2100 PQ"));

  constexpr int kOpens = 2000;
  const auto open = [&path] {
    HeifDecoder heif;
    ASSERT_EQ(heif.Open(path), DecodeStatus::Ok);
  };
  for (int i = 0; i < 20; ++i) open();  // the library's own tables, made once
  const auto inUse = [] { return qint64(mallinfo2().uordblks); };
  const qint64 before = inUse();
  for (int i = 0; i < kOpens; ++i) open();
  EXPECT_LT(inUse() - before, qint64(kOpens) * 16) << "bytes left behind by " << kOpens << " opens";
}

TEST(ModernFormats, ThumbnailsAreUprightFromTheFilesOwnThumbnailOrTheWholePicture) {
  QTemporaryDir dir;
  for (const HeifKind& kind : kHeifKinds) {
    fixtures::HeifOptions options;
    options.codec = kind.codec;
    options.orientation = heif_orientation_rotate_90_cw;
    options.thumbnailSide = 32;
    const QString path = dir.filePath(QLatin1String(kind.name));
    ASSERT_EQ(fixtures::WriteHeif(path, Halves(128, 64), options), QString());
    struct Case {
      int maxSide;
      QSize expected;
    };
    // 24 fits into the file's thumbnail of 32; 48 is more than it has and takes the whole picture.
    for (const Case& c : {Case{24, QSize(12, 24)}, Case{48, QSize(24, 48)}}) {
      SourceInfo info;
      const QImage thumbnail = LoadThumbnail(path, c.maxSide, &info);
      EXPECT_EQ(thumbnail.size(), c.expected) << kind.name << " " << c.maxSide;
      EXPECT_EQ(info.size, QSize(64, 128)) << kind.name << " " << c.maxSide;
      ExpectRedOnTop(thumbnail, QStringLiteral("%1 at %2").arg(QLatin1String(kind.name)).arg(c.maxSide));
    }
  }
  const QString webp = WriteWebp(dir.filePath("turned.webp"), Halves(128, 64), CameraExif());
  ExpectRedOnTop(LoadThumbnail(webp, 48), QStringLiteral("webp"));
}
