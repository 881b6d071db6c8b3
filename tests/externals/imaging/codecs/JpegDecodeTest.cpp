#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/Resample.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "FormatFixtures.h"
#include "ImagingFixtures.h"

#include <QFile>

#include <array>
#include <cmath>
#include <cstdio>

#include <jpeglib.h>

using namespace vek;

namespace {

QString WriteJpeg(const QTemporaryDir& dir, const QString& name, const QImage& image, JpegEncodeOptions options = {}) {
  QByteArray bytes;
  if (!EncodeJpeg(image, options, bytes)) return {};
  const QString path = dir.filePath(name);
  return fixtures::WriteBytes(path, bytes) ? path : QString();
}

void SetOrientation(const QString& path, int orientation) {
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  exif["Exif.Image.Orientation"] = uint16_t(orientation);
  exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(10, 1250);
  image->setExifData(exif);
  image->writeMetadata();
}

// How a CMYK file is written: its inks are always stored inverted (255 = no ink), as Adobe writes them.
struct CmykJpegKind {
  const char* name;
  bool adobeMarker = true;  // some prepress software leaves it out
  bool ycck = false;        // the inks' colour part as luma and chroma, as Adobe writes it at most qualities
  bool profile = false;
};

QString WriteCmykJpeg(const QTemporaryDir& dir, const std::vector<std::array<uchar, 4>>& inks, int side,
                      const CmykJpegKind& kind, const QByteArray& icc) {
  const int width = side * int(inks.size());
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(side);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  if (kind.ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  cinfo.write_Adobe_marker = kind.adobeMarker;
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  if (kind.profile)
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
  std::vector<uchar> row;
  for (int x = 0; x < width; ++x)
    for (uchar ink : inks[std::size_t(x / side)]) row.push_back(uchar(255 - ink));
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(kind.name));
  const bool written = fixtures::WriteBytes(path, QByteArray(reinterpret_cast<const char*>(buffer), int(size)));
  std::free(buffer);
  return written ? path : QString();
}

}  // namespace

TEST(JpegDecode, DecodesIntoTheLinearWorkingBufferCloseToTheSource) {
  QTemporaryDir dir;
  const QImage source = fixtures::Gradient(160, 96);
  const QString path = WriteJpeg(dir, "a.jpg", source, {95, true, false});
  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.format, "jpeg");
  EXPECT_EQ(decoded.pixels.rgb.type(), CV_32FC3);
  EXPECT_EQ(decoded.info.size, QSize(160, 96));
  EXPECT_FALSE(decoded.pixels.HasAlpha());
  EXPECT_LE(fixtures::MaxDifference(LinearToImage8(decoded.pixels.rgb), source), 6);
  EXPECT_EQ(decoded.info.jpegQuality, 95);
  EXPECT_TRUE(decoded.info.jpegChroma444);
  EXPECT_EQ(decoded.info.colorSpaceName, "sRGB");
}

TEST(JpegDecode, EstimatesTheQualityAndSubsamplingTheFileWasWrittenWith) {
  QTemporaryDir dir;
  for (int quality : {30, 50, 75, 92, 100}) {
    for (bool full : {false, true}) {
      const QString path = WriteJpeg(dir, "q.jpg", fixtures::Gradient(64, 64), {quality, full, false});
      JpegDecoder decoder(fixtures::ReadBytes(path));
      ASSERT_TRUE(decoder.ReadHeader());
      EXPECT_EQ(decoder.Header().quality, quality);
      EXPECT_EQ(decoder.Header().chroma444, full);
    }
  }
}

