#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/ImageMetadata.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/RawDecoder.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/codecs/Thumbnailer.h"
#include "externals/imaging/core/SourceFingerprint.h"

#include "DngFixture.h"
#include "FormatFixtures.h"
#include "ImagingFixtures.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace vek;
using namespace fixtures;

namespace {

// 15000 x 15000, or the largest square this machine's pixel limit allows: the refusal under test is the one of a
// size the file cannot hold, not of a size the machine cannot take.
int ClaimedSide() { return std::min(15000, int(std::sqrt(double(MaxDecodePixels()))) - 1); }

// A BMP with a 40-byte header, a grey palette for up to 8 bits, and `pixels` as its data.
QByteArray Bmp(int width, int height, int bits, int compression, const QByteArray& pixels) {
  const int paletteEntries = bits <= 8 ? 1 << bits : 0;
  const int offset = 14 + 40 + 4 * paletteEntries;
  QByteArray b("BM");
  Le32(b, quint32(offset + pixels.size())), Le32(b, 0), Le32(b, quint32(offset));
  Le32(b, 40), Le32(b, quint32(width)), Le32(b, quint32(height)), Le16(b, 1), Le16(b, bits);
  Le32(b, quint32(compression)), Le32(b, quint32(pixels.size())), Le32(b, 2835), Le32(b, 2835), Le32(b, 0), Le32(b, 0);
  for (int i = 0; i < paletteEntries; ++i) b.append(Bytes({i, i, i, 0}));
  return b + pixels;
}

QByteArray Repeat(const QByteArray& unit, int times) {
  QByteArray out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

void PutLe16(QByteArray& bytes, int at, int value) {
  bytes[at] = char(value & 0xFF);
  bytes[at + 1] = char(value >> 8);
}

QByteArray SmallGif(const QTemporaryDir& dir) {
  const QString path = dir.filePath("small.gif");
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  if (!gif) return {};
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(gif, 8, 8, 1, 0, map);
  EGifPutImageDesc(gif, 0, 0, 8, 8, false, nullptr);
  GifPixelType row[8] = {0, 1, 0, 1, 0, 1, 0, 1};
  for (int y = 0; y < 8; ++y) EGifPutLine(gif, row, 8);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return ReadBytes(path);
}

// The screen and the first frame both claim `side` x `side`.
QByteArray GifClaiming(QByteArray gif, int side) {
  PutLe16(gif, 6, side), PutLe16(gif, 8, side);
  const int frame = int(gif.indexOf(char(0x2C), 13 + 6));  // after the header and the two-colour palette
  if (frame < 0) return {};
  PutLe16(gif, frame + 5, side), PutLe16(gif, frame + 7, side);
  return gif;
}

// Only the frame header (FF C0 baseline, C2 progressive, C9 and CA their arithmetic kinds, then length(2)
// precision(1) height(2) width(2)) changed.
QByteArray JpegClaiming(QByteArray jpeg, int side) {
  int sof = -1;
  for (const char* marker : {"\xFF\xC0", "\xFF\xC2", "\xFF\xC9", "\xFF\xCA"})
    if (sof < 0) sof = int(jpeg.indexOf(marker));
  if (sof < 0) return {};
  jpeg[sof + 5] = char(side >> 8), jpeg[sof + 6] = char(side & 0xFF);
  jpeg[sof + 7] = char(side >> 8), jpeg[sof + 8] = char(side & 0xFF);
  return jpeg;
}

QByteArray Jpeg(const QImage& image, JpegEncodeOptions options) {
  QByteArray bytes;
  EncodeJpeg(image, options, bytes);
  return bytes;
}

// A grey picture's scans, the DC first.
std::vector<jpeg_scan_info> ProgressiveScans(int acScans) {
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int k = 1; k <= acScans; ++k) scans.push_back({1, {0}, k, k == acScans ? 63 : k, 0, 0});
  return scans;
}

// A grey picture coded arithmetically, in one scan or in `scans`.
QByteArray ArithmeticJpeg(const QImage& image, const std::vector<jpeg_scan_info>& scans = {}) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(grey.width());
  cinfo.image_height = JDIMENSION(grey.height());
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  cinfo.arith_code = TRUE;
  if (!scans.empty()) {
    cinfo.scan_info = scans.data();
    cinfo.num_scans = int(scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uchar*>(grey.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
  std::free(buffer);
  return bytes;
}

QImage Flat(int width, int height) {
  QImage flat(width, height, QImage::Format_RGB32);
  flat.fill(qRgb(90, 120, 150));
  return flat;
}

// A TIFF of three samples (RGB unless told) in one strip coded by `compression`, its three bits per sample kept
// outside the directory as writers keep them; big-endian when asked.
QByteArray Tiff(int width, int height, int compression, const QByteArray& strip, bool bigEndian = false,
                int photometric = 2) {
  QByteArray b(bigEndian ? "MM" : "II");
  const auto put = [&](quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(char(value >> 8 * (bigEndian ? bytes - 1 - i : i)));
  };
  const auto entry = [&](int tag, int type, quint32 count, quint32 value) {
    put(quint32(tag), 2), put(quint32(type), 2), put(count, 4);
    if (type == 3 && count == 1) put(value, 2), put(0, 2);
    else put(value, 4);
  };
  const int entries = 8, bitsAt = 8 + 2 + entries * 12 + 4, stripAt = bitsAt + 6;
  put(42, 2), put(8, 4), put(entries, 2);
  entry(256, 4, 1, quint32(width)), entry(257, 4, 1, quint32(height)), entry(258, 3, 3, bitsAt);
  entry(259, 3, 1, quint32(compression)), entry(262, 3, 1, quint32(photometric)), entry(273, 4, 1, stripAt);
  entry(277, 3, 1, 3), entry(279, 4, 1, quint32(strip.size()));
  put(0, 4);
  for (int i = 0; i < 3; ++i) put(8, 2);
  return b + strip;
}

// A page of one bit a pixel (0 white) in one strip coded by `compression`, as scanners and fax software write them.
QByteArray BilevelTiff(int width, int height, int compression, const QByteArray& strip) {
  QByteArray b("II*\0", 4);
  const auto entry = [&](int tag, int type, quint32 value) {
    Le16(b, tag), Le16(b, type), Le32(b, 1);
    if (type == 3) Le16(b, int(value)), Le16(b, 0);
    else Le32(b, value);
  };
  const int entries = 9;
  Le32(b, 8), Le16(b, entries);
  entry(256, 4, quint32(width)), entry(257, 4, quint32(height)), entry(258, 3, 1), entry(259, 3, quint32(compression));
  entry(262, 3, 0), entry(273, 4, quint32(8 + 2 + entries * 12 + 4)), entry(277, 3, 1);
  entry(278, 4, quint32(height)), entry(279, 4, quint32(strip.size()));
  Le32(b, 0);
  return b + strip;
}

QByteArray Deflated(const QByteArray& bytes) { return qCompress(bytes, 9).mid(4); }  // without Qt's size prefix

DecodeStatus StatusOf(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  if (!WriteBytes(path, bytes)) return DecodeStatus::FileError;
  const DecodedImage decoded = DecodeImage(path);
  const bool displayRefused = DecodeDisplayImage(path).isNull();
  if (decoded.IsOk() || !decoded.pixels.IsEmpty() || !displayRefused) return DecodeStatus::Ok;
  return decoded.status;
}

}  // namespace

// Files of a few kilobytes whose headers claim a huge picture are refused before anything is allocated for it.
TEST(HostileHeaders, FilesTooShortForTheirClaimedPixelsAreRefused) {
  QTemporaryDir dir;
  const int side = ClaimedSide();
  ASSERT_GT(side, 4000);
  const QByteArray kilobyte(1024, '\x55');
  const QByteArray gif = SmallGif(dir);
  ASSERT_FALSE(gif.isEmpty());
  const QByteArray jpeg = Jpeg(Gradient(64, 64), {90, false, false});
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"plain24.bmp", Bmp(side, side, 24, 0, kilobyte)},
      {"top-down.bmp", Bmp(side, -side, 32, 0, kilobyte)},
      {"rle8.bmp", Bmp(side, side, 8, 1, Repeat(Bytes({0xFF, 7}), 500) + Bytes({0, 1}))},
      {"rle4.bmp", Bmp(side, side, 4, 2, Repeat(Bytes({0xFF, 0x12}), 500) + Bytes({0, 1}))},
      {"claims.gif", GifClaiming(gif, side)},
      {"frame.jpg", JpegClaiming(jpeg, side)},
      {"progressive.jpg", JpegClaiming(Jpeg(Gradient(64, 64), {90, true, true}), side)},
      {"arithmetic.jpg", JpegClaiming(ArithmeticJpeg(Gradient(16, 16)), side)},
      {"arithmetic-progressive.jpg", JpegClaiming(ArithmeticJpeg(Gradient(16, 16), ProgressiveScans(5)), side)},
      {"runs.pcx", PcxHeader(side, side, 8, 3, side) + Repeat(Bytes({0xFF, 9}), 500)},
      {"runs.ras", SunHeader(side, side, 8, 2, 0, 0) + Repeat(Bytes({0x80, 255, 4}), 340)},
      {"plain.ras", SunHeader(side, side, 24, 1, 0, 0) + kilobyte},
      {"runs.tga", TgaHeader(0, 10, 0, 0, side, side, 24, 0) + Repeat(Bytes({0xFF, 1, 2, 3}), 256)},
      {"plain.tga", TgaHeader(0, 2, 0, 0, side, side, 24, 0) + kilobyte},
      {"deflate.tif", Tiff(side, side, 8, Deflated(QByteArray(100000, '\0')))},
      {"lzw.tif", Tiff(side, side, 5, Bytes({0x80, 0, 0x20, 0}), true)},
      {"packbits.tif", Tiff(side, side, 32773, Repeat(Bytes({0x81, 0}), 500))},
      {"lzma.tif", Tiff(side, side, 34925, kilobyte)},
      {"zstd.tif", Tiff(side, side, 50000, kilobyte)},
      {"fax.tif", BilevelTiff(side, side, 4, kilobyte)},
      {"jbig.tif", BilevelTiff(side, side, 34661, kilobyte)},
      {"lerc.tif", Tiff(side, side, 34887, kilobyte)},
      {"webp.tif", Tiff(side, side, 50001, kilobyte)},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.isEmpty()) << c.name << " was not built";
    EXPECT_LT(c.bytes.size(), 8192) << c.name;
    EXPECT_EQ(StatusOf(dir, c.name, c.bytes), DecodeStatus::Corrupt) << c.name;
  }
}

