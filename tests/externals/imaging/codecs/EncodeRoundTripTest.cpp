/*
 * Saves small pictures with SaveImage and decodes them again, to check that pixels, transparency,
 * greyness and bit depth survive as far as the format can hold them. Two tests walk the table
 * kFormats, whose rows state what to expect of an extension, so a change in what a format keeps
 * belongs there. The later tests make saves fail on purpose and compare the target's bytes before
 * and after. Each test writes to a temporary folder or RAM disk of its own, so they can run in any
 * order.
 */
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "ImagingFixtures.h"
#include "common/FullDisk.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vek;

namespace {

struct FormatCase {
  const char* extension;
  int tolerance;      // largest channel difference after the round trip (lossy formats get a smooth picture)
  bool keepsAlpha;
  bool keepsGray;
};

const FormatCase kFormats[] = {
    {"png", 0, true, true},   {"bmp", 0, false, false}, {"tif", 0, true, true},  {"tiff", 0, true, true},
    {"tga", 0, true, true},   {"pcx", 0, false, true},  {"ras", 0, false, true}, {"wmf", 0, false, false},
    {"emf", 0, false, false}, {"gif", 0, true, false},  {"jpg", 12, false, true}, {"jpeg", 12, false, true},
};

// Few enough colours for GIF to keep exactly, with structure in both directions.
QImage Picture(bool withAlpha) {
  QImage image(37, 21, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // At most 8 x 7 x 4 = 224 colours: x / 5 gives 0 to 7, y / 3 gives 0 to 6 and the diagonal has
  // four steps. That stays under GIF's 256. With alpha, columns 0 to 8 are fully transparent and
  // the rest opaque.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgba((x / 5) * 36, (y / 3) * 40, ((x + y) % 4) * 80, withAlpha && x < 9 ? 0 : 255));
  return image;
}

}  // namespace

TEST(EncodeRoundTrip, EveryWritableFormatGivesBackItsPixels) {
  QTemporaryDir dir;
  for (const FormatCase& format : kFormats) {
    const QString path = dir.filePath(QStringLiteral("p.%1").arg(format.extension));
    const QImage source = format.tolerance == 0 ? Picture(false) : fixtures::Gradient(37, 21);
    ASSERT_TRUE(SaveImage(path, source)) << format.extension;
    DecodeStatus status;
    const QImage back = DecodeDisplayImage(path, {}, nullptr, &status);
    ASSERT_EQ(status, DecodeStatus::Ok) << format.extension;
    EXPECT_LE(fixtures::MaxDifference(back, source), format.tolerance) << format.extension;
  }
  // The extensions are all different, so each row leaves exactly one file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), int(std::size(kFormats))) << "no temporary files left";
}

TEST(EncodeRoundTrip, TransparencyAndGreyAreKeptWhereTheFormatHoldsThem) {
  QTemporaryDir dir;
  for (const FormatCase& format : kFormats) {
    const QString path = dir.filePath(QStringLiteral("a.%1").arg(format.extension));
    ASSERT_TRUE(SaveImage(path, Picture(true))) << format.extension;
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << format.extension;
    EXPECT_EQ(decoded.pixels.HasAlpha(), format.keepsAlpha) << format.extension;
    // Indices are row, then column: column 3 lies in the transparent strip, column 20 outside it.
    // Without alpha, green at (5, 3) must be 255; the colour stored under the transparency has
    // only 40 there. JPEG is left out of that exact check.
    if (format.keepsAlpha) {
      EXPECT_EQ(decoded.pixels.alpha.at<float>(5, 3), 0.0f) << format.extension;
      EXPECT_EQ(decoded.pixels.alpha.at<float>(5, 20), 1.0f) << format.extension;
    } else if (format.tolerance == 0) {
      // Flattened onto white.
      EXPECT_EQ(LinearToSrgb8(decoded.pixels.rgb.at<cv::Vec3f>(5, 3)[1]), 255) << format.extension;
    }

    const QString grayPath = dir.filePath(QStringLiteral("g.%1").arg(format.extension));
    QImage gray = fixtures::Gradient(32, 16).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_TRUE(SaveImage(grayPath, gray)) << format.extension;
    SourceInfo info;
    const QImage back = DecodeDisplayImage(grayPath, {}, &info);
    EXPECT_EQ(info.grayscale, format.keepsGray) << format.extension;
    // GIF's tolerance of 0 holds for the few colours of Picture, not for this gradient, so it gets
    // the same 12 as JPEG.
    EXPECT_LE(fixtures::MaxDifference(back, gray), format.tolerance == 0 && QByteArray(format.extension) != "gif"
                                                      ? 0
                                                      : 12)
        << format.extension;
  }
}

TEST(EncodeRoundTrip, SixteenBitSourcesStaySixteenBitInPngAndTiff) {
  QTemporaryDir dir;
  WorkingImage pixels = WorkingImage::Allocate(64, 4);
  // Red rises by 1/6400 a column. Columns 1 and 2 would both round to 1 in 8-bit sRGB (0.51 and
  // 1.03), but in 16 bits they are about 132 and 265.
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) pixels.rgb.at<cv::Vec3f>(y, x) = cv::Vec3f(x / 6400.0f, 0.5f, 0.001f * y);
  SourceInfo source;
  source.bitsPerChannel = 16;
  for (const char* extension : {"png", "tif"}) {
    const QString path = dir.filePath(QStringLiteral("deep.%1").arg(extension));
    ASSERT_TRUE(SaveImage(path, pixels, &source)) << extension;
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << extension;
    EXPECT_EQ(decoded.info.bitsPerChannel, 16) << extension;
    // Shadows that 8 bits would merge stay apart.
    EXPECT_NE(decoded.pixels.rgb.at<cv::Vec3f>(0, 1)[0], decoded.pixels.rgb.at<cv::Vec3f>(0, 2)[0]) << extension;
    // In 8 bits 0.00625 would become level 18 and come back as about 0.00605, ten times further
    // off than allowed.
    EXPECT_NEAR(decoded.pixels.rgb.at<cv::Vec3f>(2, 40)[0], 40 / 6400.0f, 2e-5f) << extension;
  }
}

