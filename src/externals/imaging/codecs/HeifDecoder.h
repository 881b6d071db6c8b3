#pragma once

// HeifDecoder: HEIF pictures (".heic" from phones, HEVC coded) and AVIF pictures (AV1 coded) through libheif. One
// libheif context per decoder; decoders on different threads are independent.
//
//   vek::HeifDecoder heif;
//   if (heif.Open(path) == DecodeStatus::Ok) heif.Decode(image);   // the primary picture, upright, 8 or 16 bits
//   QImage small = heif.Thumbnail(300);                             // the file's own thumbnail, when big enough
//
// Only the primary picture is read. The file's own rotation, mirroring and crop are applied by libheif: a HEIF
// picture's EXIF orientation describes the stored picture before them and is not applied again. Pictures coded for
// high dynamic range screens (PQ or HLG) are decoded to the working data, their range brought into the displayable
// one (HdrTransfer.h).

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/HdrTransfer.h"
#include "externals/imaging/codecs/ImageMetadata.h"
#include "externals/imaging/codecs/SourceInfo.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

struct heif_context;
struct heif_image_handle;

namespace vek {

struct DecodeOptions;
struct SourcePixels;

class HeifDecoder {
 public:
  HeifDecoder();
  ~HeifDecoder();
  HeifDecoder(const HeifDecoder&) = delete;
  HeifDecoder& operator=(const HeifDecoder&) = delete;

  // Reads the file's boxes and finds its primary picture. TooLarge beyond the pixel limit, Corrupt for damaged or
  // truncated boxes, Unsupported for files libheif does not read.
  DecodeStatus Open(const QString& path);

  // The primary picture's size after the file's own rotation and crop.
  QSize UprightSize() const;
  // Stored size, bit depth, alpha, pictures in the file, and the colour profile the pixels are encoded in.
  void FillInfo(SourceInfo& info) const;
  // The EXIF and XMP blocks of the primary picture.
  std::shared_ptr<ImageMetadata> Metadata() const;

  // The primary picture: Format_RGB888 or Format_RGBA8888 for 8-bit pictures, Format_RGBX64 or Format_RGBA64 for
  // deeper ones. `cancel` is looked at before and after the decode.
  DecodeStatus Decode(QImage& image, const std::atomic<bool>* cancel = nullptr);
  // The primary picture as the decoder takes it: the coded pixels in out.image, or for a high dynamic range picture
  // the working data in out.linear and out.alpha.
  DecodeStatus Decode(SourcePixels& out, const std::atomic<bool>* cancel = nullptr);
  // The file's own thumbnail of the primary picture when its long side reaches `minimumSide`, converted to sRGB
  // (Format_RGB32 or Format_ARGB32); null otherwise.
  QImage Thumbnail(int minimumSide);

 private:
  heif_context* m_context = nullptr;
  heif_image_handle* m_primary = nullptr;
  QByteArray m_profile;
  HdrCurve m_hdrCurve = HdrCurve::None;
  std::array<double, 8> m_hdrPrimaries{};  // x, y of white, red, green, blue
};

// The whole reading for the decoder: pixels in out.image, metadata from the file's blocks.
DecodeStatus ReadHeif(const QString& path, const DecodeOptions& options, SourceInfo& info, SourcePixels& out,
                      std::shared_ptr<ImageMetadata>& metadata);

}  // namespace vek
