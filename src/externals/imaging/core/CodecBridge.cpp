#include "externals/imaging/core/CodecBridge.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/pixels/PixelThreadPool.h"

namespace vek::editor::CodecBridge {

namespace {

void LayOnWhite(cv::Mat& rgb, const cv::Mat& alpha) {
  ParallelFor(0, rgb.rows, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      cv::Vec3f* p = rgb.ptr<cv::Vec3f>(y);
      const float* a = alpha.ptr<float>(y);
      for (int x = 0; x < rgb.cols; ++x) p[x] = p[x] * a[x] + cv::Vec3f::all(1.0f - a[x]);
    }
  });
}

}  // namespace

DecodeResult Decode(const QString& path, PictureSource& out, const std::atomic<bool>* cancel) {
  DecodeOptions options;
  options.cancel = cancel;
  DecodedImage decoded = DecodeImage(path, options);
  if (cancel && cancel->load()) return DecodeResult::Unreadable;
  switch (decoded.status) {
    case DecodeStatus::Ok: break;
    case DecodeStatus::TooLarge:
    case DecodeStatus::OutOfMemory: return DecodeResult::Refused;
    default: return DecodeResult::Unreadable;
  }
  if (decoded.pixels.HasAlpha()) LayOnWhite(decoded.pixels.rgb, decoded.pixels.alpha);
  out.linear = decoded.pixels.rgb;
  out.info = decoded.info;
  return DecodeResult::Ok;
}

DecodeResult DecodePreview(const QString& path, int minimumSide, PictureSource& out, bool& whole) {
  DecodeOptions options;
  options.minimumSide = minimumSide;
  DecodedImage decoded = DecodePreviewImage(path, options, &whole);
  if (!decoded.IsOk()) return DecodeResult::Unreadable;
  out.linear = decoded.pixels.rgb;
  out.info = decoded.info;
  out.display = decoded.display;
  return DecodeResult::Ok;
}

bool CanWrite(const QString& path) { return IsWritableExtension(path); }

bool EncodesInStrips(const QString& path) { return SavesInStrips(path); }

bool EncodeStrips(const QString& path, QSize size, const std::function<bool(int, int, const unsigned char**)>& rows,
                  const QImage& thumbnail, const SourceInfo& source) {
  return SaveImageStrips(path, size, rows, thumbnail, &source);
}

bool KeepsSixteenBits(const QString& path, const SourceInfo& source) { return vek::KeepsSixteenBits(path, &source); }

bool Encode(const QString& path, const QImage& image, const SourceInfo& source) {
  if (image.isNull() || !CanWrite(path)) return false;
  return SaveImage(path, image, &source);
}

}  // namespace vek::editor::CodecBridge