// The bounds are the best compression each coding has: the most compressible real files still open.
TEST(HostileHeaders, TheMostCompressedRealFilesStillOpen) {
  QTemporaryDir dir;
  QImage flat(2048, 2048, QImage::Format_RGB32);
  flat.fill(qRgb(90, 120, 150));
  // Four 4-pixel rows as runs and end-of-line codes, then the end of the picture.
  const QByteArray rle8 = Repeat(Bytes({4, 3, 0, 0}), 3) + Bytes({2, 1, 2, 200, 0, 1});
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
  } cases[] = {
      {"flat.jpg", Jpeg(flat, {50, false, false}), flat.size()},
      {"flat-progressive.jpg", Jpeg(flat, {50, false, true}), flat.size()},
      {"flat-444.jpg", Jpeg(flat, {30, true, true}), flat.size()},
      {"small-rle8.bmp", Bmp(4, 4, 8, 1, rle8), QSize(4, 4)},
      {"short-last-row.bmp", Bmp(3, 2, 24, 0, QByteArray(12 + 9, '\x40')), QSize(3, 2)},
      {"flat-deflate.tif", Tiff(2048, 2048, 8, Deflated(QByteArray(2048 * 2048 * 3, '\x60'))), flat.size()},
      {"flat-packbits.tif", Tiff(128, 16, 32773, Repeat(Bytes({0x81, 0x60}), 48)), QSize(128, 16)},
      // A blank fax page: every row is coded as the one above it, in a bit.
      {"blank-fax.tif", BilevelTiff(64, 4000, 4, QByteArray(500, '\xFF')), QSize(64, 4000)},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.name);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    const DecodedImage decoded = DecodeImage(path);
    EXPECT_EQ(decoded.status, DecodeStatus::Ok) << c.name;
    EXPECT_EQ(decoded.info.size, c.size) << c.name;
  }
  // Qt's own LZW, at the best it does.
  const QString lzw = dir.filePath("flat-lzw.tif");
  QImageWriter writer(lzw, "tiff");
  writer.setCompression(1);
  ASSERT_TRUE(writer.write(flat));
  EXPECT_EQ(DecodeImage(lzw).status, DecodeStatus::Ok);
}

