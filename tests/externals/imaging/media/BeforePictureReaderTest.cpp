// The before view's reader: a copy at the view's size at once, the whole picture only when read, and the same
// frame again for the same unchanged file.

#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/media/BeforePictureReader.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/media/OpenedPictureCopy.h"
#include "externals/imaging/media/StagedPictureFrame.h"

#include "ImagingFixtures.h"

#include <QFile>
#include <QPainter>

namespace {

// Returns an empty string when encoding or writing fails. Writing an existing name again replaces
// that file, which is how the tests change a picture under a reader.
QString WriteJpeg(const QTemporaryDir& dir, const QString& name, const QImage& image) {
  QByteArray bytes;
  if (!vek::EncodeJpeg(image, {92, false, false}, bytes)) return {};
  const QString path = dir.filePath(name);
  return fixtures::WriteBytes(path, bytes) ? path : QString();
}

// Rewrites only the metadata, so the stored pixels keep their layout and just the tag says how to
// turn them. The existing metadata is read first, so the other Exif entries are kept.
void SetOrientation(const QString& path, int orientation) {
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  exif["Exif.Image.Orientation"] = uint16_t(orientation);
  image->setExifData(exif);
  image->writeMetadata();
}

// Gives null when loading fails or the reader hands out another kind of frame, so a test that goes
// on to use the result depends on both.
std::shared_ptr<StagedPictureFrame> Load(BeforePictureReader& reader, const QString& path) {
  IVEKMediaDataPtr media;
  EXPECT_TRUE(reader.LoadImage2(path, media));
  return std::dynamic_pointer_cast<StagedPictureFrame>(media);
}

// The reference for whole pictures, decoded without the reader. Both sides of a comparison are
// brought to RGB32, because QImage's equality also depends on the format.
QImage DecodeWhole(const QString& path) {
  vek::DecodeOptions options;
  options.readMetadata = false;
  return vek::DecodeDisplayImage(path, options).convertToFormat(QImage::Format_RGB32);
}

// The editor's quick first picture of path (at least 400 px wide), offered as an open picture's kept copy, as its
// open offers it; linearToo says whether it comes with linear pixels or as display bytes alone.
vek::DecodedImage OfferFirstPicture(const QString& path, bool linearToo) {
  vek::DecodeOptions quick;
  quick.minimumSide = 400;
  quick.linearWithDisplay = linearToo;
  vek::DecodedImage first = vek::DecodePreviewImage(path, quick);
  // Offer is called on the class and not on an object, so the copy outlives this function and can
  // be found by readers made later.
  vek::OpenedPictureCopy::Offer(path, vek::editor::SourceFingerprint::Of(path), first.pixels.rgb, first.display,
                                first.info.size);
  return first;
}

}  // namespace

TEST(BeforePictureReader, AJpegComesAsAScaledCopyAndIsDecodedWholeOnlyWhenItsPixelsAreRead) {
  QTemporaryDir dir;
  const QString path = WriteJpeg(dir, "p.jpg", fixtures::Gradient(1600, 1000));
  BeforePictureReader reader;
  reader.SetPreviewSide(300);
  const auto frame = Load(reader, path);
  ASSERT_TRUE(frame);
  // A plain reader of frames sees the whole picture.
  EXPECT_EQ(frame->GetWidth(), 1600);
  EXPECT_EQ(frame->GetHeight(), 1000);
  EXPECT_EQ(frame->Preview().size(), QSize(400, 250));  // a 2/8 decode: the first to cover 300
  EXPECT_FALSE(frame->HasWhole());
  EXPECT_EQ(reader.DecodeCounts().scaled, 1);
  EXPECT_EQ(reader.DecodeCounts().whole, 0);

  // Asking again for the unchanged file decodes nothing.
  EXPECT_EQ(Load(reader, path), frame);
  EXPECT_EQ(reader.DecodeCounts().scaled, 1);

  // Reading the frame's pixels is what calls for the whole picture, and that late decode is still
  // counted by the reader that made the frame.
  const QImage whole = vek::ImageFromFrame(frame).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(reader.DecodeCounts().whole, 1);
  EXPECT_EQ(whole, DecodeWhole(path));
  EXPECT_TRUE(frame->HasWhole());
  // A second read must use the whole picture the frame now holds.
  vek::ImageFromFrame(frame);
  EXPECT_EQ(reader.DecodeCounts().whole, 1);
}

