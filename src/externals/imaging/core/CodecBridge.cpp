#include "externals/imaging/core/CodecBridge.h"

#include "externals/imaging/codecs/ImageDecoder.h"
#include "externals/imaging/codecs/ImageEncoder.h"
#include "externals/imaging/codecs/ImageFormats.h"
#include "externals/imaging/core/FileStamp.h"
#include "externals/imaging/pixels/PixelThreadPool.h"
#include "externals/imaging/pixels/SrgbLinear.h"
#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QFileInfo>
#include <future>
#include <mutex>

namespace vek::editor::CodecBridge {

namespace {

// The blend is made on the stored sRGB values, as browsers, painters and every other viewer make it: the picture's
// author saw its soft edges and shadows that way. A blend of linear light would wash them out.
void LayOnWhite(cv::Mat& rgb, const cv::Mat& alpha) {
  ParallelFor(0, rgb.rows, 64, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      cv::Vec3f* p = rgb.ptr<cv::Vec3f>(y);
      const float* a = alpha.ptr<float>(y);
      for (int x = 0; x < rgb.cols; ++x) {
        if (a[x] >= 1.0f) continue;
        for (int c = 0; c < 3; ++c) p[x][c] = SrgbToLinear(LinearToSrgb(p[x][c]) * a[x] + (1.0f - a[x]));
      }
    }
  });
}

struct PreviewDecode {
  DecodeResult result = DecodeResult::Unreadable;
  PictureSource picture;
  bool whole = false;
  SourceFingerprint fingerprint;
};

DecodeResult DecodePreviewNow(const QString& path, int minimumSide, PictureSource& out, bool& whole,
                              QSize view = {}) {
  DecodeOptions options;
  options.minimumSide = minimumSide;
  options.displayFit = view;
  options.linearWithDisplay = view.isEmpty();
  DecodedImage decoded = DecodePreviewImage(path, options, &whole);
  if (!decoded.IsOk()) return DecodeResult::Unreadable;
  out.linear = decoded.pixels.rgb;
  out.info = decoded.info;
  out.display = decoded.display;
  out.fittedDisplay = decoded.fittedDisplay;
  return DecodeResult::Ok;
}

// The one picture decoded ahead of its open.
struct Prefetch {
  QString path;
  FileStamp stamp;  // the file as it was when its decode started: a picture of a file changed since is not the file's
  std::future<PreviewDecode> decode;
};

std::mutex g_prefetchMutex;
Prefetch g_prefetch;

// The prefetched picture of path when it serves a request for minimumSide: the same file, unchanged, decoded at
// least that large (or whole). Any prefetch is used up by the first request, whichever file it names.
bool TakePrefetched(const QString& path, int minimumSide, PictureSource& out, bool& whole, DecodeResult& result,
                    std::optional<SourceFingerprint>* fingerprint) {
  Prefetch taken;
  {
    std::lock_guard lock(g_prefetchMutex);
    if (!g_prefetch.decode.valid()) return false;
    taken = std::move(g_prefetch);
    g_prefetch = Prefetch();
  }
  if (taken.path != path) return false;
  PreviewDecode decoded = taken.decode.get();
  if (!(taken.stamp == FileStamp::Of(path))) return false;
  if (decoded.result == DecodeResult::Ok && !decoded.whole) {
    const cv::Size size = decoded.picture.linear.size();
    if (std::max(size.width, size.height) < minimumSide) return false;
  }
  out = std::move(decoded.picture);
  whole = decoded.whole;
  result = decoded.result;
  if (fingerprint) *fingerprint = std::move(decoded.fingerprint);
  return true;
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

DecodeResult DecodePreview(const QString& path, int minimumSide, PictureSource& out, bool& whole, QSize view,
                           std::optional<SourceFingerprint>* fingerprint) {
  DecodeResult result = DecodeResult::Unreadable;
  if (TakePrefetched(path, minimumSide, out, whole, result, fingerprint)) return result;
  return DecodePreviewNow(path, minimumSide, out, whole, view);
}

bool IsPrefetched(const QString& path) {
  std::lock_guard lock(g_prefetchMutex);
  return g_prefetch.decode.valid() && g_prefetch.path == path;
}

void PrefetchPreview(const QString& path, int minimumSide) {
  Prefetch next;
  next.path = path;
  next.stamp = FileStamp::Of(path);
  next.decode = std::async(std::launch::async, [path, minimumSide] {
    PreviewDecode d;
    d.result = DecodePreviewNow(path, minimumSide, d.picture, d.whole);
    // The open that takes the picture needs the fingerprint at once: made here, it costs the GUI thread nothing.
    if (d.result == DecodeResult::Ok) d.fingerprint = SourceFingerprint::Of(path);
    return d;
  });
  Prefetch replaced;
  std::lock_guard lock(g_prefetchMutex);
  replaced = std::move(g_prefetch);
  g_prefetch = std::move(next);
}

std::optional<bool> WriteSourceBytes(const QString& path, const QString& sourcePath, const SourceFingerprint& opened,
                                     const SourceInfo& source) {
  if (!opened.IsValid() || source.format.isEmpty() || FormatForExtension(path) != source.format || !CanWrite(path))
    return std::nullopt;
  // A source saved over or replaced since it was opened no longer holds the picture: only its pixels here do.
  if (!(SourceFingerprint::Of(sourcePath) == opened)) return std::nullopt;
  const QFileInfo target(path);
  if (target.exists() && target.canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath()) return true;
  QFile file(sourcePath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  file.close();
  if (bytes.size() != opened.size || !(SourceFingerprint::Of(sourcePath) == opened)) return std::nullopt;
  return WriteFileAtomically(path, bytes);
}

bool CanWrite(const QString& path) { return IsWritableExtension(path); }

bool EncodesInStrips(const QString& path) { return SavesInStrips(path); }

bool EncodeStrips(const QString& path, QSize size, const std::function<bool(int, int, const unsigned char**)>& rows,
                  const std::function<QImage()>& thumbnail, const SourceInfo& source,
                  const PictureGeometry* geometry) {
  EncodeOptions options;
  options.geometry = geometry;
  return SaveImageStrips(path, size, rows, thumbnail, &source, options);
}

bool KeepsSixteenBits(const QString& path, const SourceInfo& source) { return vek::KeepsSixteenBits(path, &source); }

bool Encode(const QString& path, const QImage& image, const SourceInfo& source, const PictureGeometry* geometry) {
  if (image.isNull() || !CanWrite(path)) return false;
  EncodeOptions options;
  options.geometry = geometry;
  return SaveImage(path, image, &source, options);
}

}  // namespace vek::editor::CodecBridge
