/*
 * Drives ImageView alone in a 400 x 300 window and compares grabbed pixels with those of a 1000 x
 * 600 gradient. The picture tests hand over media through SetMediaData, set zoom and centre, and
 * grab the view to make it paint. Results that depend on a prepared copy or a fetched whole
 * picture are read only after WaitForScaledCopies.
 */
#include "externals/imaging/media/CVEKAudioData.h"
#include "externals/imaging/media/MediaFrameImage.h"
#include "externals/imaging/media/StagedPictureFrame.h"
#include "externals/imaging/widgets/ImageView.h"

#include "ImagingFixtures.h"

#include <QTest>

using vek::editor::ImageView;

class ImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  // Converted to the format of the test picture, so that pixel() values can be compared for
  // equality.
  QImage Grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  QImage picture = fixtures::Gradient(1000, 600, QImage::Format_RGB32);
  ImageView view;
};

TEST_F(ImageViewTest, ShrinkToFitCentresThePictureAndTheHostMovesItByNumber) {
  ASSERT_TRUE(view.SetMediaData(vek::FrameFromImage(picture)));
  view.ShrinkToFit();
  // The width decides: 400 / 1000 is 0.4, while the height alone would allow 300 / 600 = 0.5.
  EXPECT_DOUBLE_EQ(view.GetProperty(ImageView::viewZoom).toDouble(), 0.4);
  EXPECT_DOUBLE_EQ(view.GetProperty(ImageView::viewCenterX).toDouble(), 500);
  EXPECT_DOUBLE_EQ(view.GetProperty(ImageView::viewCenterY).toDouble(), 300);

  view.SetProperty(ImageView::viewZoom, 1.0);
  view.SetProperty(ImageView::viewCenterX, 300.0);
  view.SetProperty(ImageView::viewCenterY, 200.0);
  QImage shown = Grab();
  EXPECT_EQ(shown.pixel(200, 150), picture.pixel(300, 200));
  // With (300, 200) in the middle at (200, 150) and a zoom of 1, the corner lies 200 left and 150
  // up: (100, 50).
  EXPECT_EQ(shown.pixel(0, 0), picture.pixel(100, 50));
  view.SetViewZoom(2);
  shown = Grab();
  EXPECT_EQ(shown.pixel(200, 150), picture.pixel(300, 200));
  // At a zoom of 2, view columns 200 and 201 fall on picture columns 300 and 300.5, which are the
  // same pixel.
  EXPECT_EQ(shown.pixel(201, 151), picture.pixel(300, 200)) << "enlarged pixels are not smoothed";
}

TEST_F(ImageViewTest, AShrunkViewDrawsFromASmallerCopyOnceItIsThere) {
  ASSERT_TRUE(view.SetMediaData(vek::FrameFromImage(picture)));
  view.ShrinkToFit();
  view.WaitForScaledCopies();
  const QImage shown = Grab();
  // The middle of the view shows the middle of the picture, averaged rather than sampled.
  const QColor middle = shown.pixelColor(200, 150), expected = picture.pixelColor(500, 300);
  EXPECT_LE(std::abs(middle.red() - expected.red()), 3);
  EXPECT_LE(std::abs(middle.green() - expected.green()), 3);
}

TEST_F(ImageViewTest, AStagedFrameShowsItsCopyAtFitAndFetchesTheWholePictureOnceWhenZoomedIn) {
  int made = 0;
  const QImage small = picture.scaled(500, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The lambda counts its calls and holds references to made and the fixture's picture, so both
  // must be alive whenever the frame calls it.
  const auto frame = StagedPictureFrame::Create(small, picture.size(), [&] {
    ++made;
    return picture;
  });
  ASSERT_TRUE(view.SetMediaData(frame));
  EXPECT_EQ(view.PictureSize(), QSize(1000, 600));
  view.ShrinkToFit();
  // The zoom counts pixels of the full size: measured against the 500 pixel copy, fitting would
  // give 0.8.
  EXPECT_DOUBLE_EQ(view.GetViewZoom(), 0.4);
  Grab();
  view.WaitForScaledCopies();
  // Reading the counter after the wait also catches a fetch that finishes late.
  EXPECT_EQ(made, 0) << "a view the copy covers needs no whole picture";
  EXPECT_FALSE(view.HasWholePicture());

  view.SetViewZoom(1.0);
  view.SetViewCenterX(300.0);
  view.SetViewCenterY(200.0);
  Grab();
  view.WaitForScaledCopies();
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(view.HasWholePicture());
  EXPECT_EQ(Grab().pixel(200, 150), picture.pixel(300, 200));

  // The same frame again (a layout switched on once more) keeps what the view has.
  ASSERT_TRUE(view.SetMediaData(frame));
  EXPECT_TRUE(view.HasWholePicture());
  view.SetViewZoom(2.0);
  Grab();
  view.WaitForScaledCopies();
  EXPECT_EQ(made, 1);
}

TEST_F(ImageViewTest, BackgroundColoursAndRefusedMedia) {
  // The lowest byte is red: 0x302010 has red 0x10, green 0x20 and blue 0x30.
  view.SetProperty(ImageView::formatBackColor1, 0x302010);  // 0x00BBGGRR
  view.SetAdditionalParam(QStringLiteral("CustomizeScheme"), 1);
  EXPECT_EQ(QColor(Grab().pixel(5, 5)), QColor(0x10, 0x20, 0x30));
  auto audio = CVEKAudioData::Create();
  EXPECT_FALSE(view.SetMediaData(audio));
  EXPECT_FALSE(view.SetMediaData(nullptr));
  EXPECT_TRUE(view.Picture().isNull());
}
