// Writes a small starting corpus for the fuzz targets: one picture per format in the variants our encoders make,
// plus vector metafiles, stored edits, watermark descriptions and XML documents as the program saves them, and for
// the decode target pictures as cameras and other programs write them (EXIF, ICC profiles, CMYK, RLE bitmaps).
// Usage: fuzz_seeds <folder>  (creates <folder>/<format>/...)

#include "FuzzDecode.h"
#include "FuzzStoredEdit.h"
#include "HeifFixture.h"
#include "TiffFixture.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/JpegSegments.h"
#include "externals/imaging/codecs/XmpBeside.h"
#include "externals/imaging/core/EditStateFile.h"
#include "externals/imaging/core/ParameterTable.h"
#include "platform/RegistryStore.h"
#include "platform/i18n/LanguageFile.h"
#include "shell/DialogSizeMemory.h"
#include "shell/VEKRegistry.h"
#include "shell/XMLWrapper.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>

#include <zlib.h>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

// An existing file is replaced, and a file that cannot be opened is skipped without a message.
// QFile creates no folders, so main makes the subfolders before the first call.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Channels wrap rather than saturate, because qRgba keeps the low eight bits: at x = 19 red is
// 380, stored as 124. With alpha, column 0 is fully transparent and column 8 reaches 200, so a
// picture 9 wide covers many levels of transparency but has no opaque pixel.
QImage Picture(int width, int height, bool alpha) {
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 20, y * 30, (x ^ y) * 10, alpha ? x * 25 : 255));
  return image;
}

// Low byte first, so 0x0324 is stored as 24 03. Bits above the lowest sixteen are dropped, and a
// negative value keeps its two's complement form.
void Le16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Le32(QByteArray& b, quint32 v) { Le16(b, int(v & 0xFFFF)), Le16(b, int(v >> 16)); }

// The length field counts bytes and includes the eight of type and length, so a record of four
// values states 24. A reader steps from record to record by this number, so it has to match what
// is appended.
QByteArray EmfRecord(quint32 type, std::initializer_list<qint32> values) {
  QByteArray r;
  Le32(r, type);
  Le32(r, quint32(8 + 4 * values.size()));
  for (qint32 v : values) Le32(r, quint32(v));
  return r;
}

QByteArray VectorEmf() {
  QByteArray header;
  Le32(header, 1);
  // The 88 has to equal the bytes of the whole header record: two numbers (8), twelve (48), two
  // 16-bit fields (4) and seven more numbers (28). Adding or dropping a field here means changing
  // this number as well, or the next record is looked for in the wrong place.
  Le32(header, 88);
  for (qint32 v : {0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, 0, 0}) Le32(header, quint32(v));
  Le16(header, 4), Le16(header, 0);
  for (qint32 v : {0, 0, 0, 960, 960, 254, 254}) Le32(header, quint32(v));
  return header + EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1}) + EmfRecord(43, {0, 0, 50, 100}) +
         EmfRecord(38, {2, 0, 6, 0, 0xFF0000}) + EmfRecord(37, {2}) + EmfRecord(27, {60, 50}) +
         EmfRecord(54, {95, 50}) + EmfRecord(3, {0, 0, 9, 9, 3, 1, 1, 8, 1, 4, 8}) + EmfRecord(14, {0, 16, 20});
}

// Unlike the EMF record, the length is counted in 16-bit words: two for the length itself, one for
// the function and one for each parameter. Two parameters give 5, and the closing record without
// parameters gives 3.
QByteArray WmfRecord(int function, std::initializer_list<int> parameters) {
  QByteArray r;
  Le32(r, quint32(3 + parameters.size()));
  Le16(r, function);
  for (int p : parameters) Le16(r, p);
  return r;
}

QByteArray VectorWmf() {
  // The body is built before the header because the header states the size of the whole file.
  const QByteArray body = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {100, 200}) +
                          WmfRecord(0x02FC, {0, 0xFF00, 0, 0}) + WmfRecord(0x012D, {0}) +
                          WmfRecord(0x041B, {100, 100, 0, 0}) + WmfRecord(0x0324, {3, 0, 0, 50, 90, 150, 10}) +
                          WmfRecord(0x0521, {2, 0x6948, 10, 10}) + WmfRecord(0, {});
  QByteArray header;
  Le16(header, 1), Le16(header, 9), Le16(header, 0x0300);
  // File size in words: the header is 18 bytes, the same 9 words stated just before. The division
  // leaves no remainder, since records consist of whole 16-bit words.
  Le32(header, quint32((18 + body.size()) / 2));
  Le16(header, 4);
  Le32(header, 16);
  Le16(header, 0);
  return header + body;
}

// Gives an empty array both for an empty file and for one that cannot be opened. WriteDecodeSeed
// relies on this to leave out pictures that were not produced.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serves twice: as a seed of its own for the watermark target and inside the stored edit of
// RichEdit. The escaped ampersand makes a reader go through entity decoding.
constexpr char TextWatermark[] =
    "<ImagePaint-DrawAnimatedText text=\"Seed &amp; mark\" font-name=\"Sans\" font-bold=\"true\" "
    "font-italic=\"true\" brush-type=\"1\" brush-color1=\"16777215\" brush-color2=\"255\" brush-alpha1=\"200\" "
    "brush-gradient-angle=\"30\" font-angle=\"15\" shadow-visible=\"1\" shadow-distancex=\"2\" "
    "shadow-distancey=\"2\" shadow-blursize=\"50\" shadow-alpha=\"60\" edge-visible=\"1\" edge-color=\"0\" "
    "edge-dist=\"2\"/>";
constexpr char ImageWatermark[] = "<ImagePaint-DrawImageFromFile filepath=\"/pictures/logo.png\" alpha=\"128\"/>";

