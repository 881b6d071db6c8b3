#include "itemviews/layouts/OxbThreadFilesUpdating.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QSet>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/InotifyTree.h"
#include "shell/VEKShellItems.h"

namespace {

// How long the first half of a rename may wait for its second before it counts as moved out.
constexpr int kMoveHalfWaitMs = 100;
// Waits are bounded so that the thread looks at its flags now and then even without a wake.
constexpr int kIdleWaitMs = 1000;
// How long a folder's watch is kept, unread, after watching stopped with no next folder.
constexpr int kRestingWatchMs = 1000;

class ChangeEvent : public QEvent {
 public:
  ChangeEvent(int action, QString path, quint64 generation)
      : QEvent(static_cast<QEvent::Type>(OxbThreadFilesUpdating::ThreadFilesUpdatingNotification())),
        Action(action),
        Path(std::move(path)),
        Generation(generation) {}
  int Action;
  QString Path;
  quint64 Generation;
};

void DrainEventFd(int fd) {
  quint64 value = 0;
  while (::read(fd, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

}  // namespace

// The GUI thread's receiver of change records.
class OxbWatcherWindow : public QObject {
 public:
  explicit OxbWatcherWindow(OxbThreadFilesUpdating* watcher) : m_watcher(watcher) {
    setObjectName(QStringLiteral("ThreadFilesUpdatingWindow"));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != OxbThreadFilesUpdating::ThreadFilesUpdatingNotification()) return QObject::event(event);
    const auto* change = static_cast<ChangeEvent*>(event);
    m_watcher->DoOnFileChange(change->Action, change->Path, change->Generation);
    return true;
  }

 private:
  OxbThreadFilesUpdating* m_watcher;
};

int OxbThreadFilesUpdating::ThreadFilesUpdatingNotification() {
  static const int type = QEvent::registerEventType();
  return type;
}

OxbThreadFilesUpdating::OxbThreadFilesUpdating(ShellFolderPtr desktop)
    : m_desktop(std::move(desktop)),
      m_window(std::make_unique<OxbWatcherWindow>(this)),
      m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

OxbThreadFilesUpdating::~OxbThreadFilesUpdating() {
  m_terminated.store(true);
  {
    std::lock_guard lock(m_lock);
    m_folderPath.clear();
    ++m_generation;
  }
  Wake();
  m_ackChanged.notify_all();
  if (m_thread.joinable()) m_thread.join();
  QCoreApplication::removePostedEvents(m_window.get());
  m_window.reset();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

QObject* OxbThreadFilesUpdating::Window() const { return m_window.get(); }

QString OxbThreadFilesUpdating::FolderPath() const {
  std::lock_guard lock(m_lock);
  return m_folderPath;
}

void OxbThreadFilesUpdating::Wake() {
  if (m_wakeFd < 0) return;
  const quint64 one = 1;
  while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void OxbThreadFilesUpdating::SetPidl(PCItemIDList absolute) {
  QString path;
  if (absolute && m_desktop) path = VEKUTILS::DisplayNameABS(m_desktop.get(), absolute, true);
  if (!path.startsWith(QLatin1Char('/'))) path.clear();  // virtual places have no folder to watch
  std::unique_ptr<InotifyTree> tree;
  if (!path.isEmpty() && !m_terminated.load()) {
    tree = std::make_unique<InotifyTree>();
    InotifyTree::Options options;
    options.filter = InotifyTree::FileName | InotifyTree::DirName | InotifyTree::Size;
    if (!tree->Open(QFile::encodeName(path), options)) tree.reset();
  }
  std::unique_ptr<InotifyTree> unused;
  {
    std::lock_guard lock(m_lock);
    m_folderPath = path;
    ++m_generation;
    m_watching.store(tree != nullptr);
    unused = std::exchange(m_handOver, std::move(tree));  // a watch the thread never took goes here
  }
  if (m_terminated.load()) return;
  if (!m_thread.joinable()) {
    m_thread = std::thread([this] { Run(); });
  } else {
    Wake();
  }
}

void OxbThreadFilesUpdating::Acknowledge() {
  {
    std::lock_guard lock(m_lock);
    m_ack = true;
  }
  m_ackChanged.notify_all();
}

bool OxbThreadFilesUpdating::WaitForAcknowledge() {
  std::unique_lock lock(m_lock);
  m_ackChanged.wait(lock, [this] { return m_ack || m_terminated.load(); });
  m_ack = false;
  return !m_terminated.load();
}

bool OxbThreadFilesUpdating::Deliver(int action, const QString& fullPath, quint64 generation) {
  {
    std::lock_guard lock(m_lock);
    if (generation != m_generation || m_terminated.load()) return false;
    m_ack = false;
  }
  QCoreApplication::postEvent(m_window.get(), new ChangeEvent(action, fullPath, generation));
  return WaitForAcknowledge();
}

void OxbThreadFilesUpdating::DoOnFileChange(int action, const QString& fullPath, quint64 folderGeneration) {
  struct AcknowledgeOnExit {
    OxbThreadFilesUpdating* self;
    ~AcknowledgeOnExit() { self->Acknowledge(); }
  } acknowledge{this};
  {
    std::lock_guard lock(m_lock);
    if (folderGeneration != m_generation) return;  // a record of a folder that is no longer watched
  }
  if (OnFileChange) OnFileChange(this, action, fullPath);
}

void OxbThreadFilesUpdating::Run() {
  std::unique_ptr<InotifyTree> tree;
  // The kernel marks every entry of a folder when the folder's first watch is added, which takes long in a large
  // folder. Watching stopped with no next folder (a view emptied before the same folder is shown again) keeps the
  // old watch for a moment, never read, so that the folder's new watch finds the entries marked.
  std::unique_ptr<InotifyTree> resting;
  quint64 openedGeneration = 0;
  bool opened = false;
  while (!m_terminated.load()) {
    {
      std::lock_guard lock(m_lock);
      if (!opened || m_generation != openedGeneration) {
        // The old folder's queued events go with its inotify instance.
        std::unique_ptr<InotifyTree> next = std::move(m_handOver);
        if (next) resting.reset();
        else if (tree) resting = std::move(tree);
        tree = std::move(next);
        openedGeneration = m_generation;
        opened = true;
      }
    }

    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {tree ? tree->Fd() : -1, POLLIN, 0}};
    const int wait = tree && tree->HasPendingMoves() ? kMoveHalfWaitMs : (resting ? kRestingWatchMs : kIdleWaitMs);
    const int ready = ::poll(fds, 2, wait);
    if (m_terminated.load()) break;
    if (ready < 0) {
      if (errno != EINTR) ::usleep(100 * 1000);
      continue;
    }
    if (ready == 0) resting.reset();
    if (fds[0].revents & POLLIN) {
      DrainEventFd(m_wakeFd);
      continue;  // a folder switch or the end: looked at on top of the loop
    }
    if (!tree) continue;
    QList<FolderChange> changes;
    bool readAgain = false;
    if (ready == 0) {
      tree->FlushPendingMoves(changes);
    } else if (!tree->ReadAvailable(changes) || tree->RootGone()) {
      tree->FlushPendingMoves(changes);
      tree.reset();  // the folder itself went away: nothing more to watch until the next switch
      readAgain = true;
      std::lock_guard lock(m_lock);
      if (m_generation == openedGeneration) m_watching.store(false);
    } else if (tree->TakeOverflow()) {
      // The changes read are some of many: only reading the folder again tells what it holds.
      changes.clear();
      readAgain = true;
    }
    QSet<QString> modified;  // a file being written reports many size changes: one per batch is enough
    for (const FolderChange& change : changes) {
      if (change.name.isEmpty()) continue;
      if (change.action == FolderChange::Modified) {
        if (modified.contains(change.path)) continue;
        modified.insert(change.path);
      }
      if (!Deliver(change.action, change.path, openedGeneration)) {
        readAgain = false;
        break;
      }
    }
    if (readAgain) {
      const QString folder = FolderPath();
      Deliver(ReadAgain, folder, openedGeneration);
    }
  }
}