// Arithmetic coding needs next to no bytes for a flat picture: a file of 600 bytes claiming 15000 x 15000 pixels in a
// few scans kept a thread decoding for seconds, thumbnails alike. The scans are held to the passes over the blocks
// that the file's bytes pay for, counted scan by scan as they are read; the pictures people have stay well inside.
TEST(HostileHeaders, ArithmeticCodedFilesAreHeldToTheWorkTheirBytesPayFor) {
  QTemporaryDir dir;
  // 40000 blocks read 64 times over, for a kilobyte or two.
  const QByteArray manyScans = ArithmeticJpeg(Flat(1600, 1600), ProgressiveScans(63));
  EXPECT_LT(manyScans.size(), 2048);
  EXPECT_EQ(StatusOf(dir, "many-scans.jpg", manyScans), DecodeStatus::Corrupt);
  DecodeStatus thumbnailStatus = DecodeStatus::Ok;
  EXPECT_TRUE(LoadThumbnail(dir.filePath("many-scans.jpg"), 160, nullptr, &thumbnailStatus).isNull());
  EXPECT_EQ(thumbnailStatus, DecodeStatus::Corrupt);

  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
  } opening[] = {
      {"flat-one-scan.jpg", ArithmeticJpeg(Flat(1600, 1600)), QSize(1600, 1600)},
      {"flat-six-scans.jpg", ArithmeticJpeg(Flat(1600, 1600), ProgressiveScans(5)), QSize(1600, 1600)},
      {"flat-large.jpg", ArithmeticJpeg(Flat(4000, 4000)), QSize(4000, 4000)},
      {"detail-many-scans.jpg", ArithmeticJpeg(Gradient(512, 512), ProgressiveScans(63)), QSize(512, 512)},
  };
  for (const auto& c : opening) {
    const QString path = dir.filePath(c.name);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    const DecodedImage decoded = DecodeImage(path);
    EXPECT_EQ(decoded.status, DecodeStatus::Ok) << c.name;
    EXPECT_EQ(decoded.info.size, c.size) << c.name;
    EXPECT_FALSE(LoadThumbnail(path, 160).isNull()) << c.name;
  }
}

