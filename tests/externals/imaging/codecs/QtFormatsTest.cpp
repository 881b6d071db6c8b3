#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include "FormatFixtures.h"
#include "common/AnimatedGif.h"
#include "ImagingFixtures.h"

#include <lcms2.h>
#include <zlib.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <functional>

using namespace vek;

namespace {

QImage Red() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(qRgb(255, 0, 0));
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A WebP of the extended layout with `icc` as its profile, around the picture chunk of a plain WebP file as Qt
// writes it. (exiv2 writes a WebP's profile under the wrong chunk name, and the file cannot be read any more.)
QByteArray WebpWithProfile(const QByteArray& plain, QSize size, const QByteArray& icc) {
  const auto le32 = [](quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
  };
  const auto le24 = [&](quint32 value) { return le32(value).left(3); };
  QByteArray chunks = "VP8X" + le32(10) + QByteArray(1, '\x20') + QByteArray(3, '\0') + le24(size.width() - 1) +
                      le24(size.height() - 1);
  chunks += "ICCP" + le32(quint32(icc.size())) + icc + QByteArray(icc.size() & 1, '\0');
  chunks += plain.mid(12);  // the picture chunk, after "RIFF", the size and "WEBP"
  return "RIFF" + le32(quint32(chunks.size() + 4)) + "WEBP" + chunks;
}

}  // namespace

TEST(QtFormats, EmbeddedProfilesAreConvertedInEveryDecoder) {
  QTemporaryDir dir;
  const QByteArray profile = fixtures::SwappedPrimariesProfile();
  QImage tagged = Red();
  tagged.setColorSpace(QColorSpace::fromIccProfile(profile));
  ASSERT_TRUE(tagged.save(dir.filePath("tagged.png")));

  QByteArray jpeg;
  EncodeJpeg(Red(), {95, true, false}, jpeg);
  fixtures::WriteBytes(dir.filePath("tagged.jpg"), jpeg);
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(dir.filePath("tagged.jpg")).toStdString());
  image->readMetadata();
  Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte*>(profile.constData()), long(profile.size()));
  image->setIccProfile(icc);
  image->writeMetadata();

  for (const char* name : {"tagged.png", "tagged.jpg"}) {
    const DecodedImage decoded = DecodeImage(dir.filePath(name));
    ASSERT_TRUE(decoded.IsOk()) << name;
    const cv::Vec3f pixel = decoded.pixels.rgb.at<cv::Vec3f>(4, 4);
    EXPECT_GT(pixel[1], 0.5f) << name << ": the profile's red is green";
    EXPECT_LT(pixel[0], 0.1f) << name;
    EXPECT_FALSE(decoded.info.iccProfile.isEmpty()) << name;
    const QImage shown = DecodeDisplayImage(dir.filePath(name));
    EXPECT_GT(qGreen(shown.pixel(4, 4)), 200) << name;
    EXPECT_LT(qRed(shown.pixel(4, 4)), 40) << name;
  }
}

