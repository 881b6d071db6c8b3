#pragma once

// A small RAM disk mounted over a temporary folder for one test, then filled to the last byte, so that writes fail as
// they do on a full disk: at the write, or only when a buffer is flushed. Mounting needs root (the tests run as root
// in CI); IsMounted() is false elsewhere and the test skips.
//
//   FullDisk disk;
//   if (!disk.IsMounted()) GTEST_SKIP() << "mounting a RAM disk needs root";
//   write the old file; ASSERT_TRUE(disk.Fill()); try the save; check the old file

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
 public:
  FullDisk() {
    if (::geteuid() != 0 || !m_dir.isValid()) return;
    m_mounted = ::mount("tmpfs", Native(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
  }
  ~FullDisk() {
    if (m_mounted) ::umount2(Native(m_dir.path()).constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool IsMounted() const { return m_mounted; }
  QString FilePath(const QString& name) const { return m_dir.filePath(name); }

  // Takes every free byte with a filler file. True when the disk is full afterwards.
  bool Fill() const {
    const int fd = ::open(Native(FilePath(QStringLiteral(".filler"))).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'f');
    for (int size = block.size(); size > 0; size /= 2) {
      while (::write(fd, block.constData(), std::size_t(size)) == size) {
      }
    }
    const bool full = ::write(fd, "f", 1) < 0;
    ::close(fd);
    return full;
  }

 private:
  static QByteArray Native(const QString& path) { return QFile::encodeName(path); }

  QTemporaryDir m_dir;
  bool m_mounted = false;
};
