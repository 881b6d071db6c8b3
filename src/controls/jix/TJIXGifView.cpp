/*
 * Shows a still picture or a running animation in a label. Both loaders build a QMovie and pass it
 * to Load, which keeps it as m_movie when it has several frames and otherwise shows its one frame
 * as a pixmap. The movie rests while the view is hidden: m_pausedWhileHidden tells showEvent to
 * set it going again, and an explicit start, stop or pause clears the flag.
 */
#include "controls/jix/TJIXGifView.h"

#include <QBuffer>
#include <QMovie>

namespace {

const char* const kPriority = "ThreadPriority";

}  // namespace

TJIXGifView::TJIXGifView(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TJIXGifView::Clear() {
  // Deleted from the event loop, so a call made inside one of the movie's own signals does not
  // destroy it while it is emitting.
  if (m_movie) m_movie->deleteLater();
  m_movie = nullptr;
  setMovie(nullptr);
  clear();
}

bool TJIXGifView::LoadFromFile(const QString& fileName) { return Load(new QMovie(fileName, QByteArray(), this)); }

bool TJIXGifView::LoadFromData(const QByteArray& data) {
  auto* movie = new QMovie(this);
  // The buffer is the movie's child, so the bytes live as long as the movie that reads them.
  auto* buffer = new QBuffer(movie);
  buffer->setData(data);
  buffer->open(QIODevice::ReadOnly);
  movie->setDevice(buffer);
  return Load(movie);
}

// An animation of more than one frame is kept running; a single picture is shown still.
bool TJIXGifView::Load(QMovie* movie) {
  Clear();
  if (!movie->isValid() || !movie->jumpToFrame(0)) {
    delete movie;
    return false;
  }
  if (movie->frameCount() <= 1) {
    setPixmap(movie->currentPixmap());
    delete movie;
    return true;
  }
  movie->setProperty(kPriority, int(tpNormal));
  m_movie = movie;
  setMovie(movie);
  // Loaded while hidden, the movie stays unstarted and the flag makes showEvent start it.
  if (isVisible())
    movie->start();
  else
    m_pausedWhileHidden = true;
  return true;
}

TThreadPriority TJIXGifView::GetThreadPriority() const {
  return m_movie ? TThreadPriority(m_movie->property(kPriority).toInt()) : tpIdle;
}

void TJIXGifView::SetThreadPriority(TThreadPriority value) {
  if (m_movie) m_movie->setProperty(kPriority, int(value));
}

void TJIXGifView::StartAnimation() {
  if (!m_movie) return;
  // Stopping first makes a running or paused movie begin again at its first frame.
  m_movie->stop();
  m_movie->start();
  m_pausedWhileHidden = false;
}

void TJIXGifView::StopAnimation() {
  if (!m_movie) return;
  m_movie->stop();
  m_pausedWhileHidden = false;
}

void TJIXGifView::PauseAnimation() {
  if (m_movie && m_movie->state() == QMovie::Running) m_movie->setPaused(true);
  m_pausedWhileHidden = false;
}

void TJIXGifView::ResumeAnimation() {
  if (m_movie && m_movie->state() == QMovie::Paused) m_movie->setPaused(false);
}

// A hidden view costs no timer ticks: the animation rests while hidden and goes on when shown again.
void TJIXGifView::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  if (m_movie && m_pausedWhileHidden) {
    m_pausedWhileHidden = false;
    if (m_movie->state() == QMovie::Paused)
      m_movie->setPaused(false);
    else if (m_movie->state() == QMovie::NotRunning)
      m_movie->start();
  }
}

void TJIXGifView::hideEvent(QHideEvent* event) {
  QLabel::hideEvent(event);
  if (m_movie && m_movie->state() == QMovie::Running) {
    m_movie->setPaused(true);
    m_pausedWhileHidden = true;
  }
}