namespace {

// `png` with chunks (type, then data) put after its header chunk.
QByteArray WithChunksAfterHeader(const QByteArray& png, const std::vector<std::pair<QByteArray, QByteArray>>& chunks) {
  const int afterHeader = 8 + 12 + 13;  // the signature and the IHDR chunk
  QByteArray out = png.left(afterHeader);
  for (const auto& [type, data] : chunks) {
    fixtures::Be32(out, quint32(data.size()));
    const QByteArray body = type + data;
    out += body;
    fixtures::Be32(out, quint32(crc32(0L, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
  }
  return out + png.mid(afterHeader);
}

QByteArray Be32Values(std::initializer_list<double> values) {
  QByteArray bytes;
  for (double v : values) fixtures::Be32(bytes, quint32(std::lround(v * 100000)));
  return bytes;
}

}  // namespace

// A PNG's gAMA of 1/2.2 without a profile is the old way of saying sRGB, and viewers show such a file as it is: Qt read
// it as a plain power of 2.2, which crushed its shadows (level 10 showed as 2). A gamma far from it, and primaries
// other than sRGB's, still count.
TEST(QtFormats, PngGammaOfOneOverTwoPointTwoIsShownAsViewersShowIt) {
  QImage picture(257, 1, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x) picture.setPixel(x, 0, qRgb(x, x, x));
  picture.setPixel(256, 0, qRgb(200, 100, 50));
  const QByteArray plain = PngBytes(picture);

  const auto asStored = [](int level) { return float(level); };
  const auto linearStored = [](int level) { return LinearToSrgb(float(level) / 255.0f) * 255.0f; };
  const cmsCIExyYTRIPLE adobe = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  const double srgbCurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const QByteArray adobeWithSrgbCurve = fixtures::ProfileBytes(cmsCreateRGBProfile(&white, &adobe, curves));
  cmsFreeToneCurve(curve);
  ASSERT_FALSE(adobeWithSrgbCurve.isEmpty());
  const std::array<uchar, 3> adobeColour = fixtures::SrgbOf(adobeWithSrgbCurve, {200, 100, 50});

  const QByteArray gamma22 = Be32Values({1 / 2.2});
  const QByteArray srgbChromaticities = Be32Values({0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06});
  struct Case {
    const char* name;
    std::vector<std::pair<QByteArray, QByteArray>> chunks;
    std::function<float(int)> grey;  // the level shown for a stored grey level
    std::array<float, 3> colour;
    const char* space;  // as the file information names it: converted to sRGB, it still was not stored as sRGB
  };
  const std::vector<Case> cases = {
      {"gAMA", {{"gAMA", gamma22}}, asStored, {200, 100, 50}, "sRGB"},
      {"gAMA, sRGB's cHRM", {{"gAMA", gamma22}, {"cHRM", srgbChromaticities}}, asStored, {200, 100, 50}, "sRGB"},
      {"gAMA, Adobe RGB's cHRM",
       {{"gAMA", gamma22}, {"cHRM", Be32Values({0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06})}},
       asStored,
       {float(adobeColour[0]), float(adobeColour[1]), float(adobeColour[2])},
       "Calibrated RGB, sRGB curve"},
      {"gAMA 1", {{"gAMA", Be32Values({1.0})}}, linearStored,
       {linearStored(200), linearStored(100), linearStored(50)}, "RGB gamma 1.0"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("%1.png").arg(c.name));
    ASSERT_TRUE(fixtures::WriteBytes(path, WithChunksAfterHeader(plain, c.chunks)));
    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << c.name;
    EXPECT_EQ(decoded.info.colorSpaceName, QLatin1String(c.space)) << c.name;
    for (const QImage& shown : {LinearToImage8(decoded.pixels.rgb), DecodeDisplayImage(path)}) {
      ASSERT_EQ(shown.size(), picture.size()) << c.name;
      for (int level : {2, 5, 10, 20, 50, 128, 200, 250})
        EXPECT_NEAR(qGreen(shown.pixel(level, 0)), c.grey(level), 1.5) << c.name << ", level " << level;
      const QRgb pixel = shown.pixel(256, 0);
      EXPECT_NEAR(qRed(pixel), c.colour[0], 2.5) << c.name;
      EXPECT_NEAR(qGreen(pixel), c.colour[1], 2.5) << c.name;
      EXPECT_NEAR(qBlue(pixel), c.colour[2], 2.5) << c.name;
    }
  }
}

// Qt gives a grey PNG's gAMA an RGB space, which it cannot convert grey pixels in: the picture showed its stored
// levels as if sRGB. Its curve now converts it, at 8 and 16 bits, and names its space.
TEST(QtFormats, GreyPngGammaIsHonoured) {
  QTemporaryDir dir;
  struct Case {
    double gamma;  // the exponent that decodes the stored levels
    const char* space;
  };
  for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16}) {
    QImage picture(256, 1, format);
    for (int x = 0; x < 256; ++x) picture.setPixelColor(x, 0, QColor(x, x, x));
    const QByteArray plain = PngBytes(picture);
    for (const Case& c : {Case{1.8, "Gray gamma 1.8"}, Case{1.0, "Gray gamma 1.0"}}) {
      const QString name = QStringLiteral("grey%1-%2").arg(int(format)).arg(c.gamma);
      const QString path = dir.filePath(name + ".png");
      ASSERT_TRUE(fixtures::WriteBytes(path, WithChunksAfterHeader(plain, {{"gAMA", Be32Values({1 / c.gamma})}})));
      const DecodedImage decoded = DecodeImage(path);
      ASSERT_TRUE(decoded.IsOk()) << name.toStdString();
      EXPECT_EQ(decoded.info.colorSpaceName, QLatin1String(c.space)) << name.toStdString();
      const QImage shown = DecodeDisplayImage(path);
      ASSERT_EQ(shown.size(), picture.size());
      for (int level : {10, 50, 128, 200}) {
        const float light = std::pow(level / 255.0f, float(c.gamma));
        EXPECT_NEAR(decoded.pixels.rgb.at<cv::Vec3f>(0, level)[1], light, 0.004f + light * 0.01f)
            << name.toStdString() << ", level " << level;
        EXPECT_NEAR(qGreen(shown.pixel(level, 0)), LinearToSrgb(light) * 255.0f, 1.5)
            << name.toStdString() << ", level " << level;
      }
    }
  }
}

// Qt takes profiles of matrices and curves only. A PNG's profile of tables was dropped and a TIFF's left unused: the
// picture showed as plain sRGB, though the same profile in a JPEG was honoured.
TEST(QtFormats, ProfilesOfTablesAreHonouredInPngTiffAndWebp) {
  QTemporaryDir dir;
  const QByteArray profile = fixtures::TableRgbProfile();
  ASSERT_FALSE(profile.isEmpty());
  const std::array<uchar, 3> meant = fixtures::SrgbOf(profile, {255, 0, 0});
  ASSERT_GT(meant[1], meant[0] + 60) << "the profile's red is a green";

  for (const char* name : {"tables.png", "tables.tif", "tables.webp"}) {
    const QString path = dir.filePath(name);
    ASSERT_TRUE(Red().save(path, nullptr, 100)) << name;  // a WebP of the best quality is stored losslessly
    if (QFileInfo(path).suffix() == "webp") {
      fixtures::WriteBytes(path, WebpWithProfile(fixtures::ReadBytes(path), Red().size(), profile));
    } else {
      auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
      image->readMetadata();
      Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte*>(profile.constData()), long(profile.size()));
      image->setIccProfile(icc);
      image->writeMetadata();
    }

    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk()) << name;
    EXPECT_EQ(decoded.info.iccProfile, profile) << name;
    const QImage worked = LinearToImage8(decoded.pixels.rgb);
    for (const QImage& picture : {worked, DecodeDisplayImage(path), LoadThumbnail(path, 8)}) {
      ASSERT_FALSE(picture.isNull()) << name;
      const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
      EXPECT_NEAR(qRed(pixel), meant[0], 4) << name;
      EXPECT_NEAR(qGreen(pixel), meant[1], 4) << name;
      EXPECT_NEAR(qBlue(pixel), meant[2], 4) << name;
    }
  }
}