// One applied step of each of five kinds, then a resize and a second retouch on the undone side,
// so that both lists and the data of strokes take part in saving and loading.
vek::editor::EditorState RichEdit() {
  using namespace vek::editor;
  EditorState state;
  state.sourcePath = QStringLiteral("/pictures/seed.jpg");
  state.fingerprint = {12345, 1700000000000, "0123456789abcdef"};
  state.values.Set(ParamId::Exposure, 40);
  BackgroundStep background;
  // Copies the values as they stand now, so the exposure of 40 has to be set before this line for
  // the step to carry it.
  background.after = state.values;
  background.paramId = ParamId::Exposure;
  background.label = QStringLiteral("Exposure");
  state.applied.push_back({background});
  state.applied.push_back({CropStep{80, 60, 4, 3, 7, false}});
  RetouchStep retouch;
  retouch.strokes.push_back({{{10, 12}, {14, 15}, {20, 18}}, 6, 0.8f, 0, {-12, 4}});
  // A stroke of a single point at fractional coordinates, beside the one of three whole-numbered
  // points, covers the shortest stroke and the storing of fractions.
  retouch.strokes.push_back({{{30.5, 40.25}}, 3, 1, 1, {5, 5}});
  state.applied.push_back({retouch});
  state.applied.push_back({RedEyeStep{{{{20, 20}, 4}, {{40, 20}, 4.5f}}}});
  BrushStep brush;
  brush.levels.saturation = -40;
  brush.levels.glow = 10;
  brush.strokes.push_back({{{1, 1}, {2, 2}, {3, 5}, {8, 13}}, 9, 0.5f, 0.7f, false});
  // Differs from the first brush stroke in its last flag and again has just one point, so both
  // values of the flag are stored.
  brush.strokes.push_back({{{4, 4}}, 2, 1, 1, true});
  state.applied.push_back({brush});
  state.undone.push_back({ResizeStep{40, 30, 2, 0x102030, true}});
  RetouchStep undoneRetouch;
  undoneRetouch.strokes.push_back({{{50, 50}, {51, 52}}, 4, 0.9f, 0, {3, -3}});
  state.undone.push_back({undoneRetouch});
  state.watermarks.textXml = QString::fromLatin1(TextWatermark);
  state.watermarks.imageXml = QString::fromLatin1(ImageWatermark);
  state.watermarks.textBox = QRectF(0.1, 0.2, 0.5, 0.1);
  state.zoom = 1.5;
  state.centerX = 40;
  state.centerY = 30;
  return state;
}

// The other extreme to RichEdit: a source path and a fingerprint, with steps, watermarks and view
// left at their defaults.
vek::editor::EditorState PlainEdit() {
  vek::editor::EditorState state;
  state.sourcePath = QStringLiteral("/pictures/plain.png");
  state.fingerprint = {1, 2, "ff"};
  return state;
}

// The three files of a saved edit joined as the stored-edit target reads them.
QByteArray EditSeed(const vek::editor::EditorState& state) {
  // The folder and its files are deleted when this object goes out of scope, so the parts are read
  // into memory within the return expression.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("seed.xml"));
  // A failed save gives an empty seed, which main still writes as an empty file.
  if (!vek::editor::EditStateFile::Save(path, state)) return {};
  const QByteArray separator(vek::fuzz::EditSeparator);
  // The order is fixed: the XML, the pack, then the side file. A part that was not saved reads as
  // empty, but both separators stay, so the position of the other parts does not shift.
  return ReadAll(path) + separator + ReadAll(vek::editor::EditStateFile::PackPath(path)) + separator +
         ReadAll(vek::editor::EditStateFile::SidePath(path));
}

// A document with every kind of node the reader keeps, saved by the wrapper as settings are.
void WriteSettingsLike(const QString& path) {
  XML::XMLDocumentWrapper document;
  // XML allows its declaration only at the very start of a document, so this node is created
  // before the root element.
  document.CreateProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
  XML::XMLNodeWrapper root = document.AppendNode(QStringLiteral("Settings"));
  XML::XMLNodeWrapper window = root.AppendNode(QStringLiteral("Window"));
  // The three attributes are given as a whole number, a fraction and a truth value, so each goes
  // through its own conversion to text.
  window.SetAttributeValue(QStringLiteral("width"), 800);
  window.SetAttributeValue(QStringLiteral("zoom"), 1.25);
  window.SetAttributeValue(QStringLiteral("maximised"), true);
  // Angle brackets, an ampersand and quotes in the text force the wrapper to escape on saving and
  // a reader to undo it.
  root.AppendNode(QStringLiteral("Recent")).SetText(QStringLiteral("/pictures/a <b> & \"c\".jpg"));
  document.Save(path);
}

// A file as the decode target takes it: the first byte names the extension it is written under.
void WriteDecodeSeed(const QDir& root, const QString& name, const char* extension, const QByteArray& file) {
  // Encoders and ReadAll report failure by an empty array. Without this check such a failure would
  // leave a seed of one extension byte and no picture.
  if (file.isEmpty()) return;
  // The byte is the position in DecodeExtensions: a match at position 3 writes a 3 and then the
  // file. An extension missing from that table writes nothing and gives no message, so a new kind
  // of seed needs its extension listed there.
  for (int i = 0; i < vek::fuzz::DecodeExtensionCount; ++i)
    if (qstrcmp(vek::fuzz::DecodeExtensions[i], extension) == 0)
      Write(root.filePath(QStringLiteral("decode/") + name), char(i) + file);
}

