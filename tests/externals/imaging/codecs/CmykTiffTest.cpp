// CMYK TIFF pictures, as prepress software and scanners write them, read end to end: every layout of their samples,
// their profile or the plain complement without one, alpha and spot channels, orientation, thumbnails, and damaged
// or oversized files.
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "FormatFixtures.h"
#include "ImagingFixtures.h"
#include "TiffFixture.h"

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vek;

namespace {

using fixtures::CmykPatch;

// Paper, full cyan, half black, half cyan over half black, and full magenta at half opacity.
const std::vector<CmykPatch> kPatches = {{{0.0, 0.0, 0.0, 0.0}},
                                         {{1.0, 0.0, 0.0, 0.0}},
                                         {{0.0, 0.0, 0.0, 0.5}},
                                         {{0.5, 0.0, 0.0, 0.5}},
                                         {{0.0, 1.0, 0.0, 0.0}, 0.5}};

// The linear light of each patch: without a profile each ink takes its share of the paper as sRGB (half black is
// sRGB 0.5, linear 0.214; half cyan on it sRGB 0.25, linear 0.051). Through the black-only profile cyan and magenta
// leave the paper white, and half black is L* 50: Y 0.184 (less a little, as the profile's black is lifted to the
// screen's).
const cv::Vec3f kWithoutProfile[] = {{1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.214f, 0.214f, 0.214f},
                                     {0.051f, 0.214f, 0.214f}, {1.0f, 0.0f, 1.0f}};
const cv::Vec3f kThroughProfile[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.182f, 0.182f, 0.182f},
                                     {0.182f, 0.182f, 0.182f}, {1.0f, 1.0f, 1.0f}};

cv::Vec3f PatchColour(const DecodedImage& decoded, int patch) {
  return decoded.pixels.rgb.at<cv::Vec3f>(decoded.pixels.Height() / 2, patch * 16 + 8);
}

::testing::AssertionResult Near(const cv::Vec3f& actual, const cv::Vec3f& expected, float tolerance = 0.01f) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(actual[c] - expected[c]) > tolerance)
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                           << ") where (" << expected[0] << ", " << expected[1] << ", "
                                           << expected[2] << ") was due";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Qt's reader refused 16-bit CMYK ("Can't load image") and showed 8-bit CMYK without its profile. Every layout
// gives the same colours: through the file's profile where it has one, else by the plain complement, named so.
TEST(CmykTiff, EveryLayoutGivesTheInksColoursThroughTheProfileOrWithout) {
  QTemporaryDir dir;
  struct Layout {
    bool planar;
    int tileSide;
  };
  const Layout layouts[] = {{false, 0}, {true, 0}, {false, 16}, {true, 16}};
  const int extras[] = {-1, EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED};
  const int codings[] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE};
  const QByteArray icc = fixtures::BlackOnlyCmykProfile("Black ink proof");
  int n = 0;
  for (const int bits : {8, 16}) {
    for (const Layout& layout : layouts) {
      for (const bool profiled : {false, true}) {
        fixtures::CmykTiffOptions options;
        options.bits = bits;
        options.planar = layout.planar;
        options.tileSide = layout.tileSide;
        options.extra = extras[n % 4];
        options.compression = codings[n % 3];
        if (profiled) options.icc = icc;
        const QString name = QStringLiteral("%1-bit planar %2 tiles %3 extra %4 coding %5 %6")
                                 .arg(bits).arg(layout.planar).arg(layout.tileSide).arg(options.extra)
                                 .arg(options.compression).arg(profiled ? "profiled" : "bare");
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(QStringLiteral("cmyk%1.tif").arg(n++));
        ASSERT_EQ(fixtures::WriteCmykTiff(path, kPatches, 20, options), QString());

        const DecodedImage decoded = DecodeImage(path);
        ASSERT_TRUE(decoded.IsOk()) << int(decoded.status);
        ASSERT_EQ(decoded.info.size, QSize(88, 20));
        EXPECT_EQ(decoded.info.bitsPerChannel, bits);
        EXPECT_EQ(decoded.info.bitDepth, bits * (options.extra >= 0 ? 5 : 4));
        EXPECT_EQ(decoded.info.colorSpaceName, profiled ? QStringLiteral("Black ink proof") : "CMYK, no profile");
        for (int patch = 0; patch < int(kPatches.size()); ++patch)
          EXPECT_TRUE(Near(PatchColour(decoded, patch), (profiled ? kThroughProfile : kWithoutProfile)[patch]))
              << "patch " << patch;
        const bool alpha = options.extra == EXTRASAMPLE_UNASSALPHA || options.extra == EXTRASAMPLE_ASSOCALPHA;
        ASSERT_EQ(decoded.pixels.HasAlpha(), alpha);
        if (alpha) {
          EXPECT_NEAR(decoded.pixels.alpha.at<float>(10, 4 * 16 + 8), 0.5f, 0.01f);
          EXPECT_FLOAT_EQ(decoded.pixels.alpha.at<float>(10, 8), 1.0f);
        }
      }
    }
  }
}

