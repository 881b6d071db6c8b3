/*
 * Opens a picture file and turns it into upright, colour-managed pixels, either as linear floats
 * or as 8-bit display pixels, with a description beside them. Begin picks the format and runs its
 * reader; the result travels in a Decoding, where a JPEG has only had its header read while other
 * formats already hold pixels. The public functions then convert those pixels, turn them by
 * OrientationOf and finish with CompleteInfo, which needs the metadata and the final size. A
 * missing profile has to be filled in from the records before conversion, since conversion and
 * colour space name both depend on it. Failures travel as a DecodeStatus, and a step runs only
 * while the status is Ok.
 */
#include "externals/imaging/codecs/ImageDecoder.h"

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/HeifDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/RawDecoder.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/Orientation.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include <QFile>

namespace vek {
namespace {

// Formats whose records Begin reads from the file by path. HEIF and AVIF are absent because
// ReadHeif is handed the metadata pointer to fill.
bool FormatCarriesRecords(const QByteArray& format) {
  return format == "jpeg" || format == "png" || format == "tiff" || format == "webp" || format == "raw";
}

// Formats whose EXIF orientation we honour. RAW files are turned by LibRaw itself, HEIF and AVIF pictures by their
// own rotation, which their EXIF orientation only repeats.
bool FormatCarriesOrientation(const QByteArray& format) {
  return format == "jpeg" || format == "png" || format == "tiff" || format == "webp";
}

bool IsHeifFormat(const QByteArray& format) { return format == "heif" || format == "avif"; }

DecodeStatus ReadWholeFile(QFile& file, QByteArray& data) {
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (file.size() > kMaxFileBytes) return DecodeStatus::TooLarge;
  data = file.readAll();
  // An empty result has two meanings: a file of zero bytes is Corrupt, while a file that has a
  // size but yields nothing could not be read.
  if (data.isEmpty()) return file.size() == 0 ? DecodeStatus::Corrupt : DecodeStatus::FileError;
  return DecodeStatus::Ok;
}

QString ColorSpaceName(const SourceInfo& info) {
  // A reader that knows the space by a name of its own, where no profile describes it, has said so.
  if (!info.colorSpaceName.isEmpty()) return info.colorSpaceName;
  // 65535 is the EXIF value for "uncalibrated". A missing tag reads as 1, which is sRGB, so
  // pictures without records end at the "sRGB" fallback below.
  const bool uncalibrated =
      info.metadata && info.metadata->Number(QStringLiteral("Exif.Photo.ColorSpace"), 1.0) == 65535.0;
  // A space the records name keeps the records' own word for it.
  if (!info.iccProfile.isEmpty() && !(info.iccProfileImplied && uncalibrated)) {
    const QString description = ColorProfile::Description(info.iccProfile);
    if (!description.isEmpty()) return description;
  }
  if (uncalibrated) return QStringLiteral("Uncalibrated");
  return QStringLiteral("sRGB");
}

// Qt's readers give a picture that states no resolution (a PNG without its pHYs chunk) Qt's own default.
bool IsReaderDefaultResolution(const SourceInfo& info) {
  // A JPEG's resolution comes from its own header, not from a Qt reader, so it is never taken for
  // a default.
  if (info.format == "jpeg") return false;
  // A fresh 1x1 image carries Qt's default resolution. The comparison is in whole dots per metre,
  // the unit QImage stores: with a default of 3780, a dpi of 96 gives 96 / 0.0254 = 3779.5, rounds
  // to 3780 and matches.
  const long dotsPerMeter = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
  return std::lround(info.dpiX / 0.0254) == dotsPerMeter && std::lround(info.dpiY / 0.0254) == dotsPerMeter;
}

// The steps every decode shares once the reader is done: metadata, orientation, resolution, colour space name.
void CompleteInfo(SourceInfo& info, const std::shared_ptr<ImageMetadata>& metadata, const QSize& uprightSize) {
  // From here on info.metadata is never null, which the lines below and the users of the finished
  // description rely on.
  info.metadata = metadata ? metadata : std::make_shared<ImageMetadata>();
  info.size = uprightSize;
  // A resolution the records state beats a reader's default: saved, the picture would say both and disagree.
  if (info.dpiX <= 0.0 || info.dpiY <= 0.0 || IsReaderDefaultResolution(info)) {
    const double x = info.metadata->DpiX(), y = info.metadata->DpiY();
    // Both axes are replaced together and only when both are known, so a resolution never mixes
    // two sources.
    if (x > 0.0 && y > 0.0) info.dpiX = x, info.dpiY = y;
  }
  // One missing axis resets both to 72, so a finished description always has a positive
  // resolution.
  if (info.dpiX <= 0.0 || info.dpiY <= 0.0) info.dpiX = info.dpiY = 72.0;
  if (info.format == "tiff")
    info.tiffCompression = int(info.metadata->Number(QStringLiteral("Exif.Image.Compression"), 1.0));
  // This comes after info.metadata is set, because ColorSpaceName looks there for the uncalibrated
  // mark.
  info.colorSpaceName = ColorSpaceName(info);
}

// Text found by Qt's reader is added under its own key. Values that are blank after trimming are
// skipped, so they set nothing in the metadata.
void TakeTextChunks(const QImage& image, ImageMetadata& metadata) {
  for (const QString& key : image.textKeys()) {
    const QString value = image.text(key).trimmed();
    if (value.isEmpty()) continue;
    metadata.SetText(key, value);
  }
}

// Names the layout a profile conversion will read. Formats without a case of their own, such as
// indexed or 24-bit images, count as Bgra8, which is true only once InLayout has converted them;
// the two functions must change together.
PixelLayout LayoutFor(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Grayscale8: return PixelLayout::Gray8;
    case QImage::Format_Grayscale16: return PixelLayout::Gray16;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied: return PixelLayout::Rgba16;
    default: return PixelLayout::Bgra8;
  }
}

// Brings the image into the memory layout LayoutFor promised. Premultiplied 16-bit pixels become
// straight ones, because a profile's curves are not linear and would give wrong colours on values
// already scaled by alpha. Gray images pass through unchanged.
QImage InLayout(const QImage& image, PixelLayout layout) {
  if (layout == PixelLayout::Bgra8 && image.format() != QImage::Format_RGB32 &&
      image.format() != QImage::Format_ARGB32)
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (layout == PixelLayout::Rgba16 && image.format() == QImage::Format_RGBA64_Premultiplied)
    return image.convertToFormat(QImage::Format_RGBA64);
  return image;
}

cv::Mat ToLinear(const QImage& input, const QByteArray& icc, cv::Mat& alpha) {
  const PixelLayout layout = LayoutFor(input);
  const auto profile = ColorProfile::ToLinear(icc, layout);
  // Without a usable profile the pixels are taken as sRGB.
  if (!profile) return ImageToLinear(input, &alpha);
  const QImage image = InLayout(input, layout);
  cv::Mat linear = BufferPool::Instance().Allocate(image.height(), image.width(), CV_32FC3);
  // An empty matrix is how a failed allocation is reported; DecodeImage turns it into OutOfMemory.
  if (linear.empty()) return {};
  // Each row is read and written by its own index alone, so the strips can run in parallel without
  // locking.
  ParallelFor(0, image.height(), 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) profile->Convert(image.constScanLine(y), linear.ptr<float>(y), image.width());
  });
  alpha = AlphaPlane(image);
  return linear;
}

