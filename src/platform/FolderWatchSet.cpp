/*
 * Carries inotify events from a reading thread to report functions on the owner's thread. Run
 * waits on the inotify descriptor and an eventfd, ReadEvents sorts events into m_changed and
 * m_gone by folder id, and PostPending queues one Deliver that empties both sets. m_mutex covers
 * these sets and the two watch maps, while m_reports stays with the owner's thread and needs no
 * lock.
 */
#include "platform/FolderWatchSet.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

FolderWatchSet::FolderWatchSet(quint32 notifyFilter, QObject* parent)
    : QObject(parent), m_filter(notifyFilter), m_mask(InotifyTree::WatchMaskFor(notifyFilter)) {}

FolderWatchSet::~FolderWatchSet() {
  if (m_thread.joinable()) {
    // Set before the write, so that the thread finds it when poll returns. The descriptors are
    // closed only after the join, because the thread uses them until then.
    m_stop = true;
    const quint64 one = 1;
    while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
  }
  if (m_wakeFd >= 0) ::close(m_wakeFd);
  if (m_fd >= 0) ::close(m_fd);
}

bool FolderWatchSet::Open() {
  // Tried again at the next folder when the user's instances ran out this time.
  if (m_fd < 0) m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_wakeFd < 0) m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return m_fd >= 0 && m_wakeFd >= 0;
}

quint64 FolderWatchSet::Add(const QString& folder, Report report) {
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !Open()) return 0;
  const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
  // Ids start at 1, which leaves 0 free to mean failure. An id used up by a failed call is not
  // given out again.
  const quint64 id = m_nextId++;
  {
    // Held across the call, so that the thread handles no event of the new watch before it knows whose it is.
    std::lock_guard lock(m_mutex);
    // The kernel returns the same descriptor for a folder it already watches, so a second Add
    // appends its id to the same list: descriptor 3 may then hold ids 1 and 4.
    const int wd = ::inotify_add_watch(m_fd, path.constData(), m_mask | IN_ONLYDIR);
    if (wd < 0) return 0;
    m_folders[wd].append(id);
    m_watches.insert(id, wd);
  }
  // Needs no lock and is not too late: Deliver runs from the owner's event loop, so not before
  // this call has returned.
  m_reports.insert(id, std::move(report));
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  return id;
}

void FolderWatchSet::Remove(quint64 id) {
  m_reports.remove(id);
  std::lock_guard lock(m_mutex);
  // Drops what is still pending, so an id already removed does not cause a delivery of its own.
  m_changed.remove(id);
  m_gone.remove(id);
  const auto watch = m_watches.constFind(id);
  if (watch == m_watches.constEnd()) return;
  const int wd = watch.value();
  m_watches.erase(watch);
  QList<quint64>& ids = m_folders[wd];
  ids.removeOne(id);
  if (!ids.isEmpty()) return;  // the same folder, added again, still watched
  m_folders.remove(wd);
  ::inotify_rm_watch(m_fd, wd);
}

int FolderWatchSet::WatchCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_watches.size());
}

void FolderWatchSet::Run() {
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
  while (!m_stop.load()) {
    // No timeout: the thread sleeps until an event arrives or the destructor writes to the
    // eventfd.
    const int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || m_stop.load() || (fds[1].revents & POLLIN)) break;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
    if (fds[0].revents & POLLIN) ReadEvents();
  }
}

void FolderWatchSet::ReadEvents() {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    std::lock_guard lock(m_mutex);
    for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      HandleEvent(event->wd, event->mask);
      // Records vary in length because the name follows the header: a 16-byte header with len 16
      // puts the next record 32 bytes on.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  // Called after the loop, when the lock is released, since PostPending takes the same
  // non-recursive mutex.
  PostPending();
}

void FolderWatchSet::HandleEvent(int wd, quint32 mask) {
  if (mask & IN_Q_OVERFLOW) {
    // An overflow event belongs to no single watch, so it has to be handled before the lookup by
    // descriptor.
    for (auto it = m_watches.constBegin(); it != m_watches.constEnd(); ++it) m_changed.insert(it.key());
    return;
  }
  const auto folder = m_folders.constFind(wd);
  if (folder == m_folders.constEnd()) return;  // a watch already ended
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
    MarkGone(wd);
    return;
  }
  const bool isDir = mask & IN_ISDIR;
  const bool named = mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
  // The watch mask does not tell files from folders, so that part of the filter is applied here:
  // with FileName alone, a new subfolder is dropped.
  if (named && !(m_filter & (isDir ? InotifyTree::DirName : InotifyTree::FileName))) return;
  for (const quint64 id : folder.value()) m_changed.insert(id);
}

void FolderWatchSet::MarkGone(int wd) {
  // Taking the entry out first means that the IN_IGNORED event which follows the end of a watch
  // finds no folder and is ignored.
  for (const quint64 id : m_folders.take(wd)) {
    m_watches.remove(id);
    // A folder that is gone is reported as gone only, without a change from the same batch before
    // it.
    m_changed.remove(id);
    m_gone.insert(id);
  }
  // A folder moved away is still watched where it went; a removed one's watch has ended already.
  ::inotify_rm_watch(m_fd, wd);
}

void FolderWatchSet::PostPending() {
  {
    std::lock_guard lock(m_mutex);
    if (m_deliveryPosted || (m_changed.isEmpty() && m_gone.isEmpty())) return;
    // Stays set until Deliver has taken the sets, so events arriving meanwhile join the delivery
    // already queued.
    m_deliveryPosted = true;
  }
  QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void FolderWatchSet::Deliver() {
  QSet<quint64> changed, gone;
  {
    std::lock_guard lock(m_mutex);
    changed.swap(m_changed);
    gone.swap(m_gone);
    m_deliveryPosted = false;
  }
  // A report may add or remove folders, or destroy the set: each is looked up when its turn comes.
  const QPointer<FolderWatchSet> alive(this);
  for (const quint64 id : changed) {
    if (!alive) return;
    // A copy, so that a report which removes its own id does not destroy the function being run.
    // An id removed by an earlier report gives an empty function and is skipped.
    const Report report = m_reports.value(id);
    if (report) report(false);
  }
  for (const quint64 id : gone) {
    if (!alive) return;
    const Report report = m_reports.take(id);
    if (report) report(true);
  }
}
