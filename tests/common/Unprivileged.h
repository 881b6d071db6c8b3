#pragma once

// Refusals that file permissions cause (an unreadable file, a folder that cannot be listed) bind every user but root,
// and the tests run as root in CI. These helpers run such a check as an unprivileged user: in a child process that
// drops to "nobody" when the tests run as root, in place otherwise.
//
//   HandOverToUnprivileged(folder.path());
//   EXPECT_TRUE(RunUnprivileged([&] { return !store.WriteValue(...); }));

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

inline constexpr uid_t kUnprivilegedId = 65534;

// Gives `folder` and everything under it to the user RunUnprivileged runs as, so that the check meets the
// permissions the test sets and not root's ownership. Nothing to do when the tests do not run as root.
inline bool HandOverToUnprivileged(const QString& folder) {
  if (::geteuid() != 0) return true;
  bool ok = ::chown(QFile::encodeName(folder).constData(), kUnprivilegedId, kUnprivilegedId) == 0;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) ok = ::lchown(QFile::encodeName(it.next()).constData(), kUnprivilegedId, kUnprivilegedId) == 0 && ok;
  return ok;
}

// Runs `check` as an unprivileged user and answers whether it returned true. The child ends with _exit: nothing of
// the test process (its application object, its temporary folders) is torn down twice.
inline bool RunUnprivileged(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
                         ::setuid(kUnprivilegedId) == 0 && ::geteuid() == kUnprivilegedId;
    ::_exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
