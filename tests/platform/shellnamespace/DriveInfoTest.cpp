/*
 * Feeds mount tables to MountInfo and asks DriveInfo what follows from them: which mount holds a
 * path, what type of drive it is, and which volumes belong on the desktop. Some tables are parsed
 * from literal text; for others a ShellTestTree supplies folders and a table that DriveInfo reads
 * when it is constructed without arguments. The tree therefore has to exist before the DriveInfo
 * and stay alive while its paths are asked about.
 */
#include "platform/shellnamespace/DriveInfo.h"

#include "common/ShellTestTree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

TEST(MountInfo, ParsesMountinfoLinesAndDecodesEscapes) {
  // The C++ literal \\040 puts \040 into the table, the octal escape for a space. The garbage line
  // is dropped without ending the parse, so four lines give three entries and the vfat line is
  // number 2.
  const MountInfo table = MountInfo::Parse(
      "36 35 98:0 /mnt1 /mnt/my\\040disk rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
      "37 35 0:52 / /srv/share rw - nfs4 server:/export rw\n"
      "garbage line\n"
      "38 35 8:17 / /media/u/STICK rw shared:5 master:2 - vfat /dev/sdb1 rw\n");
  ASSERT_EQ(table.Entries().size(), 3);
  EXPECT_EQ(table.Entries()[0].mountPoint, QByteArray("/mnt/my disk"));
  EXPECT_EQ(table.Entries()[0].fsType, QByteArray("ext3"));
  EXPECT_EQ(table.Entries()[1].source, QByteArray("server:/export"));
  EXPECT_EQ(table.Entries()[2].major, 8);
  EXPECT_EQ(table.Entries()[2].minor, 17);
  EXPECT_EQ(table.Entries()[2].fsType, QByteArray("vfat"));  // after two optional fields
}

TEST(MountInfo, TheDeepestMountHoldsAPathAndALaterMountCoversAnEarlierOne) {
  const MountInfo table = MountInfo::Parse(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "3 1 0:9 / /home rw - tmpfs tmpfs rw\n");
  EXPECT_EQ(table.EntryFor("/home/u/x")->fsType, QByteArray("tmpfs"));
  EXPECT_EQ(table.EntryFor("/homework")->mountPoint, QByteArray("/"));
  EXPECT_EQ(table.EntryFor("/")->mountPoint, QByteArray("/"));
  EXPECT_EQ(MountInfo::Parse("").EntryFor("/x"), nullptr);
  EXPECT_FALSE(MountInfo::Read("/nonexistent/mountinfo").IsValid());
}

TEST(MountInfo, ATableFileIsReadAnewUnlessItIsTheKernelsWhichSaysWhenItChanged) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.WriteMountTable({"1 0 8:1 / / rw - ext4 /dev/sda1 rw"}));
  ASSERT_EQ(MountInfo::Read().Entries().size(), 1);
  // The second table has one line more, so an answer kept from the first read would show as a size
  // of 1.
  ASSERT_TRUE(tree.WriteMountTable({"1 0 8:1 / / rw - ext4 /dev/sda1 rw", "2 1 8:2 / /data rw - ext4 /dev/sda2 rw"}));
  EXPECT_EQ(MountInfo::Read().Entries().size(), 2);

  // The kernel's table, read twice, is what the file says.
  QFile kernel(QStringLiteral("/proc/self/mountinfo"));
  ASSERT_TRUE(kernel.open(QIODevice::ReadOnly));
  const MountInfo parsed = MountInfo::Parse(kernel.readAll());
  // The second round must give the same entries as the first, whether or not the table was read
  // again.
  for (int i = 0; i < 2; ++i) {
    const MountInfo read = MountInfo::Read(kernel.fileName());
    ASSERT_EQ(read.Entries().size(), parsed.Entries().size());
    for (int e = 0; e < read.Entries().size(); ++e) EXPECT_EQ(read.Entries()[e].mountPoint, parsed.Entries()[e].mountPoint);
  }
}

