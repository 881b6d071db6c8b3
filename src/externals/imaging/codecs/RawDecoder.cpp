#include "externals/imaging/codecs/RawDecoder.h"

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/JpegCodec.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/Orientation.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

#include <libraw/libraw.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vek {
namespace {

// At best one bit of camera data for every 8 x 8 pixels.
constexpr qint64 kRawPixelsPerByte = 64 * 8;

void IgnoreDataError(void*, const char*, const int) {}
void IgnoreMemoryError(void*, const char*, const char*) {}

DecodeStatus StatusOf(int code) {
  switch (code) {
    case LIBRAW_SUCCESS: return DecodeStatus::Ok;
    case LIBRAW_IO_ERROR: return DecodeStatus::FileError;
    case LIBRAW_FILE_UNSUPPORTED:
    case LIBRAW_NOT_IMPLEMENTED: return DecodeStatus::Unsupported;
    case LIBRAW_UNSUFFICIENT_MEMORY:
    case LIBRAW_MEMPOOL_OVERFLOW: return DecodeStatus::OutOfMemory;
    case LIBRAW_TOO_BIG: return DecodeStatus::TooLarge;
    default: return DecodeStatus::Corrupt;
  }
}

Exiv2::Rational ToRational(double value, int denominator) {
  return Exiv2::Rational(int(std::lround(value * denominator)), denominator);
}

}  // namespace

int OrientationFromRawFlip(int flip) {
  // LibRaw's flip is a set of steps: 4 transposes, 2 mirrors the rows, 1 the columns. The mirrored ones matter too:
  // the picture LibRaw renders is turned by them, and its preview must turn alike.
  static constexpr int kOrientation[8] = {1, 2, 4, 3, 5, 8, 6, 7};
  return flip >= 0 && flip < 8 ? kOrientation[flip] : 1;
}

RawDecoder::RawDecoder() = default;
RawDecoder::~RawDecoder() { Close(); }

void RawDecoder::Close() {
  m_uprightSize = QSize();
  m_raw.reset();
  m_open = false;
}

DecodeStatus RawDecoder::Open(const QString& path) {
  Close();
  if (!IsRegularFile(path)) return DecodeStatus::FileError;
  try {
    m_raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    m_raw->set_dataerror_handler(IgnoreDataError, nullptr);
    m_raw->set_memerror_handler(IgnoreMemoryError, nullptr);
    libraw_output_params_t& params = m_raw->imgdata.params;
    params.output_bps = 16;
    params.use_camera_wb = 1;
    params.no_auto_bright = 1;
    params.output_color = 1;  // sRGB primaries
    params.gamm[0] = params.gamm[1] = 1.0;
    params.max_raw_memory_mb = 2048;
    const int code = m_raw->open_file(QFile::encodeName(path).constData());
    if (code != LIBRAW_SUCCESS) {
      const DecodeStatus status = StatusOf(code);
      Close();
      return status;
    }
    // A DNG states its white level. The library otherwise takes the brightest value in the file for white when it
    // comes above three quarters of it: a picture without clipped highlights came out up to a third brighter than its
    // preview, by how bright its brightest spot happened to be.
    if (m_raw->imgdata.idata.dng_version != 0) params.adjust_maximum_thr = 0.0f;
  } catch (...) {
    Close();
    return DecodeStatus::Corrupt;
  }
  const libraw_image_sizes_t& sizes = m_raw->imgdata.sizes;
  if (!DimensionsAllowed(sizes.raw_width, sizes.raw_height) || !DimensionsAllowed(sizes.width, sizes.height)) {
    Close();
    return DecodeStatus::TooLarge;
  }
  // The library fills what its data does not cover with black and calls that a picture: a file of a few
  // kilobytes claiming 15000 x 15000 pixels had a thread demosaic 225 million black pixels. No coding of camera
  // data comes near one bit per 8 x 8 pixels, the floor the JPEG reader holds frames to.
  if (!PixelDataFits(qint64(sizes.raw_width) * sizes.raw_height, QFileInfo(path).size(), kRawPixelsPerByte)) {
    Close();
    return DecodeStatus::Corrupt;
  }
  m_open = true;
  const QSize size(sizes.width, sizes.height);
  m_uprightSize = sizes.flip & 4 ? size.transposed() : size;
  return DecodeStatus::Ok;
}

