/*
 * Produces periodic ticks from a worker thread and runs the handler on the thread of a target
 * object, through a queued call. The flags shared by both threads are guarded by m_mutex, and a
 * change that must end a wait is followed by a notify.
 */
#include "itemviews/OxbThreadTimer.h"

#include <QObject>
#include <chrono>

namespace {
class TickHandledGuard {
 public:
  explicit TickHandledGuard(std::function<void()> done) : m_done(std::move(done)) {}
  ~TickHandledGuard() { m_done(); }

 private:
  std::function<void()> m_done;
};
}  // namespace

OxbThreadTimer::OxbThreadTimer() : m_target(new QObject) {
  m_target->setObjectName(QStringLiteral("ThreadTimerTargetWindow"));
  setObjectName(QStringLiteral("ThreadTimerClass"));
  start();
}

OxbThreadTimer::~OxbThreadTimer() {
  {
    std::lock_guard lock(m_mutex);
    m_terminate = true;
    m_tickHandled = true;
  }
  m_wake.notify_all();
  wait();
  // Deleting the target drops a tick that was posted but not yet run.
  delete m_target;
}

int OxbThreadTimer::Interval() const {
  std::lock_guard lock(m_mutex);
  return m_interval;
}

void OxbThreadTimer::SetInterval(int ms) {
  {
    std::lock_guard lock(m_mutex);
    if (ms < 1 || ms == m_interval) return;
    m_interval = ms;
    m_restart = true;
  }
  m_wake.notify_all();
}

bool OxbThreadTimer::Enabled() const {
  std::lock_guard lock(m_mutex);
  return m_enabled;
}

void OxbThreadTimer::SetEnabled(bool value) {
  {
    std::lock_guard lock(m_mutex);
    if (value == m_enabled) return;
    m_enabled = value;
  }
  m_wake.notify_all();
}

void OxbThreadTimer::DoTimer() {
  // The guard's destructor runs on return and on a throw alike; without it a throwing handler
  // would leave run() waiting for good.
  TickHandledGuard guard([this] {
    {
      std::lock_guard lock(m_mutex);
      m_tickHandled = true;
    }
    m_wake.notify_all();
  });
  if (OnTimer) OnTimer(this);
}

void OxbThreadTimer::run() {
  std::unique_lock lock(m_mutex);
  while (!m_terminate) {
    // Cleared before the interval is read, so a change made while a tick was being handled is
    // picked up here.
    m_restart = false;
    if (!m_enabled) {
      m_wake.wait(lock, [this] { return m_terminate || m_enabled; });
      continue;
    }
    const auto interval = std::chrono::milliseconds(m_interval);
    m_wake.wait_for(lock, interval, [this] { return m_terminate || m_restart || !m_enabled; });
    if (m_terminate || m_restart || !m_enabled) continue;
    // Must be cleared before the tick is posted: a fast handler could set it first, and clearing
    // it afterwards would lose that signal.
    m_tickHandled = false;
    lock.unlock();
    QMetaObject::invokeMethod(m_target, [this] { DoTimer(); }, Qt::QueuedConnection);
    lock.lock();
    m_wake.wait(lock, [this] { return m_terminate || m_tickHandled; });
  }
}