// Takes the decoded pixels over: converted in place, they are not copied first (a 24 MP 16-bit picture cost more
// copying its 190 MB than converting them).
QImage ToDisplay(QImage image, const QByteArray& icc) {
  PixelLayout layout = LayoutFor(image);
  // A gray row has no room for three colour channels, and the conversion below writes back into
  // the same row. The image is therefore widened to 32 bits first, and GrayInBgra8 tells the
  // profile that the gray value sits in a four-byte pixel.
  if ((layout == PixelLayout::Gray8 || layout == PixelLayout::Gray16) && ColorProfile::IsGray(icc)) {
    image = image.convertToFormat(QImage::Format_RGB32);
    layout = PixelLayout::GrayInBgra8;
  }
  if (const auto profile = ColorProfile::ToSrgb(icc, layout)) {
    image = InLayout(image, layout);
    // scanLine() detaches a shared image on first use. Doing it here, on one thread, keeps the
    // parallel rows below from each triggering a copy and writing into different buffers.
    image.detach();
    ParallelFor(0, image.height(), 16, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) profile->Convert(image.constScanLine(y), image.scanLine(y), image.width());
    });
  }
  // Every path ends in one of the two 32-bit formats, including a picture without a profile and a
  // 16-bit one converted in its own layout above.
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