// HEIF and AVIF pictures as phones and browsers write them: turned, with records, a thumbnail, a profile or a colour
// description of wide primaries, deep samples, transparency.
void WriteHeifSeeds(const QDir& root, const QImage& colour, const QImage& alpha) {
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "SeedCam";
  // The cast decides the stored type: Exiv2 takes a uint16_t as an unsigned short, the type EXIF
  // prescribes for the orientation.
  exif["Exif.Image.Orientation"] = uint16_t(6);
  fixtures::HeifOptions phone;
  phone.orientation = heif_orientation_rotate_90_cw;
  phone.exif = fixtures::ExifBlock(exif);
  phone.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
  phone.thumbnailSide = 4;
  // The base of the deep variants. They are made by copying, pq from this one and hlg and pqStream
  // from pq, so the 10 bits reach all of them, while a change to one after the copy does not reach
  // the others.
  fixtures::HeifOptions deep;
  deep.bits = 10;
  deep.nclxPrimaries = 12;  // Display P3
  // High dynamic range pictures of BT.2020 primaries, the HLG one with a thumbnail that leaves its curve unspecified.
  fixtures::HeifOptions pq = deep;
  // Replaces the 12 copied from deep. hlg and pqStream are copied after this line and so get the 9
  // too.
  pq.nclxPrimaries = 9;
  pq.nclxTransfer = 16;
  fixtures::HeifOptions hlg = pq;
  hlg.nclxTransfer = 18;
  hlg.thumbnailSide = 4;
  fixtures::HeifOptions profiled;
  profiled.icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
  // libheif's own default: the colours described in the HEVC stream alone.
  fixtures::HeifOptions pqStream = pq;
  pqStream.nclxBox = false;
  // The picture is held by reference to the caller's image, which outlives the table. The
  // reference also means that a Seed can be copied but not assigned.
  struct Seed {
    const char* name;
    const char* extension;
    heif_compression_format codec;
    const QImage& picture;
    fixtures::HeifOptions options;
  };
  const Seed seeds[] = {{"phone.heic", "heic", heif_compression_HEVC, colour, phone},
                        {"deep.heic", "heic", heif_compression_HEVC, colour, deep},
                        {"pq-stream.heic", "heic", heif_compression_HEVC, colour, pqStream},
                        {"pq.heic", "heic", heif_compression_HEVC, colour, pq},
                        {"hlg.heic", "heic", heif_compression_HEVC, colour, hlg},
                        {"profiled.avif", "avif", heif_compression_AV1, colour, profiled},
                        {"alpha.avif", "avif", heif_compression_AV1, alpha, {}}};
  QTemporaryDir folder;
  // Taken by value on purpose: the table is constant, and the codec is filled into the options of
  // the copy.
  for (Seed seed : seeds) {
    seed.options.codec = seed.codec;
    const QString path = folder.filePath(QString::fromLatin1(seed.name));
    const QString failure = fixtures::WriteHeif(path, seed.picture, seed.options);
    // A failure, for example a libheif built without the encoder, is reported and the loop goes
    // on. If no file was left, ReadAll gives nothing and the seed is left out.
    if (!failure.isEmpty()) std::fprintf(stderr, "%s: %s\n", seed.name, qPrintable(failure));
    WriteDecodeSeed(root, QString::fromLatin1(seed.name), seed.extension, ReadAll(path));
  }
}

// CMYK TIFF pictures as prepress software and scanners write them: samples together in strips, or in planes in
// tiles with alpha and 16 bits.
void WriteCmykTiffSeeds(const QDir& root) {
  const std::vector<fixtures::CmykPatch> inks = {{{0.1, 0.5, 0.9, 0.2}, 0.5}};
  fixtures::CmykTiffOptions strips;
  fixtures::CmykTiffOptions tiles;
  tiles.bits = 16;
  tiles.planar = true;
  // TIFF requires the sides of a tile to be multiples of 16, so this is the smallest tile
  // possible.
  tiles.tileSide = 16;
  tiles.extra = EXTRASAMPLE_UNASSALPHA;
  tiles.compression = COMPRESSION_ADOBE_DEFLATE;
  QTemporaryDir folder;
  // The default options give the picture in strips, so only the tiled variant is described field
  // by field above. The pairs are held by the list for as long as the loop runs.
  for (const auto& [name, options] : {std::pair{"cmyk-strips.tif", strips}, std::pair{"cmyk-tiles.tif", tiles}}) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    const QString failure = fixtures::WriteCmykTiff(path, inks, 6, options);
    if (!failure.isEmpty()) std::fprintf(stderr, "%s: %s\n", name, qPrintable(failure));
    WriteDecodeSeed(root, QString::fromLatin1(name), "tif", ReadAll(path));
  }
}

// An empty result means that Qt could not write the format, for instance because its plugin is not
// installed; WriteDecodeSeed then skips the seed. A negative compression leaves the choice to the
// format's own default.
QByteArray QtEncoded(const QImage& image, const char* format, int compression = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (compression >= 0) writer.setCompression(compression);
  return writer.write(image) ? bytes : QByteArray();
}

// Quality is fixed at 80, and only the scan order and the chroma sampling vary. The result is also
// used as the preview inside EXIF records and inside the DNG, and is empty when encoding fails.
QByteArray OurJpeg(const QImage& image, bool progressive = false, bool chroma444 = false) {
  QByteArray bytes;
  vek::JpegEncodeOptions options;
  options.quality = 80;
  options.progressive = progressive;
  options.chroma444 = chroma444;
  return vek::EncodeJpeg(image, options, bytes) ? bytes : QByteArray();
}

// What our encoder does not write: CMYK (stored as CMYK or YCCK, with the inverted ink of the Adobe marker as
// libjpeg writes it) and arithmetic coding.
QByteArray LibJpeg(int width, int height, J_COLOR_SPACE stored, bool arithmetic) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  // The standard error handler ends the process on a fatal error, so the calls below need no
  // checks of their own.
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null pointer and a size of zero libjpeg allocates the memory itself and enlarges it as
  // needed. The pointer and the size are final only after jpeg_finish_compress, and the memory
  // then belongs to this function.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  const bool cmyk = stored == JCS_CMYK || stored == JCS_YCCK;
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  // Samples are handed over as CMYK for both four-channel kinds; libjpeg converts them to YCCK
  // itself when that is the stored form.
  cinfo.input_components = cmyk ? 4 : 3;
  cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. They also choose a stored
  // colour space and reset the entropy coding, so the calls for colour space, quality and
  // arithmetic coding have to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  jpeg_set_quality(&cinfo, 75, TRUE);
  cinfo.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * std::size_t(cinfo.input_components));
  while (cinfo.next_scanline < cinfo.image_height) {
    // A slanted pattern that wraps at 256: byte 20 of row 1 is 260 + 7 = 267, stored as 11. The
    // inks or colours therefore differ from pixel to pixel.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 13 + cinfo.next_scanline * 7);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copies the data, which has to happen before the buffer is freed. Destroying the compressor
  // does not release that buffer.
  const QByteArray bytes(reinterpret_cast<const char*>(buffer), int(size));
  std::free(buffer);
  return bytes;
}