TEST(BeforePictureReader, AChangedFileOrALargerViewIsReadAgain) {
  QTemporaryDir dir;
  const QString path = WriteJpeg(dir, "p.jpg", fixtures::Gradient(1600, 1000));
  BeforePictureReader reader;
  reader.SetPreviewSide(300);
  const auto first = Load(reader, path);
  reader.SetPreviewSide(200);  // a smaller view does with the copy at hand
  EXPECT_EQ(Load(reader, path), first);
  reader.SetPreviewSide(700);
  const auto larger = Load(reader, path);
  EXPECT_NE(larger, first);
  // For 700, 3/8 of 1600 gives only 600, so the decode is at 4/8: 800 x 500.
  EXPECT_EQ(larger->Preview().size(), QSize(800, 500));

  // Upright where the old picture was wide, so a stale frame would show in its size.
  QImage changed(1000, 1600, QImage::Format_RGB32);
  changed.fill(qRgb(10, 200, 30));
  ASSERT_FALSE(WriteJpeg(dir, "p.jpg", changed).isEmpty());
  const auto again = Load(reader, path);
  EXPECT_EQ(again->WholeSize(), QSize(1000, 1600));
  // One decode each for the view of 300, the view of 700 and the changed file; the view of 200
  // added none.
  EXPECT_EQ(reader.DecodeCounts().scaled, 3);
}

TEST(BeforePictureReader, TheWholeSizeIsUprightAndOtherFormatsComeWhole) {
  QTemporaryDir dir;
  const QString turned = WriteJpeg(dir, "turned.jpg", fixtures::Gradient(1600, 1000));
  // Orientation 6 is shown after a quarter turn, so the stored 1600 x 1000 becomes 1000 x 1600,
  // and the 2/8 copy 250 x 400.
  SetOrientation(turned, 6);
  BeforePictureReader reader;
  reader.SetPreviewSide(300);
  const auto frame = Load(reader, turned);
  EXPECT_EQ(frame->WholeSize(), QSize(1000, 1600));
  EXPECT_EQ(frame->Preview().size(), QSize(250, 400));
  EXPECT_EQ(vek::ImageFromFrame(frame).size(), QSize(1000, 1600));

  const QImage picture = fixtures::Gradient(700, 300);
  ASSERT_TRUE(picture.save(dir.filePath("p.png")));
  const auto png = Load(reader, dir.filePath("p.png"));
  EXPECT_TRUE(png->HasWhole());
  EXPECT_EQ(fixtures::MaxDifference(png->Whole(), picture), 0);
  // The first is the turned JPEG, read whole through ImageFromFrame; the second is the PNG, which
  // had no scaled stage.
  EXPECT_EQ(reader.DecodeCounts().whole, 2);

  IVEKMediaDataPtr media;
  EXPECT_FALSE(reader.LoadImage2(dir.filePath("missing.jpg"), media));
  EXPECT_FALSE(media);
}

// The before picture is what the editor opened: a transparent picture laid on white. Its colours without their
// transparency made an unedited picture look changed beside the after view.
TEST(BeforePictureReader, TransparentPicturesAreLaidOnWhiteAsTheEditorOpensThem) {
  QTemporaryDir dir;
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(0, 0, 0, 128));
  // Fully transparent red must come out white; dropping the alpha would leave it red. The
  // half-transparent black beside it becomes a mid grey, about 127.
  picture.setPixel(1, 0, qRgba(255, 0, 0, 0));
  picture.setPixel(2, 0, qRgba(20, 120, 200, 255));
  ASSERT_TRUE(picture.save(dir.filePath("t.png")));
  QImage expected(picture.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  // The temporary painter ends with this statement, so the drawing is finished before the picture
  // is compared.
  QPainter(&expected).drawImage(0, 0, picture);

  BeforePictureReader reader;
  reader.SetPreviewSide(300);
  const QImage before = vek::ImageFromFrame(Load(reader, dir.filePath("t.png")));
  ASSERT_EQ(before.size(), picture.size());
  for (int x = 0; x < 3; ++x) EXPECT_EQ(before.pixel(x, 0), expected.pixel(x, 0)) << x;
}

