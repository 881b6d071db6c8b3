/*
 * Turns pixels into the bytes of a picture file and puts them on disk. Both SaveImage overloads
 * end in EncodeImage, which fits the pixels to the format, sets the resolution, runs that format's
 * writer and last lets the source's metadata rework the finished bytes. SaveImageStrips shares the
 * JPEG options and the metadata step but pulls its rows through a callback. The source may be null
 * throughout, and defaults then stand in. The target path is touched only once the whole file
 * stands in memory.
 */
#include "externals/imaging/codecs/ImageEncoder.h"

#include "externals/imaging/codecs/FormatWriters.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/PngChunks.h"
#include "externals/imaging/pixels/SrgbLinear.h"
#include "platform/SaveFileCommit.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace vek {
namespace {

constexpr int kDefaultJpegQuality = 92;
// The number TIFF's own compression tag gives LZW, also used by EncodeOptions; Qt counts
// differently, see WriteWithQt.
constexpr int kTiffLzw = 5;

// GIF is listed so that WriteGif still sees which pixels are transparent; flattening them first
// would lose that.
bool KeepsAlpha(const QByteArray& format) {
  return format == "png" || format == "tiff" || format == "tga" || format == "gif";
}

bool FormatKeepsSixteenBits(const QByteArray& format) { return format == "png" || format == "tiff"; }

bool IsGray(const QImage& image) {
  return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

QImage FlattenOnWhite(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB32);
  // An empty size or a failed allocation gives a null image, which a QPainter cannot paint on; the
  // null travels up and EncodeImage fails.
  if (flat.isNull()) return {};
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  return flat;
}

// The pixels in the form the writer of `format` takes.
QImage PrepareFor(const QImage& image, const QByteArray& format) {
  // Depth counts the bits of a whole pixel: 64 is four channels of 16.
  if (FormatKeepsSixteenBits(format) && image.depth() == 64) {
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGBA64)
                                   : image.convertToFormat(QImage::Format_RGBX64);
  }
  // Gray pictures for GIF, WMF and EMF go on to the colour conversions below.
  if (IsGray(image) && format != "gif" && format != "wmf" && format != "emf")
    return image.convertToFormat(QImage::Format_Grayscale8);
  if (image.hasAlphaChannel()) {
    if (KeepsAlpha(format)) return image.convertToFormat(QImage::Format_ARGB32);
    return FlattenOnWhite(image);
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

int TiffCompressionFor(const SourceInfo* source, const EncodeOptions& options) {
  // Only 1 and 5 override; the default -1 and other numbers fall through. A TIFF source stored
  // with 8 then gives 5, one stored with 1 stays 1.
  if (options.tiffCompression == 1 || options.tiffCompression == kTiffLzw) return options.tiffCompression;
  if (source && source->format == "tiff" && source->tiffCompression == 1) return 1;
  return kTiffLzw;
}

bool WriteWithQt(const QImage& image, const char* format, int tiffCompression, QByteArray& out) {
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Qt's TIFF writer has a scale of its own, 0 for none and 1 for LZW, so the tag value 5 becomes
  // 1 and 1 becomes 0.
  if (qstrcmp(format, "tiff") == 0) writer.setCompression(tiffCompression == kTiffLzw ? 1 : 0);
  return writer.write(image) && !out.isEmpty();
}

// PNG text chunks travel through the image: Qt writes every text key as a chunk.
void AttachTextChunks(QImage& image, const SourceInfo* source) {
  if (!source || !source->metadata) return;
  const auto chunks = source->metadata->TextChunks();
  for (auto it = chunks.cbegin(); it != chunks.cend(); ++it) image.setText(it.key(), it.value());
}

// Whether the decode converted the source's colours into the sRGB that every save writes.
bool PixelsInSrgb(const SourceInfo& source) { return !source.iccProfile.isEmpty() || source.convertedToSrgb; }

// The metafile writers take one number for both directions, the horizontal one.
double DpiOf(const SourceInfo* source) { return source && source->dpiX > 0.0 ? source->dpiX : 72.0; }

void SetResolution(QImage& image, const SourceInfo* source) {
  if (!source || source->dpiX <= 0.0 || source->dpiY <= 0.0) return;
  // Qt stores dots per metre and an inch is 0.0254 m: 300 dpi gives 11811.02, rounded to 11811.
  image.setDotsPerMeterX(int(std::lround(source->dpiX / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(source->dpiY / 0.0254)));
}

}  // namespace

// Source and target must both have 16 bits: a 16-bit source saved as ".jpg" gives false, and
// SaveImage then builds 8-bit pixels. Without a source the answer is false too.
bool KeepsSixteenBits(const QString& path, const SourceInfo* source) {
  return source && source->bitsPerChannel == 16 && FormatKeepsSixteenBits(FormatForExtension(path));
}

int JpegQualityFor(const SourceInfo* source, const EncodeOptions& options) {
  // 0, the default, lies outside the range and so means "not set": options 0 with a source of 85
  // gives 85, and with no usable source quality 92.
  if (options.jpegQuality >= 1 && options.jpegQuality <= 100) return options.jpegQuality;
  if (source && source->jpegQuality >= 1 && source->jpegQuality <= 100) return source->jpegQuality;
  return kDefaultJpegQuality;
}

// The source's quality and resolution, and full-resolution chroma when a JPEG source had it.
static JpegEncodeOptions JpegOptionsFor(const SourceInfo* source, const EncodeOptions& options) {
  JpegEncodeOptions jpeg;
  jpeg.quality = JpegQualityFor(source, options);
  jpeg.chroma444 = source && source->format == "jpeg" && source->jpegChroma444;
  if (source) {
    jpeg.dpiX = source->dpiX;
    jpeg.dpiY = source->dpiY;
  }
  return jpeg;
}

bool EncodeImage(const QImage& pixels, const QByteArray& format, const SourceInfo* source,
                 const EncodeOptions& options, QByteArray& out) {
  out.clear();
  if (pixels.isNull()) return false;
  QImage image = PrepareFor(pixels, format);
  if (image.isNull()) return false;
  // Must follow PrepareFor: FlattenOnWhite paints into a new image, which does not take over the
  // resolution of the old one.
  SetResolution(image, source);
  // Stays false for a format without a branch below, such as "webp" or "raw", so those fail like a
  // writer that gave up, with `out` empty.
  bool written = false;
  if (format == "jpeg") {
    written = EncodeJpeg(image, JpegOptionsFor(source, options), out);
  } else if (format == "png") {
    AttachTextChunks(image, source);
    written = WriteWithQt(image, "png", 0, out);
    if (written) ClearPngTextLanguages(out);
  } else if (format == "bmp") {
    written = WriteWithQt(image, "bmp", 0, out);
  } else if (format == "tiff") {
    written = WriteWithQt(image, "tiff", TiffCompressionFor(source, options), out);
  } else if (format == "gif") {
    written = WriteGif(image, out);
  } else if (format == "tga") {
    written = WriteTga(image, out);
  } else if (format == "pcx") {
    written = WritePcx(image, out);
  } else if (format == "ras") {
    written = WriteSunRaster(image, out);
  } else if (format == "wmf") {
    written = WriteWmf(image, DpiOf(source), out);
  } else if (format == "emf") {
    written = WriteEmf(image, DpiOf(source), out);
  }
  if (!written) {
    out.clear();
    return false;
  }
  // The result is ignored on purpose: CarryOverInto replaces the bytes only as its last step, so
  // on failure `out` still holds the complete picture from the writer.
  if (source && source->metadata && (format == "jpeg" || format == "png" || format == "tiff")) {
    // The picture is worth more than its records: a file whose records exiv2 cannot write is saved without them.
    source->metadata->CarryOverInto(out, image.size(), &image, PixelsInSrgb(*source), options.geometry);
  }
  return true;
}

bool SavesInStrips(const QString& path) { return FormatForExtension(path) == "jpeg" && IsWritableExtension(path); }

bool SaveImageStrips(const QString& path, QSize size, const std::function<bool(int, int, const unsigned char**)>& rows,
                     const std::function<QImage()>& thumbnail, const SourceInfo* source, const EncodeOptions& options) {
  if (!SavesInStrips(path)) return false;
  QByteArray bytes;
  if (!EncodeJpegRows(size, false, rows, JpegOptionsFor(source, options), bytes)) return false;
  if (source && source->metadata) {
    // Asked only after EncodeJpegRows has returned, when the rows have gone by, and only if there
    // are records to carry. With a null image CarryOverInto drops the old EXIF thumbnail and puts
    // in no new one.
    const QImage small = thumbnail ? thumbnail() : QImage();
    source->metadata->CarryOverInto(bytes, size, small.isNull() ? nullptr : &small, PixelsInSrgb(*source),
                                    options.geometry);
  }
  return WriteFileAtomically(path, bytes);
}

bool SaveImage(const QString& path, const QImage& pixels, const SourceInfo* source, const EncodeOptions& options) {
  const QByteArray format = FormatForExtension(path);
  // A format name alone is not enough: "ico", "heif" and "raw" have names but cannot be written.
  if (format.isEmpty() || !IsWritableExtension(path)) return false;
  QByteArray bytes;
  if (!EncodeImage(pixels, format, source, options, bytes)) return false;
  return WriteFileAtomically(path, bytes);
}

bool SaveImage(const QString& path, const WorkingImage& pixels, const SourceInfo* source,
               const EncodeOptions& options) {
  if (pixels.IsEmpty()) return false;
  const bool sixteen = KeepsSixteenBits(path, source);
  QImage image = sixteen ? LinearToImage16(pixels.rgb, pixels.alpha) : LinearToImage8(pixels.rgb, pixels.alpha);
  if (image.isNull()) return false;
  // A gray source goes back to one channel here. 16-bit pixels are left out, because Grayscale8
  // would cut them to 8 bits before PrepareFor could keep them.
  if (source && source->grayscale && !sixteen) image = image.convertToFormat(QImage::Format_Grayscale8);
  return SaveImage(path, image, source, options);
}

}  // namespace vek