// An ICC profile in APP2 markers right after the start of the image, as cameras and editors store it.
QByteArray WithIccProfile(const QByteArray& jpeg, const QByteArray& icc) {
  QByteArray marker("\xFF\xE2");
  // A JPEG segment length counts its own two bytes but not the marker. A profile of 560 bytes
  // gives 576, stored as 02 40. The field has 16 bits and the whole profile goes into one segment,
  // so a profile may have at most 65519 bytes.
  const int length = 2 + 14 + int(icc.size());
  marker.append(char(length >> 8)).append(char(length & 0xFF));
  // The length is given because the identifier contains a zero byte, at which a plain string would
  // end. The last two bytes say that this is piece 1 of 1.
  marker.append(QByteArray("ICC_PROFILE\0\1\1", 14)).append(icc);
  // The first two bytes are the start of image marker. The profile therefore stands ahead of the
  // segments the picture already has, such as the EXIF block in camera.jpg.
  return jpeg.left(2) + marker + jpeg.mid(2);
}

// EXIF records as a camera writes them: turned a quarter, exposure, resolution, and a small preview of the same
// aspect that the thumbnails use instead of decoding the picture.
QByteArray WithExif(const QByteArray& jpeg, const QImage& picture) {
  vek::InitialiseExiv2();
  try {
    // Exiv2 works on the data in memory and collects the changes in its own storage, so the array
    // passed in is not altered.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = std::string("Seed");
    exif["Exif.Image.Model"] = std::string("Seed One");
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 3);
    exif["Exif.Photo.ColorSpace"] = uint16_t(65535);
    exif["Exif.Photo.DateTimeOriginal"] = std::string("2020:02:29 12:34:56");
    // Three times the size in both directions, so a picture of 20 x 15 gets a preview of 60 x 45:
    // the same 4:3 aspect, though larger than the picture itself.
    const QByteArray preview = OurJpeg(picture.scaled(picture.size() * 3));
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(preview.constData()),
                                            long(preview.size()));
    image->setExifData(exif);
    image->setComment("seed comment");
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    // The rewritten file exists in the image's own storage only after writeMetadata. Opening it
    // again puts the position at the start, and a result other than 0 means failure.
    if (io.open() != 0) return {};
    QByteArray out(int(io.size()), Qt::Uninitialized);
    io.read(reinterpret_cast<Exiv2::byte*>(out.data()), long(out.size()));
    io.close();
    return out;
  } catch (...) {
    // Exiv2 reports trouble by exceptions. They end here as an empty array, the same sign of
    // failure the encoders above give.
    return {};
  }
}

// `png` with a chunk of `type` and `data` after its header chunk, its checksum right (readers drop ancillary chunks
// whose checksum is wrong).
QByteArray WithPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data) {
  QByteArray chunk(4, Qt::Uninitialized);
  // The length counts the data alone, without type and checksum.
  qToBigEndian(quint32(data.size()), chunk.data());
  chunk += type + data;
  // The checksum covers type and data but not the length, hence the start at 4. For a gAMA chunk
  // of four data bytes it runs over 8 of the 12 bytes built so far.
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4));
  QByteArray tail(4, Qt::Uninitialized);
  qToBigEndian(quint32(crc), tail.data());
  constexpr int kHeaderEnd = 8 + 12 + 13;  // signature, then IHDR
  // Insertion at byte 33 puts the chunk ahead of palette and image data, where PNG wants gAMA and
  // cHRM. With two nested calls the chunk of the outer call comes first in the file.
  return png.left(kHeaderEnd) + chunk + tail + png.mid(kHeaderEnd);
}

// PNG stores its numbers high byte first, the reverse of the Le32 used for the other formats here.
QByteArray Be32s(std::initializer_list<quint32> values) {
  QByteArray bytes;
  for (quint32 v : values) {
    QByteArray word(4, Qt::Uninitialized);
    qToBigEndian(v, word.data());
    bytes += word;
  }
  return bytes;
}

// A BMP with a 40-byte header and a grey palette for up to 8 bits.
QByteArray Bmp(int width, int height, int bits, int compression, const QByteArray& pixels) {
  // Two entries for 1 bit, 16 for 4 and 256 for 8. Deeper pictures have no palette.
  const int paletteEntries = bits <= 8 ? 1 << bits : 0;
  const int masks = compression == 3 ? 12 : 0;
  // Where the pixels begin. With 8 bits it is 14 + 40 + 1024 = 1078, and with 16 bits and colour
  // masks 14 + 40 + 12 = 66. The palette and the masks written below have to fill exactly this
  // space.
  const int offset = 14 + 40 + 4 * paletteEntries + masks;
  QByteArray b("BM");
  Le32(b, quint32(offset + pixels.size())), Le32(b, 0), Le32(b, quint32(offset));
  // A negative height passes through the unsigned conversion unchanged in its bits: -2 becomes
  // 0xFFFFFFFE, which BMP readers take as rows stored from the top down.
  Le32(b, 40), Le32(b, quint32(width)), Le32(b, quint32(height)), Le16(b, 1), Le16(b, bits);
  Le32(b, quint32(compression)), Le32(b, quint32(pixels.size())), Le32(b, 2835), Le32(b, 2835), Le32(b, 0), Le32(b, 0);
  // An even ramp from black to white. Multiplying by 0x010101 copies the level into the three
  // colour bytes: entry 1 of 16 is 255 / 15 = 17, stored as 0x111111 with the fourth byte zero.
  for (int i = 0; i < paletteEntries; ++i) Le32(b, quint32(i * 255 / std::max(1, paletteEntries - 1)) * 0x010101u);
  if (compression == 3) Le32(b, 0xF800), Le32(b, 0x07E0), Le32(b, 0x001F);
  // The pixel data is appended as it is, so callers supply rows already padded to four bytes, or
  // complete run-length data.
  return b + pixels;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// One TIFF directory entry; values longer than four bytes are placed after the directories.
struct TiffEntry {
  // The value holds the bytes as they will stand in the file, low byte first. The count is in
  // elements of the type and not in bytes, so three shorts have a count of 3 and six bytes.
  quint16 tag, type;
  quint32 count;
  QByteArray value;
};

TiffEntry Short(quint16 tag, std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) Le16(b, v);
  return {tag, 3, quint32(values.size()), b};
}
TiffEntry Long(quint16 tag, quint32 value) {
  QByteArray b;
  Le32(b, value);
  return {tag, 4, 1, b};
}
// The terminating zero belongs to the value and is counted, as TIFF asks: "Seed" has a count of 5
// and is therefore too long to stand inside its entry.
TiffEntry Ascii(quint16 tag, const char* text) {
  const QByteArray terminated(text, int(qstrlen(text) + 1));
  return {tag, 2, quint32(terminated.size()), terminated};
}
TiffEntry Byte(quint16 tag, std::initializer_list<int> values) {
  return {tag, 1, quint32(values.size()), Bytes(values)};
}