// The profile's own description names it in the file information, whole: it was cut at 63 characters when the
// buffer's size went to the library in characters instead of bytes.
TEST(QtFormats, AProfileIsDescribedByItsWholeDescription) {
  const QString name = QStringLiteral("Studio monitor, calibrated 2026-05-04, D65, gamma 2.2, 120 cd/m2, wide gamut");
  const QByteArray base = fixtures::SwappedPrimariesProfile();
  cmsHPROFILE profile = cmsOpenProfileFromMem(base.constData(), cmsUInt32Number(base.size()));
  ASSERT_NE(profile, nullptr);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  cmsMLUsetWide(text, "en", "US", name.toStdWString().c_str());
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
  cmsMLUfree(text);
  EXPECT_EQ(ColorProfile::Description(fixtures::ProfileBytes(profile)), name);
}

TEST(QtFormats, IconsGiveTheirLargestPicture) {
  // An icon file holding two PNG pictures, the larger one second.
  const QByteArray small = PngBytes(fixtures::Gradient(16, 16));
  const QByteArray large = PngBytes(fixtures::Gradient(48, 48));
  QByteArray ico;
  fixtures::Le16(ico, 0), fixtures::Le16(ico, 1), fixtures::Le16(ico, 2);
  const auto entry = [&ico](int side, const QByteArray& data, int offset) {
    ico.append(char(side)).append(char(side)).append('\0').append('\0');
    fixtures::Le16(ico, 1), fixtures::Le16(ico, 32);
    fixtures::Le32(ico, quint32(data.size())), fixtures::Le32(ico, quint32(offset));
  };
  entry(16, small, 6 + 32);
  entry(48, large, 6 + 32 + small.size());
  ico += small + large;
  QTemporaryDir dir;
  fixtures::WriteBytes(dir.filePath("two.ico"), ico);
  const DecodedImage decoded = DecodeImage(dir.filePath("two.ico"));
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_EQ(decoded.info.size, QSize(48, 48));
  EXPECT_EQ(decoded.info.pageCount, 2);
}

