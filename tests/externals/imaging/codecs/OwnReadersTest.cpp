#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"

#include "FormatFixtures.h"
#include "ImagingFixtures.h"

using namespace vek;
using namespace fixtures;

namespace {

QImage Decode(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes, SourceInfo* info = nullptr,
              DecodeStatus* status = nullptr) {
  const QString path = dir.filePath(name);
  WriteBytes(path, bytes);
  return DecodeDisplayImage(path, {}, info, status);
}

}  // namespace

TEST(OwnReaders, PcxVariants) {
  QTemporaryDir dir;
  // Monochrome: 1 bit, one plane; 0xC1 0xAA is a run of one 0xAA (a data byte with both high bits set).
  QByteArray mono = PcxHeader(8, 1, 1, 1, 2) + Bytes({0xC1, 0xAA, 0x00});
  QImage image = Decode(dir, "mono.pcx", mono);
  ASSERT_EQ(image.size(), QSize(8, 1));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));

  // 16 colours in four 1-bit planes, the palette in the header: pixel 0 uses index 5 (planes 0 and 2).
  QByteArray ega;
  for (int i = 0; i < 16; ++i) ega += Bytes({i * 16, 0, 255 - i * 16});
  QByteArray planar = PcxHeader(2, 1, 1, 4, 2, ega) + Bytes({0x80, 0, 0, 0, 0x80, 0, 0, 0});
  EXPECT_EQ(Decode(dir, "ega.pcx", planar).pixel(0, 0), qRgb(80, 0, 175));

  // 256 colours with the VGA palette at the end, and a run that spills from one row into the next.
  QByteArray vga = PcxHeader(3, 2, 8, 1, 4) + Bytes({0xC6, 7, 0xC2, 9}) + QByteArray(1, 0x0C);
  for (int i = 0; i < 256; ++i) vga += Bytes({i, 255 - i, 3});
  image = Decode(dir, "vga.pcx", vga);
  EXPECT_EQ(image.pixel(2, 0), qRgb(7, 248, 3));
  EXPECT_EQ(image.pixel(0, 1), qRgb(7, 248, 3));
  EXPECT_EQ(image.pixel(2, 1), qRgb(9, 246, 3));

  // 24-bit: three planes per row, red first.
  QByteArray rgb = PcxHeader(2, 1, 8, 3, 2) + Bytes({10, 20, 30, 40, 50, 60});
  image = Decode(dir, "rgb.pcx", rgb);
  EXPECT_EQ(image.pixel(0, 0), qRgb(10, 30, 50));
  EXPECT_EQ(image.pixel(1, 0), qRgb(20, 40, 60));
}

TEST(OwnReaders, SunRasterVariants) {
  QTemporaryDir dir;
  // 1 bit: set bits are ink; rows are padded to 16 bits.
  QImage image = Decode(dir, "mono.ras", SunHeader(3, 2, 1, 1, 0, 0) + Bytes({0xA0, 0, 0x40, 0}));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));

  // 8 bits with a two-entry colour map, byte-encoded: 0x80 0x02 0x01 is three pixels of index 1; an index past
  // the end of the map shows black.
  QByteArray mapped = SunHeader(4, 1, 8, 2, 1, 6) + Bytes({255, 0, 0, 255, 0, 0}) + Bytes({0x80, 2, 1, 7});
  image = Decode(dir, "map.ras", mapped);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));

  // 24-bit standard rasters store blue first; the RGB type stores red first; 32-bit has a pad byte in front.
  EXPECT_EQ(Decode(dir, "bgr.ras", SunHeader(1, 1, 24, 1, 0, 0) + Bytes({1, 2, 3, 0})).pixel(0, 0), qRgb(3, 2, 1));
  EXPECT_EQ(Decode(dir, "rgb.ras", SunHeader(1, 1, 24, 3, 0, 0) + Bytes({1, 2, 3, 0})).pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(Decode(dir, "xbgr.ras", SunHeader(1, 1, 32, 1, 0, 0) + Bytes({0, 1, 2, 3})).pixel(0, 0), qRgb(3, 2, 1));
}

