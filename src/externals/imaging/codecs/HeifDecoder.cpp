#include "externals/imaging/codecs/HeifDecoder.h"

#include "externals/imaging/codecs/ColorProfile.h"
#include "externals/imaging/codecs/ExifRecords.h"
#include "externals/imaging/codecs/HevcStreamColour.h"
#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/codecs/SourcePixels.h"
#include "externals/imaging/pixels/SrgbLinear.h"

#include <libheif/heif.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace vek {
namespace {

// EXIF and XMP blocks are a few kilobytes; a block claiming more than this is not metadata worth reading.
constexpr size_t kMaxMetadataBytes = size_t(16) << 20;
constexpr size_t kMaxProfileBytes = size_t(32) << 20;

void InitialiseLibheif() {
  static std::once_flag once;
  std::call_once(once, [] { heif_init(nullptr); });
}

DecodeStatus StatusOf(const heif_error& error) {
  if (error.subcode == heif_suberror_Security_limit_exceeded) return DecodeStatus::TooLarge;
  switch (error.code) {
    case heif_error_Ok: return DecodeStatus::Ok;
    case heif_error_Input_does_not_exist: return DecodeStatus::FileError;
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
    case heif_error_Plugin_loading_error: return DecodeStatus::Unsupported;
    case heif_error_Memory_allocation_error: return DecodeStatus::OutOfMemory;
    default: return DecodeStatus::Corrupt;
  }
}

struct ImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HandleRelease {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
using HeifImage = std::unique_ptr<heif_image, ImageRelease>;
using HeifHandle = std::unique_ptr<heif_image_handle, HandleRelease>;

bool IsChromaticity(float x, float y) { return x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f; }

// The colour description of AVIF pictures and of HEIF pictures without a profile. BT.709 primaries (sRGB's) and
// standard-range curves need nothing: their pictures are shown as sRGB, as browsers and phones show them. Other
// primaries (Display P3, BT.2020) get a profile of those primaries over the sRGB curve. High dynamic range curves
// (PQ, HLG) have no profile of this kind: HdrTransfer converts those pictures.
QByteArray ProfileOfNclx(const heif_color_profile_nclx& nclx) {
  const bool srgbPrimaries = nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                             nclx.color_primaries == heif_color_primaries_unspecified;
  const heif_transfer_characteristics transfer = nclx.transfer_characteristics;
  if (srgbPrimaries || HdrTransfer::CurveOf(transfer) != HdrCurve::None) return {};
  if (!IsChromaticity(nclx.color_primary_red_x, nclx.color_primary_red_y) ||
      !IsChromaticity(nclx.color_primary_green_x, nclx.color_primary_green_y) ||
      !IsChromaticity(nclx.color_primary_blue_x, nclx.color_primary_blue_y) ||
      !IsChromaticity(nclx.color_primary_white_x, nclx.color_primary_white_y))
    return {};
  double gamma = 0.0;  // sRGB's curve
  if (transfer == heif_transfer_characteristic_linear) gamma = 1.0;
  if (transfer == heif_transfer_characteristic_ITU_R_BT_470_6_System_M) gamma = 2.2;
  if (transfer == heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G) gamma = 2.8;
  return ColorProfile::MatrixProfile({nclx.color_primary_white_x, nclx.color_primary_white_y, nclx.color_primary_red_x,
                                      nclx.color_primary_red_y, nclx.color_primary_green_x, nclx.color_primary_green_y,
                                      nclx.color_primary_blue_x, nclx.color_primary_blue_y},
                                     gamma);
}

bool HasIccProfile(const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  return type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof;
}

struct NclxRelease {
  void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using Nclx = std::unique_ptr<heif_color_profile_nclx, NclxRelease>;

// The colour description when no profile describes the colours; null without one.
Nclx NclxOf(const heif_image_handle* handle) {
  if (HasIccProfile(handle)) return nullptr;
  heif_color_profile_nclx* nclx = nullptr;
  const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &nclx);
  // A description with a value outside the library's tables comes back with an error and a profile all the same:
  // ours to free either way.
  Nclx owned(nclx);
  return error.code == heif_error_Ok ? std::move(owned) : nullptr;
}

// The embedded ICC profile, else one made from the colour description; empty for sRGB.
QByteArray ProfileOf(const heif_image_handle* handle) {
  if (HasIccProfile(handle)) {
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > kMaxProfileBytes) return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) return {};
    return icc;
  }
  const Nclx nclx = NclxOf(handle);
  return nclx ? ProfileOfNclx(*nclx) : QByteArray();
}

