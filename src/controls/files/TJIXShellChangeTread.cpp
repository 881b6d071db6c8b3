/*
 * Turns inotify events into callbacks on the thread this object lives in. On the worker thread
 * Execute sleeps in poll(), ReadEvents matches each event's watch descriptor to element ids, and
 * Post gathers the ids and queues a Deliver unless one is already pending. Deliver takes the
 * gathered ids and runs the handlers without holding m_mutex. Ids rather than indexes cross
 * between the threads, since deleting an element shifts the indexes after it.
 */
#include "controls/files/TJIXShellChangeTread.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// New, deleted, renamed and written files of the folder itself, and the folder's own end.
constexpr quint32 kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE |
                               IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
// The kernel sends IN_UNMOUNT and IN_IGNORED unasked, so they appear here but not in kWatchMask.
constexpr quint32 kGoneMask = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

}  // namespace

TJIXShellChangeTread::TJIXShellChangeTread(QObject* parent) : QObject(parent) {
  m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Without both descriptors no thread starts, and AddElement then reports failure because
  // m_thread is not joinable.
  if (m_wakeFd >= 0 && m_inotifyFd >= 0) m_thread = std::thread([this] { Execute(); });
}

TJIXShellChangeTread::~TJIXShellChangeTread() { Terminate(); }

void TJIXShellChangeTread::Terminate() {
  m_stop = true;
  Wake();
  if (m_thread.joinable()) m_thread.join();
  // The worker polls these descriptors, so they are closed only after the join; -1 lets a second
  // call, such as the destructor's, pass over them.
  for (int* fd : {&m_wakeFd, &m_inotifyFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  QMutexLocker lock(&m_mutex);
  m_elements.clear();
  m_fired.clear();
  m_gone.clear();
}

void TJIXShellChangeTread::Wake() {
  if (m_wakeFd < 0) return;
  const quint64 one = 1;
  while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool TJIXShellChangeTread::AddElement(const QString& path) {
  if (m_stop || path.isEmpty() || !m_thread.joinable()) return false;
  // For a folder already watched the kernel returns its existing descriptor, so wd may repeat in
  // the list while the id does not.
  const int wd = ::inotify_add_watch(m_inotifyFd, QFile::encodeName(path).constData(), kWatchMask);
  if (wd < 0) return false;
  QMutexLocker lock(&m_mutex);
  m_elements.append(Element{m_nextId++, wd});
  return true;
}

bool TJIXShellChangeTread::DeleteElement(int index) {
  QMutexLocker lock(&m_mutex);
  if (index < 0 || index >= m_elements.size()) return false;
  const Element element = m_elements.takeAt(index);
  m_fired.removeAll(element.id);
  m_gone.removeAll(element.id);
  const bool shared = std::any_of(m_elements.begin(), m_elements.end(), [&](const Element& e) { return e.wd == element.wd; });
  if (!shared) ::inotify_rm_watch(m_inotifyFd, element.wd);
  return true;
}

int TJIXShellChangeTread::Count() const {
  QMutexLocker lock(&m_mutex);
  return int(m_elements.size());
}

void TJIXShellChangeTread::Execute() {
  pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_inotifyFd, POLLIN, 0}};
  while (!m_stop) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) {
      quint64 count = 0;
      // A read resets the eventfd counter and the next one fails with nothing left; an undrained
      // counter would make every later poll() return at once.
      while (::read(m_wakeFd, &count, sizeof count) > 0) {
      }
    }
    if (m_stop) break;
    if (fds[1].revents) ReadEvents();
  }
}

void TJIXShellChangeTread::ReadEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = ::read(m_inotifyFd, buffer, sizeof buffer);
    if (length <= 0) return;  // nothing more queued (or the instance failed; the next poll tells)
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // The name after the header varies in length: with a 16-byte header and a len of 16, the
      // next event starts 32 bytes on.
      at += ssize_t(sizeof(inotify_event) + event->len);
      // Post locks the same non-recursive mutex, so the ids are copied out first and posted after
      // it is released.
      QList<quint64> ids;
      {
        QMutexLocker lock(&m_mutex);
        // A dropped burst leaves no folder out: every one is reported.
        for (const Element& element : m_elements) {
          if ((event->mask & IN_Q_OVERFLOW) || element.wd == event->wd) ids.append(element.id);
        }
      }
      const bool gone = !(event->mask & IN_Q_OVERFLOW) && (event->mask & kGoneMask);
      for (quint64 id : ids) Post(id, gone);
    }
  }
}

void TJIXShellChangeTread::Post(quint64 id, bool gone) {
  QMutexLocker lock(&m_mutex);
  if (!m_fired.contains(id)) m_fired.append(id);
  if (gone && !m_gone.contains(id)) m_gone.append(id);
  if (m_deliveryPosted) return;
  m_deliveryPosted = true;
  QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
}

int TJIXShellChangeTread::IndexOf(quint64 id) const {
  QMutexLocker lock(&m_mutex);
  for (int i = 0; i < m_elements.size(); ++i) {
    if (m_elements[i].id == id) return i;
  }
  return -1;
}

void TJIXShellChangeTread::Deliver() {
  QList<quint64> fired, gone;
  {
    QMutexLocker lock(&m_mutex);
    fired.swap(m_fired);
    gone.swap(m_gone);
    // Cleared together with the swap, so an event arriving while the handlers run queues a new
    // delivery.
    m_deliveryPosted = false;
  }
  // Handlers may add and release folders, so every index is looked up just before it is used.
  for (quint64 id : fired) {
    m_signalled = IndexOf(id);
    if (m_signalled >= 0) DoEvent();
  }
  for (quint64 id : gone) {
    const int index = IndexOf(id);
    if (index < 0 || !DeleteElement(index)) continue;
    if (OnElementLost) OnElementLost(this, index);
  }
}

void TJIXShellChangeTread::DoEvent() {
  if (OnEvent) OnEvent(this, m_signalled);
}
