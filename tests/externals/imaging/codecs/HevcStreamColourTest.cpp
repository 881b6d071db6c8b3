// The colour description a HEVC stream gives itself, read from HEIF files libheif wrote without a colour box, and
// from damaged, cut or foreign data, which gives none and never reads out of bounds.
#include "externals/imaging/codecs/HevcStreamColour.h"

#include "HeifFixture.h"
#include "ImagingFixtures.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vek;

namespace {

// The payload of the file's first coding configuration box.
QByteArray FirstConfiguration(const QByteArray& file) {
  const qsizetype type = file.indexOf("hvcC");
  if (type < 4) return {};
  const quint32 size = qFromBigEndian<quint32>(file.constData() + type - 4);
  return size < 8 ? QByteArray() : file.mid(type + 4, qsizetype(size) - 8);
}

QImage Grey() {
  QImage image(48, 32, QImage::Format_RGBX64);
  image.fill(QColor::fromRgba64(30000, 30000, 30000));
  return image;
}

}  // namespace

TEST(HevcStreamColour, TheStreamOfAPictureWithoutAColourBoxNamesItsColours) {
  QTemporaryDir dir;
  struct Case {
    int primaries, transfer;
  };
  for (const Case c : {Case{9, 16}, Case{9, 18}, Case{12, 13}, Case{1, 1}}) {
    fixtures::HeifOptions options;
    options.bits = 10;
    options.nclxPrimaries = c.primaries;
    options.nclxTransfer = c.transfer;
    options.nclxBox = false;
    const QString path = dir.filePath(QStringLiteral("stream-%1-%2.heic").arg(c.primaries).arg(c.transfer));
    ASSERT_EQ(fixtures::WriteHeif(path, Grey(), options), QString());
    const auto colour = HevcStreamColour::OfPrimaryPicture(path);
    ASSERT_TRUE(colour.has_value()) << c.primaries << "/" << c.transfer;
    EXPECT_EQ(colour->primaries, c.primaries);
    EXPECT_EQ(colour->transfer, c.transfer);
  }
  // AV1 pictures, other files and missing ones have no HEVC stream to ask.
  fixtures::HeifOptions avif;
  avif.codec = heif_compression_AV1;
  const QString av1 = dir.filePath(QStringLiteral("picture.avif"));
  ASSERT_EQ(fixtures::WriteHeif(av1, Grey(), avif), QString());
  const QString text = dir.filePath(QStringLiteral("notes.heic"));
  ASSERT_TRUE(fixtures::WriteBytes(text, QByteArray(4096, 'x')));
  for (const QString& path : {av1, text, dir.filePath(QStringLiteral("missing.heic"))})
    EXPECT_FALSE(HevcStreamColour::OfPrimaryPicture(path).has_value()) << path.toStdString();
}

// Every cut of a real configuration gives no colour or the whole one; flipped bits give whatever they give, within
// the data.
TEST(HevcStreamColour, CutOrDamagedConfigurationsGiveNoColourWithoutReadingPastThem) {
  QTemporaryDir dir;
  fixtures::HeifOptions options;
  options.bits = 10;
  options.nclxPrimaries = 9;
  options.nclxTransfer = 16;
  options.nclxBox = false;
  const QString path = dir.filePath(QStringLiteral("pq.heic"));
  ASSERT_EQ(fixtures::WriteHeif(path, Grey(), options), QString());
  const QByteArray whole = FirstConfiguration(fixtures::ReadBytes(path));
  const auto colour = HevcStreamColour::OfConfiguration(whole);
  ASSERT_TRUE(colour.has_value());
  ASSERT_EQ(colour->transfer, 16);
  for (qsizetype length = 0; length < whole.size(); ++length) {
    // A copy of its own size, so that a read past it is caught in a VEK_SANITIZE build.
    const QByteArray cut(whole.constData(), length);
    const auto found = HevcStreamColour::OfConfiguration(cut);
    EXPECT_TRUE(!found || (found->primaries == 9 && found->transfer == 16)) << length;
  }
  for (qsizetype at = 23; at < whole.size(); ++at) {
    for (const char flip : {'\x01', '\x80', '\xFF'}) {
      QByteArray damaged = whole;
      damaged[at] = char(damaged[at] ^ flip);
      HevcStreamColour::OfConfiguration(damaged);
    }
  }
  EXPECT_FALSE(HevcStreamColour::OfConfiguration(QByteArray(64, '\0')).has_value());
}