// The high dynamic range curve of a colour description, and its white and primaries (BT.2020's, the primaries of
// such pictures, when the description leaves them unspecified).
HdrCurve HdrCurveOfNclx(const heif_color_profile_nclx& nclx, std::array<double, 8>& primaries) {
  const HdrCurve curve = HdrTransfer::CurveOf(nclx.transfer_characteristics);
  primaries = {0.3127, 0.3290, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
  if (nclx.color_primaries != heif_color_primaries_unspecified &&
      IsChromaticity(nclx.color_primary_red_x, nclx.color_primary_red_y) &&
      IsChromaticity(nclx.color_primary_green_x, nclx.color_primary_green_y) &&
      IsChromaticity(nclx.color_primary_blue_x, nclx.color_primary_blue_y) &&
      IsChromaticity(nclx.color_primary_white_x, nclx.color_primary_white_y))
    primaries = {nclx.color_primary_white_x, nclx.color_primary_white_y, nclx.color_primary_red_x,
                 nclx.color_primary_red_y,   nclx.color_primary_green_x, nclx.color_primary_green_y,
                 nclx.color_primary_blue_x,  nclx.color_primary_blue_y};
  return curve;
}

// The curve and primaries of the picture's colour box.
HdrCurve HdrCurveOf(const heif_image_handle* handle, std::array<double, 8>& primaries) {
  const Nclx nclx = NclxOf(handle);
  return nclx ? HdrCurveOfNclx(*nclx, primaries) : HdrCurve::None;
}

// White, red, green and blue (x, y each) of the ITU-T H.273 primaries a stream names; all zero for others.
std::array<float, 8> PrimariesOfCode(int code) {
  switch (code) {
    case 1: return {0.3127f, 0.3290f, 0.640f, 0.330f, 0.300f, 0.600f, 0.150f, 0.060f};  // BT.709
    case 5: return {0.3127f, 0.3290f, 0.640f, 0.330f, 0.290f, 0.600f, 0.150f, 0.060f};  // BT.601, 625 lines
    case 6:
    case 7: return {0.3127f, 0.3290f, 0.630f, 0.340f, 0.310f, 0.595f, 0.155f, 0.070f};  // BT.601, 525 lines
    case 9: return {0.3127f, 0.3290f, 0.708f, 0.292f, 0.170f, 0.797f, 0.131f, 0.046f};  // BT.2020
    case 11: return {0.314f, 0.351f, 0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f};   // DCI P3
    case 12: return {0.3127f, 0.3290f, 0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f};  // Display P3
    default: return {};
  }
}

// A HEVC picture without a colour box (libheif 1.15 writes none unless told) describes its colours in its stream
// alone, where libheif does not look: its PQ and HLG pictures showed flat. The stream's description in the form of
// a colour box; none when the stream has none. Only its primaries and curve are used: libheif converts the samples
// with its own matrix, the one its encoder codes such pictures with.
std::optional<heif_color_profile_nclx> StreamNclx(const QString& path) {
  const auto stream = HevcStreamColour::OfPrimaryPicture(path);
  if (!stream) return std::nullopt;
  heif_color_profile_nclx nclx{};
  nclx.version = 1;
  nclx.color_primaries = heif_color_primaries(stream->primaries);
  nclx.transfer_characteristics = heif_transfer_characteristics(stream->transfer);
  nclx.matrix_coefficients = heif_matrix_coefficients(stream->matrix);
  nclx.full_range_flag = stream->fullRange ? 1 : 0;
  const std::array<float, 8> xy = PrimariesOfCode(stream->primaries);
  nclx.color_primary_white_x = xy[0], nclx.color_primary_white_y = xy[1];
  nclx.color_primary_red_x = xy[2], nclx.color_primary_red_y = xy[3];
  nclx.color_primary_green_x = xy[4], nclx.color_primary_green_y = xy[5];
  nclx.color_primary_blue_x = xy[6], nclx.color_primary_blue_y = xy[7];
  return nclx;
}

QSize SizeOf(const heif_image_handle* handle) {
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

bool SizeAllowed(const QSize& size) {
  return size.width() > 0 && size.height() > 0 && DimensionsAllowed(size.width(), size.height());
}

// Samples of `bits` bits widened to 16: the largest value becomes 65535.
void WidenRow(const quint16* src, int width, int channels, int bits, quint16* dst) {
  const quint32 largest = (1u << bits) - 1;
  for (int x = 0; x < width; ++x) {
    for (int c = 0; c < channels; ++c) {
      const quint32 value = std::min<quint32>(qFromLittleEndian(src[x * channels + c]), largest);
      dst[x * 4 + c] = quint16((value * 65535u + largest / 2) / largest);
    }
    if (channels == 3) dst[x * 4 + 3] = 0xFFFF;
  }
}

// A decoded picture of 8 bits a sample, as Format_RGB32 or Format_ARGB32.
QImage EightBitImage(const heif_image* decoded, bool alpha, bool premultiplied) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const int width = heif_image_get_primary_width(decoded), height = heif_image_get_primary_height(decoded);
  if (!plane || width <= 0 || height <= 0) return {};
  const QImage::Format stored = !alpha         ? QImage::Format_RGB888
                                : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                : QImage::Format_RGBA8888;
  const QImage view(plane, width, height, stride, stored);
  return view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// A decoded picture of 9 to 16 bits a sample, as Format_RGBX64 or Format_RGBA64.
QImage DeepImage(const heif_image* decoded, bool alpha, bool premultiplied) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const int width = heif_image_get_primary_width(decoded), height = heif_image_get_primary_height(decoded);
  const int bits = heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved);
  if (!plane || width <= 0 || height <= 0 || bits < 1 || bits > 16) return {};
  QImage image(width, height,
               !alpha          ? QImage::Format_RGBX64
               : premultiplied ? QImage::Format_RGBA64_Premultiplied
                               : QImage::Format_RGBA64);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y)
    WidenRow(reinterpret_cast<const quint16*>(plane + qsizetype(y) * stride), width, alpha ? 4 : 3, bits,
             reinterpret_cast<quint16*>(image.scanLine(y)));
  return premultiplied ? image.convertToFormat(QImage::Format_RGBA64) : image;
}