// Qt's TIFF reader reads a page it cannot fill on to its end: a file of 200 bytes claiming 15000 x 15000 colour
// pixels kept it busy for 20 seconds with 700 MB. What the first page's coding can hold at best is checked first.
TEST(HostileHeaders, TiffFilesTooShortForTheirPageDoNotFit) {
  QTemporaryDir dir;
  const auto fits = [&](const char* name, const QByteArray& bytes, QSize announced) {
    const QString path = dir.filePath(name);
    return WriteBytes(path, bytes) && TiffPixelsFit(path, announced);
  };
  const QByteArray strip = Deflated(QByteArray(3000, '\0'));
  const QByteArray kilobyte(1024, '\0');
  const QSize claimed(1000, 1000);
  EXPECT_FALSE(fits("deflate.tif", Tiff(1000, 1000, 8, strip), claimed));
  EXPECT_FALSE(fits("deflate-mm.tif", Tiff(1000, 1000, 8, strip, true), claimed));
  EXPECT_TRUE(fits("deflate-enough.tif", Tiff(1000, 1000, 8, strip + QByteArray(3000, '\0')), claimed));
  EXPECT_FALSE(fits("plain.tif", Tiff(1000, 1000, 1, QByteArray(2999000, '\0')), claimed));
  EXPECT_TRUE(fits("plain-enough.tif", Tiff(1000, 1000, 1, QByteArray(3000000, '\0')), claimed));
  // Colour differences kept for every 2 x 2 pixels: a byte and a half a pixel.
  EXPECT_TRUE(fits("ycbcr.tif", Tiff(1000, 1000, 1, QByteArray(1500000, '\0'), false, 6), claimed));
  EXPECT_FALSE(fits("zstd.tif", Tiff(4000, 4000, 50000, kilobyte), QSize(4000, 4000)));
  EXPECT_TRUE(fits("zstd-enough.tif", Tiff(4000, 4000, 50000, kilobyte + kilobyte), QSize(4000, 4000)));
  // Fax codes a page's rows in a bit each at best.
  EXPECT_FALSE(fits("fax.tif", BilevelTiff(1000, 16000, 4, kilobyte), QSize(1000, 16000)));
  EXPECT_TRUE(fits("fax-enough.tif", BilevelTiff(1000, 16000, 4, kilobyte + kilobyte), QSize(1000, 16000)));
  // Codings without a floor of their own are held to Zstandard's; files that are no TIFF are left to the reader.
  EXPECT_FALSE(fits("jbig.tif", BilevelTiff(40000, 8000, 34661, strip), QSize(40000, 8000)));
  EXPECT_TRUE(fits("jbig-enough.tif", BilevelTiff(40000, 8000, 34661, kilobyte + kilobyte), QSize(40000, 8000)));
  EXPECT_FALSE(fits("other.tif", Tiff(4000, 4000, 65000, kilobyte), QSize(4000, 4000)));
  EXPECT_TRUE(fits("no-tiff.tif", QByteArray("II*\0\xFF\xFF\xFF\x7F", 8), claimed));
}