TEST(OwnReaders, TgaVariants) {
  QTemporaryDir dir;
  // Colour-mapped, run-length encoded, bottom row first: a run of two index-1 pixels, then two raw pixels.
  QByteArray mapped = TgaHeader(1, 9, 2, 24, 2, 2, 8, 0) + Bytes({0, 0, 255, 255, 0, 0}) +
                      Bytes({0x81, 1, 0x01, 0, 1});
  QImage image = Decode(dir, "map.tga", mapped);
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255)) << "first pixels are the bottom row";
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));

  // 16-bit with one alpha bit, rows right to left.
  QByteArray sixteen = TgaHeader(0, 2, 0, 0, 2, 1, 16, 0x31) + Bytes({0x00, 0x7C, 0x1F, 0x80});
  SourceInfo info;
  image = Decode(dir, "16.tga", sixteen, &info);
  EXPECT_EQ(image.pixel(1, 0), qRgba(255, 0, 0, 0));
  EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));
  EXPECT_TRUE(info.hasAlpha);

  // 32-bit marked as having alpha but all of it zero: shown opaque. The 2.0 extension area names the program.
  QByteArray clear = TgaHeader(0, 2, 0, 0, 1, 1, 32, 0x28) + Bytes({10, 20, 30, 0});
  const int extension = clear.size();
  QByteArray area(495, '\0');
  area[0] = char(495 & 0xFF), area[1] = char(495 >> 8);
  area.replace(426, 6, "Pixler");
  area[467] = char(210 & 0xFF), area[469] = 'b';
  clear += area;
  Le32(clear, quint32(extension)), Le32(clear, 0);  // extension area, developer directory
  clear += QByteArray("TRUEVISION-XFILE.\0", 18);
  const DecodedImage decoded = [&] {
    WriteBytes(dir.filePath("clear.tga"), clear);
    return DecodeImage(dir.filePath("clear.tga"));
  }();
  ASSERT_TRUE(decoded.IsOk());
  EXPECT_FALSE(decoded.pixels.HasAlpha());
  EXPECT_EQ(decoded.info.metadata->Text("SoftwareID"), "Pixler");
  EXPECT_EQ(decoded.info.metadata->Text("VersionNumber"), "2.10");
  EXPECT_EQ(decoded.info.metadata->Text("VersionLetter"), "b");
}

TEST(OwnReaders, VectorMetafilesAreDrawnOnWhite) {
  QTemporaryDir dir;
  // EMF: a red brush, a rectangle filling the left half of the page, and a blue pen line across the right half.
  const QByteArray emf = Emf(
      {
          EmfRecord(39, Ints({1, 0, 0x0000FF, 0})),  // brush 1: solid red
          EmfRecord(37, Ints({1})),
          EmfRecord(37, Ints({int(0x80000008)})),    // no pen
          EmfRecord(43, Ints({0, 0, 50, 100})),
          EmfRecord(38, Ints({2, 0, 6, 0, 0xFF0000})),  // pen 2: 6 px blue
          EmfRecord(37, Ints({2})),
          EmfRecord(27, Ints({60, 50})),
          EmfRecord(54, Ints({95, 50})),
      },
      3);
  QImage image = Decode(dir, "v.emf", emf);
  ASSERT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(80, 50), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 255));

  // WMF: a green rectangle on the left half of a placeable 200 x 100 frame.
  const QByteArray wmf = Wmf({
      WmfRecord(0x0103, {8}),                   // anisotropic mapping
      WmfRecord(0x020B, {0, 0}),                // window origin
      WmfRecord(0x020C, {100, 200}),            // window extent
      WmfRecord(0x02FC, {0, 0xFF00, 0x0000, 0}),  // solid green brush (colour 0x0000FF00)
      WmfRecord(0x012D, {0}),
      WmfRecord(0x041B, {100, 100, 0, 0}),      // rectangle: bottom, right, top, left
  }, 200, 100);
  SourceInfo info;
  DecodeStatus status = DecodeStatus::Corrupt;
  image = Decode(dir, "v.wmf", wmf, &info, &status);
  ASSERT_EQ(status, DecodeStatus::Ok);
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixel(image.width() / 4, image.height() / 2), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(image.width() * 3 / 4, image.height() / 2), qRgb(255, 255, 255));
}