TEST(QtFormats, AnimatedGifsOpenTheirFirstFrameAndSayTheyHaveMore) {
  QTemporaryDir dir;
  const QString path = dir.filePath("anim.gif");
  ASSERT_TRUE(fixtures::WriteAnimatedGif(path, 2));

  SourceInfo info;
  const QImage first = DecodeDisplayImage(path, {}, &info);
  EXPECT_EQ(first.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_TRUE(info.IsMultiPage());
}

// Sixteen-bit pictures in a wide-gamut profile are shown in the colours they are worked in: the colour library's
// shortcut for 16-bit matrix profiles was off by up to a tenth of the range in the shadows, so thumbnails and the
// before picture of such a file had other colours than the picture itself.
TEST(QtFormats, SixteenBitProfiledPicturesAreShownInTheColoursTheyAreWorkedIn) {
  // Adobe RGB's primaries and curve.
  const QByteArray icc =
      fixtures::RgbProfile({{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}}, 563.0 / 256.0);

  QImage image(256, 4, QImage::Format_RGBX64);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgba64*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = QRgba64::fromRgba64(quint16(x * 257), quint16((y * 60 + x / 2) * 257), quint16(200 * 257), 65535);
  }
  image.setColorSpace(QColorSpace::fromIccProfile(icc));
  QTemporaryDir dir;
  const QString path = dir.filePath("wide16.png");
  ASSERT_TRUE(image.save(path));

  const DecodedImage decoded = DecodeImage(path);
  ASSERT_TRUE(decoded.IsOk());
  ASSERT_EQ(decoded.info.bitsPerChannel, 16);
  const QImage worked = LinearToImage8(decoded.pixels.rgb);
  const QImage shown = DecodeDisplayImage(path);
  ASSERT_EQ(shown.size(), worked.size());
  int worst = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb a = shown.pixel(x, y), b = worked.pixel(x, y);
      worst = std::max(
          {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 2);
}

// A grey PNG's own grey profile counts for its display pixels as it does for its working picture: the display decode
// took them as plain sRGB grey, so its thumbnail and before picture had other tones than the picture.
TEST(QtFormats, GreyPicturesWithAGreyProfileAreShownThroughIt) {
  const QByteArray icc = fixtures::LinearGreyProfile();

  QTemporaryDir dir;
  for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16}) {
    QImage grey(64, 8, format);
    for (int x = 0; x < grey.width(); ++x) grey.setPixel(x, 0, qRgb(x * 4, x * 4, x * 4));
    for (int y = 1; y < grey.height(); ++y) std::memcpy(grey.scanLine(y), grey.constScanLine(0), grey.bytesPerLine());
    grey.setColorSpace(QColorSpace::fromIccProfile(icc));
    const QString path = dir.filePath(QStringLiteral("grey%1.png").arg(int(format)));
    ASSERT_TRUE(grey.save(path));

    const DecodedImage decoded = DecodeImage(path);
    ASSERT_TRUE(decoded.IsOk());
    const QImage worked = LinearToImage8(decoded.pixels.rgb);
    ASSERT_GT(qGray(worked.pixel(16, 4)), 64 + 40) << format << ": linear grey is lighter in sRGB";
    const QImage shown = DecodeDisplayImage(path);
    ASSERT_EQ(shown.size(), worked.size());
    for (int x = 0; x < shown.width(); x += 5)
      EXPECT_NEAR(qGreen(shown.pixel(x, 4)), qGreen(worked.pixel(x, 4)), 2) << format << " at " << x;
  }
}