DecodeStatus ReadOtherFormat(const QString& path, QFile& file, const QByteArray& format, SourceInfo& info,
                             SourcePixels& pixels) {
  // These readers work from the bytes in memory, so the open file is used here; the readers
  // further down open the path themselves, which is why it is closed first.
  if (format == "pcx" || format == "ras" || format == "tga" || format == "wmf" || format == "emf") {
    QByteArray data;
    const DecodeStatus read = ReadWholeFile(file, data);
    if (read != DecodeStatus::Ok) return read;
    if (format == "pcx") return ReadPcx(data, info, pixels);
    if (format == "ras") return ReadSunRaster(data, info, pixels);
    if (format == "tga") return ReadTga(data, info, pixels);
    if (format == "wmf") return ReadWmf(data, info, pixels);
    return ReadEmf(data, info, pixels);
  }
  file.close();
  if (format == "tiff") {
    const DecodeStatus cmyk = ReadCmykTiff(path, info, pixels);
    // Unsupported here means the file is not one for the CMYK reader, so Qt gets its turn. Any
    // other status, success or failure, is final.
    if (cmyk != DecodeStatus::Unsupported) return cmyk;
  }
  return ReadWithQt(path, format, info, pixels);
}

// Everything but the conversion of the pixels: one path for the working buffer and for display pixels.
struct Decoding {
  // The remaining fields can be relied on only when this is Ok. Then either jpeg is set and its
  // pixels are still to be decoded, or pixels holds a linear matrix or an image; callers test in
  // that order.
  DecodeStatus status = DecodeStatus::Ok;
  SourceInfo info;
  std::shared_ptr<ImageMetadata> metadata;
  std::unique_ptr<JpegDecoder> jpeg;
  QByteArray jpegData;
  SourcePixels pixels;
};

// Cameras set to Adobe RGB name the space in their records alone: taken as sRGB, their pictures look dull on screen
// and in every save.
void TakeProfileNamedByRecords(Decoding& d) {
  // A profile embedded in the file always wins over what the records say.
  if (!d.info.iccProfile.isEmpty() || !d.metadata) return;
  d.info.iccProfile = ProfileNamedByRecords(*d.metadata);
  // The mark lets ColorSpaceName keep "Uncalibrated" for a picture whose profile was only
  // inferred, rather than show the inferred profile's description.
  d.info.iccProfileImplied = !d.info.iccProfile.isEmpty();
  // The JPEG decoder converts the pixels itself, so it has to be told of the inferred profile
  // before decoding starts.
  if (d.jpeg && d.info.iccProfileImplied) d.jpeg->SetProfile(d.info.iccProfile);
}

