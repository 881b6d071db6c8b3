#include "mainwindow/PrivateStoreFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("VEKKandra-store-");
const QString kLockName = QStringLiteral("store");
const QString kStoreName = QStringLiteral("Changed_Photos");
// A start that finds a folder it could not lock or that went meanwhile tries a fresh one; far more than one can
// lose in a row.
constexpr int kAttempts = 8;

bool IsLeftoverName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("\\A%1[A-Za-z0-9]{6}\\z").arg(kPrefix));
  return pattern.match(name).hasMatch();
}

// A real folder (no link) of this user.
bool StatFolderOfThisUser(const QString& path, struct stat& info) {
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid();
}

// A folder whose lock file was never made: it may be one that a start is making right now, or another program's
// that looks like ours. Ours are made closed to others, and a run that is going changes its folder as it stores;
// one last changed before this run began is no start's in the making.
bool IsLocklessLeftover(const struct stat& folder, const QDateTime& runStart) {
  const qint64 changed = qint64(folder.st_mtim.tv_sec) * 1000 + folder.st_mtim.tv_nsec / 1000000;
  return (folder.st_mode & 077) == 0 && changed < runStart.toMSecsSinceEpoch();
}

}  // namespace

PrivateStoreFolder::PrivateStoreFolder(const QString& tempFolder) {
  for (int attempt = 0; attempt < kAttempts && m_folder.isEmpty(); ++attempt) {
    QByteArray path = QFile::encodeName(tempFolder + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(path.data())) return;
    const QString folder = QFile::decodeName(path);
    auto lock = std::make_unique<InstanceLock>(kLockName, folder);
    const InstanceLock::Result result = lock->TryAcquire();
    if (result == InstanceLock::Result::Error) {
      QDir().rmdir(folder);  // nothing in it, and nothing any other start would take
      continue;
    }
    // A start cleaning up may have taken the lock between the folder's making and ours, and then removes the
    // folder: the lock is ours only when its file is still there once we hold it.
    if (result != InstanceLock::Result::Acquired || !QFileInfo::exists(lock->LockFilePath())) continue;
    if (!QDir(folder).mkdir(kStoreName)) {
      QDir(folder).removeRecursively();
      return;
    }
    m_folder = folder;
    m_lock = std::move(lock);
  }
}

PrivateStoreFolder::~PrivateStoreFolder() {
  if (m_folder.isEmpty()) return;
  QDir(m_folder).removeRecursively();
  m_lock.reset();
}

QString PrivateStoreFolder::StorePath() const {
  return m_folder.isEmpty() ? QString() : m_folder + QLatin1Char('/') + kStoreName + QLatin1Char('/');
}

int PrivateStoreFolder::RemoveLeftovers(const QString& tempFolder, const QDateTime& runStart) {
  int removed = 0;
  const QDir temp(tempFolder);
  const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System;
  for (const QString& name : temp.entryList({kPrefix + QLatin1Char('*')}, everything)) {
    const QString folder = temp.absoluteFilePath(name);
    struct stat info {};
    if (!IsLeftoverName(name) || !StatFolderOfThisUser(folder, info)) continue;
    InstanceLock lock(kLockName, folder);
    const QFileInfo lockFile(lock.LockFilePath());
    const bool locked = lockFile.exists() || lockFile.isSymLink();
    if (!locked && !IsLocklessLeftover(info, runStart)) continue;
    // Held until the folder is gone, so that a start making this very folder meanwhile finds its lock taken or its
    // lock file gone, and tries another. A folder from before the lock gets its lock file here.
    const InstanceLock::Result taken = locked ? lock.TryAcquireExisting() : lock.TryAcquire();
    if (taken != InstanceLock::Result::Acquired) continue;
    if (QDir(folder).removeRecursively()) ++removed;
  }
  return removed;
}