TEST(DriveInfo, TypesComeFromFileSystemDeviceAndRemovableFlag) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.IsValid());
  const DriveInfo drives;
  struct Case {
    QString path;
    DriveType type;
  } cases[] = {
      {tree.Path("home"), DriveType::Fixed},        {tree.Path("usb"), DriveType::Removable},
      {tree.Path("cdrom"), DriveType::CDROM},       {tree.Path("net"), DriveType::Remote},
      {tree.Path("ram"), DriveType::RAMDisk},       {tree.Path("missing"), DriveType::NoRootDir},
      {QStringLiteral("relative"), DriveType::NoRootDir},
  };
  for (const Case& c : cases) EXPECT_EQ(drives.TypeOf(c.path), c.type) << c.path.toStdString();

  // This table is passed in directly and the entry itself is asked, so the mount point need not
  // exist on the machine.
  const DriveInfo media(MountInfo::Parse("1 0 8:33 / /media/u/STICK rw - ext4 /dev/sdc1 rw\n"));
  EXPECT_EQ(media.TypeOfEntry(media.Table().Entries()[0]), DriveType::Removable);
}

TEST(DriveInfo, DriveRootIsTheMountPointThatHoldsThePath) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.MakeDir("usb/DCIM"));
  const DriveInfo drives;
  EXPECT_EQ(drives.DriveRootOf(tree.Path("usb/DCIM")), tree.Path("usb"));
  EXPECT_TRUE(drives.IsDriveRoot(tree.Path("usb")));
  EXPECT_TRUE(drives.IsDriveRoot(tree.Path("usb/")));
  EXPECT_FALSE(drives.IsDriveRoot(tree.Path("usb/DCIM")));
  // No mount point lies at home itself, so the search goes up to the root mount.
  EXPECT_EQ(drives.DriveRootOf(tree.Path("home")), QStringLiteral("/"));

  // The link lies on the fixed drive but leads to the stick, and the drive of the target counts.
  // The second question adds a name that does not exist yet: the part that does exist is still
  // followed through the link.
  ASSERT_EQ(::symlink(tree.NativePath("usb/DCIM").constData(), tree.NativePath("home/camera").constData()), 0);
  EXPECT_EQ(drives.TypeOf(tree.Path("home/camera")), DriveType::Removable);
  EXPECT_EQ(drives.DriveRootOf(tree.Path("home/camera/not-yet")), tree.Path("usb"));
}

TEST(DriveInfo, DesktopDrivesAreTheRemovableOpticalAndNetworkVolumes) {
  ShellTestTree tree;
  QStringList names;
  for (const MountEntry& entry : DriveInfo().Drives()) names << QFile::decodeName(entry.mountPoint);
  // The home folder's fixed drive and the RAM disk are left out, and the order is part of the
  // expectation.
  EXPECT_EQ(names, (QStringList{tree.Path("usb"), tree.Path("cdrom"), tree.Path("net")}));
}

TEST(DriveInfo, ThePathsOwnDrivesAreThoseWhoseMountPointIsThePathOrAParent) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.MakeDir("usb/DCIM"));
  const DriveInfo drives;
  struct Case {
    QByteArray path;
    QStringList expected;
    // Mount points that are already shown elsewhere; a drive is left out only when its own mount
    // point is among them, as the last two cases show.
    QList<QByteArray> taken = {};
  } cases[] = {
      {tree.NativePath("usb/DCIM"), {tree.Path("usb")}},
      {tree.NativePath("usb"), {tree.Path("usb")}},
      {tree.NativePath("net/share/x"), {tree.Path("net")}},
      {tree.NativePath("usb") + "2/DCIM", {}},  // a longer name beside the mount point is not under it
      {tree.NativePath("home"), {}},            // fixed drives are no desktop drives
      {"/", {}},
      {tree.NativePath("usb/DCIM"), {}, {tree.NativePath("usb")}},  // already a place
      {tree.NativePath("usb/DCIM"), {tree.Path("usb")}, {tree.NativePath("net"), "/"}},
  };
  for (const Case& c : cases) {
    QStringList names;
    for (const MountEntry& entry : drives.DrivesHolding(c.path, c.taken)) names << QFile::decodeName(entry.mountPoint);
    EXPECT_EQ(names, c.expected) << c.path.constData();
  }
}
