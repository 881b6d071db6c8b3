#include "externals/imaging/core/RenderController.h"

#include <QCoreApplication>
#include <opencv2/imgproc.hpp>

#include "externals/imaging/core/PooledMat.h"
#include "externals/imaging/core/WatermarkPainter.h"
#include "externals/imaging/pixels/BufferPool.h"
#include "externals/imaging/pixels/Resample.h"

namespace vek::editor {

namespace {

QImage SharingImage(const cv::Mat& pixels, QImage::Format format) {
  auto* keep = new cv::Mat(pixels);
  return QImage(
      keep->data, keep->cols, keep->rows, int(keep->step), format,
      [](void* m) { delete static_cast<cv::Mat*>(m); }, keep);
}

// The kernel's 16-bit R,G,B,A words are QImage's RGBX64 layout (alpha is always opaque).
QImage ImageFromRender(const cv::Mat& out) {
  if (!out.empty() && out.type() == CV_16UC4) return SharingImage(out, QImage::Format_RGBX64);
  return ImageFromBgra(out);
}

}  // namespace

QImage ImageFromBgra(const cv::Mat& bgra) {
  if (bgra.empty() || bgra.type() != CV_8UC4) return {};
  return SharingImage(bgra, QImage::Format_RGB32);
}

QImage ScaledToFit(const QImage& image, cv::Size limit) {
  if (image.isNull() || (image.width() <= limit.width && image.height() <= limit.height)) return image;
  const QImage src = image.convertToFormat(QImage::Format_RGB32);
  const cv::Mat in(src.height(), src.width(), CV_8UC4, const_cast<uchar*>(src.constBits()), size_t(src.bytesPerLine()));
  return ImageFromBgra(ShrinkToFit(in, limit));
}

RenderController::RenderController(QObject* parent) : QObject(parent) { m_pool.setMaxThreadCount(1); }

RenderController::~RenderController() { CancelAndWait(); }

bool RenderController::RenderFull(const Request& request, Result& result, const std::atomic<bool>* cancel) {
  cv::Mat out;
  if (request.sources.stage)
    out = PooledMat(request.sources.stage->Size().height, request.sources.stage->Size().width,
                    request.depth == OutputDepth::Bgra8 ? CV_8UC4 : CV_16UC4);
  if (!StageRenderer::RenderAll(request.sources, request.depth, out, cancel)) return false;
  result.full = ImageFromRender(out);
  WatermarkPainter::Paint(result.full, request.watermarks, QSizeF(request.frame.width, request.frame.height));
  if (cancel && cancel->load()) return false;
  result.preview = ScaledToFit(result.full, request.previewLimit);
  return true;
}

quint64 RenderController::Start(Request request) {
  if (m_cancel) m_cancel->store(true);
  const quint64 generation = ++m_generation;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  m_cancel = cancel;
  m_running = true;
  if (m_synchronous) {
    m_pool.waitForDone();
    auto result = std::make_shared<Result>();
    const bool ok = RenderFull(request, *result, cancel.get());
    Deliver(generation, ok ? result : nullptr);
    return generation;
  }
  m_pool.start([this, request = std::move(request), cancel, generation] {
    auto result = std::make_shared<Result>();
    const bool ok = RenderFull(request, *result, cancel.get());
    if (cancel->load()) return;
    // The next change renders a picture of the preview's size while the shown and the cached ones are still held:
    // its block is made ready here, off the GUI thread, instead of being paged in during that change (fresh
    // memory costs more than the render itself on the machines we measure).
    if (ok && !result->preview.isNull())
      BufferPool::Instance().KeepReady(result->preview.height(), result->preview.width(), CV_8UC4);
    QMetaObject::invokeMethod(
        this, [this, generation, result, ok] { Deliver(generation, ok ? result : nullptr); }, Qt::QueuedConnection);
  });
  return generation;
}

void RenderController::Deliver(quint64 generation, std::shared_ptr<Result> result) {
  if (generation != m_generation) return;
  m_running = false;
  if (OnFinished) OnFinished(generation, result ? *result : Result());
}

void RenderController::CancelAndWait() {
  if (m_cancel) m_cancel->store(true);
  m_pool.waitForDone();
  // Its queued delivery (if any) no longer matches a generation.
  ++m_generation;
  m_running = false;
}

void RenderController::Finish() {
  m_pool.waitForDone();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace vek::editor
