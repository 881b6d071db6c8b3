/*
 * Makes small upright pictures by the cheapest route each format offers. LoadThumbnail finds the
 * format from the file and hands JPEG, camera RAW, HEIF and AVIF to a function of their own, which
 * looks for a preview inside the file first. When that yields nothing and the failure is not
 * final, it falls back on the general decoder, which also serves every other format. The status is
 * what steers this: a null image with Ok or Unsupported means "decode the picture", while Corrupt,
 * TooLarge or FileError end the attempt. State lives in locals and is passed down by reference.
 */
#include "externals/imaging/codecs/Thumbnailer.h"

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/HeifDecoder.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/RawDecoder.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/Orientation.h"
#include "externals/imaging/pixels/Resample.h"

#include <QFile>

namespace vek {
namespace {

// Empty when the records hold no thumbnail or Exiv2 throws; the caller then decodes the main
// picture. The bytes are copied, since Exiv2's buffer is released on return.
QByteArray ExifThumbnailOf(const ImageMetadata& metadata) {
  try {
    const Exiv2::DataBuf buffer = Exiv2::ExifThumbC(metadata.GetRecords().exif).copy();
    if (buffer.size_ <= 0) return {};
    return QByteArray(reinterpret_cast<const char*>(buffer.pData_), int(buffer.size_));
  } catch (...) {
    return {};
  }
}

QImage JpegThumbnail(const QString& path, int maxSide, SourceInfo& info, DecodeStatus& status) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    status = DecodeStatus::FileError;
    return {};
  }
  // Checked before reading, so an oversized file is not loaded into memory first.
  if (file.size() > kMaxFileBytes) {
    status = DecodeStatus::TooLarge;
    return {};
  }
  const QByteArray bytes = file.readAll();
  JpegDecoder decoder(bytes);
  if (!decoder.ReadHeader()) {
    status = decoder.LastStatus();
    return {};
  }
  const JpegHeader& header = decoder.Header();
  const auto metadata = ImageMetadata::ReadFromExifBlock(header.exif);
  const int orientation = metadata->Orientation();
  // Has to come before decoding, so that a picture without an embedded profile is converted from
  // the space its records name.
  if (header.iccProfile.isEmpty()) decoder.SetProfile(ProfileNamedByRecords(*metadata));
  info.format = "jpeg";
  info.storedSize = header.size;
  info.size = OrientationSwapsSides(orientation) ? header.size.transposed() : header.size;
  info.orientation = orientation;
  info.metadata = metadata;

  QImage image;
  // The camera's own small preview, when it is big enough, costs almost nothing to decode. Previews of another
  // aspect carry black bars and are not used.
  const QByteArray embedded = ExifThumbnailOf(*metadata);
  if (!embedded.isEmpty()) {
    JpegDecoder thumb(embedded);
    if (thumb.ReadHeader()) {
      const QSize small = thumb.Header().size;
      const double aspect = double(header.size.width()) / header.size.height();
      // The aspects may differ by 2 percent, which allows for rounding in small sizes. For a 6000
      // x 4000 picture (1.5), a 160 x 107 preview (1.495) passes and a 160 x 120 one (1.333) does
      // not.
      const bool sameAspect = std::abs(double(small.width()) / small.height() - aspect) < aspect * 0.02;
      if (sameAspect && std::max(small.width(), small.height()) >= maxSide &&
          thumb.DecodeToImage(image) != DecodeStatus::Ok)
        image = QImage();
      if (!image.isNull() && thumb.Header().iccProfile.isEmpty()) ShowThroughProfile(image, header.iccProfile);
    }
  }
  if (image.isNull()) {
    decoder.SetScaleForMinimumSide(maxSide);
    status = decoder.DecodeToImage(image);
    if (status != DecodeStatus::Ok) return {};
  }
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  status = DecodeStatus::Ok;
  // Scaled first so that fewer pixels have to be turned. The limit is the same for both sides, so
  // turning cannot break it.
  return ApplyOrientation(ScaleToFit(image, maxSide), orientation);
}

QImage RawThumbnail(const QString& path, int maxSide, SourceInfo& info, DecodeStatus& status) {
  RawDecoder raw;
  status = raw.Open(path);
  if (status != DecodeStatus::Ok) return {};
  info.format = "raw";
  info.size = raw.UprightSize();
  raw.FillInfo(info);
  QImage image = raw.Preview(maxSide);
  if (image.isNull()) {
    DecodeOptions options;
    options.readMetadata = false;
    options.minimumSide = maxSide;
    // Passes no info, as the RAW decoder has already filled it. On failure the status set here
    // decides whether LoadThumbnail tries again.
    image = DecodeDisplayImage(path, options, nullptr, &status);
    if (image.isNull()) return {};
  }
  status = DecodeStatus::Ok;
  return ScaleToFit(image, maxSide);
}

// The file's own thumbnail when it is big enough; else nothing, and the caller decodes the whole picture.
QImage HeifThumbnail(const QString& path, int maxSide, SourceInfo& info, DecodeStatus& status) {
  HeifDecoder heif;
  status = heif.Open(path);
  if (status != DecodeStatus::Ok) return {};
  info.format = FormatOfFile(path, FileHead(path));
  heif.FillInfo(info);
  info.size = heif.UprightSize();
  // When there is no thumbnail of sufficient size the status stays Ok, and the null image makes
  // LoadThumbnail decode the picture itself.
  const QImage image = heif.Thumbnail(maxSide);
  return image.isNull() ? QImage() : ScaleToFit(image, maxSide);
}

}  // namespace

QImage LoadThumbnail(const QString& path, int maxSide, SourceInfo* infoOut, DecodeStatus* statusOut) {
  SourceInfo info;
  info.path = path;
  // Stays as it is for formats without a function of their own, which lets them through to the
  // general decoder. It is also the answer when maxSide is zero or negative.
  DecodeStatus status = DecodeStatus::Unsupported;
  QImage thumbnail;
  if (!IsRegularFile(path)) {
    status = DecodeStatus::FileError;
  } else if (maxSide > 0) {
    const QByteArray format = FormatOfFile(path, FileHead(path));
    if (format == "jpeg") {
      thumbnail = JpegThumbnail(path, maxSide, info, status);
    } else if (format == "raw") {
      thumbnail = RawThumbnail(path, maxSide, info, status);
    } else if (format == "heif" || format == "avif") {
      thumbnail = HeifThumbnail(path, maxSide, info, status);
    }
    // These three failures concern the file itself, so a second decoder would gain nothing.
    if (thumbnail.isNull() && status != DecodeStatus::Corrupt && status != DecodeStatus::TooLarge &&
        status != DecodeStatus::FileError) {
      DecodeOptions options;
      options.readMetadata = false;
      options.minimumSide = maxSide;
      const QImage image = DecodeDisplayImage(path, options, &info, &status);
      thumbnail = ScaleToFit(image, maxSide);
    }
  }
  if (infoOut) *infoOut = info;
  // A picture that was decoded but has no thumbnail is reported as out of memory, so a caller
  // never gets Ok with a null image.
  if (statusOut) *statusOut = thumbnail.isNull() && status == DecodeStatus::Ok ? DecodeStatus::OutOfMemory : status;
  return thumbnail;
}

}  // namespace vek
