#include "externals/imaging/codecs/ImageDecoder.h"

#include "DngFixture.h"
#include "ImagingFixtures.h"

using namespace vek;

TEST(RawDecode, KeepsTheAsShotWhiteBalanceAndLinearLevels) {
  QTemporaryDir dir;
  fixtures::DngRecipe recipe;
  recipe.scene = [](int x, int) { return x < 32 ? 0.1 : 0.4; };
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
  for (const auto& [x, level] : {std::pair{10, 0.1f}, std::pair{50, 0.4f}}) {
    const cv::Vec3f pixel = decoded.pixels.rgb.at<cv::Vec3f>(24, x);
    EXPECT_NEAR(pixel[1], level, level * 0.1f) << x;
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