// Decodes a picture of the file with its rotation, mirroring and crop applied.
DecodeStatus DecodeHandle(const heif_image_handle* handle, bool eightBits, QImage& image) {
  const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
  const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle) != 0;
  const bool deep = !eightBits && heif_image_handle_get_luma_bits_per_pixel(handle) > 8;
  const heif_chroma chroma = deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                  : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_decoding_options* options = heif_decoding_options_alloc();
  if (!options) return DecodeStatus::OutOfMemory;
  options->convert_hdr_to_8bit = eightBits ? 1 : 0;
  heif_image* raw = nullptr;
  const heif_error error = heif_decode_image(handle, &raw, heif_colorspace_RGB, chroma, options);
  heif_decoding_options_free(options);
  const HeifImage decoded(raw);
  if (error.code != heif_error_Ok) return StatusOf(error);
  if (!decoded) return DecodeStatus::Corrupt;
  if (!SizeAllowed({heif_image_get_primary_width(raw), heif_image_get_primary_height(raw)}))
    return DecodeStatus::TooLarge;
  image = deep ? DeepImage(raw, alpha, premultiplied) : EightBitImage(raw, alpha, premultiplied);
  return image.isNull() ? DecodeStatus::OutOfMemory : DecodeStatus::Ok;
}

QByteArray MetadataBlock(const heif_image_handle* handle, heif_item_id id) {
  const size_t size = heif_image_handle_get_metadata_size(handle, id);
  if (size == 0 || size > kMaxMetadataBytes) return {};
  QByteArray block(qsizetype(size), Qt::Uninitialized);
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
  return block;
}