// Runs a file up to the point where pixels exist or, for JPEG, can be decoded. A knownFormat skips
// the detection, which is how a wrongly named file is started again as what it really is.
Decoding Begin(const QString& path, const DecodeOptions& options, const QByteArray& knownFormat = {}) {
  Decoding d;
  d.info.path = path;
  QFile file(path);
  if (!IsRegularFile(path) || !file.open(QIODevice::ReadOnly)) {
    d.status = DecodeStatus::FileError;
    return d;
  }
  // peek leaves the read position at the start, so ReadWholeFile still gets the whole file.
  const QByteArray head = file.peek(64);
  d.info.format = knownFormat.isEmpty() ? FormatOfFile(path, head) : knownFormat;
  const QByteArray& format = d.info.format;
  if (format.isEmpty()) {
    d.status = DecodeStatus::Unsupported;
    return d;
  }
  // Only JPEG can do without this read, because its header hands over the EXIF block below. The
  // other formats listed need their records for orientation or colour even when the caller asked
  // for no metadata.
  if (FormatCarriesRecords(format) && (options.readMetadata || format != "jpeg"))
    d.metadata = ImageMetadata::ReadFromFile(path);

  if (format == "jpeg") {
    d.status = ReadWholeFile(file, d.jpegData);
    if (d.status != DecodeStatus::Ok) return d;
    d.jpeg = std::make_unique<JpegDecoder>(d.jpegData);
    if (!d.jpeg->ReadHeader()) {
      d.status = d.jpeg->LastStatus();
      return d;
    }
    const JpegHeader& header = d.jpeg->Header();
    // Covers both metadata that was not asked for and a read that gave none; orientation and
    // colour space are then still taken from the EXIF block.
    if (!d.metadata) d.metadata = ImageMetadata::ReadFromExifBlock(header.exif);
    if (!header.comment.isEmpty() && d.metadata->Comment().isEmpty()) d.metadata->SetComment(header.comment);
    d.info.storedSize = header.size;
    // Bits per pixel, not per channel: three components give 24, one gives 8.
    d.info.bitDepth = header.components * 8;
    d.info.grayscale = header.components == 1;
    d.info.jpegQuality = header.quality;
    d.info.jpegChroma444 = header.chroma444;
    d.info.iccProfile = header.iccProfile;
    d.info.dpiX = header.dpiX;
    d.info.dpiY = header.dpiY;
    // Needs both the header's profile and the metadata in place, so it stays after them.
    TakeProfileNamedByRecords(d);
    d.jpeg->SetScaleForMinimumSide(options.minimumSide);
    return d;
  }
  if (format == "raw") {
    d.status = ReadRaw(path, options, d.info, d.pixels, d.metadata);
    // A file named like a camera file may hold an ordinary picture.
    if (d.status != DecodeStatus::Unsupported || FormatFromSignature(head).isEmpty()) return d;
    // Starts over with the format the first bytes show, ignoring the name; the half-filled
    // Decoding is dropped.
    return Begin(path, options, FormatFromSignature(head));
  }
  if (IsHeifFormat(format)) {
    file.close();
    d.status = ReadHeif(path, options, d.info, d.pixels, d.metadata);
    return d;
  }
  d.status = ReadOtherFormat(path, file, format, d.info, d.pixels);
  // Text chunks exist only on a QImage, and an inferred profile matters only for pixels not yet
  // converted, so readers that deliver linear pixels skip this step.
  if (d.status == DecodeStatus::Ok && !d.pixels.image.isNull()) {
    if (!d.metadata) d.metadata = std::make_shared<ImageMetadata>();
    TakeTextChunks(d.pixels.image, *d.metadata);
    TakeProfileNamedByRecords(d);
  }
  return d;
}

// Gives 1, meaning upright, for formats turned by their own reader. Turning them again by their
// EXIF value would rotate them twice.
int OrientationOf(const Decoding& d) {
  return FormatCarriesOrientation(d.info.format) && d.metadata ? d.metadata->Orientation() : 1;
}

// The embedded preview of a camera file, with the file's description. Unsupported when there is none.
DecodedImage RawPreview(const QString& path, const DecodeOptions& options, bool* complete) {
  DecodedImage result;
  RawDecoder raw;
  result.status = raw.Open(path);
  if (result.status != DecodeStatus::Ok) return result;
  const QImage preview = raw.Preview(options.minimumSide);
  if (preview.isNull()) {
    result.status = DecodeStatus::Unsupported;
    return result;
  }
  SourceInfo info;
  info.path = path;
  info.format = "raw";
  raw.FillInfo(info);
  std::shared_ptr<ImageMetadata> metadata = options.readMetadata ? ImageMetadata::ReadFromFile(path) : nullptr;
  // If the file's records were not wanted or hold no EXIF, the description is built from what the
  // RAW reader itself knows.
  if (!metadata || !metadata->HasExif()) metadata = raw.BuildMetadata();
  // The size is that of the full picture, not of the preview, as the caller lays out its view for
  // the picture to come.
  CompleteInfo(info, metadata, raw.UprightSize());
  result.pixels.rgb = ImageToLinear(preview);
  if (result.pixels.IsEmpty()) result.status = DecodeStatus::OutOfMemory;
  if (complete) *complete = false;
  result.info = info;
  return result;
}

}  // namespace

