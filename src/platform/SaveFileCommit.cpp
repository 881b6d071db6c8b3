#include "platform/SaveFileCommit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

SaveFileSync g_sync = &::fsync;

constexpr char kTemporaryMark[] = ".vek-save-";
constexpr int kTemporaryMarkLength = int(sizeof(kTemporaryMark)) - 1;
constexpr int kRandomLength = 6;

// True when the data is on the disk, or when the file system has no way to say (it cannot sync at all).
bool Synced(int fd) {
  int result = 0;
  do {
    result = g_sync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
}

// The replacement is a new file and would belong to whoever saves: a picture that root edits for another user would
// no longer be that user's to change. It takes the old file's owner and group where the system allows (root may give
// both, others only a group they belong to). True when they were kept.
bool KeepOwner(const struct stat& old, int fd) {
  struct stat fresh{};
  if (::fstat(fd, &fresh) != 0) return false;
  if (old.st_uid == fresh.st_uid && old.st_gid == fresh.st_gid) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// A signature of the old content: on the new content it would fail the kernel's integrity check and lock the file.
bool SignsTheContent(const QByteArray& attribute) {
  return attribute == "security.ima" || attribute == "security.evm";
}

// Tags, comments and origins that file managers and browsers keep beside a file, and its access control list, are
// extended attributes: the replacement takes every one the system lets it set. A file system without them, or an
// attribute only the system may set, is no reason to refuse the save.
void KeepExtendedAttributes(const QByteArray& old, int fd) {
  QByteArray names;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const ssize_t size = ::listxattr(old.constData(), nullptr, 0);
    if (size <= 0) return;
    names.resize(size);
    const ssize_t listed = ::listxattr(old.constData(), names.data(), size_t(names.size()));
    if (listed >= 0) {
      names.resize(listed);
      break;
    }
    if (errno != ERANGE) return;  // ERANGE: an attribute came meanwhile
    names.clear();
  }
  for (const QByteArray& name : names.split('\0')) {
    if (name.isEmpty() || SignsTheContent(name)) continue;
    const ssize_t size = ::getxattr(old.constData(), name.constData(), nullptr, 0);
    if (size < 0) continue;
    QByteArray value(size, '\0');
    const ssize_t read = ::getxattr(old.constData(), name.constData(), value.data(), size_t(value.size()));
    if (read < 0) continue;
    ::fsetxattr(fd, name.constData(), value.constData(), size_t(read), 0);
  }
}

// The owner first: a change of owner clears the set-id bits that the permissions then bring back.
void KeepAttributes(const QByteArray& old, const struct stat& info, int fd, bool setPermissions) {
  KeepOwner(info, fd);  // a replacement that stays the saver's is no reason to refuse the save
  if (setPermissions) ::fchmod(fd, info.st_mode & 07777);
  KeepExtendedAttributes(old, fd);
}

// Where a replacement of `path` goes: a link is followed to the file it names, as editors save through links.
QString FinalPath(const QString& path) {
  QFileInfo info(path);
  int depth = 128;
  while (info.isSymLink() && --depth > 0) info.setFile(info.symLinkTarget());
  return depth > 0 ? info.filePath() : path;
}

// The part of a temporary's name before its random tail. A name near the length limit is cut, and a hash of the
// whole name tells it from others cut alike, so that only a temporary of this very target is ever taken for stale.
QByteArray TemporaryPrefix(const QByteArray& name) {
  const QByteArray whole = '.' + name + kTemporaryMark;
  if (whole.size() + kRandomLength <= NAME_MAX) return whole;
  const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(8);
  qsizetype room = NAME_MAX - kRandomLength - kTemporaryMarkLength - 2 - hash.size();  // 2: '.' and '~'
  while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80) --room;  // not inside a character
  return '.' + name.left(room) + '~' + hash + kTemporaryMark;
}

bool IsTemporaryOf(const char* entry, const QByteArray& prefix) {
  const QByteArray name(entry);
  if (name.size() != prefix.size() + kRandomLength || !name.startsWith(prefix)) return false;
  for (qsizetype i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// A save that is writing holds its temporary locked; one that was cut short holds nothing. Only a plain file with no
// other name, made by this user or handed to the target's owner on the way, is taken, and only while its name still
// leads to the file that was looked at.
void RemoveIfStale(int dir, const char* name, const struct stat* target) {
  const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info{};
  const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                    (info.st_uid == ::geteuid() || (target && info.st_uid == target->st_uid));
  if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat named{};
    if (::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
        named.st_ino == info.st_ino)
      ::unlinkat(dir, name, 0);
  }
  ::close(fd);
}

void RemoveStaleTemporaries(int dir, const QByteArray& prefix, const struct stat* target) {
  const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (!entries) {
    ::close(listing);
    return;
  }
  QList<QByteArray> stale;
  while (const dirent* entry = ::readdir(entries))
    if (IsTemporaryOf(entry->d_name, prefix)) stale.append(entry->d_name);
  ::closedir(entries);
  for (const QByteArray& name : stale) RemoveIfStale(dir, name.constData(), target);
}

QByteArray RandomTail() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray tail(kRandomLength, '\0');
  for (char& c : tail) c = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet)) - 1)];
  return tail;
}

