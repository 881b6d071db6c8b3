/*
 * Passes folder changes from a thread blocked in poll to the owner's thread. Start opens the root
 * folder and hands the tree to Run, which reads batches of changes and gives them to Post; Post
 * merges them into the pending members under m_mutex and queues a single Deliver, which swaps them
 * out and emits the signals. An eventfd wakes the thread for stopping, and Stop joins the thread
 * before closing it.
 */
#include "platform/FolderWatcher.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// A rename's two halves come from one system call; this is how long to wait for the second when the first ended
// a read.
constexpr int kMoveHalfWaitMs = 5;

}  // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {}

FolderWatcher::~FolderWatcher() { Stop(); }

bool FolderWatcher::Start(const QString& folder, const Options& options) {
  Stop();
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
  auto tree = std::make_unique<InotifyTree>();
  InotifyTree::Options treeOptions;
  treeOptions.filter = options.notifyFilter;
  treeOptions.subtree = options.watchSubtree;
  treeOptions.maxFolders = qMax(1, options.maxFolders);
  treeOptions.skipHiddenSubfolders = options.skipHiddenSubfolders;
  // The root is opened on the caller's thread, so a folder that cannot be watched is known from
  // the return value.
  if (!tree->Open(QFile::encodeName(QDir::cleanPath(folder)), treeOptions)) return false;
  m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_wakeFd < 0) return false;
  m_folder = QDir::cleanPath(folder);
  m_stop = false;
  m_finished = false;
  m_capped = false;
  m_watchCount = tree->WatchCount();
  m_thread = std::thread([this, t = std::move(tree)]() mutable { Run(std::move(t)); });
  return true;
}

void FolderWatcher::RequestStop() {
  // The exchange lets only the first request write to the eventfd; later ones return at once.
  if (m_stop.exchange(true) || m_wakeFd < 0) return;
  const quint64 one = 1;
  while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void FolderWatcher::Stop() {
  if (m_thread.joinable()) {
    RequestStop();
    m_thread.join();
  }
  if (m_wakeFd >= 0) {
    ::close(m_wakeFd);
    m_wakeFd = -1;
  }
  QMutexLocker lock(&m_mutex);
  m_pending.clear();
  // m_deliveryPosted is left alone: a Deliver already queued still comes, finds nothing pending,
  // emits nothing and clears the flag itself.
  m_pendingOverflow = m_pendingGone = m_pendingReady = false;
}

// The thread stays joinable after it has ended by itself, for instance when the folder is gone, so
// m_finished is needed to tell the two apart.
bool FolderWatcher::IsRunning() const { return m_thread.joinable() && !m_stop.load() && !m_finished.load(); }

void FolderWatcher::Run(std::unique_ptr<InotifyTree> tree) {
  tree->WatchSubfolders(m_stop);
  m_watchCount = tree->WatchCount();
  m_capped = tree->Capped();
  Post({}, false, false, true);
  pollfd fds[2] = {{tree->Fd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
  while (!m_stop.load()) {
    // A timeout is used only while half a rename is waiting. A result of 0 therefore means that
    // the other half did not come in time, and the waiting half is flushed as it is.
    const int ready = ::poll(fds, 2, tree->HasPendingMoves() ? kMoveHalfWaitMs : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || m_stop.load() || (fds[1].revents & POLLIN)) break;
    QList<FolderChange> changes;
    bool failed = false;
    if (ready == 0) tree->FlushPendingMoves(changes);
    else if (fds[0].revents & POLLIN) failed = !tree->ReadAvailable(changes);
    else failed = fds[0].revents & (POLLERR | POLLHUP | POLLNVAL);
    const bool gone = failed || tree->RootGone();
    // No second half can follow now, so waiting halves go out in the same report as the end of the
    // folder.
    if (gone) tree->FlushPendingMoves(changes);
    m_watchCount = tree->WatchCount();
    m_capped = tree->Capped();
    Post(std::move(changes), tree->TakeOverflow(), gone, false);
    if (gone) break;
  }
  m_finished = true;
}

void FolderWatcher::Post(QList<FolderChange>&& changes, bool overflow, bool gone, bool ready) {
  if (changes.isEmpty() && !overflow && !gone && !ready) return;
  bool post = false;
  {
    QMutexLocker lock(&m_mutex);
    if (!m_pendingOverflow) m_pending.append(changes);
    // With 8000 changes pending, 200 more make 8200, above 8192: the list is emptied and an
    // overflow takes its place. Exactly 8192 are still kept.
    if (m_pending.size() > kMaxPendingChanges) {
      m_pending.clear();
      m_pendingOverflow = true;
    }
    m_pendingOverflow |= overflow;
    // An overflow tells the owner to read the folder again, so single changes collected before it
    // or with it are of no more use.
    if (m_pendingOverflow) m_pending.clear();
    m_pendingGone |= gone;
    m_pendingReady |= ready;
    post = !m_deliveryPosted;
    m_deliveryPosted = true;
  }
  // Queued after the lock is released, and only when no delivery is waiting, so a busy owner gets
  // one call for many batches.
  if (post) QMetaObject::invokeMethod(this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void FolderWatcher::Deliver() {
  QList<FolderChange> changes;
  bool overflow, gone, ready;
  {
    QMutexLocker lock(&m_mutex);
    changes.swap(m_pending);
    overflow = m_pendingOverflow;
    gone = m_pendingGone;
    ready = m_pendingReady;
    // Reset under the same lock as the swap: a batch posted after this point queues a new delivery
    // and is not left behind.
    m_pendingOverflow = m_pendingGone = m_pendingReady = m_deliveryPosted = false;
  }
  // A receiver may delete the watcher from its slot; nothing more is said then.
  const QPointer<FolderWatcher> alive(this);
  if (ready) emit Ready();
  if (alive && !changes.isEmpty()) emit Changed(changes);
  if (alive && overflow) emit Overflowed();
  if (alive && gone) emit FolderGone();
}
