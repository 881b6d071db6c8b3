#pragma once

#include "platform/shellnamespace/ShellEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

// A temporary tree that the shell layer is pointed at for one test:
//   root/           the file system's root as the layer sees it
//   home/           the home folder, with home/Pictures as the pictures folder
//   usb/, cdrom/, net/, ram/   mount points of a removable stick, a CD, a network share and a RAM disk
//   sys/            a sysfs stand-in holding the stick's removable flag
//   mountinfo       the mount table fixture naming all of them
// The environment goes back to the system's values when the tree goes.
class ShellTestTree {
 public:
  ShellTestTree() {
    for (const char* folder : {"root", "home/Pictures", "usb", "cdrom", "net", "ram", "sys/dev/block/8:17"})
      QDir().mkpath(Path(QString::fromLatin1(folder)));
    WriteFile(QStringLiteral("sys/dev/block/8:17/removable"), "1\n");
    WriteMountTable(DefaultMounts());
    ShellEnvironment::SetFileSystemRoot(Path(QStringLiteral("root")));
    ShellEnvironment::SetHomeFolder(Path(QStringLiteral("home")));
    ShellEnvironment::SetPicturesFolder(Path(QStringLiteral("home/Pictures")));
    ShellEnvironment::SetSysfsRoot(Path(QStringLiteral("sys")));
    ShellEnvironment::SetMountTablePath(Path(QStringLiteral("mountinfo")));
  }
  ~ShellTestTree() { ShellEnvironment::Reset(); }

  bool IsValid() const { return m_dir.isValid(); }
  QString Path(const QString& rel = {}) const { return rel.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + rel; }
  QByteArray NativePath(const QString& rel = {}) const { return QFile::encodeName(Path(rel)); }

  bool MakeDir(const QString& rel) const { return QDir().mkpath(Path(rel)); }
  bool WriteFile(const QString& rel, const QByteArray& bytes = "x") const {
    QFile file(Path(rel));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  }

  // One mountinfo line; blanks in the mount point are escaped as the kernel does.
  static QString MountLine(int id, const QString& mountPoint, const QString& type, const QString& source,
                           const QString& device = QStringLiteral("0:40")) {
    QString escaped = mountPoint;
    escaped.replace(QLatin1Char(' '), QStringLiteral("\\040"));
    return QStringLiteral("%1 1 %2 / %3 rw,relatime shared:1 - %4 %5 rw").arg(id).arg(device, escaped, type, source);
  }
  QStringList DefaultMounts() const {
    return {MountLine(1, QStringLiteral("/"), QStringLiteral("ext4"), QStringLiteral("/dev/sda1"), QStringLiteral("8:1")),
            MountLine(2, Path(QStringLiteral("usb")), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"), QStringLiteral("8:17")),
            MountLine(3, Path(QStringLiteral("cdrom")), QStringLiteral("iso9660"), QStringLiteral("/dev/sr0"), QStringLiteral("11:0")),
            MountLine(4, Path(QStringLiteral("net")), QStringLiteral("nfs4"), QStringLiteral("server:/export")),
            MountLine(5, Path(QStringLiteral("ram")), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"))};
  }
  // Replaces the table in one step, as a watcher of the file expects.
  bool WriteMountTable(const QStringList& lines) const {
    QSaveFile file(Path(QStringLiteral("mountinfo")));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
  }

 private:
  QTemporaryDir m_dir;
};
