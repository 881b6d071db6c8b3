#pragma once

// JPEG through libjpeg-turbo directly: the decoder converts straight from the scanlines into the working buffer
// (or into display pixels) while it reads, can decode at 1/2, 1/4 or 1/8 scale for previews, and reports what the
// encoder needs to keep the source's quality and chroma subsampling.
//
//   vek::JpegDecoder decoder(bytes);          // shares the bytes (QByteArray is implicitly shared)
//   if (decoder.ReadHeader()) { decoder.SetScaleForMinimumSide(400); decoder.DecodeToImage(image); }
//
// A decoder object is used by one thread; any number of decoders may run at once.

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/pixels/WorkingImage.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace vek {

struct JpegHeader {
  QSize size;                 // full size as stored
  int components = 0;         // 1 grey, 3 YCbCr/RGB, 4 CMYK/YCCK
  bool cmyk = false;
  bool adobeInverted = false;  // CMYK inks stored inverted, 255 = no ink (as Adobe writes them; every CMYK file)
  bool progressive = false;
  int quality = 0;            // estimated from the quantisation tables, 1..100
  bool chroma444 = false;     // no chroma subsampling
  double dpiX = 0.0, dpiY = 0.0;  // from the JFIF header; 0 when not given
  QByteArray iccProfile;
  QByteArray exif;            // the APP1 "Exif" payload including its prefix, when present
  QString comment;            // the first COM segment
};

// The decoded 8-bit pixels asked for beside the linear picture, where the linear picture is exactly their sRGB
// decoding (no profile, not CMYK): they are what a render of it without adjustments gives.
struct JpegDisplayPixels {
  QImage* bytes = nullptr;   // receives them (Format_RGB32); a null image where there are none
  QImage* fitted = nullptr;  // receives them shrunk by area averaging to fit `fitLimit`, made strip by strip as
                             // they are decoded; a null image where `bytes` is one or already fits
  QSize fitLimit;
  // False: where there are display pixels the linear picture is left out (empty), for a caller that shows the
  // display pixels first and converts them (ImageToLinear) only when it needs the linear picture.
  bool linearToo = true;
};

class JpegDecoder {
 public:
  explicit JpegDecoder(const QByteArray& data);
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Parses the markers up to the first scan. False for anything that is not a usable JPEG.
  bool ReadHeader();
  const JpegHeader& Header() const { return m_header; }
  DecodeStatus LastStatus() const { return m_status; }

  // The colour space of the pixels where the file names it elsewhere than in an embedded profile (its EXIF
  // records): taken by the decodes that follow as if embedded.
  void SetProfile(const QByteArray& icc) { m_header.iccProfile = icc; }

  // Decode at 1/denominator of the stored size (1, 2, 4 or 8). The default is full size.
  void SetScaleDenominator(int denominator);
  // The smallest scale in eighths (1/8 .. 8/8, the DCT's own steps) whose result still has a long side of at
  // least `side` pixels (full size for 0).
  void SetScaleForMinimumSide(int side);
  QSize OutputSize() const;
  // Set by another thread to give up: the decode stops before its next strip of rows and reports Cancelled.
  void SetCancelFlag(const std::atomic<bool>* cancel);

  // Stored orientation; ICC profiles applied. One decode per object.
  DecodeStatus DecodeToLinear(WorkingImage& out, const JpegDisplayPixels& display = {});
  DecodeStatus DecodeToImage(QImage& out);  // Format_RGB32 (Format_RGB888 for CMYK), sRGB

  struct Context;  // libjpeg state; defined in the source

 private:
  std::unique_ptr<Context> m_context;
  JpegHeader m_header;
  DecodeStatus m_status = DecodeStatus::Ok;
  int m_scaleEighths = 8;  // the output is this many eighths of the stored size
};

struct JpegEncodeOptions {
  int quality = 92;
  bool chroma444 = false;
  bool progressive = false;
  double dpiX = 0.0, dpiY = 0.0;  // written into the JFIF header when both are given
};

// Encodes 8-bit pixels (grey images stay grey; transparency is flattened onto white). False on failure.
bool EncodeJpeg(const QImage& image, const JpegEncodeOptions& options, QByteArray& out);

// Hands the encoder rows y0 .. y0 + count - 1 (B,G,R,X bytes, or one byte per pixel when grey) by pointing `rows`
// at them; they must stay valid until the next call. False stops the encode.
using JpegRowSource = std::function<bool(int y0, int count, const unsigned char** rows)>;
// Encodes a picture handed over a strip of rows at a time, so that it never has to be whole in memory.
bool EncodeJpegRows(QSize size, bool grey, const JpegRowSource& rows, const JpegEncodeOptions& options,
                    QByteArray& out);

// Quality 1..100 whose IJG scaling of the standard tables comes closest to the file's tables (64 values each, natural
// order), fitting the chrominance table too when there is one; of equally close qualities, the lowest.
int EstimateJpegQuality(const unsigned short* luminanceTable, const unsigned short* chrominanceTable = nullptr);

}  // namespace vek