// Tables written by hand the way camera makers shape theirs: finer than the standard in luma and coarser in chroma
// around the quality the camera means, or flatter than the standard shape.
TEST(JpegDecode, EstimatesTheQualityOfNonStandardTablesFromBothTables) {
  const int luminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                             14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                             18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                             49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  const int chrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                               24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                               99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                               99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
  // The standard table scaled for `quality`, each entry then multiplied by `tilt` at the lowest frequency down to
  // 1 / `tilt` at the highest.
  const auto table = [](const int* standard, int quality, double tilt) {
    std::array<unsigned short, 64> out{};
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    for (int i = 0; i < 64; ++i) {
      const double factor = std::pow(tilt, 1.0 - (i / 8 + i % 8) / 7.0);
      const double value = std::round((standard[i] * scale + 50) / 100 * factor);
      out[std::size_t(i)] = static_cast<unsigned short>(std::clamp(value, 1.0, 255.0));
    }
    return out;
  };
  const struct {
    int lumaQuality, chromaQuality;
    double tilt;
    int expected;
  } cases[] = {
      {65, 47, 1.0, 56},  // luma alone reads as 65
      {84, 66, 1.0, 75},  // luma alone reads as 84
      {56, 56, 2.0, 56},  // flatter than the standard: luma alone reads as 64
      {75, 75, 2.0, 75},
      {56, 56, 1.0, 56},
      {92, 92, 1.0, 92},
  };
  for (const auto& c : cases) {
    const auto luma = table(luminance, c.lumaQuality, c.tilt);
    const auto chroma = table(chrominance, c.chromaQuality, c.tilt);
    EXPECT_NEAR(EstimateJpegQuality(luma.data(), chroma.data()), c.expected, 2)
        << c.lumaQuality << "/" << c.chromaQuality << " tilt " << c.tilt;
  }
}

TEST(JpegDecode, AppliesTheExifOrientationToBothDecodes) {
  QTemporaryDir dir;
  QImage source(40, 20, QImage::Format_RGB32);
  source.fill(Qt::black);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) source.setPixel(x, y, qRgb(255, 255, 255));  // white block top-left
  const QString path = WriteJpeg(dir, "o.jpg", source, {95, true, false});
  SetOrientation(path, 6);  // shown turned 90° clockwise: the block moves to the top right

  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.size, QSize(20, 40));
  EXPECT_EQ(decoded.info.storedSize, QSize(40, 20));
  EXPECT_EQ(decoded.info.orientation, 6);
  EXPECT_GT(decoded.pixels.rgb.at<cv::Vec3f>(2, 17)[0], 0.8f);
  EXPECT_LT(decoded.pixels.rgb.at<cv::Vec3f>(2, 2)[0], 0.1f);
  EXPECT_EQ(decoded.info.metadata->Fraction("Exif.Photo.ExposureTime"), "1/125");

  DecodeOptions quick;
  quick.readMetadata = false;
  SourceInfo info;
  const QImage shown = DecodeDisplayImage(path, quick, &info);
  ASSERT_EQ(shown.size(), QSize(20, 40));
  EXPECT_GT(qRed(shown.pixel(17, 2)), 200);
  EXPECT_LT(qRed(shown.pixel(2, 2)), 50);
}

TEST(JpegDecode, TheQuickDecodeKeepsTheBytesItsLinearPictureDecodesFrom) {
  // Those bytes stand for the picture without effects: they must be exactly what the linear picture encodes back
  // to, upright, for colour and grey files alike.
  QTemporaryDir dir;
  const QString colour = WriteJpeg(dir, "c.jpg", fixtures::Gradient(800, 600), {90, false, false});
  SetOrientation(colour, 6);
  const QString grey = WriteJpeg(dir, "g.jpg", fixtures::Gradient(800, 600).convertToFormat(QImage::Format_Grayscale8));
  DecodeOptions quick;
  quick.minimumSide = 200;
  for (const QString& path : {colour, grey}) {
    const DecodedImage decoded = DecodePreviewImage(path, quick);
    ASSERT_TRUE(decoded.IsOk()) << path.toStdString();
    ASSERT_EQ(decoded.display.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded.display.size(), QSize(decoded.pixels.Width(), decoded.pixels.Height()));
    EXPECT_EQ(decoded.display, LinearToImage8(decoded.pixels.rgb).convertToFormat(QImage::Format_RGB32))
        << path.toStdString();
  }
  EXPECT_EQ(DecodePreviewImage(colour, quick).display.size(), QSize(150, 200));  // a quarter, turned
  // The whole decode has no use for them.
  EXPECT_TRUE(DecodeImage(colour).display.isNull());
}

