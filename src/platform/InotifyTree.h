#pragma once

#include "platform/FolderChange.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <atomic>
#include <sys/types.h>

// The inotify side of FolderWatcher: one inotify instance watching a folder and, when asked, its subfolders (on
// the same file system, links not followed, up to a cap), translating the kernel's events into FolderChange
// records. Not thread-safe: one thread owns it. Kept apart from the thread so that the translation can be driven
// directly.
class InotifyTree {
 public:
  // Windows-style notify filter bits: which changes are reported.
  enum Filter : quint32 { FileName = 0x01, DirName = 0x02, Attributes = 0x04, Size = 0x08, LastWrite = 0x10 };
  struct Options {
    quint32 filter = FileName | DirName;
    bool subtree = false;
    int maxFolders = 4096;               // watched folders at most, the root included
    bool skipHiddenSubfolders = true;    // ".cache" and the like change all the time and are seldom browsed
  };

  // The events a folder's watch subscribes to for a filter of Filter bits (a folder's own removal always).
  static quint32 WatchMaskFor(quint32 filter);

  InotifyTree() = default;
  ~InotifyTree();
  InotifyTree(const InotifyTree&) = delete;
  InotifyTree& operator=(const InotifyTree&) = delete;

  // Creates the instance and watches the root; false when the root is not a folder that can be watched.
  bool Open(const QByteArray& root, const Options& options);
  int Fd() const { return m_fd; }
  // Adds watches below the root (subtree mode only), stopping early when `stop` turns true.
  void WatchSubfolders(const std::atomic<bool>& stop);

  // Reads what the kernel has queued and appends the changes. Renames whose second half has not come yet wait
  // for the next read; those still waiting from an earlier read count as moved out. False when reading failed.
  bool ReadAvailable(QList<FolderChange>& out);
  bool HasPendingMoves() const { return !m_pendingMoves.isEmpty(); }
  // Reports every waiting rename half as moved out.
  void FlushPendingMoves(QList<FolderChange>& out);
  // Whether the kernel dropped events since the last call.
  bool TakeOverflow();
  bool RootGone() const { return m_rootGone; }
  int WatchCount() const { return static_cast<int>(m_dirs.size()); }
  bool Capped() const { return m_capped; }

  // Handles one event as the kernel gives it; public so that tests can feed events the kernel rarely produces.
  void HandleEvent(int wd, quint32 mask, quint32 cookie, const QByteArray& name, QList<FolderChange>& out);

 private:
  struct PendingMove {
    quint32 cookie;
    QByteArray rel;
    QByteArray parentRel;
    bool isDir;
    int generation;
  };

  quint32 WatchMask() const { return WatchMaskFor(m_options.filter); }
  void WatchTree(const QByteArray& rel, const std::atomic<bool>* stop);
  void ForgetTree(const QByteArray& rel);
  void RenameTree(const QByteArray& from, const QByteArray& to);
  void Report(QList<FolderChange>& out, FolderChange::Action action, const QByteArray& rel, bool isDir) const;
  bool Wanted(bool isDir) const;
  QByteArray FullPath(const QByteArray& rel) const;
  void FlushMovesBefore(int generation, QList<FolderChange>& out);

  int m_fd = -1;
  int m_rootWd = -1;
  dev_t m_rootDevice = 0;
  QByteArray m_root;
  Options m_options;
  QHash<int, QByteArray> m_dirs;  // watch descriptor -> folder below the root ("" for the root)
  QList<PendingMove> m_pendingMoves;
  int m_generation = 0;
  bool m_overflow = false;
  bool m_rootGone = false;
  bool m_capped = false;
};
