#pragma once

#include <QString>

// The mark of a running instance: an exclusive lock on a file in the user's runtime folder. Taking it is one atomic
// step, so two starts at the same moment cannot both become the first instance, and the kernel drops it when the
// process ends in any way (SIGKILL included), so a dead instance never blocks the next start.
class InstanceLock {
 public:
  enum class Result { Acquired, HeldByOther, Error };

  explicit InstanceLock(const QString& name);
  // The same mark on a file in a folder of the caller's choosing: what belongs to one running instance there (the
  // per-user data) stays its own also where two instances run with different runtime folders.
  InstanceLock(const QString& name, const QString& folder);
  // Releases the lock (the running program keeps its object until it ends).
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Result TryAcquire();
  // The same, but only on a lock file that is already there: nothing is made in a folder that is not the caller's
  // own (HeldByOther is never the answer for a missing file; Error is).
  Result TryAcquireExisting();
  bool IsHeld() const { return m_fd >= 0; }
  QString LockFilePath() const;

  // The user's private runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user, else
  // "<temp>/VEKKandra-<uid>", created 0700 and refused when another user owns it or others may enter it.
  // Empty when no such folder can be had.
  static QString RuntimeFolder();

 private:
  Result Acquire(int openFlags);

  QString m_name;
  QString m_folder;  // empty: the runtime folder
  int m_fd = -1;
};