TEST(JpegDecode, TheQuickDecodeShrinksItsBytesToTheViewUprightAndCanLeaveTheLinearPictureOut) {
  QTemporaryDir dir;
  const QString turned = WriteJpeg(dir, "t.jpg", fixtures::Gradient(800, 600), {90, false, false});
  SetOrientation(turned, 6);  // upright 600 x 800
  const QString plain = WriteJpeg(dir, "p.jpg", fixtures::Gradient(800, 600), {90, false, false});
  struct Case {
    QString path;
    QSize view;
    QSize fitted;  // 0 x 0: none, the bytes already fit
  };
  const Case cases[] = {
      {turned, {100, 100}, {75, 100}},  // a limit on the long side of the upright picture
      {turned, {300, 120}, {90, 120}},
      {plain, {170, 400}, {170, 128}},
      {plain, {400, 400}, {0, 0}},
  };
  for (const Case& c : cases) {
    DecodeOptions quick;
    quick.minimumSide = 200;
    quick.displayFit = c.view;
    const DecodedImage withLinear = DecodePreviewImage(c.path, quick);
    quick.linearWithDisplay = false;
    const DecodedImage alone = DecodePreviewImage(c.path, quick);
    ASSERT_TRUE(withLinear.IsOk() && alone.IsOk());
    EXPECT_TRUE(alone.pixels.IsEmpty());
    EXPECT_EQ(alone.display, withLinear.display);
    // The linear picture left out is the one the bytes convert to.
    EXPECT_EQ(cv::norm(ImageToLinear(alone.display), withLinear.pixels.rgb, cv::NORM_INF), 0.0);
    EXPECT_EQ(alone.fittedDisplay.size(), c.fitted) << c.view.width() << "x" << c.view.height();
    if (c.fitted.isEmpty()) continue;
    EXPECT_EQ(alone.fittedDisplay, withLinear.fittedDisplay);
    const int side = std::max(c.fitted.width(), c.fitted.height());
    EXPECT_LE(fixtures::MaxDifference(alone.fittedDisplay, ScaleToFit(alone.display, side)), 1);
  }
}

TEST(JpegDecode, ScaledDecodeKeepsTheRequestedMinimumSide) {
  QTemporaryDir dir;
  const QString path = WriteJpeg(dir, "big.jpg", fixtures::Gradient(800, 600));
  DecodeOptions options;
  // The DCT scales in eighths: the first whose long side reaches the minimum.
  const std::pair<int, QSize> cases[] = {{180, {200, 150}}, {100, {100, 75}}, {250, {300, 225}}, {500, {500, 375}},
                                         {701, {800, 600}}, {0, {800, 600}}};
  for (const auto& [side, size] : cases) {
    options.minimumSide = side;
    EXPECT_EQ(DecodeDisplayImage(path, options).size(), size) << side;
    EXPECT_EQ(DecodeImage(path, options).info.size, size) << side;
  }
}

TEST(JpegDecode, BrokenFilesAreFailuresNotCrashes) {
  QTemporaryDir dir;
  const QString good = WriteJpeg(dir, "good.jpg", fixtures::Gradient(256, 256));
  const QByteArray bytes = fixtures::ReadBytes(good);

  struct Case {
    const char* name;
    QByteArray content;
    DecodeStatus expected;
  };
  QByteArray huge = bytes;
  // Patch the frame header (SOF0: FF C0 len(2) precision(1) height(2) width(2)) to claim 65000 x 65000.
  const int sof = huge.indexOf("\xFF\xC0");
  huge[sof + 5] = char(0xFD);
  huge[sof + 6] = char(0xE8);
  huge[sof + 7] = char(0xFD);
  huge[sof + 8] = char(0xE8);
  QByteArray flipped = bytes;
  for (int i = bytes.size() / 2; i < bytes.size() / 2 + 200; ++i) flipped[i] = char(flipped[i] ^ 0x5A);
  const Case cases[] = {
      {"truncated.jpg", bytes.left(bytes.size() / 2), DecodeStatus::Corrupt},
      {"header-only.jpg", bytes.left(20), DecodeStatus::Corrupt},
      {"empty.jpg", QByteArray(), DecodeStatus::Corrupt},
      {"huge.jpg", huge, DecodeStatus::TooLarge},
      {"text.jpg", QByteArray("not a picture at all"), DecodeStatus::Unsupported},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    ASSERT_TRUE(fixtures::WriteBytes(path, c.content) || c.content.isEmpty());
    const DecodedImage decoded = DecodeImage(path);
    EXPECT_EQ(decoded.status, c.expected) << c.name;
    EXPECT_TRUE(decoded.pixels.IsEmpty()) << c.name;
    EXPECT_TRUE(DecodeDisplayImage(path).isNull()) << c.name;
  }
  // Damaged entropy data decodes to something (libjpeg resynchronises) or fails; it never crashes.
  fixtures::WriteBytes(dir.filePath("flipped.jpg"), flipped);
  DecodeImage(dir.filePath("flipped.jpg"));
  EXPECT_EQ(DecodeImage(dir.filePath("missing.jpg")).status, DecodeStatus::FileError);
}