TEST(StagedPictureFrame, AWholePictureThatCannotBeMadeIsTheCopyEnlarged) {
  QImage small(40, 20, QImage::Format_RGB32);
  small.fill(qRgb(90, 120, 150));
  // The maker returns a null picture, standing for a failed decode. The frame must still keep its
  // promised size of 400 x 200, filled from the 40 x 20 copy. One flat colour makes the check
  // independent of how the copy is scaled.
  const auto frame = StagedPictureFrame::Create(small, QSize(400, 200), [] { return QImage(); });
  const QImage whole = vek::ImageFromFrame(frame);
  ASSERT_EQ(whole.size(), QSize(400, 200));
  EXPECT_EQ(QColor(whole.pixel(200, 100)), QColor(90, 120, 150));
  // With no copy there is nothing to fall back on, so no frame is made.
  EXPECT_FALSE(StagedPictureFrame::Create(QImage(), QSize(4, 4), {}));
}

TEST(BeforePictureReader, AFirstPictureOfDisplayBytesAloneServesUntilTheEditorOpensAnother) {
  QTemporaryDir dir;
  const QString path = WriteJpeg(dir, "p.jpg", fixtures::Gradient(1600, 1000));
  // Makes sure the offer really holds no linear pixels, so the reader can only use the display
  // bytes.
  ASSERT_TRUE(OfferFirstPicture(path, false).pixels.IsEmpty());

  BeforePictureReader reader;
  reader.SetPreviewSide(380);
  EXPECT_EQ(Load(reader, path)->Preview().size(), QSize(400, 250));
  EXPECT_EQ(reader.DecodeCounts().copies, 1);

  vek::OpenedPictureCopy::Forget();
  // A new reader is needed, since the first could answer from the frame it already holds and hide
  // that the copy is gone.
  BeforePictureReader later;
  later.SetPreviewSide(380);
  EXPECT_EQ(Load(later, path)->Preview().size(), QSize(400, 250));
  EXPECT_EQ(later.DecodeCounts().copies, 0);
  EXPECT_EQ(later.DecodeCounts().scaled, 1);
}

TEST(BeforePictureReader, TheEditorsFirstPictureOfTheSameFileServesWithoutADecode) {
  QTemporaryDir dir;
  const QString path = WriteJpeg(dir, "p.jpg", fixtures::Gradient(1600, 1000));
  ASSERT_EQ(OfferFirstPicture(path, true).pixels.rgb.cols, 400);

  BeforePictureReader reader;
  // 2/8 of 1600 gives 400, still short of 500, so 3/8 is the first to cover it.
  reader.SetPreviewSide(500);  // more than the copy has: decoded at 3/8
  EXPECT_EQ(Load(reader, path)->Preview().width(), 600);
  EXPECT_EQ(reader.DecodeCounts().scaled, 1);

  // The first reader now holds its own 600 pixel frame; a fresh one has only the offered copy or
  // the file to turn to.
  BeforePictureReader another;
  another.SetPreviewSide(380);
  const auto frame = Load(another, path);
  EXPECT_EQ(another.DecodeCounts().scaled + another.DecodeCounts().whole, 0);
  EXPECT_EQ(another.DecodeCounts().copies, 1);
  EXPECT_EQ(frame->WholeSize(), QSize(1600, 1000));
  EXPECT_EQ(frame->Preview().size(), QSize(400, 250));
  // The offered copy serves just the preview: the whole picture must equal a full decode of the
  // file, not the copy enlarged.
  EXPECT_EQ(vek::ImageFromFrame(frame).convertToFormat(QImage::Format_RGB32), DecodeWhole(path));

  // Not for another file, nor for this one once it changed.
  ASSERT_FALSE(WriteJpeg(dir, "p.jpg", fixtures::Gradient(1000, 1600)).isEmpty());
  // This reader has no frame of its own, so an outdated size could come only from the offered
  // copy, whose fingerprint belongs to the old content.
  BeforePictureReader third;
  third.SetPreviewSide(380);
  EXPECT_EQ(Load(third, path)->WholeSize(), QSize(1000, 1600));
  EXPECT_EQ(third.DecodeCounts().copies, 0);
}
