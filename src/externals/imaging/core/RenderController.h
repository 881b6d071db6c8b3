#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "externals/imaging/core/StageRenderer.h"
#include "externals/imaging/core/WatermarkSet.h"

namespace vek::editor {

// Runs the full-resolution render of the picture on a worker thread, one at a time: a new request cancels the one
// running (it stops within a strip of rows) and only the latest result is delivered, on the controller's thread.
class RenderController : public QObject {
  Q_OBJECT
 public:
  struct Request {
    RenderSources sources;  // full resolution
    WatermarkSet watermarks;
    cv::Size frame;         // full-resolution frame size (for the watermark boxes)
    cv::Size previewLimit;  // the preview is the result scaled down to fit this
    OutputDepth depth = OutputDepth::Bgra8;  // 16-bit for saves that keep a deep source's precision
  };
  struct Result {
    QImage full;     // 8-bit (Format_RGB32) or 16-bit (Format_RGBX64) by the request's depth, watermarks drawn
    QImage preview;  // the same, fitted into the preview limit
  };

  explicit RenderController(QObject* parent = nullptr);
  ~RenderController() override;

  // Tests render inline: Start returns after delivering.
  void SetSynchronous(bool synchronous) { m_synchronous = synchronous; }
  quint64 Start(Request request);
  // Tells the running render to stop, without waiting: its threads are free for other work within a row, and
  // nothing is delivered for it.
  void Cancel() {
    if (m_cancel) m_cancel->store(true);
    ++m_generation;
    m_running = false;
  }
  // Stops the running render and waits for its thread; nothing is delivered for it.
  void CancelAndWait();
  // Waits for the running render and delivers its result now.
  void Finish();
  bool IsRunning() const { return m_running; }

  std::function<void(quint64 generation, const Result& result)> OnFinished;

  // The render itself, also used for saving and printing.
  static bool RenderFull(const Request& request, Result& result, const std::atomic<bool>* cancel);

 private:
  void Deliver(quint64 generation, std::shared_ptr<Result> result);

  QThreadPool m_pool;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  quint64 m_generation = 0;
  bool m_running = false;
  bool m_synchronous = false;
};

// A QImage that shares the pixels of an 8-bit B,G,R,A Mat (kept alive by the image).
QImage ImageFromBgra(const cv::Mat& bgra);
QImage ScaledToFit(const QImage& image, cv::Size limit);

}  // namespace vek::editor