// The working picture and the shown picture of a CMYK file both go through its profile, or without one show the plain
// complement of the inks. The working picture fell back to the complement for inverted CMYK with a profile, so an
// edit or a save changed its colours; a file without Adobe's marker was read as plain inks and showed as its negative.
TEST(JpegDecode, CmykIsReadAsInvertedInksThroughItsProfileForWorkAndForDisplay) {
  QTemporaryDir dir;
  const QByteArray icc = fixtures::PrintingCmykProfile();
  ASSERT_FALSE(icc.isEmpty());
  const std::vector<std::array<uchar, 4>> inks = {{0, 0, 0, 0}, {0, 0, 0, 255}, {255, 0, 0, 0}, {30, 200, 160, 60}};
  cmsHTRANSFORM throughProfile = fixtures::TransformToSrgb(icc, TYPE_CMYK_8);
  ASSERT_TRUE(throughProfile);
  const CmykJpegKind kinds[] = {{"marker"},
                                {"no marker", false},
                                {"ycck", true, true},
                                {"marker, profile", true, false, true},
                                {"no marker, profile", false, false, true},
                                {"ycck, profile", true, true, true}};
  for (const CmykJpegKind& kind : kinds) {
    const QString path = WriteCmykJpeg(dir, inks, 8, kind, icc);
    ASSERT_FALSE(path.isEmpty()) << kind.name;
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << kind.name;
    const QImage worked = LinearToImage8(decoded.pixels.rgb);
    const QImage shown = DecodeDisplayImage(path);
    ASSERT_FALSE(shown.isNull()) << kind.name;
    for (std::size_t i = 0; i < inks.size(); ++i) {
      uchar rgb[3];
      if (kind.profile) {
        cmsDoTransform(throughProfile, inks[i].data(), rgb, 1);
      } else {
        for (int c = 0; c < 3; ++c) rgb[c] = uchar((255 - inks[i][std::size_t(c)]) * (255 - inks[i][3]) / 255);
      }
      const QPoint centre(int(i) * 8 + 4, 4);
      for (const QImage* picture : {&worked, &shown}) {
        const QRgb pixel = picture->pixel(centre);
        const char* which = picture == &worked ? "working picture" : "shown picture";
        EXPECT_NEAR(qRed(pixel), rgb[0], 3) << kind.name << ", " << which << ", patch " << i;
        EXPECT_NEAR(qGreen(pixel), rgb[1], 3) << kind.name << ", " << which << ", patch " << i;
        EXPECT_NEAR(qBlue(pixel), rgb[2], 3) << kind.name << ", " << which << ", patch " << i;
      }
    }
  }
  cmsDeleteTransform(throughProfile);
}

