/*
 * Checks the frame and reader classes by passing real pixels through them and comparing bytes,
 * strides and refusals. Frames come from MakeFrame or from a QImage through vek::FrameFromImage,
 * go through a CVEKVideoFrameTransform that Transform sets up, and are read back with QueryFrame
 * or vek::ImageFromFrame. The readers get files written to a temporary directory. Several cases
 * hand in an output pointer that already holds a frame, so a refusal must also clear it.
 */
#include "externals/imaging/media/CVEKAudioData.h"
#include "externals/imaging/media/CVEKUncompressedVideoFrame.h"
#include "externals/imaging/media/CVEKVideoFrameTransform.h"
#include "externals/imaging/media/ImageFileReader.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/media/RawReader.h"

#include "DngFixture.h"
#include "ImagingFixtures.h"

namespace {

MediaFramePtr MakeFrame(int width, int height, quint32 colorSpace, int stride = 0) {
  auto frame = CVEKUncompressedVideoFrame::Create();
  frame->SetWidth(width);
  frame->SetHeight(height);
  frame->SetColorSpace(colorSpace);
  frame->UpdateLayout();
  // Zero keeps the stride of the layout. An override has to come before the allocation, because
  // the buffer must hold the padding too: the gray frame below is 3 x 2 but has 4 x 2 = 8 bytes
  // written to it.
  if (stride) frame->SetStride(0, stride);
  frame->AllocateBuffer(-1);
  return frame;
}

// Builds a new transform for each call, so no state carries over from one conversion to the next.
// The target size is passed separately from the source so that a mismatch can be tested.
bool Transform(const IVEKMediaDataPtr& source, int width, int height, quint32 colorSpace, IVEKMediaDataPtr& out) {
  CVEKVideoFormat format;
  format.Reset();
  format.SetWidth(width);
  format.SetHeight(height);
  format.SetColorSpace(colorSpace);
  CVEKVideoFrameTransform transform;
  transform.SetTargetFormat(format);
  return transform.Convert(source, out);
}

}  // namespace

TEST(MediaFrames, PicturesBecomeBottomUpBgraFramesAndBack) {
  QImage picture(2, 2, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 0, 0, 255));  // top row red
  picture.setPixel(1, 0, qRgba(255, 0, 0, 200));
  picture.setPixel(0, 1, qRgba(0, 0, 255, 255));  // bottom row blue
  picture.setPixel(1, 1, qRgba(0, 0, 255, 255));
  const MediaFramePtr frame = vek::FrameFromImage(picture);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetColorSpace(), VEKColorSpace::BGRA);
  EXPECT_EQ(frame->GetStride(0), 8);
  ASSERT_EQ(frame->GetBufferSize(0), 16);
  const uchar* bytes = frame->GetBuffer(0);
  // Blue comes first because the bottom row is stored first, and each pixel is B, G, R, A. The
  // last four bytes are the top right pixel: red stays 255 beside alpha 200, so colours are not
  // premultiplied.
  const uchar expected[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 200};
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), 16), QByteArray(reinterpret_cast<const char*>(expected), 16));
  EXPECT_EQ(fixtures::MaxDifference(vek::ImageFromFrame(frame), picture), 0);
  // The same value that the transform test expects after asking for BGRA | kVEKOwnFrameFlag.
  EXPECT_EQ(vek::FrameFromImage(picture, true)->GetColorSpace(), 0x80000040u);
  EXPECT_TRUE(vek::ImageFromFrame(CVEKAudioData::Create()).isNull());
}

