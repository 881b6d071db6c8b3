#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/Orientation.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "DngFixture.h"
#include "FormatFixtures.h"
#include "ImagingFixtures.h"

#include <tuple>

using namespace vek;

// The levels are the scene's, bright ones included: the raw library took the brightest value of a DNG for its white
// when it came above three quarters of the stated white level, so this picture came out a quarter brighter than its
// scene (and than its camera's preview).
TEST(RawDecode, KeepsTheAsShotWhiteBalanceAndLinearLevels) {
  QTemporaryDir dir;
  fixtures::DngRecipe recipe;
  recipe.scene = [](int x, int) { return x < 32 ? 0.1 : 0.8; };
  ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("cam.dng"), fixtures::MakeDng(recipe)));

  const DecodedImage decoded = DecodeImage(dir.filePath("cam.dng"));
  ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
  EXPECT_EQ(decoded.info.format, "raw");
  EXPECT_TRUE(decoded.info.isRaw);
  EXPECT_EQ(decoded.info.size, QSize(64, 48));
  EXPECT_NEAR(decoded.info.rawAsShotMultipliers[0], 2.0f, 0.01f);
  EXPECT_NEAR(decoded.info.rawAsShotMultipliers[2], 1.25f, 0.01f);
  EXPECT_EQ(decoded.info.metadata->Text("Exif.Image.Make"), "VekTest");

  // Away from the edge between the halves: grey stays grey, at the scene's linear level (no auto brightening).
  for (const auto& [x, level] : {std::pair{10, 0.1f}, std::pair{50, 0.8f}}) {
    const cv::Vec3f pixel = decoded.pixels.rgb.at<cv::Vec3f>(24, x);
    EXPECT_NEAR(pixel[1], level, level * 0.03f) << x;
    EXPECT_NEAR(pixel[0], pixel[1], level * 0.05f) << x;
    EXPECT_NEAR(pixel[2], pixel[1], level * 0.05f) << x;
  }
}

TEST(RawDecode, TurnsUprightAndDecodesAtHalfSizeForPreviews) {
  QTemporaryDir dir;
  fixtures::DngRecipe recipe;
  recipe.orientation = 6;
  recipe.scene = [](int x, int) { return x < 32 ? 0.1 : 0.4; };  // bright right half: the bottom once turned
  ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("cam.dng"), fixtures::MakeDng(recipe)));

  DecodedImage decoded = DecodeImage(dir.filePath("cam.dng"));
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.size, QSize(48, 64));
  EXPECT_LT(decoded.pixels.rgb.at<cv::Vec3f>(10, 24)[1], decoded.pixels.rgb.at<cv::Vec3f>(54, 24)[1]);

  DecodeOptions preview;
  preview.minimumSide = 30;
  decoded = DecodeImage(dir.filePath("cam.dng"), preview);
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.size, QSize(24, 32));
}

TEST(RawDecode, NonCameraFilesWithCameraNamesAreReadByContent) {
  QTemporaryDir dir;
  ASSERT_TRUE(fixtures::Gradient(20, 10).save(dir.filePath("actually-png.raw"), "PNG"));
  const DecodedImage decoded = DecodeImage(dir.filePath("actually-png.raw"));
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.format, "png");
  fixtures::WriteBytes(dir.filePath("junk.nef"), QByteArray(5000, 'x'));
  EXPECT_EQ(DecodeImage(dir.filePath("junk.nef")).status, DecodeStatus::Unsupported);
}

namespace {

// Which of the scene's four colours a pixel shows: 0 red, 1 green, 2 blue, 3 grey.
int ColourOf(QRgb pixel) {
  const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
  if (std::max({r, g, b}) - std::min({r, g, b}) < 40) return 3;
  return r > g && r > b ? 0 : g > b ? 1 : 2;
}

}  // namespace

