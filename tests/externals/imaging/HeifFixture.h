#pragma once

// HEIF and AVIF pictures made at test time with libheif's own encoders (HEVC through x265, AV1 through aom), with
// the records, profile, rotation and thumbnail a phone puts in them. An encoder that is missing is an error, never
// a reason to skip.

#include "externals/imaging/codecs/ExifRecords.h"

#include <libheif/heif.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace fixtures {

struct HeifOptions {
  heif_compression_format codec = heif_compression_HEVC;
  // Written as the file's rotation and mirroring (irot/imir): the stored pixels are the given picture.
  heif_orientation orientation = heif_orientation_normal;
  QByteArray exif;  // a TIFF block
  QByteArray xmp;
  QByteArray icc;
  // Colour primaries of the colour description (nclx) when above 0 and no profile is given, with its curve and
  // matrix (H.273 numbers: sRGB's curve, BT.601's matrix unless told).
  int nclxPrimaries = 0;
  int nclxTransfer = heif_transfer_characteristic_IEC_61966_2_1;
  int nclxMatrix = heif_matrix_coefficients_ITU_R_BT_601_6;
  // The description written as a colour box too, as phones write it; without, libheif 1.15 leaves it in the HEVC
  // stream alone (its default).
  bool nclxBox = true;
  int thumbnailSide = 0;  // a thumbnail of this long side when above 0
  int bits = 8;           // bits a sample: 8, or 10 for HEVC's deep pictures
};

// A TIFF block of EXIF records, as cameras write them.
inline QByteArray ExifBlock(const Exiv2::ExifData& exif) {
  Exiv2::Blob blob;
  Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
  return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

// Writes the picture to `path`, with its alpha channel when it has one (8 bits a sample). A deep picture
// (Format_RGBX64) written with 10 bits keeps its own samples. Empty on success, else what went wrong.
inline QString WriteHeif(const QString& path, const QImage& picture, const HeifOptions& options = {}) {
  const bool alpha = picture.hasAlphaChannel() && options.bits == 8;
  const QImage rgb = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int channels = alpha ? 4 : 3;
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  heif_image_handle* handle = nullptr;
  heif_encoding_options* encoding = heif_encoding_options_alloc();
  heif_color_profile_nclx* nclx = nullptr;
  QString failure;
  const auto check = [&failure](const heif_error& error, const char* step) {
    if (error.code != heif_error_Ok && failure.isEmpty())
      failure = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromUtf8(error.message));
    return failure.isEmpty();
  };
  if (check(heif_context_get_encoder_for_format(context, options.codec, &encoder), "no encoder") &&
      check(heif_encoder_set_lossy_quality(encoder, 92), "quality") &&
      check(heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                              options.bits > 8 ? heif_chroma_interleaved_RRGGBB_LE
                              : alpha          ? heif_chroma_interleaved_RGBA
                                               : heif_chroma_interleaved_RGB,
                              &image),
            "image") &&
      check(heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), options.bits), "plane")) {
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int largest = (1 << options.bits) - 1;
    for (int y = 0; y < rgb.height(); ++y) {
      if (options.bits == 8) {
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * channels);
        continue;
      }
      auto* row = reinterpret_cast<quint16*>(plane + y * stride);
      if (picture.format() == QImage::Format_RGBX64) {
        const auto* deep = reinterpret_cast<const quint16*>(picture.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
          for (int c = 0; c < 3; ++c) row[x * 3 + c] = quint16((deep[x * 4 + c] * largest + 32767) / 65535);
        continue;
      }
      for (int i = 0; i < rgb.width() * 3; ++i) row[i] = quint16((rgb.constScanLine(y)[i] * largest + 127) / 255);
    }
    if (options.codec == heif_compression_AV1) heif_encoder_set_parameter_integer(encoder, "speed", 8);
    if (!options.icc.isEmpty())
      check(heif_image_set_raw_color_profile(image, "prof", options.icc.constData(), size_t(options.icc.size())),
            "profile");
    if (options.nclxPrimaries > 0) {
      nclx = heif_nclx_color_profile_alloc();
      heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(options.nclxPrimaries));
      heif_nclx_color_profile_set_transfer_characteristics(nclx, uint16_t(options.nclxTransfer));
      heif_nclx_color_profile_set_matrix_coefficients(nclx, uint16_t(options.nclxMatrix));
      nclx->full_range_flag = 1;
      // The encoder takes the conversion from the options and the description it writes from the picture.
      encoding->output_nclx_profile = nclx;
      // Phones write the description as a box; libheif leaves it in an HEVC stream alone unless told.
      encoding->macOS_compatibility_workaround_no_nclx_profile = options.nclxBox ? 0 : 1;
      check(heif_image_set_nclx_color_profile(image, nclx), "colour description");
    }
    encoding->image_orientation = options.orientation;
    check(heif_context_encode_image(context, image, encoder, encoding, &handle), "encode");
  }
  if (failure.isEmpty() && options.thumbnailSide > 0) {
    heif_image_handle* thumbnail = nullptr;
    check(heif_context_encode_thumbnail(context, image, handle, encoder, encoding, options.thumbnailSide, &thumbnail),
          "thumbnail");
    if (thumbnail) heif_image_handle_release(thumbnail);
  }
  if (failure.isEmpty() && !options.exif.isEmpty())
    check(heif_context_add_exif_metadata(context, handle, options.exif.constData(), int(options.exif.size())), "exif");
  if (failure.isEmpty() && !options.xmp.isEmpty())
    check(heif_context_add_XMP_metadata(context, handle, options.xmp.constData(), int(options.xmp.size())), "xmp");
  if (failure.isEmpty()) check(heif_context_write_to_file(context, path.toLocal8Bit().constData()), "write");
  if (handle) heif_image_handle_release(handle);
  if (image) heif_image_release(image);
  if (encoder) heif_encoder_release(encoder);
  if (nclx) heif_nclx_color_profile_free(nclx);
  heif_encoding_options_free(encoding);
  heif_context_free(context);
  return failure;
}

}  // namespace fixtures