TEST(MediaFrames, TransformConvertsColourSpacesAndRefusesWhatItCannot) {
  const MediaFramePtr gray = MakeFrame(3, 2, VEKColorSpace::Gray8, 4);  // padded rows
  // Fills the padding as well: bytes 3 and 7 hold 30 and 70 and must not turn up as pixels. The
  // second row starts at byte 4 with the value 40; a reader that took rows as 3 bytes would find
  // 30 there.
  for (int i = 0; i < 8; ++i) gray->GetBuffer(0)[i] = uchar(10 * i);
  IVEKMediaDataPtr bgra;
  ASSERT_TRUE(Transform(gray, 3, 2, VEKColorSpace::BGRA | kVEKOwnFrameFlag, bgra));
  const MediaFramePtr out = QueryFrame(bgra);
  EXPECT_EQ(out->GetColorSpace(), 0x80000040u);
  EXPECT_EQ(out->GetStride(0), 12);
  EXPECT_EQ(out->GetBuffer(0)[12], 40) << "second row starts at the source's padded stride";
  EXPECT_EQ(out->GetBuffer(0)[15], 255);

  IVEKMediaDataPtr back;
  ASSERT_TRUE(Transform(bgra, 3, 2, VEKColorSpace::RGB24, back));
  EXPECT_EQ(QueryFrame(back)->GetStride(0), 12) << "24-bit rows are padded to four bytes";
  // Source and output are the same pointer here, so the conversion must not drop its input before
  // it has read it.
  ASSERT_TRUE(Transform(back, 3, 2, VEKColorSpace::RGBA64, back));
  // Element 4 is the first channel of the second pixel. Its gray value 10 widens to 10 * 257 =
  // 2570, the scale that takes 255 to exactly 65535.
  EXPECT_EQ(reinterpret_cast<const quint16*>(QueryFrame(back)->GetBuffer(0))[4], 10 * 257);

  // Starts out holding a frame, so the null check after the refusal proves that the output was
  // cleared.
  IVEKMediaDataPtr refused = bgra;
  EXPECT_FALSE(Transform(gray, 4, 2, VEKColorSpace::BGRA, refused)) << "no scaling";
  EXPECT_FALSE(refused);
  EXPECT_FALSE(Transform(CVEKAudioData::Create(), 3, 2, VEKColorSpace::BGRA, refused));
  EXPECT_FALSE(Transform(gray, 3, 2, 0x1234, refused));
  const MediaFramePtr empty = MakeFrame(3, 2, VEKColorSpace::BGRA);
  // The buffer was allocated for 2 rows of 12 bytes, 24 in all, while 20 rows need 240. The target
  // is 3 x 20 as well, so it is not the size mismatch that causes the refusal.
  empty->SetHeight(20);  // the buffer no longer covers the format
  EXPECT_FALSE(Transform(empty, 3, 20, VEKColorSpace::BGRA, refused));
}

TEST(MediaFrames, FileReaderDecodesAnyFormatIntoAFrame) {
  QTemporaryDir dir;
  const QImage picture = fixtures::Gradient(17, 9);
  ASSERT_TRUE(picture.save(dir.filePath("p.png")));
  ImageFileReader reader;
  IVEKMediaDataPtr media;
  ASSERT_TRUE(reader.LoadImage2(dir.filePath("p.png"), media));
  EXPECT_EQ(fixtures::MaxDifference(vek::ImageFromFrame(media), picture), 0);
  // The pointer still holds the picture from the successful load, and a failed load must reset it.
  EXPECT_FALSE(reader.LoadImage2(dir.filePath("missing.png"), media));
  EXPECT_FALSE(media);
}

TEST(MediaFrames, RawReaderGivesNothingBeforeItIsGivenAFile) {
  RawReader reader;
  IVEKMediaDataPtr media = vek::FrameFromImage(fixtures::Gradient(2, 2));
  EXPECT_FALSE(reader.GetImage(media));
  EXPECT_FALSE(media);
  EXPECT_EQ(reader.GetWidth(), 0);
  QTemporaryDir dir;
  fixtures::Gradient(8, 8).save(dir.filePath("not-raw.png"));
  EXPECT_FALSE(reader.GetThumbnail(dir.filePath("not-raw.png"), media));
}

TEST(MediaFrames, RawReaderRendersACameraFile) {
  QTemporaryDir dir;
  fixtures::DngRecipe recipe;
  // Orientation 6 is a quarter turn, which swaps the sides. The reader must report the upright 48
  // x 64 as soon as the file is open, and the rendered picture must have that same size.
  recipe.orientation = 6;
  ASSERT_TRUE(fixtures::WriteBytes(dir.filePath("cam.dng"), fixtures::MakeDng(recipe)));
  RawReader reader;
  ASSERT_TRUE(reader.Open(dir.filePath("cam.dng")));
  EXPECT_EQ(reader.GetWidth(), 48);
  EXPECT_EQ(reader.GetHeight(), 64);
  ASSERT_TRUE(reader.Decode(false));
  IVEKMediaDataPtr media;
  ASSERT_TRUE(reader.GetImage(media));
  EXPECT_EQ(vek::ImageFromFrame(media).size(), QSize(48, 64));
}