TEST(EncodeRoundTrip, AFailedSaveLeavesTheTargetAsItWas) {
  QTemporaryDir dir;
  const QString target = dir.filePath("keep.jpg");
  ASSERT_TRUE(fixtures::WriteBytes(target, "precious"));
  EXPECT_FALSE(SaveImage(target, QImage()));
  EXPECT_FALSE(SaveImage(dir.filePath("x.ico"), Picture(false))) << "icons are not written";
  EXPECT_FALSE(SaveImage(dir.filePath("x.nef"), Picture(false))) << "camera files are not written";
  // 40000 is beyond 32767, the largest signed 16-bit value.
  QImage tooWide(40000, 1, QImage::Format_RGB32);
  tooWide.fill(Qt::red);
  const QString wmf = dir.filePath("keep.wmf");
  ASSERT_TRUE(fixtures::WriteBytes(wmf, "precious"));
  EXPECT_FALSE(SaveImage(wmf, tooWide)) << "16-bit metafile coordinates";
  EXPECT_EQ(fixtures::ReadBytes(target), "precious");
  EXPECT_EQ(fixtures::ReadBytes(wmf), "precious");

  // A write that fails half-way (here: the file size limit) must not touch the target either.
  const QString big = dir.filePath("big.png");
  ASSERT_TRUE(SaveImage(big, Picture(false)));
  const QByteArray before = fixtures::ReadBytes(big);
  // The size limit is set in a child process, since it would otherwise hold for the remaining
  // tests too.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal kills the process; ignored, the write returns an error that SaveImage
    // can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
    QImage noise(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) noise.setPixel(x, y, qRgb(x * 7919 % 251, y * 104729 % 241, (x * y) % 239));
    // Leaves at once, so the child neither runs further tests nor removes the folder the parent
    // still reads. Exit code 0 means the save failed, as wanted.
    _exit(SaveImage(big, noise) ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reports the failure";
  EXPECT_EQ(fixtures::ReadBytes(big), before);
  // The three are keep.jpg, keep.wmf and big.png; the refused x.ico and x.nef must not exist.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file left";
}

// A small picture fits QSaveFile's buffer: on a full disk its write fails only when the buffer is flushed.
TEST(EncodeRoundTrip, ASaveOntoAFullDiskFailsAndKeepsTheOldFile) {
  FullDisk disk;
  if (!disk.IsMounted()) GTEST_SKIP() << "mounting a RAM disk needs root";
  QImage small(48, 32, QImage::Format_RGB32);
  small.fill(qRgb(200, 40, 10));
  for (const char* name : {"photo.jpg", "photo.png"}) {
    ASSERT_TRUE(SaveImage(disk.FilePath(name), small)) << name;
  }
  const QByteArray jpeg = fixtures::ReadBytes(disk.FilePath("photo.jpg"));
  const QByteArray png = fixtures::ReadBytes(disk.FilePath("photo.png"));
  ASSERT_TRUE(disk.Fill());

  // Picture differs from the plain colour saved before, so an overwritten file would show in the
  // bytes.
  EXPECT_FALSE(SaveImage(disk.FilePath("photo.jpg"), Picture(false)));
  EXPECT_FALSE(SaveImage(disk.FilePath("photo.png"), Picture(false)));
  EXPECT_EQ(fixtures::ReadBytes(disk.FilePath("photo.jpg")), jpeg);
  EXPECT_EQ(fixtures::ReadBytes(disk.FilePath("photo.png")), png);
}
