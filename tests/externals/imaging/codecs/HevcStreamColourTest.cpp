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

// A 10-bit picture whose colours only its HEVC stream describes, as libheif writes by default.
fixtures::HeifOptions StreamOnly(int primaries, int transfer) {
  fixtures::HeifOptions options;
  options.bits = 10;
  options.nclxPrimaries = primaries;
  options.nclxTransfer = transfer;
  options.nclxBox = false;
  return options;
}

QImage Grey() {
  QImage image(48, 32, QImage::Format_RGBX64);
  image.fill(QColor::fromRgba64(30000, 30000, 30000));
  return image;
}

QByteArray BigEndian(quint32 value, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) out.append(char(value >> (8 * i)));
  return out;
}

QByteArray Box(const char* type, const QByteArray& payload) {
  return BigEndian(quint32(8 + payload.size()), 4) + QByteArray(type, 4) + payload;
}

QByteArray FullBox(const char* type, int version, int flags, const QByteArray& payload) {
  return Box(type, BigEndian(quint32(version) << 24 | quint32(flags), 4) + payload);
}

// A picture of tiles as cameras and phones write large pictures: primary item 1 is a grid made of items 2 and 3,
// whose coding configuration `hvcC` is the second property. Item ids and property indices as wide as `version`
// and `wide` make them.
QByteArray TiledHeif(const QByteArray& hvcC, int version, bool wide) {
  const int id = version == 0 ? 2 : 4;
  const QByteArray ftyp = Box("ftyp", QByteArray("heic") + BigEndian(0, 4) + "mif1heic");
  const QByteArray hdlr = FullBox("hdlr", 0, 0, BigEndian(0, 4) + "pict" + QByteArray(13, '\0'));
  const QByteArray pitm = FullBox("pitm", version, 0, BigEndian(1, id));
  const QByteArray tiles = BigEndian(1, id) + BigEndian(2, 2) + BigEndian(2, id) + BigEndian(3, id);
  const QByteArray iref = FullBox("iref", version, 0, Box("dimg", tiles));
  const QByteArray ipco = Box("ipco", Box("free", {}) + Box("hvcC", hvcC));
  const auto association = [&](quint32 item, quint32 property) {
    return BigEndian(item, id) + BigEndian(1, 1) + BigEndian(0x80u << (wide ? 8 : 0) | property, wide ? 2 : 1);
  };
  const QByteArray ipma = FullBox("ipma", version, wide ? 1 : 0,
                                  BigEndian(3, 4) + association(1, 1) + association(2, 2) + association(3, 2));
  const QByteArray meta = FullBox("meta", 0, 0, hdlr + pitm + iref + Box("iprp", ipco + ipma));
  return ftyp + meta + Box("mdat", QByteArray(32, '\0'));
}

}  // namespace

TEST(HevcStreamColour, TheStreamOfAPictureWithoutAColourBoxNamesItsColours) {
  QTemporaryDir dir;
  struct Case {
    int primaries, transfer;
  };
  for (const Case c : {Case{9, 16}, Case{9, 18}, Case{12, 13}, Case{1, 1}}) {
    const fixtures::HeifOptions options = StreamOnly(c.primaries, c.transfer);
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
  const fixtures::HeifOptions options = StreamOnly(9, 16);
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

// Large pictures are grids of tiles, and the grid has no coding configuration of its own: its first tile's stream
// describes the colours.
TEST(HevcStreamColour, APictureOfTilesTakesTheColoursOfItsFirstTile) {
  QTemporaryDir dir;
  const fixtures::HeifOptions options = StreamOnly(9, 18);
  const QString single = dir.filePath(QStringLiteral("hlg.heic"));
  ASSERT_EQ(fixtures::WriteHeif(single, Grey(), options), QString());
  const QByteArray hvcC = FirstConfiguration(fixtures::ReadBytes(single));
  for (const int version : {0, 1}) {
    for (const bool wide : {false, true}) {
      const QString path = dir.filePath(QStringLiteral("tiles-%1-%2.heic").arg(version).arg(wide));
      ASSERT_TRUE(fixtures::WriteBytes(path, TiledHeif(hvcC, version, wide)));
      const auto colour = HevcStreamColour::OfPrimaryPicture(path);
      ASSERT_TRUE(colour.has_value()) << version << " " << wide;
      EXPECT_EQ(colour->primaries, 9);
      EXPECT_EQ(colour->transfer, 18);
    }
  }
}
