#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "externals/imaging/core/CodecBridge.h"

namespace vek::editor {

// Decodes the whole picture of an opened file on a worker thread while the editor already shows a quick first
// picture of it. One decode is current at a time: starting another, or cancelling, makes the running one stop
// (within a strip of rows where the codec allows) and nothing is delivered for it. The result is delivered on the
// loader's thread through OnLoaded, or at once by Finish when the caller cannot wait for the event loop.
class PictureLoader : public QObject {
  Q_OBJECT
 public:
  using Decoder = std::function<DecodeResult(const QString& path, PictureSource& out, const std::atomic<bool>* cancel)>;

  explicit PictureLoader(QObject* parent = nullptr);
  ~PictureLoader() override;

  // With `proxyLimit`, a copy of the picture fitted into it is made beside the decode (see TakeProxy).
  void Start(const QString& path, cv::Size proxyLimit = {});
  void Cancel();
  // Waits for the current decode and delivers it now; false when none is running.
  bool Finish();
  bool IsLoading() const { return m_current != nullptr; }

  std::function<void(DecodeResult result, PictureSource& source)> OnLoaded;
  // During OnLoaded: the fitted copy made beside the decode and the limit it was made for (empty when none).
  cv::Mat TakeProxy(cv::Size& limit);
  // During OnLoaded: LuminanceMaps::AnalysisOf the picture, made beside the decode (empty when none).
  cv::Mat TakeAnalysis();

  // Seam for tests: what decodes the file (the codecs by default).
  void SetDecoder(Decoder decoder) { m_decoder = std::move(decoder); }

 private:
  struct Job;
  void Deliver(const std::shared_ptr<Job>& job);

  QThreadPool m_pool;
  Decoder m_decoder;
  std::shared_ptr<Job> m_current;
  cv::Mat m_proxy;  // of the job being delivered
  cv::Size m_proxyLimit;
  cv::Mat m_analysis;  // of the job being delivered
};

}  // namespace vek::editor