// New WMF objects take the lowest free slot of the table the header asks for; a slot given back is taken again first
// and an object beyond a full table is dropped. The table was searched from its start for every new object: a
// metafile of a megabyte of them played for minutes.
TEST(OwnReaders, WmfObjectsTakeTheLowestFreeSlotOfAFullTable) {
  QTemporaryDir dir;
  std::vector<QByteArray> records = {WmfRecord(0x020B, {0, 0}), WmfRecord(0x020C, {100, 200})};
  records.insert(records.end(), 65535, WmfRecord(0x00F7, {}));  // palettes fill every slot
  for (const QByteArray& record : {
           WmfRecord(0x01F0, {7}), WmfRecord(0x01F0, {3}),     // give back 7, then 3
           WmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0}),          // red brush: slot 3
           WmfRecord(0x02FC, {0, 0xFF00, 0x0000, 0}),          // green brush: slot 7
           WmfRecord(0x02FC, {0, 0x0000, 0x00FF, 0}),          // blue brush: no room
           WmfRecord(0x012D, {3}), WmfRecord(0x041B, {100, 100, 0, 0}),  // left half
           WmfRecord(0x012D, {7}), WmfRecord(0x041B, {100, 200, 0, 100}),  // right half
       })
    records.push_back(record);
  QByteArray wmf = Wmf(records, 200, 100);
  wmf[22 + 10] = wmf[22 + 11] = char(0xFF);  // 65535 slots
  DecodeStatus status = DecodeStatus::Corrupt;
  const QImage image = Decode(dir, "objects.wmf", wmf, nullptr, &status);
  ASSERT_EQ(status, DecodeStatus::Ok);
  EXPECT_EQ(image.pixel(image.width() / 4, image.height() / 2), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(image.width() * 3 / 4, image.height() / 2), qRgb(0, 255, 0));
}

// Shapes whose points lie millions of pixels off the page used to keep the rasteriser busy for many seconds; they
// are cut to the page and must still show where they cross it.
TEST(OwnReaders, ShapesReachingFarOffThePageShowWhereTheyCrossIt) {
  QTemporaryDir dir;
  const QByteArray emf = Emf(
      {
          EmfRecord(39, Ints({1, 0, 0x0000FF, 0})),  // brush 1: solid red
          EmfRecord(37, Ints({1})),
          EmfRecord(37, Ints({int(0x80000008)})),  // no pen
          EmfRecord(3, Ints({0, 0, 0, 0, 3, 0, 0, 40, 0, 0, 1000000000})),  // near the page: x < 40
          EmfRecord(38, Ints({2, 0, 6, 0, 0xFF0000})),                    // pen 2: 6 px blue
          EmfRecord(37, Ints({2})),
          EmfRecord(4, Ints({0, 0, 0, 0, 2, 50, 70, 1000000000, 70})),
          EmfRecord(4, Ints({0, 0, 0, 0, 2, 50, 10, 1000000050, 500000010})),  // slope 1/2
      },
      3);
  const QImage image = Decode(dir, "far.emf", emf);
  ASSERT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(image.pixel(20, 50), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(90, 70), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(70, 20), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(80, 45), qRgb(255, 255, 255));

  // Without a usable frame the page is the bounds, here almost the whole 32-bit plane: it opens at the render limit.
  QByteArray huge = Emf({}, 1);
  huge.replace(8, 32, Ints({-2147483640, -1090519041, 587202560, 1174405219, 10, 10, 0, 0}));
  const QImage page = Decode(dir, "huge-bounds.emf", huge);
  ASSERT_FALSE(page.isNull());
  EXPECT_LE(qint64(page.width()) * page.height(), 16'000'000);
}