// A camera's file opens from its embedded preview first, then the whole decode takes over; the grid shows the preview
// too. Every one of them must show the picture the same way up, mirrored orientations included: those previews stayed
// unturned (and a transposed one kept the wrong shape) while LibRaw turned the decode.
TEST(RawDecode, ThePreviewThumbnailAndWholePictureAreTurnedAlike) {
  const std::array<double, 3> colours[4] = {{0.5, 0.04, 0.04}, {0.04, 0.4, 0.04}, {0.04, 0.04, 0.5}, {0.3, 0.3, 0.3}};
  const auto quadrant = [](double u, double v) { return (v < 0.5 ? 0 : 2) + (u < 0.5 ? 0 : 1); };
  fixtures::DngRecipe recipe;
  recipe.colourScene = [&](int x, int y) { return colours[quadrant((x + 0.5) / 64, (y + 0.5) / 48)]; };
  recipe.preview = QImage(32, 24, QImage::Format_RGB32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const auto& c = colours[quadrant((x + 0.5) / 32, (y + 0.5) / 24)];
      recipe.preview.setPixel(x, y, qRgb(int(LinearToSrgb(float(c[0])) * 255), int(LinearToSrgb(float(c[1])) * 255),
                                         int(LinearToSrgb(float(c[2])) * 255)));
    }
  QTemporaryDir dir;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    recipe.orientation = orientation;
    const QString path = dir.filePath(QStringLiteral("cam%1.dng").arg(orientation));
    ASSERT_TRUE(fixtures::WriteBytes(path, fixtures::MakeDng(recipe)));
    const QImage expected = vek::ApplyOrientation(recipe.preview, orientation);

    const DecodedImage whole = DecodeImage(path);
    ASSERT_TRUE(whole.IsOk()) << orientation;
    DecodeOptions quick;
    quick.minimumSide = 16;
    bool complete = true;
    const DecodedImage first = DecodePreviewImage(path, quick, &complete);
    ASSERT_TRUE(first.IsOk()) << orientation;
    EXPECT_FALSE(complete);
    EXPECT_EQ(first.info.size, whole.info.size) << orientation;
    const std::vector<std::pair<const char*, QImage>> readings = {{"whole", LinearToImage8(whole.pixels.rgb)},
                                                                  {"first", LinearToImage8(first.pixels.rgb)},
                                                                  {"thumbnail", LoadThumbnail(path, 32)}};
    for (const auto& [which, picture] : readings) {
      ASSERT_FALSE(picture.isNull()) << which << " " << orientation;
      EXPECT_EQ(picture.width() > picture.height(), expected.width() > expected.height())
          << which << " " << orientation;
      for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        const QRgb seen = picture.pixel(int(at.x() * picture.width()), int(at.y() * picture.height()));
        const QRgb meant = expected.pixel(int(at.x() * expected.width()), int(at.y() * expected.height()));
        EXPECT_EQ(ColourOf(seen), ColourOf(meant)) << which << " at " << at.x() << "," << at.y() << ", orientation "
                                                   << orientation;
      }
    }
  }
}

// A camera set to Adobe RGB writes its preview in Adobe RGB and says so in its EXIF records; a DNG names the space its
// preview is in. Taken for sRGB, the preview (the first picture of an open, the thumbnail) was dull, and the picture
// changed colour when the whole decode, in sRGB, took its place.
TEST(RawDecode, ThePreviewIsShownInTheSpaceItWasWrittenIn) {
  const std::array<double, 3> colours[4] = {{0.5, 0.04, 0.04}, {0.04, 0.4, 0.04}, {0.05, 0.1, 0.5}, {0.3, 0.2, 0.1}};
  const auto quadrant = [](double u, double v) { return (v < 0.5 ? 0 : 2) + (u < 0.5 ? 0 : 1); };
  fixtures::DngRecipe recipe;
  recipe.colourScene = [&](int x, int y) { return colours[quadrant((x + 0.5) / 64, (y + 0.5) / 48)]; };
  const QByteArray linearSrgb =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}}, 1.0);
  const QByteArray adobe = ColorProfile::AdobeRgb();
  cmsHPROFILE from = cmsOpenProfileFromMem(linearSrgb.constData(), cmsUInt32Number(linearSrgb.size()));
  cmsHPROFILE to = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
  cmsHTRANSFORM toAdobe = cmsCreateTransform(from, TYPE_RGB_DBL, to, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  cmsCloseProfile(from);
  cmsCloseProfile(to);
  ASSERT_TRUE(toAdobe);
  recipe.preview = QImage(32, 24, QImage::Format_RGB32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      uchar rgb[3];
      cmsDoTransform(toAdobe, colours[quadrant((x + 0.5) / 32, (y + 0.5) / 24)].data(), rgb, 1);
      recipe.preview.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
    }
  cmsDeleteTransform(toAdobe);
  QTemporaryDir dir;
  for (const auto& [named, previewSpace, recordsSpace] :
       {std::tuple{"by the DNG", 3, 0}, std::tuple{"by EXIF", 0, 2}}) {
    recipe.previewColorSpace = previewSpace;
    recipe.exifColorSpace = recordsSpace;
    const QString path = dir.filePath(QStringLiteral("adobe %1.dng").arg(named));
    ASSERT_TRUE(fixtures::WriteBytes(path, fixtures::MakeDng(recipe)));

    const DecodedImage whole = DecodeImage(path);
    ASSERT_TRUE(whole.IsOk()) << named;
    DecodeOptions quick;
    quick.minimumSide = 32;
    const DecodedImage first = DecodePreviewImage(path, quick);
    ASSERT_TRUE(first.IsOk()) << named;
    const QImage wholeShown = LinearToImage8(whole.pixels.rgb);
    for (const auto& [which, picture] : {std::pair{"first", LinearToImage8(first.pixels.rgb)},
                                         std::pair{"thumbnail", LoadThumbnail(path, 32)}}) {
      ASSERT_FALSE(picture.isNull()) << named << ", " << which;
      for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        const QRgb seen = picture.pixel(int(at.x() * picture.width()), int(at.y() * picture.height()));
        const QRgb meant = wholeShown.pixel(int(at.x() * wholeShown.width()), int(at.y() * wholeShown.height()));
        EXPECT_NEAR(qRed(seen), qRed(meant), 4) << named << ", " << which << " at " << at.x() << "," << at.y();
        EXPECT_NEAR(qGreen(seen), qGreen(meant), 4) << named << ", " << which << " at " << at.x() << "," << at.y();
        EXPECT_NEAR(qBlue(seen), qBlue(meant), 4) << named << ", " << which << " at " << at.x() << "," << at.y();
      }
    }
  }
}