// A temporary beside the target, made by this call alone and locked for the life of the save; -1 when none can
// be made. A lock refused means a cleaner of another save holds the file: another name is taken. A file system
// without locks leaves it unlocked, and then no cleaner can lock, so none removes it either.
int CreateTemporary(int dir, const QByteArray& prefix, mode_t mode, QByteArray& name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = prefix + RandomTail();
    const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      continue;
    }
    struct stat opened{};
    struct stat named{};
    // A cleaner may have taken the name between its making and the lock.
    if (::fstat(fd, &opened) == 0 && ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

// Gives a file made without a name (O_TMPFILE) a temporary name beside the target, so that it can be renamed over
// it. False when the system cannot (no /proc to reach the file through).
bool NameUnnamed(int fd, int dir, const QByteArray& prefix, QByteArray& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = prefix + RandomTail();
    if (::linkat(AT_FDCWD, self.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

enum class Replaced { Yes, No, Unnamable };

// Writes, syncs and renames a temporary over `name`; the temporary is gone again when anything failed. Where the
// file system makes files without a name, the content is written into one and named only at the end, so a save cut
// short leaves nothing behind; elsewhere it goes into a named temporary from the start.
Replaced ReplaceThrough(int dir, const QByteArray& name, const QByteArray& finalPath, const struct stat* old,
                        const QByteArray& bytes, bool unnamed) {
  const QByteArray prefix = TemporaryPrefix(name);
  // Nobody else may read the old file's content early through a more open temporary.
  const mode_t mode = old ? 0600 : 0666;
  QByteArray temporary;
  int fd = -1;
  if (unnamed) {
    fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return Replaced::Unnamable;
    ::flock(fd, LOCK_EX | LOCK_NB);  // before it has a name: no cleaner ever takes it for stale
  } else {
    fd = CreateTemporary(dir, prefix, mode, temporary);
    if (fd < 0) return Replaced::No;
  }
  bool ok = WriteAll(fd, bytes) && Synced(fd);
  if (ok && old) KeepAttributes(finalPath, *old, fd, true);
  if (ok && unnamed && !NameUnnamed(fd, dir, prefix, temporary)) {
    ::close(fd);
    return Replaced::Unnamable;
  }
  ok = ok && ::renameat(dir, temporary.constData(), dir, name.constData()) == 0;
  if (!ok && !temporary.isEmpty()) ::unlinkat(dir, temporary.constData(), 0);
  ::close(fd);
  return ok ? Replaced::Yes : Replaced::No;
}

}  // namespace

bool CommitSaveFile(QSaveFile& file) {
  if (!file.isOpen()) return false;
  if (!file.flush() || file.error() != QFileDevice::NoError || !Synced(file.handle())) {
    file.cancelWriting();
    return false;
  }
  // QSaveFile gave the permissions already.
  const QByteArray old = QFile::encodeName(file.fileName());
  struct stat info{};
  if (::stat(old.constData(), &info) == 0) KeepAttributes(old, info, file.handle(), false);
  return file.commit();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const QFileInfo target(FinalPath(path));
  const QByteArray finalPath = QFile::encodeName(target.filePath());
  const QByteArray name = QFile::encodeName(target.fileName());
  if (name.isEmpty()) return false;
  struct stat old{};
  const bool exists = ::stat(finalPath.constData(), &old) == 0;
  // Like QSaveFile: a folder is not replaced, nor a file its owner made read-only.
  if (exists && (S_ISDIR(old.st_mode) || ::access(finalPath.constData(), W_OK) != 0)) return false;
  const int dir = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const struct stat* previous = exists ? &old : nullptr;
  RemoveStaleTemporaries(dir, TemporaryPrefix(name), previous);
  Replaced replaced = ReplaceThrough(dir, name, finalPath, previous, bytes, true);
  if (replaced == Replaced::Unnamable) replaced = ReplaceThrough(dir, name, finalPath, previous, bytes, false);
  ::close(dir);
  return replaced == Replaced::Yes;
}

SaveFileSync SetSaveFileSync(SaveFileSync sync) {
  const SaveFileSync previous = g_sync;
  g_sync = sync ? sync : &::fsync;
  return previous;
}
