// Phone and web pictures (HEIF, AVIF, WebP) in the window: listed with thumbnails, opened upright, and written as
// JPEG by Save As, since the program does not write their formats.
#include "WindowFormHost.h"

#include "externals/imaging/HeifFixture.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/TGraphic.h"
#include "itemviews/layouts/OxbImageFileItem.h"
#include "itemviews/layouts/OxbPhotoFileItem.h"
#include "mainwindow/TSaveDialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>

namespace {

// Each channel lies about 50 clear of the limits used by Reddish and Bluish: 200 against 150, 30
// against 80. Lossy coding and scaling may shift the colours a little without upsetting the
// checks.
constexpr QRgb kRed = qRgb(200, 30, 30);
constexpr QRgb kBlue = qRgb(30, 30, 200);

// Red on the left, blue on the right.
QImage Halves() {
  // Wider than high on purpose: a quarter turn makes 64x32 into 32x64, so a missed turn shows in
  // the size as well as in the colours.
  QImage image(64, 32, QImage::Format_RGB32);
  image.fill(kBlue);
  // Only columns 0 to 31 are painted over; columns 32 to 63 keep the blue fill.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) image.setPixel(x, y, kRed);
  return image;
}

// Green is not looked at. The two tests can't both hold for one pixel, since one wants red above
// 150 and the other wants it below 80.
bool Reddish(QRgb colour) { return qRed(colour) > 150 && qBlue(colour) < 80; }
bool Bluish(QRgb colour) { return qBlue(colour) > 150 && qRed(colour) < 80; }

// A phone's picture: stored on its side, turned by the file, with the camera's records.
QString PhonePicture(const QString& path, heif_compression_format codec) {
  // The result is whatever WriteHeif reports; the tests take an empty string as success, so a
  // failed write stops them with its text shown.
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "VekCam";
  fixtures::HeifOptions options;
  options.codec = codec;
  // Turning clockwise brings the left edge to the top, so the upright picture is red above and
  // blue below. The checks on thumbnails and on the saved JPEG rest on this.
  options.orientation = heif_orientation_rotate_90_cw;
  options.exif = fixtures::ExifBlock(exif);
  return fixtures::WriteHeif(path, Halves(), options);
}

}  // namespace

TEST(ModernFormatsInWindow, TheFolderListsThemWithUprightThumbnails) {
  WindowFormHost host;
  ASSERT_EQ(PhonePicture(host.pictures + "a.heic", heif_compression_HEVC), QString());
  // The upper-case extension also checks that listing does not depend on case.
  ASSERT_EQ(PhonePicture(host.pictures + "b.AVIF", heif_compression_AV1), QString());
  ASSERT_EQ(PhonePicture(host.pictures + "c.heif", heif_compression_HEVC), QString());
  // This file gets its turn in the pixels instead of in a record: the saved image is already 32x64
  // with red on top, so the same checks fit all four files.
  QImage turned = Halves().transformed(QTransform().rotate(90));
  ASSERT_TRUE(turned.save(host.pictures + "d.webp", "WEBP", 95));
  const QStringList names = {"a.heic", "b.AVIF", "c.heif", "d.webp"};
  ASSERT_TRUE(host.LoadFolder(int(names.size())));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    // Looked up by name, so the test does not depend on the order in which the window sorts the
    // folder.
    auto* item = dynamic_cast<OxbPhotoFileItem*>(host.form->MainFileCollection->GetItem(host.IndexOfName(name)));
    ASSERT_NE(item, nullptr);
    // The container may still be null once the folder is listed, so it is awaited before the next
    // line goes through it.
    ASSERT_TRUE(host.WaitFor([&] { return item->GraphicContainer() != nullptr; }, 20000));
    const auto* thumbnail = dynamic_cast<TBitmapGraphic*>(item->GraphicContainer()->GetGraphic());
    ASSERT_NE(thumbnail, nullptr);
    const QImage image = thumbnail->Image();
    EXPECT_LT(image.width(), image.height());
    // One fifth and four fifths down stay away from the colour border at half height, where
    // scaling and compression blend red into blue. In a thumbnail 64 high these are rows 12 and
    // 51.
    EXPECT_TRUE(Reddish(image.pixel(image.width() / 2, image.height() / 5)));
    EXPECT_TRUE(Bluish(image.pixel(image.width() / 2, image.height() * 4 / 5)));
  }
}