// Converts in place and always leaves the preview in Format_RGB32, even when the profile gives no
// conversion and the colours stay as they were.
void ShowThroughProfile(QImage& preview, const QByteArray& icc) {
  if (preview.format() != QImage::Format_RGB32) preview = preview.convertToFormat(QImage::Format_RGB32);
  const auto profile = ColorProfile::ToSrgb(icc, PixelLayout::Bgra8);
  if (!profile) return;
  for (int y = 0; y < preview.height(); ++y)
    profile->Convert(preview.constScanLine(y), preview.scanLine(y), preview.width());
}

// Adobe RGB is recognised in two ways: a colour space of 2, or 65535 together with the
// interoperability index "R03". So 65535 alone gives an empty result, as does a missing tag, which
// reads as 1.
QByteArray ProfileNamedByRecords(const ImageMetadata& metadata) {
  constexpr double kUncalibrated = 0xFFFF, kAdobeRgb = 2;
  const double space = metadata.Number(QStringLiteral("Exif.Photo.ColorSpace"), 1.0);
  const bool adobeOption = metadata.Text(QStringLiteral("Exif.Iop.InteroperabilityIndex")).trimmed() == "R03";
  if (space == kAdobeRgb || (space == kUncalibrated && adobeOption)) return ColorProfile::AdobeRgb();
  return {};
}

DecodedImage DecodePreviewImage(const QString& path, const DecodeOptions& options, bool* complete) {
  DecodedImage result;
  // Set first, so that every early return below reports an incomplete picture.
  if (complete) *complete = false;
  if (!IsRegularFile(path)) {
    result.status = DecodeStatus::FileError;
    return result;
  }
  const QByteArray head = FileHead(path);
  const QByteArray format = FormatOfFile(path, head);
  if (format == "raw") {
    result = RawPreview(path, options, complete);
    // A file named like a camera file may hold an ordinary picture.
    if (result.status != DecodeStatus::Unsupported || FormatFromSignature(head) != "jpeg") return result;
  } else if (format != "jpeg") {
    result.status = DecodeStatus::Unsupported;
    return result;
  }
  DecodeOptions headerOnly = options;
  headerOnly.minimumSide = 0;
  Decoding d = Begin(path, headerOnly, "jpeg");
  result.info = d.info;
  result.status = d.status;
  if (d.status != DecodeStatus::Ok) return result;
  d.jpeg->SetScaleForMinimumSide(options.minimumSide);
  // Compared after the scale is set: a 6000x4000 picture decoded at half scale comes out at
  // 3000x2000, so it is not whole.
  const bool whole = d.jpeg->OutputSize() == d.jpeg->Header().size;
  WorkingImage pixels;
  QImage display, fitted;
  const int orientation = OrientationOf(d);
  // displayFit describes the upright picture, but the decoder shrinks before the turn. For a
  // picture lying on its side, a fit of 800x600 is passed as 600x800 and becomes 800x600 again
  // once ApplyOrientation has run.
  const QSize fit = OrientationSwapsSides(orientation) ? options.displayFit.transposed() : options.displayFit;
  result.status = d.jpeg->DecodeToLinear(pixels, {&display, &fitted, fit, options.linearWithDisplay});
  if (result.status != DecodeStatus::Ok) return result;
  if (orientation != 1) {
    pixels.rgb = ApplyOrientation(pixels.rgb, orientation);
    display = ApplyOrientation(display, orientation);
    fitted = ApplyOrientation(fitted, orientation);
  }
  // Either kind of pixels is enough, because with linearWithDisplay off the linear ones are left
  // empty on purpose.
  if (pixels.rgb.empty() && display.isNull()) {
    result.status = DecodeStatus::OutOfMemory;
    return result;
  }
  d.info.orientation = orientation;
  const QSize stored = d.jpeg->Header().size;
  // The size comes from the header because the decoded pixels may be reduced; its sides are
  // swapped when the orientation swaps them.
  CompleteInfo(d.info, d.metadata, OrientationSwapsSides(orientation) ? stored.transposed() : stored);
  result.info = d.info;
  result.pixels = pixels;
  result.display = display;
  result.fittedDisplay = fitted;
  if (complete) *complete = whole;
  return result;
}

