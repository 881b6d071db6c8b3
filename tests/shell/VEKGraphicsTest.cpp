/*
 * Checks colour arithmetic and the conversions between images, raw bytes, safe arrays, JPEG and
 * PNG. Most tests convert a small picture and back, then feed in empty, damaged or mismatched
 * data, which has to yield an empty result.
 */
#include "shell/VEKGraphics.h"

#include <gtest/gtest.h>

using namespace VEKUTILS;

namespace {

// The rows differ in colour, so a conversion that forgets to flip them is noticed.
QImage RedOverBlue() {
  QImage image(2, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(255, 0, 0));
  image.setPixel(0, 1, qRgb(0, 0, 255));
  image.setPixel(1, 1, qRgb(0, 0, 255));
  return image;
}

TEST(VEKGraphics, ColourChannelsAreShiftedAndClamped) {
  EXPECT_EQ(ColorChannelsChange(clWhite, 40), clWhite);
  // With -15 the channels become -5, 5 and 15, and the first is clamped to 0. With separate
  // shifts, 310 becomes 255 and -270 becomes 0.
  EXPECT_EQ(ColorChannelsChange(RGB(10, 20, 30), -15), RGB(0, 5, 15));
  EXPECT_EQ(ColorChannelsChange(RGB(10, 20, 30), 300, 0, -300), RGB(255, 20, 0));
  EXPECT_EQ(ColorChannelsCombine(clBlack, clWhite), RGB(127, 127, 127));
  EXPECT_EQ(ColorChannelsChange(clBtnFace, 0), ColorToRGB(clBtnFace));  // system colours resolve first
}

TEST(VEKGraphics, RawPixelsRunFromTheBottomRowInBlueGreenRedOrder) {
  const QByteArray bytes = BitmapToByteArray(RedOverBlue());
  // The length is given because the text contains zero bytes. For an image without alpha the
  // fourth byte of each pixel is 0.
  const QByteArray expected("\xFF\0\0\0\xFF\0\0\0\0\0\xFF\0\0\0\xFF\0", 16);
  EXPECT_EQ(bytes, expected);

  QImage translucent(1, 1, QImage::Format_ARGB32);
  translucent.setPixel(0, 0, qRgba(10, 20, 30, 128));
  EXPECT_EQ(BitmapToByteArray(translucent), QByteArray("\x1E\x14\x0A\x80", 4));
  EXPECT_TRUE(BitmapToByteArray(QImage()).isEmpty());
}

TEST(VEKGraphics, SafeArraysCarryTheSamePixels) {
  std::unique_ptr<SafeArray> array = BitmapToSafeArray(RedOverBlue());
  ASSERT_TRUE(array);
  EXPECT_EQ(array->data, BitmapToByteArray(RedOverBlue()));
  long width = -1, height = -1;
  EXPECT_TRUE(GetImageSize(array.get(), width, height));
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(SafeArrayToBitmap(array.get()), RedOverBlue());

  std::unique_ptr<SafeArray> column = CreateImageSafeArray(1, 3);  // one pixel wide is still a picture
  ASSERT_TRUE(column);
  EXPECT_EQ(SafeArrayToBitmap(column.get()).size(), QSize(1, 3));
}

TEST(VEKGraphics, ArraysThatAreNoPicturesGiveNothing) {
  EXPECT_FALSE(CreateImageSafeArray(0, 5));
  EXPECT_FALSE(CreateImageSafeArray(-1, 5));
  // At four bytes a pixel this would take 40 billion bytes.
  EXPECT_FALSE(CreateImageSafeArray(100000, 100000));
  long width = 7, height = 7;
  EXPECT_FALSE(GetImageSize(nullptr, width, height));
  SafeArray flat;
  flat.rgsabound = {{16, 0}};
  EXPECT_FALSE(GetImageSize(&flat, width, height));
  EXPECT_TRUE(SafeArrayToBitmap(&flat).isNull());
  std::unique_ptr<SafeArray> cut = CreateImageSafeArray(4, 4);
  // The bounds still promise 4 x 4 x 4 = 64 bytes but 63 are left, so the length has to be checked
  // against them.
  cut->data.chop(1);
  EXPECT_TRUE(SafeArrayToBitmap(cut.get()).isNull());
}

TEST(VEKGraphics, JpegAndPngRoundTrips) {
  QImage photo(64, 48, QImage::Format_RGB32);
  photo.fill(qRgb(200, 120, 40));
  long size = 0;
  const QByteArray jpeg = BitmapToJpeg(photo, size);
  EXPECT_EQ(size, jpeg.size());
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
  // JPEG loses detail, so the dimensions alone are compared; PNG must return the exact pixels.
  EXPECT_EQ(JpegToBitmap(jpeg.constData(), size).size(), photo.size());

  const QByteArray png = BitmapToPNG(photo, size);
  EXPECT_EQ(PNGToBitmap(png.constData(), size), photo);

  const QByteArray garbage("not a picture at all");
  EXPECT_TRUE(JpegToBitmap(garbage.constData(), long(garbage.size())).isNull());
  // Twenty bytes hold the whole PNG signature but break off inside the header chunk.
  EXPECT_TRUE(PNGToBitmap(png.constData(), 20).isNull());  // cut short
  EXPECT_TRUE(PNGToBitmap(jpeg.constData(), long(jpeg.size())).isNull());  // the wrong kind
  EXPECT_TRUE(JpegToBitmap(nullptr, 10).isNull());
  // The size still holds the PNG's length here, so the failed call has to reset it.
  EXPECT_TRUE(BitmapToJpeg(QImage(), size).isEmpty());
  EXPECT_EQ(size, 0);
}

}  // namespace