// An EXIF item starts with the offset of its TIFF header from the end of that offset.
QByteArray TiffOfExifItem(const QByteArray& item) {
  if (item.size() < 4) return {};
  const quint32 offset = qFromBigEndian<quint32>(item.constData());
  if (offset > quint32(item.size() - 4)) return {};
  return item.mid(4 + qsizetype(offset));
}

void TakeXmp(const QByteArray& packet, ImageMetadata& metadata) {
  try {
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, std::string(packet.constData(), size_t(packet.size()))) == 0)
      metadata.GetRecords().xmp = xmp;
  } catch (...) {
    // A damaged packet leaves the picture without its XMP.
  }
}

}  // namespace

HeifDecoder::HeifDecoder() { InitialiseLibheif(); }

HeifDecoder::~HeifDecoder() {
  if (m_primary) heif_image_handle_release(m_primary);
  if (m_context) heif_context_free(m_context);
}

DecodeStatus HeifDecoder::Open(const QString& path) {
  if (m_context) return DecodeStatus::FileError;  // one file a decoder
  if (!IsRegularFile(path)) return DecodeStatus::FileError;
  if (QFileInfo(path).size() > kMaxFileBytes) return DecodeStatus::TooLarge;
  m_context = heif_context_alloc();
  if (!m_context) return DecodeStatus::OutOfMemory;
  heif_context_set_maximum_image_size_limit(m_context, kMaxDecodeSide);
  heif_error error = heif_context_read_from_file(m_context, QFile::encodeName(path).constData(), nullptr);
  if (error.code != heif_error_Ok) return StatusOf(error);
  error = heif_context_get_primary_image_handle(m_context, &m_primary);
  if (error.code != heif_error_Ok) return StatusOf(error);
  const QSize stored(heif_image_handle_get_ispe_width(m_primary), heif_image_handle_get_ispe_height(m_primary));
  if (UprightSize().isEmpty()) return DecodeStatus::Corrupt;
  if (!SizeAllowed(UprightSize()) || (stored.isValid() && !SizeAllowed(stored))) return DecodeStatus::TooLarge;
  m_profile = ProfileOf(m_primary);
  m_hdrCurve = HdrCurveOf(m_primary, m_hdrPrimaries);
  if (!HasIccProfile(m_primary) && !NclxOf(m_primary)) {
    if (const auto stream = StreamNclx(path)) {
      m_profile = ProfileOfNclx(*stream);
      m_hdrCurve = HdrCurveOfNclx(*stream, m_hdrPrimaries);
    }
  }
  return DecodeStatus::Ok;
}

QSize HeifDecoder::UprightSize() const { return m_primary ? SizeOf(m_primary) : QSize(); }

void HeifDecoder::FillInfo(SourceInfo& info) const {
  if (!m_primary) return;
  const QSize stored(heif_image_handle_get_ispe_width(m_primary), heif_image_handle_get_ispe_height(m_primary));
  info.storedSize = stored.isValid() && !stored.isEmpty() ? stored : UprightSize();
  const bool deep = heif_image_handle_get_luma_bits_per_pixel(m_primary) > 8;
  info.hasAlpha = heif_image_handle_has_alpha_channel(m_primary) != 0;
  info.bitsPerChannel = deep ? 16 : 8;
  info.bitDepth = (info.hasAlpha ? 4 : 3) * info.bitsPerChannel;
  info.pageCount = std::max(1, heif_context_get_number_of_top_level_images(m_context));
  // The container states no resolution: the EXIF block's, else the common default.
  info.dpiX = info.dpiY = 0.0;
  info.iccProfile = m_profile;
  info.colorSpaceName = HdrTransfer::Name(m_hdrCurve);
  info.convertedToSrgb = m_hdrCurve != HdrCurve::None;
}