DecodedImage DecodeImage(const QString& path, const DecodeOptions& options) {
  DecodedImage result;
  // The flag is optional and is looked at between steps here; the JPEG decoder also receives it to
  // stop while decoding.
  const auto cancelled = [&] { return options.cancel && options.cancel->load(); };
  Decoding d = Begin(path, options);
  result.info = d.info;
  // Cancellation takes precedence over whatever status the reader returned.
  result.status = cancelled() ? DecodeStatus::Cancelled : d.status;
  if (result.status != DecodeStatus::Ok) return result;

  WorkingImage pixels;
  if (d.jpeg) {
    d.jpeg->SetCancelFlag(options.cancel);
    result.status = d.jpeg->DecodeToLinear(pixels);
  } else if (!d.pixels.linear.empty()) {
    // Linear pixels from a reader are used as they are; no profile is applied to them here.
    pixels.rgb = d.pixels.linear;
    pixels.alpha = d.pixels.alpha;
  } else {
    pixels.rgb = ToLinear(d.pixels.image, d.info.iccProfile, pixels.alpha);
    d.pixels.image = QImage();  // the 8/16-bit copy is not needed any more: keep the peak low
    if (pixels.IsEmpty()) result.status = DecodeStatus::OutOfMemory;
  }
  if (result.status == DecodeStatus::Ok && cancelled()) result.status = DecodeStatus::Cancelled;
  if (result.status != DecodeStatus::Ok) return result;

  const int orientation = OrientationOf(d);
  if (orientation != 1) {
    pixels.rgb = ApplyOrientation(pixels.rgb, orientation);
    if (pixels.HasAlpha()) pixels.alpha = ApplyOrientation(pixels.alpha, orientation);
    // The pixels were not empty before the turn, so an empty result means the turned copy could
    // not be allocated.
    if (pixels.rgb.empty()) {
      result.status = DecodeStatus::OutOfMemory;
      return result;
    }
  }
  d.info.orientation = orientation;
  // Transparency is reported only when the reader found it and an alpha plane was really produced.
  d.info.hasAlpha = d.info.hasAlpha && pixels.HasAlpha();
  // Here the size is that of the delivered, turned pixels, so with a minimumSide it can be smaller
  // than the stored picture.
  CompleteInfo(d.info, d.metadata, QSize(pixels.Width(), pixels.Height()));
  result.info = d.info;
  result.pixels = pixels;
  return result;
}

QImage DecodeDisplayImage(const QString& path, const DecodeOptions& options, SourceInfo* info, DecodeStatus* status) {
  Decoding d = Begin(path, options);
  QImage image;
  if (d.status == DecodeStatus::Ok) {
    if (d.jpeg) {
      d.status = d.jpeg->DecodeToImage(image);
      if (d.status == DecodeStatus::Ok && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    } else if (!d.pixels.linear.empty()) {
      image = LinearToImage8(d.pixels.linear, d.pixels.alpha);
    } else {
      // The image is moved so that ToDisplay can convert it in place; a second holder would force
      // a full copy at its detach.
      image = ToDisplay(std::move(d.pixels.image), d.info.iccProfile);
    }
    // A null image with an Ok status can only mean that a conversion found no memory, so it is
    // given a status of its own.
    if (d.status == DecodeStatus::Ok && image.isNull()) d.status = DecodeStatus::OutOfMemory;
  }
  if (d.status == DecodeStatus::Ok) {
    const int orientation = OrientationOf(d);
    image = ApplyOrientation(image, orientation);
    if (image.isNull()) d.status = DecodeStatus::OutOfMemory;
    d.info.orientation = orientation;
    CompleteInfo(d.info, d.metadata, image.size());
  }
  // Both outputs are filled on failure too; info then holds just what was learnt before the
  // failing step.
  if (info) *info = d.info;
  if (status) *status = d.status;
  return d.status == DecodeStatus::Ok ? image : QImage();
}

}  // namespace vek
