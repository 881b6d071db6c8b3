#pragma once

// SourceInfo: what the decoder learnt about a picture file besides its pixels. The encoder takes it back on save
// to keep the source's JPEG quality, chroma subsampling, TIFF compression and metadata.

#include "externals/imaging/codecs/ImageMetadata.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

namespace vek {

struct SourceInfo {
  QString path;
  // Lower-case short name of the container: "jpeg", "png", "gif", "bmp", "ico", "tiff", "tga", "pcx", "ras",
  // "wmf", "emf", "webp", "heif", "avif", "raw". Empty when nothing was recognised.
  QByteArray format;

  QSize storedSize;          // as stored in the file
  QSize size;                // as decoded: after the EXIF orientation (and the RAW flip)
  int orientation = 1;       // the EXIF orientation found (1..8); already applied to the pixels
  int bitsPerChannel = 8;    // 8 or 16 (RAW decodes report 16)
  int bitDepth = 24;         // bits per pixel as stored (1, 4, 8, 24, 32, 48, 64)
  bool hasAlpha = false;
  bool grayscale = false;
  int pageCount = 1;         // frames or pages; only the first is decoded
  double dpiX = 72.0, dpiY = 72.0;

  int jpegQuality = 0;       // estimated from the quantisation tables; 0 when not a JPEG
  bool jpegChroma444 = false;  // the source kept full-resolution chroma
  int tiffCompression = 0;   // the TIFF Compression tag; 0 when not a TIFF

  QByteArray iccProfile;     // the embedded profile, already converted away from
  bool iccProfileImplied = false;  // iccProfile is not in the file: its records name the space (a camera's Adobe RGB)
  QString colorSpaceName;    // "sRGB", "Uncalibrated" or the profile's description
  // The reader brought the colours into sRGB from a space no profile describes (a camera's, a PQ or HLG picture's):
  // as after a profile, the records of a saved copy say sRGB.
  bool convertedToSrgb = false;

  bool isRaw = false;
  std::array<float, 4> rawAsShotMultipliers{1.0f, 1.0f, 1.0f, 1.0f};  // camera white balance used (R, G, B, G2)

  std::shared_ptr<const ImageMetadata> metadata;  // never null after a decode; may be empty

  bool IsMultiPage() const { return pageCount > 1; }
};

}  // namespace vek