// A little-endian TIFF of directories chained by SubIFDs (each directory's tag 330 points at the next) and the
// pixel data of each as its one strip (tag 273, filled in here).
QByteArray Tiff(std::vector<std::vector<TiffEntry>> directories, const std::vector<QByteArray>& strips) {
  // A directory takes two bytes for the number of entries, twelve for each entry and four for the
  // link to the next directory.
  const auto directoryBytes = [](const std::vector<TiffEntry>& d) { return 2 + 12 * int(d.size()) + 4; };
  quint32 offset = 8;
  std::vector<quint32> at;
  // Fixes the position of each directory before anything is written, so that tag 330 can point
  // forward. For the DNG below, 19 entries take 234 bytes and 14 take 174: the directories stand
  // at 8 and 242, and the data after them begins at 416.
  for (const auto& d : directories) at.push_back(offset), offset += quint32(directoryBytes(d));
  QByteArray extra;
  const quint32 extraAt = offset;
  std::vector<quint32> stripAt;
  // Strips go first into the data behind the directories, so their positions are known before the
  // entries are written. Long entry values are appended after them.
  for (const QByteArray& strip : strips) stripAt.push_back(extraAt + quint32(extra.size())), extra += strip;
  QByteArray out("II*\0", 4);
  Le32(out, 8);
  for (std::size_t i = 0; i < directories.size(); ++i) {
    auto& d = directories[i];
    for (TiffEntry& e : d) {
      // Replaces the placeholder given by the caller. A directory with this tag needs a strip at
      // the same index, since the lookup is not checked. Both replaced values are single 32-bit
      // numbers, so their entries have to be made by Long.
      if (e.tag == 273) e.value = QByteArray(), Le32(e.value, stripAt[i]);
      if (e.tag == 330 && i + 1 < directories.size()) e.value = QByteArray(), Le32(e.value, at[i + 1]);
    }
    Le16(out, int(d.size()));
    // Entries are written in the order given, while TIFF expects them ascending by tag, so callers
    // have to list them that way.
    for (const TiffEntry& e : d) {
      Le16(out, e.tag), Le16(out, e.type), Le32(out, e.count);
      if (e.value.size() <= 4) {
        // Short values stand in the entry itself, at its low end: a single short of 12 becomes 0C
        // 00 00 00.
        out += e.value.leftJustified(4, '\0');
      } else {
        Le32(out, extraAt + quint32(extra.size()));
        extra += e.value;
        // The directories end at an even position, so keeping this data even in length lets the
        // next long value start at an even offset, as TIFF asks.
        if (extra.size() % 2) extra += '\0';
      }
    }
    // No link to a following directory. The second one is reached through tag 330 alone.
    Le32(out, 0);
  }
  return out + extra;
}

// A camera file in the open raw format: a JPEG preview in the first directory, the 24 x 24 Bayer mosaic
// of 16-bit samples (the least the raw library takes) in its sub-directory.
QByteArray SmallDng() {
  const QByteArray preview = OurJpeg(Picture(12, 12, false));
  QByteArray mosaic;
  // The largest sample is 10800, at x = 23 and y = 22, well within 16 bits. The extra 3000 falls
  // on cells where x + y is odd, the same cells to which the pattern entry below gives colour 1.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) Le16(mosaic, 1000 + 200 * x + 100 * y + ((x + y) % 2) * 3000);
  QByteArray matrix;
  // Nine fractions, 1/1 where i is 0, 4 or 8 and 0/1 elsewhere, which is the 3 x 3 identity matrix
  // in 72 bytes.
  for (int i = 0; i < 9; ++i) Le32(matrix, i % 4 == 0 ? 1 : 0), Le32(matrix, 1);
  // The zeros under tags 273 and 330 are placeholders that Tiff fills in. The order of the tags
  // has to stay ascending.
  const std::vector<TiffEntry> main = {
      Long(254, 1), Short(256, {12}), Short(257, {12}), Short(258, {8, 8, 8}), Short(259, {7}), Short(262, {6}),
      Ascii(271, "Seed"), Ascii(272, "Seed One"), Long(273, 0), Short(274, {6}), Short(277, {3}), Short(278, {12}),
      Long(279, quint32(preview.size())), Short(284, {1}), Long(330, 0), Byte(50706, {1, 4, 0, 0}),
      Ascii(50708, "Seed One"), {50721, 10, 9, matrix}, Short(50778, {21})};
  const std::vector<TiffEntry> raw = {
      Long(254, 0), Short(256, {24}), Short(257, {24}), Short(258, {16}), Short(259, {1}), Short(262, {32803}),
      Long(273, 0), Short(277, {1}), Short(278, {24}), Long(279, quint32(mosaic.size())), Short(284, {1}),
      Short(33421, {2, 2}), Byte(33422, {0, 1, 1, 2}), Long(50717, 65535)};
  // The positions in the two lists belong together: preview with the first directory, mosaic with
  // the second.
  return Tiff({main, raw}, {preview, mosaic});
}