// The records' orientation turns the picture as it does any TIFF, and the file information, the display pixels and
// the thumbnail show it as the editor does.
TEST(CmykTiff, FileInformationDisplayAndThumbnailShowThePictureUpright) {
  QTemporaryDir dir;
  fixtures::CmykTiffOptions options;
  options.bits = 16;
  options.icc = fixtures::BlackOnlyCmykProfile("Black ink proof");
  options.orientation = ORIENTATION_RIGHTTOP;  // a quarter turn to the right
  options.dpi = 300.0f;
  const QString path = dir.filePath(QStringLiteral("turned.tif"));
  // Half black, then paper to the right: turned a quarter to the right, the black is on top.
  const std::vector<CmykPatch> patches = {{{0.0, 0.0, 0.0, 0.5}}};
  ASSERT_EQ(fixtures::WriteCmykTiff(path, patches, 16, options), QString());

  SourceInfo info;
  DecodeStatus status = DecodeStatus::Unsupported;
  const QImage shown = DecodeDisplayImage(path, {}, &info, &status);
  ASSERT_EQ(status, DecodeStatus::Ok);
  EXPECT_EQ(info.format, QByteArray("tiff"));
  EXPECT_EQ(info.storedSize, QSize(24, 16));
  EXPECT_EQ(info.size, QSize(16, 24));
  EXPECT_EQ(info.tiffCompression, COMPRESSION_LZW);
  EXPECT_DOUBLE_EQ(info.dpiX, 300.0);
  EXPECT_EQ(info.colorSpaceName, QStringLiteral("Black ink proof"));
  ASSERT_EQ(shown.size(), QSize(16, 24));
  const int grey = LinearToSrgb8(0.182f);
  EXPECT_NEAR(qGreen(shown.pixel(8, 4)), grey, 3);
  EXPECT_EQ(shown.pixel(8, 20), qRgb(255, 255, 255));

  const QImage thumbnail = LoadThumbnail(path, 12);
  ASSERT_EQ(thumbnail.size(), QSize(8, 12));
  EXPECT_NEAR(qGreen(thumbnail.pixel(4, 2)), grey, 6);
  EXPECT_EQ(thumbnail.pixel(4, 10), qRgb(255, 255, 255));
}

