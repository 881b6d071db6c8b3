/*
 * Checks that thumbnails are loaded from image formats by file name, and that a file without a
 * usable picture changes nothing the caller holds. Small pictures with known colours are written
 * to a temporary folder and read back, next to damaged, preview-less and absent files. Load fills
 * a bitmap the caller already has, while LoadThumb hands over a new one or leaves the pointer
 * null.
 */
#include "mainwindow/SpecialThumbnails.h"

#include "externals/imaging/DngFixture.h"
#include "externals/imaging/codecs/ImageEncoder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Left half red, right half blue: a picture upside down or mirrored shows at once.
QImage Halves(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
  // A green top row tells top from bottom.
  for (int x = 0; x < width; ++x) image.setPixel(x, 0, qRgb(20, 220, 20));
  return image;
}

// False when the file can't be opened or takes fewer bytes than given, so a test stops at its
// setup instead of judging a half-written file.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

TEST(SpecialThumbnails, ReadsPcxTargaAndSunRasterUprightWhateverTheExtensionsCase) {
  QTemporaryDir dir;
  const QImage source = Halves(24, 10);
  for (const char* name : {"a.pcx", "b.tga", "c.ras", "D.PCX", "e.Tga"}) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    // Saved under the lower-case name and then renamed, so that the upper-case extension is met
    // only by the loading under test.
    const QString written = dir.filePath(QString::fromLatin1(name).toLower());
    ASSERT_TRUE(vek::SaveImage(written, source)) << name;
    if (written != path) {
      ASSERT_TRUE(QFile::rename(written, path)) << name;
    }
    QImage bitmap;
    ASSERT_TRUE(SpecialThumbnails::Load(path, bitmap)) << name;
    EXPECT_EQ(bitmap.size(), QSize(24, 10)) << name;
    EXPECT_TRUE(bitmap.format() == QImage::Format_ARGB32 || bitmap.format() == QImage::Format_ARGB32_Premultiplied)
        << name;
    // The halves meet at x = 12. Upside down, the green row would leave y = 0 and this pixel would
    // have a green of 20; mirrored, x = 3 would be blue. The limit of 180 leaves room below the
    // painted 220.
    EXPECT_GT(qGreen(bitmap.pixel(3, 0)), 180) << name;
    EXPECT_GT(qRed(bitmap.pixel(3, 5)), 180) << name;
    EXPECT_GT(qBlue(bitmap.pixel(20, 5)), 180) << name;
  }
}

TEST(SpecialThumbnails, FilesWithoutAPictureLeaveTheBitmapAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteBytes(dir.filePath("junk.raw"), QByteArray(4096, 'x')));
  // The length of 16 covers four escaped bytes, eleven characters of text and the closing null.
  ASSERT_TRUE(WriteBytes(dir.filePath("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not really", 16)));
  ASSERT_TRUE(WriteBytes(dir.filePath("broken.pcx"), QByteArray(10, '\0')));
  // A camera file without an embedded preview.
  ASSERT_TRUE(WriteBytes(dir.filePath("plain.dng"), fixtures::MakeDng({})));
  for (const char* name : {"junk.raw", "broken.jpg", "broken.pcx", "plain.dng", "missing.nef"}) {
    // The yellow 3 x 3 bitmap is a marker: a failed load that resized, cleared or partly filled it
    // would show in the size or in the middle pixel. The last name, missing.nef, is never created.
    QImage bitmap(3, 3, QImage::Format_ARGB32);
    bitmap.fill(Qt::yellow);
    EXPECT_FALSE(SpecialThumbnails::Load(dir.filePath(QString::fromLatin1(name)), bitmap)) << name;
    EXPECT_EQ(bitmap.size(), QSize(3, 3)) << name;
    EXPECT_EQ(bitmap.pixel(1, 1), QColor(Qt::yellow).rgba()) << name;
  }
}

TEST(SpecialThumbnails, TheCollectionsEventGetsANewBitmapOrNone) {
  QTemporaryDir dir;
  ASSERT_TRUE(vek::SaveImage(dir.filePath("a.tga"), Halves(8, 6)));
  ASSERT_TRUE(WriteBytes(dir.filePath("junk.cr2"), QByteArray(100, 'x')));
  QImage* image = nullptr;
  // The flag starts as true here and as false in the second call, and must come out unchanged both
  // times.
  bool defaultLoading = true;
  SpecialThumbnails::LoadThumb(nullptr, dir.filePath("a.tga"), image, defaultLoading);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(8, 6));
  EXPECT_TRUE(defaultLoading);
  // The new bitmap belongs to the caller. The pointer is set back to null afterwards, so the
  // second call's result can't be confused with the first one's.
  delete image;
  image = nullptr;
  defaultLoading = false;
  SpecialThumbnails::LoadThumb(nullptr, dir.filePath("junk.cr2"), image, defaultLoading);
  EXPECT_EQ(image, nullptr);
  EXPECT_FALSE(defaultLoading);
}