TEST(OwnReaders, DamagedFilesFailCleanly) {
  QTemporaryDir dir;
  const QImage picture = Gradient(40, 30);
  struct Case {
    QString name;
    QByteArray bytes;
  };
  std::vector<Case> cases = {
      {"huge.pcx", PcxHeader(65535, 65535, 8, 3, 65536) + QByteArray(100, '\x41')},
      {"bad-planes.pcx", PcxHeader(4, 4, 8, 2, 4) + QByteArray(64, '\0')},
      {"short-line.pcx", PcxHeader(40, 4, 8, 1, 3) + QByteArray(64, '\0')},
      {"run-past-end.pcx", PcxHeader(40, 4, 8, 3, 40) + Bytes({0xFF, 1, 0xFF})},
      {"huge.ras", SunHeader(60000, 60000, 24, 2, 0, 0) + Bytes({0x80, 255, 1})},
      {"bad-map.ras", SunHeader(4, 4, 8, 1, 1, 5) + QByteArray(32, '\0')},
      {"long-map.ras", SunHeader(4, 4, 8, 1, 1, 3000) + QByteArray(3100, '\0')},
      {"bad-depth.ras", SunHeader(4, 4, 7, 1, 0, 0) + QByteArray(32, '\0')},
      {"run-past-end.ras", SunHeader(40, 40, 8, 2, 0, 0) + Bytes({0x80, 200, 3, 0x80})},
      {"huge.tga", TgaHeader(0, 10, 0, 0, 65535, 65535, 32, 0) + Bytes({0xFF, 1, 2, 3, 4})},
      {"zero.tga", TgaHeader(0, 2, 0, 0, 0, 10, 24, 0)},
      {"bad-map-bits.tga", TgaHeader(1, 1, 2, 13, 1, 1, 8, 0) + QByteArray(10, '\0')},
      {"record-past-end.emf", Emf({EmfRecord(43, Ints({0, 0, 5, 5}))}, 1).left(100) + Ints({43, 4000})},
      {"odd-record.emf", Emf({EmfRecord(43, Ints({0, 0, 5, 5})).left(22)}, 1)},
      {"lying-points.emf", Emf({EmfRecord(4, Ints({0, 0, 1, 1, 1000000, 1, 2}))}, 1)},
      {"no-end.wmf", Wmf({}).left(18) + WmfRecord(0x041B, {1, 1, 0, 0})},
      {"record-past-end.wmf", Wmf({}).left(18) + Ints({100000, 0})},
  };
  // Every format we write, cut short.
  for (const char* extension : {"pcx", "ras", "tga", "wmf", "emf"}) {
    const QString path = dir.filePath(QStringLiteral("whole.%1").arg(extension));
    ASSERT_TRUE(SaveImage(path, picture));
    const QByteArray whole = ReadBytes(path);
    for (int cut : {10, int(whole.size() / 3), int(whole.size() - 30)})
      cases.push_back({QStringLiteral("cut%1.%2").arg(cut).arg(extension), whole.left(cut)});
  }
  for (const Case& c : cases) {
    DecodeStatus status = DecodeStatus::Ok;
    const QImage image = Decode(dir, c.name, c.bytes, nullptr, &status);
    EXPECT_NE(status, DecodeStatus::Ok) << c.name.toStdString();
    EXPECT_TRUE(image.isNull()) << c.name.toStdString();
  }
}

TEST(OwnReaders, RandomDamageNeverCrashes) {
  QTemporaryDir dir;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const char* extension : {"pcx", "ras", "tga", "emf", "wmf"}) {
    const QString path = dir.filePath(QStringLiteral("seed.%1").arg(extension));
    ASSERT_TRUE(SaveImage(path, Gradient(24, 16)));
    const QByteArray original = ReadBytes(path);
    for (int round = 0; round < 80; ++round) {
      QByteArray damaged = original;
      const int edits = 1 + int(next() % 8);
      for (int i = 0; i < edits; ++i) damaged[int(next() % std::uint32_t(damaged.size()))] = char(next() >> 24);
      Decode(dir, QStringLiteral("d.%1").arg(extension), damaged);
    }
  }
}