std::shared_ptr<ImageMetadata> HeifDecoder::Metadata() const {
  if (!m_primary) return std::make_shared<ImageMetadata>();
  const int count = heif_image_handle_get_number_of_metadata_blocks(m_primary, nullptr);
  std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
  heif_image_handle_get_list_of_metadata_block_IDs(m_primary, nullptr, ids.data(), count);
  QByteArray exif, xmp;
  for (const heif_item_id id : ids) {
    const QByteArray type = heif_image_handle_get_metadata_type(m_primary, id);
    const QByteArray content = heif_image_handle_get_metadata_content_type(m_primary, id);
    if (type == "Exif" && exif.isEmpty()) exif = TiffOfExifItem(MetadataBlock(m_primary, id));
    if (type == "mime" && content == "application/rdf+xml" && xmp.isEmpty()) xmp = MetadataBlock(m_primary, id);
  }
  auto metadata = ImageMetadata::ReadFromExifBlock(exif);
  if (!xmp.isEmpty()) TakeXmp(xmp, *metadata);
  return metadata;
}

DecodeStatus HeifDecoder::Decode(QImage& image, const std::atomic<bool>* cancel) {
  image = QImage();
  if (!m_primary) return DecodeStatus::FileError;
  const auto cancelled = [cancel] { return cancel && cancel->load(); };
  if (cancelled()) return DecodeStatus::Cancelled;
  const DecodeStatus status = DecodeHandle(m_primary, false, image);
  if (status == DecodeStatus::Ok && cancelled()) {
    image = QImage();
    return DecodeStatus::Cancelled;
  }
  return status;
}

DecodeStatus HeifDecoder::Decode(SourcePixels& out, const std::atomic<bool>* cancel) {
  const DecodeStatus status = Decode(out.image, cancel);
  if (status != DecodeStatus::Ok || m_hdrCurve == HdrCurve::None) return status;
  out.linear = HdrTransfer(m_hdrCurve, m_hdrPrimaries).ToLinear(out.image);
  out.alpha = AlphaPlane(out.image);
  out.image = QImage();
  return out.linear.empty() ? DecodeStatus::OutOfMemory : DecodeStatus::Ok;
}

QImage HeifDecoder::Thumbnail(int minimumSide) {
  if (!m_primary) return {};
  const int count = heif_image_handle_get_number_of_thumbnails(m_primary);
  std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
  heif_image_handle_get_list_of_thumbnail_IDs(m_primary, ids.data(), count);
  const QSize full = UprightSize();
  const double aspect = double(full.width()) / full.height();
  for (const heif_item_id id : ids) {
    heif_image_handle* raw = nullptr;
    if (heif_image_handle_get_thumbnail(m_primary, id, &raw).code != heif_error_Ok) continue;
    const HeifHandle handle(raw);
    const QSize small = SizeOf(raw);
    // Thumbnails of another aspect carry bars or show another crop.
    if (!SizeAllowed(small) || std::max(small.width(), small.height()) < minimumSide ||
        std::abs(double(small.width()) / small.height() - aspect) >= aspect * 0.02)
      continue;
    // A thumbnail that leaves its curve unspecified (libheif writes them so) is coded as the picture is.
    std::array<double, 8> primaries = m_hdrPrimaries;
    const Nclx nclx = NclxOf(raw);
    const bool described =
        HasIccProfile(raw) || (nclx && nclx->transfer_characteristics != heif_transfer_characteristic_unspecified);
    const HdrCurve curve = described ? HdrCurveOf(raw, primaries) : m_hdrCurve;
    QImage image;
    if (DecodeHandle(raw, curve == HdrCurve::None, image) != DecodeStatus::Ok) continue;
    if (curve != HdrCurve::None)
      return LinearToImage8(HdrTransfer(curve, primaries).ToLinear(image), AlphaPlane(image));
    const QByteArray own = ProfileOf(raw);
    const auto profile = ColorProfile::ToSrgb(own.isEmpty() ? m_profile : own, PixelLayout::Bgra8);
    for (int y = 0; profile && y < image.height(); ++y)
      profile->Convert(image.constScanLine(y), image.scanLine(y), image.width());
    return image;
  }
  return {};
}

DecodeStatus ReadHeif(const QString& path, const DecodeOptions& options, SourceInfo& info, SourcePixels& out,
                      std::shared_ptr<ImageMetadata>& metadata) {
  HeifDecoder heif;
  const DecodeStatus opened = heif.Open(path);
  if (opened != DecodeStatus::Ok) return opened;
  heif.FillInfo(info);
  metadata = heif.Metadata();
  return heif.Decode(out, options.cancel);
}

}  // namespace vek