void WriteDecodeSeeds(const QDir& root) {
  const QImage colour = Picture(20, 15, false);
  const QImage alpha = Picture(9, 7, true);
  const QImage gray = colour.convertToFormat(QImage::Format_Grayscale8);
  QImage adobe = colour;
  // Only labels the picture; the pixel values stay as they are. The same numbers thus mean other
  // colours, which a decoder has to take from the embedded profile.
  adobe.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
  const QByteArray adobeIcc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();

  // From the inside out: the EXIF records are added to the plain JPEG first, then the profile is
  // placed in front of them.
  WriteDecodeSeed(root, "camera.jpg", "jpg", WithIccProfile(WithExif(OurJpeg(colour), colour), adobeIcc));
  WriteDecodeSeed(root, "progressive.jpeg", "jpeg", OurJpeg(colour, true, true));
  WriteDecodeSeed(root, "gray.jpg", "jpg", OurJpeg(gray));
  WriteDecodeSeed(root, "cmyk.jpg", "jpg", LibJpeg(12, 10, JCS_CMYK, false));
  WriteDecodeSeed(root, "ycck.jpg", "jpg", LibJpeg(12, 10, JCS_YCCK, false));
  WriteDecodeSeed(root, "arithmetic.jpg", "jpg", LibJpeg(12, 10, JCS_YCbCr, true));
  // Contents and extension disagree here, as they do for tiff-named-raw.dng and png-unnamed.bin
  // below, so the decoder has to deal with data its extension does not announce.
  WriteDecodeSeed(root, "jpeg-named-raw.cr2", "cr2", OurJpeg(colour));

  WriteDecodeSeed(root, "rgb.bmp", "bmp", QtEncoded(colour, "bmp"));
  // Runs, an absolute stretch with its padding, a jump, end of line and end of picture.
  const QByteArray rle8 = Bytes({6, 9, 0, 0, 0, 3, 10, 20, 30, 0, 3, 200, 0, 0, 0, 2, 1, 0, 5, 7, 0, 1});
  WriteDecodeSeed(root, "rle8.bmp", "bmp", Bmp(6, 3, 8, 1, rle8));
  // In 4 bits a run alternates between two colours: 6, 0x1F gives 1, 15, 1, 15, 1, 15. The literal
  // stretch holds 1, 2, 3 and an unused half byte, and the last run gives 4, 5, 4.
  WriteDecodeSeed(root, "rle4.bmp", "bmp", Bmp(6, 2, 4, 2, Bytes({6, 0x1F, 0, 0, 0, 3, 0x12, 0x30, 3, 0x45, 0, 1})));
  // Nine pixels need two bytes, which are padded to four. Only the top bit of the second byte
  // belongs to the picture.
  WriteDecodeSeed(root, "mono.bmp", "bmp", Bmp(9, 2, 1, 0, Bytes({0xAA, 0x80, 0, 0, 0x55, 0x00, 0, 0})));
  // Four pixels of 5, 6 and 5 bits: 0xF800 red, 0x07E0 green, 0x001F blue and 0xFFFF white. Two of
  // them fill four bytes, so the rows need no padding.
  WriteDecodeSeed(root, "bitfields.bmp", "bmp", Bmp(2, 2, 16, 3, Bytes({0, 0xF8, 0xE0, 0x07, 0x1F, 0, 0xFF, 0xFF})));
  WriteDecodeSeed(root, "topdown.bmp", "bmp", Bmp(1, -2, 24, 0, Bytes({1, 2, 3, 0, 4, 5, 6, 0})));

  WriteDecodeSeed(root, "adobe.png", "png", QtEncoded(adobe, "png"));
  QImage titled = alpha;
  titled.setText(QStringLiteral("Title"), QStringLiteral("Seed"));
  WriteDecodeSeed(root, "alpha.png", "png", QtEncoded(titled, "png"));
  WriteDecodeSeed(root, "deep.png", "png", QtEncoded(colour.convertToFormat(QImage::Format_RGBA64), "png"));
  WriteDecodeSeed(root, "gray.png", "png", QtEncoded(gray, "png"));
  // Colours described by gAMA and cHRM chunks instead of a profile: grey of gamma 1.8, colour of 1/2.2 and wide
  // primaries.
  const auto plain = [](const QImage& image) {
    QImage untagged = image;
    // Qt writes colour chunks of its own for a picture with a colour space. Clearing it leaves the
    // chunks inserted afterwards as the only description.
    untagged.setColorSpace(QColorSpace());
    return QtEncoded(untagged, "png");
  };
  // PNG stores gamma as a whole number of hundred-thousandths: 1 / 1.8 = 0.55556 becomes 55556.
  WriteDecodeSeed(root, "gamma-gray.png", "png", WithPngChunk(plain(gray), "gAMA", Be32s({55556})));
  WriteDecodeSeed(root, "gamma-wide.png", "png",
                  WithPngChunk(WithPngChunk(plain(colour), "gAMA", Be32s({45455})), "cHRM",
                               Be32s({31270, 32900, 70800, 29200, 17000, 79700, 13100, 4600})));
  WriteDecodeSeed(root, "indexed.png", "png", QtEncoded(colour.convertToFormat(QImage::Format_Indexed8), "png"));
  WriteDecodeSeed(root, "rgb.tif", "tif", QtEncoded(colour, "tiff"));
  WriteDecodeSeed(root, "gray.tif", "tif", QtEncoded(gray, "tiff"));
  WriteDecodeSeed(root, "lzw.tif", "tif", QtEncoded(colour, "tiff", 1));
  WriteDecodeSeed(root, "tiff-named-raw.dng", "dng", QtEncoded(colour, "tiff"));
  WriteDecodeSeed(root, "mosaic.dng", "dng", SmallDng());
  WriteDecodeSeed(root, "icon.ico", "ico", QtEncoded(alpha, "ico"));
  QByteArray bytes;
  // The writers from FormatWriters report failure by their result and not by an empty array, so
  // the array is used only after a success.
  if (vek::WriteGif(colour, bytes)) WriteDecodeSeed(root, "plain.gif", "gif", bytes);
  if (vek::WritePcx(colour, bytes)) WriteDecodeSeed(root, "plain.pcx", "pcx", bytes);
  if (vek::WriteTga(alpha, bytes)) WriteDecodeSeed(root, "alpha.tga", "tga", bytes);
  if (vek::WriteSunRaster(colour, bytes)) WriteDecodeSeed(root, "plain.ras", "ras", bytes);
  if (vek::WriteWmf(colour, 96, bytes)) WriteDecodeSeed(root, "bitmap.wmf", "wmf", bytes);
  WriteDecodeSeed(root, "vector.emf", "emf", VectorEmf());
  WriteDecodeSeed(root, "png-unnamed.bin", "bin", QtEncoded(colour, "png"));
  WriteDecodeSeed(root, "plain.webp", "webp", QtEncoded(colour, "webp"));
  WriteDecodeSeed(root, "alpha.webp", "webp", QtEncoded(alpha, "webp"));
  WriteHeifSeeds(root, colour, alpha);
  WriteCmykTiffSeeds(root);
}