QSize RawDecoder::UprightSize() const { return m_uprightSize; }

void RawDecoder::FillInfo(SourceInfo& info) const {
  if (!m_open) return;
  const libraw_data_t& data = m_raw->imgdata;
  info.isRaw = true;
  info.convertedToSrgb = true;
  info.storedSize = QSize(data.sizes.width, data.sizes.height);
  info.bitsPerChannel = 16;
  info.bitDepth = 48;
  const float* mul = data.color.cam_mul;
  if (mul[1] > 0.0f) {
    info.rawAsShotMultipliers = {mul[0] / mul[1], 1.0f, mul[2] / mul[1], (mul[3] > 0.0f ? mul[3] : mul[1]) / mul[1]};
  }
}

std::shared_ptr<ImageMetadata> RawDecoder::BuildMetadata() const {
  auto meta = std::make_shared<ImageMetadata>();
  if (!m_open) return meta;
  InitialiseExiv2();
  const libraw_data_t& data = m_raw->imgdata;
  Exiv2::ExifData& exif = meta->GetRecords().exif;
  try {
    if (data.idata.make[0]) exif["Exif.Image.Make"] = std::string(data.idata.make);
    if (data.idata.model[0]) exif["Exif.Image.Model"] = std::string(data.idata.model);
    if (data.other.shutter > 0.0f) {
      const double shutter = data.other.shutter;
      exif["Exif.Photo.ExposureTime"] =
          shutter < 1.0 ? Exiv2::Rational(1, int(std::lround(1.0 / shutter))) : ToRational(shutter, 10);
    }
    if (data.other.aperture > 0.0f) exif["Exif.Photo.FNumber"] = ToRational(data.other.aperture, 10);
    if (data.other.focal_len > 0.0f) exif["Exif.Photo.FocalLength"] = ToRational(data.other.focal_len, 10);
    if (data.other.iso_speed > 0.0f) exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(std::lround(data.other.iso_speed));
    if (data.other.timestamp > 0) {
      const QString stamp = QDateTime::fromSecsSinceEpoch(data.other.timestamp).toString("yyyy:MM:dd HH:mm:ss");
      exif["Exif.Photo.DateTimeOriginal"] = stamp.toStdString();
    }
    if (data.other.artist[0]) exif["Exif.Image.Artist"] = std::string(data.other.artist);
    if (data.other.desc[0]) exif["Exif.Image.ImageDescription"] = std::string(data.other.desc);
  } catch (...) {
    return std::make_shared<ImageMetadata>();
  }
  return meta;
}

DecodeStatus RawDecoder::Decode(bool halfSize, cv::Mat& linear, const std::atomic<bool>* cancel) {
  if (!m_open) return DecodeStatus::Unsupported;
  cv::Mat words;
  try {
    if (cancel)
      m_raw->set_progress_handler(
          [](void* flag, LibRaw_progress, int, int) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
          const_cast<std::atomic<bool>*>(cancel));
    m_raw->imgdata.params.half_size = halfSize ? 1 : 0;
    int code = m_raw->unpack();
    if (code == LIBRAW_SUCCESS) code = m_raw->dcraw_process();
    if (code != LIBRAW_SUCCESS) return StatusOf(code);
    int width = 0, height = 0, colors = 0, bits = 0;
    m_raw->get_mem_image_format(&width, &height, &colors, &bits);
    if (colors != 3 || bits != 16 || !DimensionsAllowed(width, height)) return DecodeStatus::Unsupported;
    words = BufferPool::Instance().Allocate(height, width, CV_16UC3);
    if (words.empty()) return DecodeStatus::OutOfMemory;
    code = m_raw->copy_mem_image(words.data, int(words.step), 0);
    if (code != LIBRAW_SUCCESS) return StatusOf(code);
    // LibRaw's buffers are no longer needed: free them before the float buffer to keep the peak down.
    m_raw->recycle();
    m_open = false;
  } catch (...) {
    return DecodeStatus::Corrupt;
  }
  cv::Mat out = BufferPool::Instance().Allocate(words.rows, words.cols, CV_32FC3);
  if (out.empty()) return DecodeStatus::OutOfMemory;
  ParallelFor(0, words.rows, 16, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const auto* src = words.ptr<quint16>(y);
      float* dst = out.ptr<float>(y);
      for (int i = 0; i < words.cols * 3; ++i) dst[i] = float(src[i]) * (1.0f / 65535.0f);
    }
  });
  linear = out;
  return DecodeStatus::Ok;
}

