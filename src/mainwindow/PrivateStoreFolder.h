#pragma once

#include "platform/instance/InstanceLock.h"

#include <QDateTime>
#include <QString>
#include <memory>

// The store of changed photos of a run beside another one, which owns the shared store: a fresh folder
// "<temp>/VEKKandra-store-XXXXXX" holding the store and a lock that the run holds while it lasts. A run killed
// outright leaves its folder behind; its lock then goes with the process, and that is how a later start tells such a
// leftover from the folder of a run that is still going.
class PrivateStoreFolder {
 public:
  // Makes the folder and takes its lock; invalid when neither could be had.
  explicit PrivateStoreFolder(const QString& tempFolder);
  // Removes the folder with everything in it, then lets the lock go.
  ~PrivateStoreFolder();
  PrivateStoreFolder(const PrivateStoreFolder&) = delete;
  PrivateStoreFolder& operator=(const PrivateStoreFolder&) = delete;

  bool IsValid() const { return !m_folder.isEmpty(); }
  // The store inside the folder, ending in a separator; empty when invalid.
  QString StorePath() const;

  // Removes what killed runs left in `tempFolder`: only folders named exactly as ours, real folders (no links) of
  // this user, whose lock is held by nobody. A folder without a lock file, left by a run from before the lock,
  // goes only when it is closed to others as ours are and was last changed before `runStart`: a start making its
  // folder right now has not taken its lock yet. Returns how many went.
  static int RemoveLeftovers(const QString& tempFolder, const QDateTime& runStart);

 private:
  QString m_folder;  // without a trailing separator
  std::unique_ptr<InstanceLock> m_lock;
};
