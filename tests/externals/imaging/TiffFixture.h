#pragma once

// CMYK TIFF pictures made at test time with libtiff, in the layouts prepress software and scanners write: 8 or 16
// bits a sample, samples together or in planes, strips or tiles, an extra channel (alpha or a spot ink), a CMYK
// profile, an orientation and a resolution.

#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace fixtures {

struct CmykPatch {
  std::array<double, 4> inks;  // C, M, Y, K, 0 = no ink, 1 = full
  double alpha = 1.0;
};

struct CmykTiffOptions {
  int bits = 8;
  bool planar = false;
  int tileSide = 0;  // tiles of this side (a multiple of 16) when above 0, else strips of 3 rows
  // The extra channel after the inks: EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_ASSOCALPHA (inks stored multiplied by it)
  // or EXTRASAMPLE_UNSPECIFIED (a spot ink, written half full); none when below 0.
  int extra = -1;
  int compression = COMPRESSION_LZW;
  int inkSet = INKSET_CMYK;
  QByteArray icc;
  int orientation = ORIENTATION_TOPLEFT;
  float dpi = 0.0f;  // written when above 0
};

// Patches 16 pixels wide side by side, `height` rows, then 8 columns of paper: the width is never a whole number of
// tiles. Empty on success, else what went wrong.
inline QString WriteCmykTiff(const QString& path, const std::vector<CmykPatch>& patches, int height,
                             const CmykTiffOptions& options) {
  const int width = int(patches.size()) * 16 + 8;
  const int samples = options.extra >= 0 ? 5 : 4;
  const int largest = (1 << options.bits) - 1;
  // Every sample of the picture, interleaved, as 0..largest.
  std::vector<std::uint32_t> values(std::size_t(width) * std::size_t(height) * std::size_t(samples), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const CmykPatch paper{{0.0, 0.0, 0.0, 0.0}, 1.0};
      const CmykPatch& patch = x / 16 < int(patches.size()) ? patches[std::size_t(x / 16)] : paper;
      const bool associated = options.extra == EXTRASAMPLE_ASSOCALPHA;
      std::uint32_t* pixel = values.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * samples;
      for (int c = 0; c < 4; ++c)
        pixel[c] = std::uint32_t(std::lround(patch.inks[std::size_t(c)] * (associated ? patch.alpha : 1.0) * largest));
      if (samples == 5)
        pixel[4] = std::uint32_t(std::lround((options.extra == EXTRASAMPLE_UNSPECIFIED ? 0.5 : patch.alpha) * largest));
    }
  }
  TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tiff) return QStringLiteral("cannot create the file");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::uint16_t(options.bits));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(samples));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
  TIFFSetField(tiff, TIFFTAG_INKSET, std::uint16_t(options.inkSet));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, options.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, std::uint16_t(options.compression));
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, std::uint16_t(options.orientation));
  if (samples == 5) {
    const std::uint16_t extra = std::uint16_t(options.extra);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  if (!options.icc.isEmpty())
    TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(options.icc.size()), options.icc.constData());
  if (options.dpi > 0.0f) {
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, options.dpi);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, options.dpi);
  }
  const int bytes = options.bits / 8;
  const int planes = options.planar ? samples : 1, chunkSamples = options.planar ? 1 : samples;
  // One chunk (a row, or a tile) of plane `plane` from the pixel at x, y: `columns` x `rows`, paper beyond the edge.
  const auto chunk = [&](int x0, int y0, int columns, int rows, int plane) {
    std::vector<std::uint8_t> out(std::size_t(columns) * std::size_t(rows) * std::size_t(chunkSamples * bytes), 0);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        for (int s = 0; s < chunkSamples; ++s) {
          const int x = x0 + c, y = y0 + r, sample = options.planar ? plane : s;
          const std::size_t from = (std::size_t(y) * width + std::size_t(x)) * samples + std::size_t(sample);
          const std::uint32_t v = x < width && y < height ? values[from] : 0;
          const std::size_t at = ((std::size_t(r) * columns + std::size_t(c)) * chunkSamples + std::size_t(s)) * bytes;
          if (bytes == 1) out[at] = std::uint8_t(v);
          else std::memcpy(&out[at], &v, 2);  // little-endian machine: the low two bytes, in native order
        }
    return out;
  };
  bool written = true;
  if (options.tileSide > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, std::uint32_t(options.tileSide));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, std::uint32_t(options.tileSide));
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < height; y += options.tileSide)
        for (int x = 0; x < width; x += options.tileSide) {
          std::vector<std::uint8_t> tile = chunk(x, y, options.tileSide, options.tileSide, plane);
          written = written && TIFFWriteTile(tiff, tile.data(), std::uint32_t(x), std::uint32_t(y), 0,
                                             std::uint16_t(plane)) >= 0;
        }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(3));
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row = chunk(0, y, width, 1, plane);
        written = written && TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), std::uint16_t(plane)) >= 0;
      }
  }
  TIFFClose(tiff);
  return written ? QString() : QStringLiteral("libtiff refused the pixels");
}

}  // namespace fixtures
