/*
 * Keeps a table from watch descriptors to folder names relative to the root, and uses it to turn
 * raw kernel events into change records with paths. Open must succeed first; WatchSubfolders then
 * fills the table below the root, and ReadAvailable drains the queue through HandleEvent. That
 * method also updates the table as folders appear, move or vanish. The first half of a move waits
 * in a pending list, stamped with the number of the read that saw it, until its partner arrives or
 * a later read gives it up.
 */
#include "platform/InotifyTree.h"

#include <QFile>
#include <QQueue>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray JoinRel(const QByteArray& parent, const QByteArray& name) {
  return parent.isEmpty() ? name : parent + '/' + name;
}

bool IsBelow(const QByteArray& rel, const QByteArray& folder) {
  // The slash test keeps siblings with a common prefix apart: for folder "a", "a/b" is below it
  // but "ab" is not, since its character at index 1 is 'b'.
  return rel == folder || (rel.startsWith(folder) && rel.size() > folder.size() && rel[folder.size()] == '/');
}

}  // namespace

InotifyTree::~InotifyTree() {
  if (m_fd >= 0) ::close(m_fd);
}

quint32 InotifyTree::WatchMaskFor(quint32 filter) {
  quint32 mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
  if (filter & (Size | LastWrite)) mask |= IN_MODIFY;
  if (filter & Attributes) mask |= IN_ATTRIB;
  return mask;
}

