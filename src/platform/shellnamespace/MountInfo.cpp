#include "platform/shellnamespace/MountInfo.h"

#include "platform/shellnamespace/ShellEnvironment.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The kernel writes blanks, tabs, line feeds and backslashes in paths as three octal digits after a backslash.
QByteArray Unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (int i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\\' && i + 3 < field.size()) {
      const QByteArray digits = field.mid(i + 1, 3);
      bool ok = digits.size() == 3;
      int value = 0;
      for (char d : digits) {
        if (d < '0' || d > '7') ok = false;
        value = value * 8 + (d - '0');
      }
      if (ok && value < 256) {
        out.append(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.append(c);
  }
  return out;
}

bool ParseLine(const QByteArray& line, MountEntry& entry) {
  const QList<QByteArray> fields = line.split(' ');
  const int separator = fields.indexOf("-", 6);
  if (fields.size() < 7 || separator < 0 || separator + 2 >= fields.size()) return false;
  const QList<QByteArray> device = fields[2].split(':');
  if (device.size() != 2) return false;
  entry.major = device[0].toInt();
  entry.minor = device[1].toInt();
  entry.mountPoint = Unescape(fields[4]);
  entry.fsType = Unescape(fields[separator + 1]);
  entry.source = Unescape(fields[separator + 2]);
  return entry.mountPoint.startsWith('/');
}

// /proc files report a size of 0, so read until the end rather than trusting the size.
bool ReadWhole(const QString& path, QByteArray& text) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return got == 0;
    }
    text.append(buffer, static_cast<int>(got));
    if (text.size() > 16 * 1024 * 1024) break;  // no real table is this long
  }
  ::close(fd);
  return true;
}

MountInfo ReadTable(const QString& path) {
  QByteArray text;
  if (!ReadWhole(path, text)) return {};
  return MountInfo::Parse(text);
}

// The kernel's table, read again only once it has changed: every folder shown parses its path against the mounts.
// An open table file reports a change since it was last polled as an exceptional condition.
class KernelTable {
 public:
  MountInfo Read(const QString& path) {
    QMutexLocker locker(&m_lock);
    if (m_fd < 0 || path != m_path) {
      if (m_fd >= 0) ::close(m_fd);
      m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
      m_path = path;
    } else if (pollfd watch{m_fd, POLLPRI, 0}; ::poll(&watch, 1, 0) >= 0 && !(watch.revents & (POLLPRI | POLLERR))) {
      return m_table;
    }
    m_table = ReadTable(path);
    if (!m_table.IsValid() && m_fd >= 0) {
      ::close(m_fd);
      m_fd = -1;
    }
    return m_table;
  }

 private:
  QMutex m_lock;
  int m_fd = -1;
  QString m_path;
  MountInfo m_table;
};

}  // namespace

MountInfo MountInfo::Read(const QString& path) {
  const QString file = path.isEmpty() ? ShellEnvironment::MountTablePath() : path;
  // Other files (copies, test tables) say nothing when they change.
  if (!file.startsWith(QLatin1String("/proc/"))) return ReadTable(file);
  static KernelTable* kernel = new KernelTable;  // lives as long as the process
  return kernel->Read(file);
}

MountInfo MountInfo::Parse(const QByteArray& text) {
  MountInfo table;
  table.m_valid = true;
  for (const QByteArray& line : text.split('\n')) {
    MountEntry entry;
    if (!line.trimmed().isEmpty() && ParseLine(line.trimmed(), entry)) table.m_entries.append(entry);
  }
  return table;
}

bool MountInfo::Holds(const QByteArray& mountPoint, const QByteArray& nativePath) {
  if (mountPoint == "/") return nativePath.startsWith('/');
  return nativePath == mountPoint || (nativePath.startsWith(mountPoint) && nativePath[mountPoint.size()] == '/');
}

const MountEntry* MountInfo::EntryFor(const QByteArray& nativePath) const {
  const MountEntry* best = nullptr;
  for (const MountEntry& entry : m_entries) {
    if (!Holds(entry.mountPoint, nativePath)) continue;
    if (!best || entry.mountPoint.size() >= best->mountPoint.size()) best = &entry;
  }
  return best;
}