// An XMP packet of one description with `attributes`, as phones write the main and the extended packet.
QByteArray XmpPacket(const QByteArray& attributes) {
  // The attributes are pasted into the start tag as they are, so the caller has to pass complete,
  // already escaped attribute text.
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
         "<rdf:Description rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\""
         " xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\""
         " xmlns:GDepth=\"http://ns.google.com/photos/1.0/depthmap/\" " +
         attributes + "/></rdf:RDF></x:xmpmeta>";
}

// `jpeg` with APP1 segments of `payloads` right after its start of image.
QByteArray WithApp1(const QByteArray& jpeg, const std::vector<QByteArray>& payloads) {
  // The segments keep the order of the list. This is what lets the second piece of an extended
  // packet stand before the first.
  QByteArray segments;
  for (const QByteArray& payload : payloads) segments += vek::JpegSegmentBytes(0xE1, payload);
  return jpeg.left(2) + segments + jpeg.mid(2);
}

// A phone's JPEG: a main packet naming an extended one (a depth map) stored in two pieces, the second first, and a
// main packet exiv2 cannot parse beside it in the second file.
void WriteRecordSeeds(const QDir& root) {
  const QByteArray jpeg = OurJpeg(Picture(8, 6, false));
  const QByteArray extended = XmpPacket("GDepth:Format=\"RangeInverse\" GDepth:Data=\"" +
                                        QByteArray(120, 'A') + "\"");
  // The identifier is computed from the finished extended packet. It then goes into the main
  // packet and into each piece, and a reader joins them by it, so a change to the packet has to
  // come before this line.
  const QByteArray guid = vek::ExtendedXmpGuid(extended);
  // The 29 includes the zero byte that ends the identifier in the segment; the 35 for the
  // extension below does the same.
  const QByteArray mainId("http://ns.adobe.com/xap/1.0/", 29);
  const QByteArray main = XmpPacket("tiff:Orientation=\"6\" xmpNote:HasExtendedXMP=\"" + guid + "\"");
  const auto piece = [&](qsizetype at, qsizetype size) {
    QByteArray numbers(8, '\0');
    // The length of the whole extended packet comes first, then the offset of this piece, so a
    // reader can place the pieces whatever their order.
    qToBigEndian(quint32(extended.size()), numbers.data());
    qToBigEndian(quint32(at), numbers.data() + 4);
    return QByteArray("http://ns.adobe.com/xmp/extension/", 35) + guid + numbers + extended.mid(at, size);
  };
  const qsizetype half = extended.size() / 2;
  // mid stops at the end of the data, so asking for the full size from the middle gives just the
  // second half. In the same way the 9999 further down gives the whole packet.
  const QByteArray phone = WithApp1(jpeg, {mainId + main, piece(half, extended.size()), piece(0, half)});
  // The JPEG seeds start with a 0, the PNG one with a 1 and the bare samples with a 2. The second
  // byte is the only difference between phone.jpg and phone-turned.jpg.
  Write(root.filePath("records/phone.jpg"), QByteArray(2, 0) + phone);
  Write(root.filePath("records/phone-turned.jpg"), QByteArray("\0\1", 2) + phone);
  // Cutting eight characters leaves the closing tag as "</x:", and the opening of another tag
  // follows, so the packet is no longer well-formed XML. The extended packet beside it stays
  // whole.
  Write(root.filePath("records/unparsed.jpg"),
        QByteArray(2, 0) + WithApp1(jpeg, {mainId + main.left(main.size() - 8) + "<rdf:li", piece(0, 9999)}));
  // Text that Latin-1 cannot hold goes into an international text chunk tagged "UTF-8".
  QImage titled = Picture(8, 6, true);
  titled.setText(QStringLiteral("Title"), QStringLiteral("\u0417\u0438\u043c\u0430"));
  // The 8 is the number of bytes, and it agrees with the sixteen hexadecimal digits after it.
  titled.setText(QStringLiteral("Raw profile type exif"), QStringLiteral("exif\n 8\n49492a0008000000"));
  Write(root.filePath("records/titled.png"), QByteArray("\1\0", 2) + QtEncoded(titled, "png"));
  // High dynamic range samples after the curve and primaries byte and a gAMA of 1/2.2.
  QByteArray samples;
  // 48 samples of two bytes each, 96 bytes in all, enough for 4 x 4 pixels of three channels.
  for (int i = 0; i < 4 * 4 * 3; ++i) {
    samples.append(char(i * 37)).append(char(i * 5));
  }
  // The bytes 00 00 B1 8F are 45455, high byte first, the same gamma as in gamma-wide.png. The
  // length is given because the text contains zero bytes.
  Write(root.filePath("records/pq"), QByteArray("\2\0\0\0\xB1\x8F\3", 7) + samples);
  Write(root.filePath("records/hlg"), QByteArray("\2\3\0\0\xB1\x8F\3", 7) + samples);
}