// Damaged files give a status and no pixels; oversized ones are refused before anything is allocated for them.
TEST(CmykTiff, DamagedOversizedAndOtherInkSetsAreRefused) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const fixtures::CmykTiffOptions& options, int patches, int height) {
    const QString path = dir.filePath(name);
    const std::vector<CmykPatch> inks(std::size_t(patches), CmykPatch{{0.2, 0.4, 0.6, 0.1}});
    EXPECT_EQ(fixtures::WriteCmykTiff(path, inks, height, options), QString()) << name.toStdString();
    return path;
  };
  // Bytes of the file overwritten from `at` on.
  const auto scramble = [](const QString& path, qint64 at, int count) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(QByteArray(count, '\xA5')) == count;
  };
  // The first directory's width and height changed to `side` (libtiff writes them as 32-bit fields there).
  const auto claim = [](const QString& path, quint32 side) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const int entries = qFromLittleEndian<quint16>(bytes.constData() + directory);
    for (int i = 0; i < entries; ++i) {
      char* entry = bytes.data() + directory + 2 + i * 12;
      const int tag = qFromLittleEndian<quint16>(entry);
      if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH) qToLittleEndian<quint32>(side, entry + 8);
    }
    return file.seek(0) && file.write(bytes) == bytes.size();
  };
  fixtures::CmykTiffOptions plain;
  plain.compression = COMPRESSION_NONE;
  const QString claimsMore = write(QStringLiteral("claims-more.tif"), plain, 8, 64);
  ASSERT_TRUE(claim(claimsMore, 6000));
  fixtures::CmykTiffOptions packed;
  packed.compression = COMPRESSION_ADOBE_DEFLATE;
  packed.tileSide = 32;
  const QString scrambled = write(QStringLiteral("scrambled.tif"), packed, 8, 64);
  ASSERT_TRUE(scramble(scrambled, 8, 100));
  fixtures::CmykTiffOptions wide;
  const QString tooWide = write(QStringLiteral("wide.tif"), wide, 4200, 1);  // 67208 pixels wide
  fixtures::CmykTiffOptions multiInk;
  multiInk.inkSet = INKSET_MULTIINK;
  const QString otherInks = write(QStringLiteral("multi-ink.tif"), multiInk, 2, 8);

  struct Case {
    QString path;
    DecodeStatus status;
  };
  const Case cases[] = {{claimsMore, DecodeStatus::Corrupt},
                        {scrambled, DecodeStatus::Corrupt},
                        {tooWide, DecodeStatus::TooLarge}};
  for (const Case& c : cases) {
    const DecodedImage decoded = DecodeImage(c.path);
    EXPECT_EQ(decoded.status, c.status) << c.path.toStdString();
    EXPECT_TRUE(decoded.pixels.IsEmpty()) << c.path.toStdString();
    DecodeStatus status = DecodeStatus::Ok;
    EXPECT_TRUE(LoadThumbnail(c.path, 32, nullptr, &status).isNull()) << c.path.toStdString();
    EXPECT_EQ(status, c.status) << c.path.toStdString();
  }
  // Inks other than CMYK are not taken for it.
  EXPECT_FALSE(DecodeImage(otherInks).IsOk());
}

// A CMYK picture is saved as RGB: the saved TIFF or JPEG is an ordinary picture of the same colours, whatever the
// source's records said of its inks.
TEST(CmykTiff, SavedCopiesAreOrdinaryRgbPicturesOfTheSameColours) {
  QTemporaryDir dir;
  fixtures::CmykTiffOptions options;
  options.bits = 16;
  options.extra = EXTRASAMPLE_UNASSALPHA;
  const QString source = dir.filePath(QStringLiteral("press.tif"));
  ASSERT_EQ(fixtures::WriteCmykTiff(source, kPatches, 16, options), QString());
  const DecodedImage decoded = DecodeImage(source);
  ASSERT_TRUE(decoded.IsOk());
  for (const char* name : {"copy.tif", "copy.jpg"}) {
    const QString path = dir.filePath(QLatin1String(name));
    ASSERT_TRUE(SaveImage(path, decoded.pixels, &decoded.info)) << name;
    const DecodedImage saved = DecodeImage(path);
    ASSERT_TRUE(saved.IsOk()) << name;
    EXPECT_EQ(saved.info.colorSpaceName, QStringLiteral("sRGB")) << name;
    if (path.endsWith(QLatin1String(".tif"))) {
      // An ink set left in the copy would have readers take its RGB samples for inks.
      TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
      ASSERT_NE(tiff, nullptr);
      std::uint16_t inkSet = 0;
      EXPECT_EQ(TIFFGetField(tiff, TIFFTAG_INKSET, &inkSet), 0) << "ink set " << inkSet;
      TIFFClose(tiff);
    }
    for (const int patch : {1, 3})
      EXPECT_TRUE(Near(PatchColour(saved, patch), kWithoutProfile[patch], 0.02f)) << name << " patch " << patch;
  }
}
