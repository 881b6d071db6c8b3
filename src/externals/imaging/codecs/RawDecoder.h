#pragma once

// RawDecoder: camera RAW files through LibRaw (one LibRaw instance per decoder; decoders on different threads are
// independent).
//
//   vek::RawDecoder raw;
//   if (raw.Open(path) == DecodeStatus::Ok) raw.Decode(false, linear);   // CV_32FC3 linear sRGB primaries, upright
//   QImage preview = raw.Preview(300);                                   // the embedded preview, upright
//
// Rendering: 16-bit linear output in sRGB primaries, the camera's as-shot white balance, no automatic brightening,
// highlights clipped at sensor saturation (1.0). That is the picture the editor shows before any edit.

#include "externals/imaging/codecs/DecodeStatus.h"
#include "externals/imaging/codecs/ImageMetadata.h"
#include "externals/imaging/codecs/SourceInfo.h"

#include <opencv2/core.hpp>

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class LibRaw;

namespace vek {

class RawDecoder {
 public:
  RawDecoder();
  ~RawDecoder();
  RawDecoder(const RawDecoder&) = delete;
  RawDecoder& operator=(const RawDecoder&) = delete;

  // Reads the file's headers. Unsupported for files LibRaw does not know; TooLarge beyond the pixel limit.
  DecodeStatus Open(const QString& path);
  void Close();
  bool IsOpen() const { return m_open; }

  // Size of the rendered picture (upright), and what the renderer keeps of the file.
  QSize UprightSize() const;
  void FillInfo(SourceInfo& info) const;
  // EXIF records built from LibRaw's own reading (make, model, exposure...), for files exiv2 cannot read.
  std::shared_ptr<ImageMetadata> BuildMetadata() const;

  // Renders the opened file (at half size when asked). Once per Open: LibRaw's buffers are freed afterwards. A set
  // `cancel` stops it at LibRaw's next progress report.
  DecodeStatus Decode(bool halfSize, cv::Mat& linear, const std::atomic<bool>* cancel = nullptr);
  // The embedded preview decoded to RGB32 in sRGB and turned upright; scaled decode when `minimumSide` allows. Null
  // when the file has none.
  QImage Preview(int minimumSide);

 private:
  QByteArray PreviewProfile() const;

  std::unique_ptr<LibRaw> m_raw;
  bool m_open = false;
  QSize m_uprightSize;
};

// EXIF orientation for LibRaw's flip value.
int OrientationFromRawFlip(int flip);

}  // namespace vek