bool InotifyTree::Open(const QByteArray& root, const Options& options) {
  if (m_fd >= 0 || root.isEmpty() || !root.startsWith('/')) return false;
  m_options = options;
  // One trailing slash is cut so that joined paths get a single separator; "/" itself stays, and
  // FullPath handles it separately.
  m_root = root.size() > 1 && root.endsWith('/') ? root.left(root.size() - 1) : root;
  struct stat info {};
  if (::stat(m_root.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  m_rootDevice = info.st_dev;
  m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return false;
  // The root may be reached through a link; below it links are never followed.
  m_rootWd = ::inotify_add_watch(m_fd, m_root.constData(), WatchMask() | IN_ONLYDIR);
  if (m_rootWd < 0) {
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_dirs.insert(m_rootWd, QByteArray());
  return true;
}

void InotifyTree::WatchSubfolders(const std::atomic<bool>& stop) {
  if (m_fd < 0 || !m_options.subtree) return;
  // Children of the root: the root itself is watched already.
  WatchTree(QByteArray(), &stop);
}

// Breadth first, so that a cap leaves the shallow folders (the ones people look at) watched.
void InotifyTree::WatchTree(const QByteArray& rel, const std::atomic<bool>* stop) {
  QQueue<QByteArray> queue;
  queue.enqueue(rel);
  while (!queue.isEmpty()) {
    if (stop && stop->load()) return;
    const QByteArray folder = queue.dequeue();
    const QByteArray full = FullPath(folder);
    if (!folder.isEmpty()) {
      // The table includes the root, so a maxFolders of 4096 leaves room for 4095 subfolders.
      if (m_dirs.size() >= m_options.maxFolders) {
        m_capped = true;
        return;
      }
      // The watch is added before the folder is listed, so a subfolder made in between shows up in
      // the listing, as an event, or both. Seeing it twice only rewrites its entry, since the
      // kernel returns the same descriptor for the same folder.
      const int wd = ::inotify_add_watch(m_fd, full.constData(), WatchMask() | IN_ONLYDIR | IN_DONT_FOLLOW);
      if (wd < 0) {
        if (errno == ENOSPC) {  // the user's watch limit: stop here rather than fail on each folder
          m_capped = true;
          return;
        }
        // A folder that cannot be watched, perhaps already deleted, is skipped together with what
        // lies below it.
        continue;
      }
      m_dirs.insert(wd, folder);
    }
    DIR* dir = ::opendir(full.constData());
    if (!dir) continue;
    while (dirent* entry = ::readdir(dir)) {
      const QByteArray name(entry->d_name);
      if (name == "." || name == "..") continue;
      if (m_options.skipHiddenSubfolders && name.startsWith('.')) continue;
      // Some file systems give no entry type; those entries go on to the fstatat check below,
      // which decides.
      if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
      struct stat info {};
      if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (!S_ISDIR(info.st_mode) || info.st_dev != m_rootDevice) continue;  // stay on one file system
      queue.enqueue(JoinRel(folder, name));
    }
    ::closedir(dir);
  }
}

// A watch follows the folder itself, not its path, so a folder moved out of the tree would go on
// sending events under its old name. Removing a watch queues an IN_IGNORED event, which
// HandleEvent drops because the descriptor is no longer in the table.
void InotifyTree::ForgetTree(const QByteArray& rel) {
  for (auto it = m_dirs.begin(); it != m_dirs.end();) {
    if (it.key() != m_rootWd && IsBelow(it.value(), rel)) {
      ::inotify_rm_watch(m_fd, it.key());
      it = m_dirs.erase(it);
    } else {
      ++it;
    }
  }
}

// The kernel watches stay valid across a rename, so only the stored names change: from "a" to "b",
// the entry "a/x" becomes "b" + "/x".
void InotifyTree::RenameTree(const QByteArray& from, const QByteArray& to) {
  for (auto it = m_dirs.begin(); it != m_dirs.end(); ++it)
    if (it.key() != m_rootWd && IsBelow(it.value(), from)) it.value() = to + it.value().mid(from.size());
}

QByteArray InotifyTree::FullPath(const QByteArray& rel) const {
  if (rel.isEmpty()) return m_root;
  return m_root == "/" ? m_root + rel : m_root + '/' + rel;
}

bool InotifyTree::Wanted(bool isDir) const { return m_options.filter & (isDir ? DirName : FileName); }

void InotifyTree::Report(QList<FolderChange>& out, FolderChange::Action action, const QByteArray& rel,
                         bool isDir) const {
  FolderChange change;
  change.action = action;
  change.name = QFile::decodeName(rel);
  change.path = QFile::decodeName(FullPath(rel));
  change.isFolder = isDir;
  // A file written in many pieces reports once per read.
  if (action == FolderChange::Modified && !out.isEmpty() && out.back() == change) return;
  out.append(change);
}

void InotifyTree::HandleEvent(int wd, quint32 mask, quint32 cookie, const QByteArray& name,
                              QList<FolderChange>& out) {
  // This comes before the table lookup because an overflow event carries no valid watch
  // descriptor.
  if (mask & IN_Q_OVERFLOW) {
    m_overflow = true;
    return;
  }
  if (wd == m_rootWd && (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))) {
    m_rootGone = true;
    return;
  }
  const auto folder = m_dirs.constFind(wd);
  if (folder == m_dirs.constEnd()) return;  // a watch already forgotten
  if (mask & IN_IGNORED) {
    // The kernel has already removed this watch and may not be asked to do so again; only the
    // entry is left to drop.
    m_dirs.remove(wd);
    return;
  }
  if (name.isEmpty()) return;  // events about a subfolder itself come again from its parent
  const bool isDir = mask & IN_ISDIR;
  const QByteArray rel = JoinRel(folder.value(), name);
  const bool recurse = isDir && m_options.subtree && !(m_options.skipHiddenSubfolders && name.startsWith('.'));
  if (mask & IN_CREATE) {
    // Subfolders may have been made inside before this event was read, so the new folder is walked
    // as a tree, not just watched.
    if (recurse) WatchTree(rel, nullptr);
    if (Wanted(isDir)) Report(out, FolderChange::Added, rel, isDir);
  } else if (mask & IN_DELETE) {
    if (Wanted(isDir)) Report(out, FolderChange::Removed, rel, isDir);
  } else if (mask & (IN_MODIFY | IN_ATTRIB)) {
    // Only subscribed when the filter asks for sizes, write times or attributes.
    Report(out, FolderChange::Modified, rel, isDir);
  } else if (mask & IN_MOVED_FROM) {
    // Nothing is reported yet: only a matching IN_MOVED_TO can tell a rename from a move out of
    // the tree.
    m_pendingMoves.append({cookie, rel, folder.value(), isDir, m_generation});
  } else if (mask & IN_MOVED_TO) {
    int match = -1;
    for (int i = 0; i < m_pendingMoves.size() && match < 0; ++i)
      if (m_pendingMoves[i].cookie == cookie) match = i;
    if (match < 0) {  // moved in from outside the tree
      if (recurse) WatchTree(rel, nullptr);
      if (Wanted(isDir)) Report(out, FolderChange::Added, rel, isDir);
      return;
    }
    const PendingMove from = m_pendingMoves.takeAt(match);
    if (isDir) RenameTree(from.rel, rel);
    if (!Wanted(isDir)) return;
    // A move within one folder is a rename; between two watched folders it is reported as a
    // removal and an addition.
    if (from.parentRel == folder.value()) {
      Report(out, FolderChange::RenamedOldName, from.rel, isDir);
      Report(out, FolderChange::RenamedNewName, rel, isDir);
    } else {
      Report(out, FolderChange::Removed, from.rel, isDir);
      Report(out, FolderChange::Added, rel, isDir);
    }
  }
}

bool InotifyTree::ReadAvailable(QList<FolderChange>& out) {
  if (m_fd < 0) return false;
  // A half stored during read 5 carries 5. The flush ending read 5 takes only older ones, so it
  // survives until the end of read 6.
  const int generation = ++m_generation;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking, so EAGAIN means the queue is drained, the normal way out of
    // this loop.
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) return false;
    for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // The length counts the zero bytes that pad the name, so the name is cut at the first of
      // them.
      const QByteArray name = event->len > 0 ? QByteArray(event->name, static_cast<int>(::strnlen(event->name, event->len)))
                                             : QByteArray();
      HandleEvent(event->wd, event->mask, event->cookie, name, out);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  FlushMovesBefore(generation, out);
  return true;
}

void InotifyTree::FlushMovesBefore(int generation, QList<FolderChange>& out) {
  // The index stays put after takeAt, because the next entry slides into its place.
  for (int i = 0; i < m_pendingMoves.size();) {
    if (m_pendingMoves[i].generation >= generation) {
      ++i;
      continue;
    }
    const PendingMove move = m_pendingMoves.takeAt(i);
    if (move.isDir) ForgetTree(move.rel);
    if (Wanted(move.isDir)) Report(out, FolderChange::Removed, move.rel, move.isDir);
  }
}

void InotifyTree::FlushPendingMoves(QList<FolderChange>& out) { FlushMovesBefore(INT_MAX, out); }

bool InotifyTree::TakeOverflow() {
  const bool overflow = m_overflow;
  m_overflow = false;
  return overflow;
}