TEST(ModernFormatsInWindow, TheOpenDialogOffersThem) {
  // With false the form is not built until Create, which leaves time to put the dialog seam in
  // place first.
  WindowFormHost host({}, false);
  QStringList filters;
  host.seams.OpenFileDialog = [&](QWidget*, const QString&, const QString& filter) {
    filters = filter.split(QStringLiteral(";;"));
    // An empty name is what a cancelled file dialog gives, so the command ends without opening a
    // picture.
    return QString();
  };
  host.Create();
  host.form->actLoad->trigger();
  // Guards the calls to first() below: the list stays empty if the command never reached the seam.
  ASSERT_FALSE(filters.isEmpty());
  for (const char* mask : {"*.webp", "*.heic", "*.heif", "*.avif"})
    EXPECT_TRUE(filters.first().contains(QLatin1String(mask))) << mask;
  EXPECT_TRUE(filters.contains("WebP (Web Picture file format) (*.webp)")) << filters.join('\n').toStdString();
  EXPECT_TRUE(filters.contains("HEIF (High Efficiency Image File format: HEIC, AVIF) (*.heic *.heif *.avif)"));
}

TEST(ModernFormatsInWindow, AHeicOpensUprightAndSaveAsWritesAJpegWithItsRecords) {
  WindowFormHost host;
  const QString path = host.pictures + "phone.heic";
  ASSERT_EQ(PhonePicture(path, heif_compression_HEVC), QString());
  host.form->OpenImage(path);
  host.Flush();
  ASSERT_EQ(host.OpenPicture(), path);
  // The stored picture is 64 wide; 32 shows that the file's turn has been applied.
  EXPECT_EQ(host.form->frameImageViewer->GetImageWidth(), 32);
  EXPECT_FALSE(host.form->actSave->isEnabled());  // the program cannot write the picture's own format

  const QString out = host.folder.path() + "/out/";
  QDir().mkpath(out);
  QString proposed, extension;
  int filter = 0;
  // Stands in for the user: it notes what the dialog was about to propose, redirects the name to
  // the output folder, and accepts by returning true. The name is passed on without an extension,
  // yet the file read back below ends in .jpg.
  ScopedSaveDialogAnswerer dialog([&](TSaveDialog& d) {
    proposed = d.FileName;
    extension = d.DefaultExt;
    filter = d.FilterIndex;
    d.FileName = out + d.FileName;  // the proposal as it stands
    return true;
  });
  EXPECT_TRUE(host.form->SaveImageAs());
  EXPECT_EQ(proposed, "phone_Copy");
  EXPECT_EQ(extension, ".jpg");
  EXPECT_EQ(filter, 5);  // JPEG

  const vek::DecodedImage saved = vek::DecodeImage(out + "phone_Copy.jpg");
  ASSERT_TRUE(saved.IsOk());
  EXPECT_EQ(saved.info.format, "jpeg");
  // Upright in its own pixels: 32x64, not the 64x32 that the phone picture stores.
  EXPECT_EQ(saved.info.size, QSize(32, 64));
  EXPECT_EQ(saved.info.metadata->Text("Exif.Image.Make"), "VekCam");
  const QImage shown = vek::DecodeDisplayImage(out + "phone_Copy.jpg");
  // Column 16 is the middle of the width, and rows 12 and 52 of 64 lie well inside the upper and
  // lower halves. A copy turned twice or the wrong way would fail here even if its size were
  // right.
  EXPECT_TRUE(Reddish(shown.pixel(16, 12)));
  EXPECT_TRUE(Bluish(shown.pixel(16, 52)));
}