namespace {

// A 2 x 1 BMP of 16-bit pixels: plain (5-5-5) or with colour masks (5-6-5), a header of 40 or 108 bytes.
QByteArray SixteenBitBmp(bool masks565, int headerSize, quint16 left, quint16 right) {
  using namespace fixtures;
  const int tableSize = masks565 && headerSize == 40 ? 12 : 0;
  const int offset = 14 + headerSize + tableSize;
  QByteArray bmp("BM");
  Le32(bmp, quint32(offset + 4));
  Le32(bmp, 0);
  Le32(bmp, quint32(offset));
  Le32(bmp, quint32(headerSize));
  Le32(bmp, 2);
  Le32(bmp, 1);
  Le16(bmp, 1);
  Le16(bmp, 16);
  Le32(bmp, masks565 ? 3 : 0);
  for (int i = 0; i < 5; ++i) Le32(bmp, 0);
  if (masks565) {
    Le32(bmp, 0xF800);
    Le32(bmp, 0x07E0);
    Le32(bmp, 0x001F);
  }
  bmp.append(QByteArray(offset - bmp.size(), '\0'));
  Le16(bmp, left);
  Le16(bmp, right);
  return bmp;
}

}  // namespace

// Five or six bits of a channel stand for the whole range: full is 255, not the 248 of a plain shift, so white stays
// white and no channel is darker than the others.
TEST(QtFormats, SixteenBitBmpChannelsSpanTheWholeRange) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    bool masks565;
    int headerSize;
    quint16 white, mid;
    QRgb midColour;  // each channel at about half: 16 of 31 is 132, 32 of 63 is 130
  };
  const Case cases[] = {
      {"plain 5-5-5", false, 40, 0x7FFF, quint16(16 << 10 | 16 << 5 | 16), qRgb(132, 132, 132)},
      {"masks 5-6-5", true, 40, 0xFFFF, quint16(16 << 11 | 32 << 5 | 16), qRgb(132, 130, 132)},
      {"masks 5-6-5 in a long header", true, 108, 0xFFFF, quint16(16 << 11 | 32 << 5 | 16), qRgb(132, 130, 132)},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath("sixteen.bmp");
    ASSERT_TRUE(fixtures::WriteBytes(path, SixteenBitBmp(c.masks565, c.headerSize, c.white, c.mid))) << c.name;
    const QImage shown = DecodeDisplayImage(path);
    ASSERT_EQ(shown.size(), QSize(2, 1)) << c.name;
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << c.name;
    EXPECT_EQ(shown.pixel(1, 0) & 0xFFFFFF, c.midColour & 0xFFFFFF) << c.name;
    const DecodedImage worked = DecodeImage(path);
    ASSERT_TRUE(worked.IsOk()) << c.name;
    EXPECT_NEAR(worked.pixels.rgb.at<cv::Vec3f>(0, 0)[1], 1.0f, 1e-3f) << c.name;
  }
}