// VEK_RESOURCES is a string literal joined at compile time. A missing file reads as empty, and the
// text seed then holds only its leading byte.
QByteArray ReadResource(const char* name) { return ReadAll(QStringLiteral(VEK_RESOURCES "/") + QLatin1String(name)); }

// The About box's documents, a translation file in both forms and the settings of a dialog as the program saves them.
void WriteTextSeeds(const QDir& root) {
  // The first byte tells the kinds of text apart: 0 for RTF, 1 for a translation file in either
  // form and 2 for the settings.
  Write(root.filePath("text/about.rtf"), '\0' + ReadResource("about/About.ru.rtf"));
  Write(root.filePath("text/licence.rtf"), '\0' + ReadResource("about/License Agreement.rtf"));
  LanguageTable table;
  table.Languages = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  // The texts stand in the order of Languages. The bar and the line break are characters that a
  // line-based format may have to escape, and the empty German text of Open below stands for an
  // entry not translated.
  table.Sections[QStringLiteral("TFormAbout")].insert(QStringLiteral("Caption"),
                                                      {QStringLiteral("About|this"), QStringLiteral("\u00dcber\n")});
  table.Sections[QStringLiteral("Main")].insert(QStringLiteral("Open"), {QStringLiteral("Open"), QString()});
  const QByteArray text = LanguageFile::Format(table);
  Write(root.filePath("text/plain.sil"), '\1' + text);
  Write(root.filePath("text/packed.sib"), '\1' + LanguageFile::Compress(text));
  QTemporaryDir folder;
  // Has to come before the key is opened, so that the values written below land in the temporary
  // folder.
  RegistryStore::SetFolder(folder.path());
  VEKRegistry open(HKEY_LOCAL_MACHINE, DialogSizeMemory::kSettingsKey + QStringLiteral("\\Open"));
  open.WriteInteger(QStringLiteral("Width"), 900);
  open.WriteInteger(QStringLiteral("Height"), 600);
  open.WriteInteger(QStringLiteral("ViewMode"), 1);
  open.WriteInteger(QStringLiteral("NameColumn"), 420);
  open.WriteFloat(QStringLiteral("Zoom"), 1.5);
  open.WriteString(QStringLiteral("Folder"), QStringLiteral("/pictures"));
  // Read while the key is still open, so this relies on the values being in the file by the time
  // the write calls return.
  Write(root.filePath("text/settings.json"), '\2' + ReadAll(folder.filePath(QStringLiteral("HKLM.json"))));
  // Done before the temporary folder is deleted at the end of the function, so the store does not
  // keep pointing at a folder that is gone.
  RegistryStore::SetFolder(QString());
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the application object is created, which is when Qt chooses its platform.
  // With it the program also runs on machines without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Without a folder nothing is written and the result is 1. Later failures only leave out seeds
  // or leave them empty, and the result is still 0.
  if (argc < 2) return 1;
  const QDir root(QString::fromLocal8Bit(argv[1]));
  // Comes before the writing because Write makes no folders. mkpath also creates the given folder
  // itself and accepts one that already exists.
  for (const char* format : {"pcx", "ras", "tga", "wmf", "emf", "edit", "watermark", "xml", "decode",
                             "records", "text"})
    root.mkpath(format);
  const QImage colour = Picture(9, 7, false);
  const QImage alpha = Picture(9, 7, true);
  const QImage gray = colour.convertToFormat(QImage::Format_Grayscale8);
  QByteArray bytes;
  int n = 0;
  // The number names the picture in each folder: 1 opaque colour, 2 with alpha, 3 grey. It rises
  // even when a writer refuses a picture, so a gap in the numbers shows which one failed.
  for (const QImage& image : {colour, alpha, gray}) {
    ++n;
    if (vek::WritePcx(image, bytes)) Write(root.filePath(QStringLiteral("pcx/%1.pcx").arg(n)), bytes);
    if (vek::WriteSunRaster(image, bytes)) Write(root.filePath(QStringLiteral("ras/%1.ras").arg(n)), bytes);
    if (vek::WriteTga(image, bytes)) Write(root.filePath(QStringLiteral("tga/%1.tga").arg(n)), bytes);
    if (vek::WriteWmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("wmf/%1.wmf").arg(n)), bytes);
    if (vek::WriteEmf(image, 96, bytes)) Write(root.filePath(QStringLiteral("emf/%1.emf").arg(n)), bytes);
  }
  Write(root.filePath("wmf/vector.wmf"), VectorWmf());
  Write(root.filePath("emf/vector.emf"), VectorEmf());
  Write(root.filePath("edit/rich"), EditSeed(RichEdit()));
  Write(root.filePath("edit/plain"), EditSeed(PlainEdit()));
  // The conversion to a byte array stops at the terminating zero, so the file holds the text
  // alone.
  Write(root.filePath("watermark/text"), TextWatermark);
  Write(root.filePath("watermark/image"), ImageWatermark);
  WriteSettingsLike(root.filePath("xml/settings.xml"));
  WriteDecodeSeeds(root);
  WriteRecordSeeds(root);
  WriteTextSeeds(root);
  // The shipped presets and paper formats, as the wrapper writes them back.
  for (const char* shipped : {"PaperFormats/A4.xml", "SystemPresets/Vintage.xml"}) {
    XML::XMLDocumentWrapper document;
    // A document that does not load is passed over. Only the file name is kept, so
    // PaperFormats/A4.xml is saved as xml/A4.xml, and two shipped files of the same name would
    // overwrite each other.
    if (document.Load(QStringLiteral(VEK_RESOURCES "/") + QString::fromLatin1(shipped)))
      document.Save(root.filePath(QStringLiteral("xml/") + QFileInfo(QString::fromLatin1(shipped)).fileName()));
  }
  return 0;
}
