/*
 * Checks LoadThumbnail against pictures that each test writes into its own temporary folder. A
 * helper builds JPEGs with a chosen Exif orientation and, if wanted, an embedded preview; colours
 * and sizes of the result then tell which source was used and how it was turned. The remaining
 * cases cover a colour profile, PNG and DNG input, a missing file and parallel calls.
 */
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/Thumbnailer.h"

#include "DngFixture.h"
#include "FormatFixtures.h"
#include "ImagingFixtures.h"

#include <QFile>

#include <thread>

using namespace vek;

namespace {

// Writes the encoded picture to disk first, because Exiv2 then reopens that file to add the
// records. A null `embedded` leaves the file without a preview. The path is good only while `dir`
// lives, since QTemporaryDir deletes its folder when destroyed.
QString JpegWithExif(const QTemporaryDir& dir, const QString& name, const QImage& picture, int orientation,
                     const QImage& embedded) {
  QByteArray bytes;
  EncodeJpeg(picture, {90, false, false}, bytes);
  const QString path = dir.filePath(name);
  fixtures::WriteBytes(path, bytes);
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif;
  // The cast picks Exiv2's unsigned short value, the type Exif gives this tag; a plain int would
  // be stored as a long.
  exif["Exif.Image.Orientation"] = uint16_t(orientation);
  if (!embedded.isNull()) {
    QByteArray thumb;
    EncodeJpeg(embedded, {90, false, false}, thumb);
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()), thumb.size());
  }
  image->setExifData(exif);
  image->writeMetadata();
  return path;
}

QImage Solid(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

TEST(Thumbnails, JpegThumbnailsAreScaledDownAndUpright) {
  QTemporaryDir dir;
  const QString path = JpegWithExif(dir, "a.jpg", fixtures::Gradient(1200, 800), 8, QImage());
  SourceInfo info;
  const QImage thumb = LoadThumbnail(path, 150, &info);
  // Orientation 8 makes the 1200 x 800 source 800 x 1200 upright; the longer side then shrinks by
  // 1200 / 150 = 8, giving 100 x 150.
  EXPECT_EQ(thumb.size(), QSize(100, 150));
  EXPECT_EQ(info.size, QSize(800, 1200)) << "the full upright size is known without a full decode";
  // Turned counter-clockwise: the source's right edge (red) is now at the top.
  EXPECT_GT(qRed(thumb.pixel(50, 2)), 200);
  EXPECT_LT(qRed(thumb.pixel(50, 147)), 50);
  EXPECT_EQ(LoadThumbnail(path, 5000).size(), QSize(800, 1200)) << "never enlarged";
}

TEST(Thumbnails, TheCamerasPreviewIsUsedOnlyWhenItIsBigEnoughAndOfTheSameShape) {
  QTemporaryDir dir;
  // The embedded preview is green, the picture itself blue: the thumbnail's colour tells which one was used.
  const QString same = JpegWithExif(dir, "same.jpg", Solid(600, 400, qRgb(0, 0, 255)), 1, Solid(240, 160, qRgb(0, 255, 0)));
  // The 240 x 160 preview covers 160 and is 3:2 like the picture, so green is expected; the next
  // request, 300, exceeds its 240.
  EXPECT_GT(qGreen(LoadThumbnail(same, 160).pixel(10, 10)), 200);
  EXPECT_GT(qBlue(LoadThumbnail(same, 300).pixel(10, 10)), 200) << "too small for 300";
  // At 160 pixels wide this preview is big enough for 100, so only its shape can rule it out.
  const QString barred = JpegWithExif(dir, "bars.jpg", Solid(600, 400, qRgb(0, 0, 255)), 1, Solid(160, 120, qRgb(0, 255, 0)));
  EXPECT_GT(qBlue(LoadThumbnail(barred, 100).pixel(10, 10)), 200) << "4:3 preview of a 3:2 picture";
}

// The camera's preview is stored in the picture's own colour space (Adobe RGB, say): it goes through the picture's
// profile as the picture does. Taken as sRGB, small thumbnails of wide-gamut photos were dull beside large ones.
TEST(Thumbnails, TheCamerasPreviewIsShownThroughThePicturesProfile) {
  QTemporaryDir dir;
  const QRgb stored = qRgb(220, 40, 30);
  // Picture and preview hold the same stored colour, so a difference between the two thumbnails
  // can come only from how they are processed.
  const QString path = JpegWithExif(dir, "wide.jpg", Solid(600, 400, stored), 1, Solid(240, 160, stored));
  const QByteArray profile = fixtures::SwappedPrimariesProfile();
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  // Read before writing: writeMetadata stores what the image object holds, so the orientation and
  // preview would otherwise be lost when the profile is added.
  image->readMetadata();
  Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte*>(profile.constData()), long(profile.size()));
  image->setIccProfile(icc);
  image->writeMetadata();

  const QRgb fromPicture = LoadThumbnail(path, 300).pixel(10, 10);
  // Guards the comparison below: if the profile were ignored for both, they would agree on red and
  // prove nothing.
  ASSERT_GT(qGreen(fromPicture), 150) << "the profile's red is green";
  const QRgb fromPreview = LoadThumbnail(path, 160).pixel(10, 10);
  EXPECT_NEAR(qRed(fromPreview), qRed(fromPicture), 4);
  EXPECT_NEAR(qGreen(fromPreview), qGreen(fromPicture), 4);
  EXPECT_NEAR(qBlue(fromPreview), qBlue(fromPicture), 4);
}

TEST(Thumbnails, OtherFormatsAndCameraFilesWithoutPreviews) {
  QTemporaryDir dir;
  ASSERT_TRUE(fixtures::Gradient(300, 100).save(dir.filePath("p.png")));
  EXPECT_EQ(LoadThumbnail(dir.filePath("p.png"), 60).size(), QSize(60, 20));
  fixtures::WriteBytes(dir.filePath("cam.dng"), fixtures::MakeDng({}));
  EXPECT_EQ(LoadThumbnail(dir.filePath("cam.dng"), 40).size(), QSize(40, 30));
  // Starts as Ok so that the FileError expected below must have been set by the call.
  DecodeStatus status = DecodeStatus::Ok;
  EXPECT_TRUE(LoadThumbnail(dir.filePath("missing.jpg"), 60, nullptr, &status).isNull());
  EXPECT_EQ(status, DecodeStatus::FileError);
}

TEST(Thumbnails, ManyThreadsAtOnceGetTheSameResults) {
  QTemporaryDir dir;
  const QString path = JpegWithExif(dir, "t.jpg", fixtures::Gradient(640, 480), 6, QImage());
  const QImage expected = LoadThumbnail(path, 64);
  std::vector<std::thread> threads;
  // Threads only count mismatches here; the check runs once, after the joins, when all 80 loads
  // are done.
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i)
        if (LoadThumbnail(path, 64) != expected) mismatches++;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}