// A grey JPEG's own grey profile counts for its display pixels as it does for its working picture: they were taken as
// plain sRGB grey, so thumbnails, the first picture shown and the before picture of such a file had other tones.
TEST(JpegDecode, GreyPicturesWithAGreyProfileAreShownThroughIt) {
  const QByteArray icc = fixtures::LinearGreyProfile();

  QImage grey(64, 8, QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = uchar(x * 4);
  QTemporaryDir dir;
  QByteArray jpeg;
  ASSERT_TRUE(EncodeJpeg(grey, {100, true, false}, jpeg));
  fixtures::WriteBytes(dir.filePath("grey.jpg"), jpeg);
  const QString path = dir.filePath("grey.jpg");
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::DataBuf profileBytes(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
  image->setIccProfile(profileBytes);
  image->writeMetadata();

  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk());
  const QImage worked = LinearToImage8(decoded.pixels.rgb);
  ASSERT_GT(qGray(worked.pixel(16, 4)), 64 + 40) << "linear grey is lighter in sRGB";
  SourceInfo info;
  DecodeStatus status = DecodeStatus::Ok;
  const QImage thumbnail = LoadThumbnail(path, 64, &info, &status);
  for (const QImage& shown : {DecodeDisplayImage(path), thumbnail}) {
    ASSERT_EQ(shown.size(), worked.size());
    for (int x = 0; x < shown.width(); x += 5)
      EXPECT_NEAR(qGreen(shown.pixel(x, 4)), qGreen(worked.pixel(x, 4)), 2) << x;
  }
}

// A camera set to Adobe RGB names the space in its EXIF records alone: no profile. Taken as sRGB its pictures came out
// dull in the editor, in thumbnails and in every save. Its colours now come through Adobe RGB like an embedded
// profile's, in every way the picture is read; a file that is only "uncalibrated" stays sRGB.
TEST(JpegDecode, AdobeRgbNamedOnlyInTheCamerasRecordsIsConvertedFromIt) {
  const std::vector<QRgb> patches = {qRgb(40, 200, 40), qRgb(200, 40, 40), qRgb(40, 40, 200), qRgb(128, 128, 128)};
  constexpr int kSide = 16;
  QImage source(kSide * int(patches.size()), kSide, QImage::Format_RGB32);
  for (int x = 0; x < source.width(); ++x)
    for (int y = 0; y < kSide; ++y) source.setPixel(x, y, patches[std::size_t(x / kSide)]);

  const QByteArray adobe =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}}, 563.0 / 256.0);
  cmsHTRANSFORM toSrgb = fixtures::TransformToSrgb(adobe, TYPE_RGB_8);
  ASSERT_TRUE(toSrgb);

  struct Case {
    const char* name;
    int colorSpace;
    const char* interop;
    bool adobe;
  };
  QTemporaryDir dir;
  for (const Case& c : {Case{"uncalibrated-r03.jpg", 0xFFFF, "R03", true}, Case{"colorspace2.jpg", 2, "", true},
                        Case{"uncalibrated.jpg", 0xFFFF, "", false}}) {
    const QString path = WriteJpeg(dir, c.name, source, {100, true, false});
    {
      auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
      image->readMetadata();
      Exiv2::ExifData exif;
      exif["Exif.Image.Make"] = "VekCam";
      exif["Exif.Photo.ColorSpace"] = uint16_t(c.colorSpace);
      if (*c.interop) exif["Exif.Iop.InteroperabilityIndex"] = c.interop;
      // The camera's small preview, in the picture's colours: a grid of thumbnails half the size shows it.
      QByteArray small;
      EncodeJpeg(source.scaled(source.width() / 2, kSide / 2), {100, true, false}, small);
      Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(small.constData()), small.size());
      image->setExifData(exif);
      image->writeMetadata();
    }
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << c.name;
    EXPECT_EQ(decoded.info.colorSpaceName, c.colorSpace == 2 ? "Adobe RGB (1998)" : "Uncalibrated") << c.name;
    DecodeOptions quick;
    quick.minimumSide = 16;
    quick.displayFit = QSize(32, 8);
    const DecodedImage first = DecodePreviewImage(path, quick);
    ASSERT_TRUE(first.IsOk()) << c.name;
    const QImage firstShown = first.display.isNull() ? LinearToImage8(first.pixels.rgb) : first.display;
    const std::vector<std::pair<const char*, QImage>> readings = {
        {"working", LinearToImage8(decoded.pixels.rgb)},
        {"shown", DecodeDisplayImage(path)},
        {"thumbnail", LoadThumbnail(path, source.width())},
        {"camera's thumbnail", LoadThumbnail(path, source.width() / 2)},
        {"first picture", ScaleToFit(firstShown, source.width())}};
    for (std::size_t i = 0; i < patches.size(); ++i) {
      const uchar stored[3] = {uchar(qRed(patches[i])), uchar(qGreen(patches[i])), uchar(qBlue(patches[i]))};
      uchar expected[3] = {stored[0], stored[1], stored[2]};
      if (c.adobe) cmsDoTransform(toSrgb, stored, expected, 1);
      for (const auto& [which, picture] : readings) {
        ASSERT_FALSE(picture.isNull()) << c.name << " " << which;
        const QRgb pixel = picture.pixel(int(i) * picture.width() / int(patches.size()) + picture.width() / 8,
                                         picture.height() / 2);
        EXPECT_NEAR(qRed(pixel), expected[0], 4) << c.name << " " << which << ", patch " << i;
        EXPECT_NEAR(qGreen(pixel), expected[1], 4) << c.name << " " << which << ", patch " << i;
        EXPECT_NEAR(qBlue(pixel), expected[2], 4) << c.name << " " << which << ", patch " << i;
      }
    }
  }
  // What the conversion means: Adobe RGB's green lies outside sRGB's, so the same numbers are a purer green.
  const uchar green[3] = {40, 200, 40};
  uchar inSrgb[3];
  cmsDoTransform(toSrgb, green, inSrgb, 1);
  EXPECT_LT(inSrgb[0], 20);
  EXPECT_LT(inSrgb[2], 30);
  cmsDeleteTransform(toSrgb);
}