TEST(HostileHeaders, ThePixelLimitFollowsTheMachinesMemory) {
  const qint64 gigabyte = qint64(1) << 30;
  EXPECT_EQ(MaxDecodePixelsFor(std::size_t(64 * gigabyte)), kMaxDecodePixels);
  // A 2 GB machine still opens a 24-megapixel photo but not a 15000 x 15000 picture.
  EXPECT_GE(MaxDecodePixelsFor(std::size_t(2 * gigabyte)), 24'000'000);
  EXPECT_LT(MaxDecodePixelsFor(std::size_t(2 * gigabyte)), 15000LL * 15000);
  EXPECT_LT(MaxDecodePixelsFor(std::size_t(gigabyte)), MaxDecodePixelsFor(std::size_t(2 * gigabyte)));
}

// A named pipe under a picture's name (in a folder being browsed, or named on the command line): opening it for
// reading waits for a writer that never comes. Every reader refuses it unopened. A watcher plays the writer: it
// counts each reader it finds at the other end, and its opening lets that reader go instead of hanging the test.
TEST(HostileHeaders, NamedPipesUnderAPicturesNameAreRefusedUnopened) {
  QTemporaryDir dir;
  std::atomic<bool> done{false};
  std::vector<std::string> pipes;
  for (const char* name : {"pipe.jpg", "pipe.cr2", "pipe.png"}) {
    pipes.push_back(QFile::encodeName(dir.filePath(QLatin1String(name))).toStdString());
    ASSERT_EQ(mkfifo(pipes.back().c_str(), 0600), 0);
  }
  std::vector<std::atomic<int>> openedByReaders(pipes.size());
  std::thread writer([&] {
    while (!done) {
      // Without a reader at the other end, opening for writing without waiting fails at once.
      for (std::size_t i = 0; i < pipes.size(); ++i) {
        const int fd = ::open(pipes[i].c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) continue;
        ++openedByReaders[i];
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    const QString path = QFile::decodeName(pipes[i].c_str());
    SCOPED_TRACE(pipes[i]);
    EXPECT_TRUE(FileHead(path).isEmpty());
    EXPECT_TRUE(LoadThumbnail(path, 160).isNull());
    EXPECT_EQ(DecodeImage(path).status, DecodeStatus::FileError);
    EXPECT_EQ(DecodePreviewImage(path, {}).status, DecodeStatus::FileError);
    EXPECT_TRUE(DecodeDisplayImage(path).isNull());
    EXPECT_TRUE(ImageMetadata::ReadFromFile(path)->IsEmpty());
    EXPECT_FALSE(editor::SourceFingerprint::Of(path).IsValid());
    EXPECT_EQ(RawDecoder().Open(path), DecodeStatus::FileError);
    EXPECT_EQ(openedByReaders[i], 0);
  }
  done = true;
  writer.join();
}

// A file larger than any picture we decode (a film renamed, or a sparse file that takes no room on the disk) is
// refused by its size: the thumbnail once read it whole, gigabytes of memory for nothing.
TEST(HostileHeaders, FilesBeyondTheReadLimitAreRefusedUnread) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.jpg"));
  ASSERT_TRUE(Gradient(16, 16).save(path, "JPEG"));
  ASSERT_TRUE(QFile::resize(path, kMaxFileBytes + 1));  // the rest a hole: nothing written
  DecodeStatus status = DecodeStatus::Ok;
  EXPECT_TRUE(LoadThumbnail(path, 160, nullptr, &status).isNull());
  EXPECT_EQ(status, DecodeStatus::TooLarge);
  EXPECT_EQ(DecodeImage(path).status, DecodeStatus::TooLarge);
}

// A bitmap header whose sides lie beyond the side limit never fits, however many bytes follow: its sizes once
// overflowed 64 bits and wrapped to a need of nothing, which let the file through to Qt's reader.
TEST(HostileHeaders, BitmapSidesBeyondTheLimitNeverFit) {
  const qint64 widest = 0x7FFFFFFF, lowest = -qint64(0x80000000);
  const struct {
    qint64 width, height;
    int bits;
    std::uint32_t compression;
  } cases[] = {
      {widest, lowest, 32, 0},  // the row bytes times the rows wrapped negative
      {kMaxDecodeSide + 1, 1, 8, 1},
      {widest, 1, 24, 3},
      {kMaxDecodeSide + 1, 1, 1, 0},
      {1, -(kMaxDecodeSide + 1), 4, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.bits << " bits");
    EXPECT_FALSE(DibPixelsFit(c.width, c.height, c.bits, c.compression, qint64(1) << 40));
  }
  EXPECT_TRUE(DibPixelsFit(kMaxDecodeSide, 1, 24, 0, 3 * kMaxDecodeSide));
}

// The records hold whatever type and value a file stores: a float beyond any int, NaN or a huge rational in the
// orientation reads as no orientation. Converting them to int was undefined; `test.sh --sanitize` stops on it.
TEST(HostileHeaders, OrientationsOfAnyStoredNumberReadOnlyOneToEight) {
  const struct {
    const char* name;
    std::unique_ptr<Exiv2::Value> stored;
    int orientation;
  } cases[] = {
      {"float beyond int", std::make_unique<Exiv2::FloatValue>(1e30f), 1},
      {"NaN", std::make_unique<Exiv2::FloatValue>(std::numeric_limits<float>::quiet_NaN()), 1},
      {"huge rational", std::make_unique<Exiv2::URationalValue>(Exiv2::URational(4'000'000'000u, 1u)), 1},
      {"short", std::make_unique<Exiv2::UShortValue>(uint16_t(6)), 6},
      {"float within", std::make_unique<Exiv2::FloatValue>(8.5f), 8},
  };
  for (const auto& c : cases) {
    ImageMetadata metadata;
    metadata.GetRecords().exif.add(Exiv2::ExifKey("Exif.Image.Orientation"), c.stored.get());
    EXPECT_EQ(metadata.Orientation(), c.orientation) << c.name;
  }
}

// An exposure time at the edges of int stays the fraction it is: the smallest int once lost its sign when the
// fraction was made positive, and had no gcd with itself.
TEST(HostileHeaders, ExposureFractionsAtTheEdgesOfInt) {
  const struct {
    Exiv2::Rational stored;
    const char* shown;
  } cases[] = {
      {{INT_MIN, -1}, "2147483648"},
      {{INT_MIN, INT_MIN}, "1"},
      {{1, INT_MIN}, "-1/2147483648"},
      {{-2, -250}, "1/125"},
  };
  for (const auto& c : cases) {
    ImageMetadata metadata;
    metadata.GetRecords().exif["Exif.Photo.ExposureTime"] = c.stored;
    EXPECT_EQ(metadata.Fraction(QStringLiteral("Exif.Photo.ExposureTime")), QLatin1String(c.shown))
        << c.stored.first << "/" << c.stored.second;
  }
}

namespace {

// Counts what the PNG library says through Qt's messages while it lives: a file Qt's PNG reader read.
class PngLibraryMessages {
 public:
  PngLibraryMessages() : m_previous(qInstallMessageHandler(&Count)) { s_count = 0; }
  ~PngLibraryMessages() { qInstallMessageHandler(m_previous); }
  int Count() const { return s_count; }

 private:
  static void Count(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("libpng"))) ++s_count;
  }
  static inline std::atomic<int> s_count{0};
  QtMessageHandler m_previous;
};

}  // namespace

// A PNG of a hundred bytes whose text chunk before the image data claims 750 MB: the PNG reader took that much
// memory and a minute of skipping before it found the file short. Refused before the PNG library sees it; honest
// chunks there still open.
TEST(HostileHeaders, PngChunksRunningPastTheEndAreRefusedUnread) {
  QTemporaryDir dir;
  QImage titled = Gradient(9, 7);
  titled.setText(QStringLiteral("Title"), QStringLiteral("Seed"));
  const QString honest = dir.filePath(QStringLiteral("honest.png"));
  ASSERT_TRUE(titled.save(honest, "PNG"));
  EXPECT_EQ(DecodeImage(honest).status, DecodeStatus::Ok);

  QByteArray hostile = ReadBytes(honest);
  const int afterHeader = 8 + 12 + 13;  // the signature and the IHDR chunk
  QByteArray claim;
  Be32(claim, 0x2F00000A);
  hostile.insert(afterHeader, claim + "tEXtTitle");
  {
    const PngLibraryMessages library;
    EXPECT_EQ(StatusOf(dir, QStringLiteral("claims.png"), hostile), DecodeStatus::Corrupt);
    EXPECT_TRUE(LoadThumbnail(dir.filePath(QStringLiteral("claims.png")), 160).isNull());
    EXPECT_EQ(library.Count(), 0);
  }
  // A text chunk whose check fails goes to the library, which says so.
  QByteArray misspelt = ReadBytes(honest);
  const qsizetype text = misspelt.indexOf("tEXt");
  ASSERT_GT(text, 4);
  misspelt[text + 4 + qFromBigEndian<quint32>(misspelt.constData() + text - 4)] ^= 1;
  const PngLibraryMessages library;
  StatusOf(dir, QStringLiteral("misspelt.png"), misspelt);
  EXPECT_GT(library.Count(), 0);
}

namespace {

// A camera file whose raw directory claims `side` x `side` pixels coded as lossless JPEG, followed by `data`.
QByteArray DngClaiming(int side, const QByteArray& data) {
  fixtures::DngRecipe recipe;
  recipe.width = recipe.height = 16;
  QByteArray dng = fixtures::MakeDng(recipe);
  const int pixelBytes = 16 * 16 * 2;
  dng.chop(pixelBytes);
  dng += data;
  // The directory at 8 holds, after its entry count, 12-byte entries whose value sits 8 bytes in.
  const auto value = [](int entry) { return 8 + 2 + 12 * entry + 8; };
  qToLittleEndian(quint32(side), dng.data() + value(1));  // width
  qToLittleEndian(quint32(side), dng.data() + value(2));  // height
  qToLittleEndian(quint16(7), dng.data() + value(4));     // compression: lossless JPEG
  qToLittleEndian(quint32(side), dng.data() + value(11));  // rows per strip
  qToLittleEndian(quint32(data.size()), dng.data() + value(12));
  return dng;
}

}  // namespace

// The raw library fills what the data does not cover with black and reports a picture: a file of two kilobytes
// claiming 15000 x 15000 pixels kept the thumbnail worker demosaicing for minutes. Refused as the JPEG reader
// refuses frames its scan data cannot fill; a camera file with its data still opens.
TEST(HostileHeaders, CameraFilesTooShortForTheirClaimedPixelsAreRefused) {
  QTemporaryDir dir;
  const QString honest = dir.filePath(QStringLiteral("honest.dng"));
  ASSERT_TRUE(WriteBytes(honest, fixtures::MakeDng({})));
  EXPECT_EQ(DecodeImage(honest).status, DecodeStatus::Ok);

  const QByteArray hostile = DngClaiming(4096, QByteArray(1024, '\x55'));
  ASSERT_LT(hostile.size(), 4096);
  EXPECT_EQ(StatusOf(dir, QStringLiteral("claims.dng"), hostile), DecodeStatus::Corrupt);
  EXPECT_TRUE(LoadThumbnail(dir.filePath(QStringLiteral("claims.dng")), 160).isNull());
}