// The space the camera wrote its preview in: a camera set to Adobe RGB writes it so, and a DNG names it. Shown as
// sRGB, such a preview was dull, and the picture changed colour when the whole decode (in sRGB) took its place.
QByteArray RawDecoder::PreviewProfile() const {
  const libraw_colordata_t& color = m_raw->imgdata.color;
  // DNG's numbering: 0 not said, 1 grey of gamma 2.2, 2 sRGB, 3 Adobe RGB, 4 ProPhoto RGB. (The library does not
  // flag the tag as read.)
  switch (color.dng_levels.preview_colorspace) {
    case 1: return ColorProfile::GrayGamma22();
    case 2: return {};
    case 3: return ColorProfile::AdobeRgb();
    case 4: return ColorProfile::ProPhotoRgb();
    default: break;
  }
  // Other camera files name Adobe RGB in their EXIF records or in their maker's notes.
  const bool adobe = color.ExifColorSpace == LIBRAW_COLORSPACE_AdobeRGB ||
                     m_raw->imgdata.makernotes.common.ColorSpace == LIBRAW_COLORSPACE_AdobeRGB;
  return adobe ? ColorProfile::AdobeRgb() : QByteArray();
}

QImage RawDecoder::Preview(int minimumSide) {
  if (!m_open) return {};
  QImage image;
  try {
    if (m_raw->unpack_thumb() != LIBRAW_SUCCESS) return {};
    int code = 0;
    libraw_processed_image_t* thumb = m_raw->dcraw_make_mem_thumb(&code);
    if (!thumb) return {};
    if (thumb->type == LIBRAW_IMAGE_JPEG) {
      JpegDecoder decoder(QByteArray(reinterpret_cast<const char*>(thumb->data), int(thumb->data_size)));
      if (decoder.ReadHeader()) {
        if (decoder.Header().iccProfile.isEmpty()) decoder.SetProfile(PreviewProfile());
        decoder.SetScaleForMinimumSide(minimumSide);
        decoder.DecodeToImage(image);
      }
    } else if (thumb->type == LIBRAW_IMAGE_BITMAP && thumb->bits == 8 && (thumb->colors == 3 || thumb->colors == 1) &&
               qint64(thumb->width) * thumb->height * thumb->colors <= qint64(thumb->data_size)) {
      const QImage::Format format = thumb->colors == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
      const QImage view(thumb->data, thumb->width, thumb->height, thumb->width * thumb->colors, format);
      image = view.convertToFormat(QImage::Format_RGB32);
      ShowThroughProfile(image, PreviewProfile());
    }
    LibRaw::dcraw_clear_mem(thumb);
  } catch (...) {
    return {};
  }
  if (image.isNull()) return {};
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  return ApplyOrientation(image, OrientationFromRawFlip(m_raw->imgdata.sizes.flip));
}

DecodeStatus ReadRaw(const QString& path, const DecodeOptions& options, SourceInfo& info, SourcePixels& out,
                     std::shared_ptr<ImageMetadata>& metadata) {
  RawDecoder raw;
  const DecodeStatus opened = raw.Open(path);
  if (opened != DecodeStatus::Ok) return opened;
  raw.FillInfo(info);
  if (!metadata || !metadata->HasExif()) metadata = raw.BuildMetadata();
  const QSize size = raw.UprightSize();
  const bool half = options.minimumSide > 0 && std::max(size.width(), size.height()) / 2 >= options.minimumSide;
  return raw.Decode(half, out.linear, options.cancel);
}

}  // namespace vek
