#include "externals/imaging/core/PictureLoader.h"

#include "externals/imaging/core/LuminanceMaps.h"
#include "externals/imaging/pixels/Resample.h"
#include "platform/ThreadHandOver.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace vek::editor {

struct PictureLoader::Job {
  QString path;
  std::atomic<bool> cancel{false};
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  DecodeResult result = DecodeResult::Unreadable;
  PictureSource source;
  cv::Size proxyLimit;
  cv::Mat proxy;
  cv::Mat analysis;
};

PictureLoader::PictureLoader(QObject* parent) : QObject(parent) {
  // A cancelled decode that cannot stop at once (a codec without a way in) must not hold up the next picture.
  m_pool.setMaxThreadCount(3);
  m_decoder = [](const QString& path, PictureSource& out, const std::atomic<bool>* cancel) {
    return CodecBridge::Decode(path, out, cancel);
  };
}

PictureLoader::~PictureLoader() {
  Cancel();
  m_pool.waitForDone();
}

void PictureLoader::Start(const QString& path, cv::Size proxyLimit) {
  Cancel();
  auto job = std::make_shared<Job>();
  job->path = path;
  job->proxyLimit = proxyLimit;
  m_current = job;
  ThreadHandOver::Start(m_pool, [this, job, decoder = m_decoder]() mutable {
    PictureSource source;
    const DecodeResult result = decoder(job->path, source, &job->cancel);
    // The editor's first render of the whole picture needs it fitted to the view: shrinking 24 MP here keeps that
    // off the GUI thread.
    cv::Mat proxy;
    if (result == DecodeResult::Ok && !job->proxyLimit.empty() && !job->cancel.load())
      proxy = ShrinkToFit(source.linear, job->proxyLimit);
    // So are the large-radius maps of every render: averaging 24 MP down to them is another pass of the picture.
    cv::Mat analysis;
    if (result == DecodeResult::Ok && !job->cancel.load()) analysis = LuminanceMaps::AnalysisOf(source.linear);
    {
      std::lock_guard<std::mutex> hold(job->lock);
      job->result = result;
      if (!job->cancel.load()) {
        job->source = std::move(source);
        job->proxy = proxy;
        job->analysis = analysis;
      }
      job->done = true;
    }
    job->finished.notify_all();
    // The delivery takes this thread's reference along, so the job (and what Deliver left in it) goes on the
    // loader's thread, after its last use there, and not here at whatever moment this task is dropped.
    if (!job->cancel.load())
      QMetaObject::invokeMethod(this, [this, job = std::move(job)] { Deliver(job); }, Qt::QueuedConnection);
  });
}

void PictureLoader::Cancel() {
  if (!m_current) return;
  m_current->cancel.store(true);
  m_current.reset();
}

bool PictureLoader::Finish() {
  std::shared_ptr<Job> job = m_current;
  if (!job) return false;
  {
    std::unique_lock<std::mutex> hold(job->lock);
    job->finished.wait(hold, [&] { return job->done; });
  }
  Deliver(job);
  return true;
}

void PictureLoader::Deliver(const std::shared_ptr<Job>& job) {
  // A newer start or a cancel has made this one stale; Finish may also have delivered it already.
  if (job != m_current) return;
  m_current.reset();
  PictureSource source;
  DecodeResult result;
  {
    // The decode filled these under the lock; a queued delivery reaches here through Qt's queue alone.
    std::lock_guard<std::mutex> hold(job->lock);
    source = std::move(job->source);
    result = job->result;
    m_proxy = std::exchange(job->proxy, cv::Mat());
    m_analysis = std::exchange(job->analysis, cv::Mat());
  }
  m_proxyLimit = job->proxyLimit;
  if (OnLoaded) OnLoaded(result, source);
  m_proxy.release();
  m_analysis.release();
}

cv::Mat PictureLoader::TakeProxy(cv::Size& limit) {
  limit = m_proxyLimit;
  cv::Mat proxy = m_proxy;
  m_proxy.release();
  return proxy;
}

cv::Mat PictureLoader::TakeAnalysis() {
  cv::Mat analysis = m_analysis;
  m_analysis.release();
  return analysis;
}

}  // namespace vek::editor
