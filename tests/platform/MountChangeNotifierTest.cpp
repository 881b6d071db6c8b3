/*
 * Checks how differences between two readings of a mount table become arrival and removal signals.
 * Each test points a notifier at a table, changes or keeps that table, then either calls Recheck
 * itself or lets the event loop notice the change. A signal spy collects what was reported.
 */
#include "platform/MountChangeNotifier.h"

#include "common/ShellTestTree.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Event = QPair<quint32, QString>;

// Unpacks the recorded signal arguments, event code first and mount path second, so that whole
// sequences, order included, can be compared at once.
QList<Event> Events(const QSignalSpy& spy) {
  QList<Event> events;
  for (const QList<QVariant>& args : spy) events.append({args[0].toUInt(), args[1].toString()});
  return events;
}

TEST(MountChangeNotifier, ReportsVolumesThatCameAndWentOnce) {
  ShellTestTree tree;
  ASSERT_TRUE(tree.IsValid());
  MountChangeNotifier notifier(tree.Path("mountinfo"));
  QSignalSpy spy(&notifier, &MountChangeNotifier::DeviceChange);

  QStringList mounts = tree.DefaultMounts();
  mounts.removeAt(1);  // the stick is pulled
  mounts << ShellTestTree::MountLine(9, QStringLiteral("/media/u/CARD"), QStringLiteral("exfat"), QStringLiteral("/dev/sdd1"), QStringLiteral("8:49"))
         << ShellTestTree::MountLine(10, QStringLiteral("/run/user/0/tmp"), QStringLiteral("tmpfs"), QStringLiteral("tmpfs"));
  ASSERT_TRUE(tree.WriteMountTable(mounts));
  notifier.Recheck();
  // The removal is reported before the arrival, and the tmpfs line added above yields no event.
  EXPECT_EQ(Events(spy), (QList<Event>{{MountChangeNotifier::DeviceRemoveComplete, tree.Path("usb")},
                                       {MountChangeNotifier::DeviceArrival, QStringLiteral("/media/u/CARD")}}));
  spy.clear();
  // The previous call made the new table the one to compare with, so the same difference is not
  // reported twice.
  notifier.Recheck();
  EXPECT_TRUE(spy.isEmpty());

  ASSERT_TRUE(QFile::remove(tree.Path("mountinfo")));
  notifier.Recheck();  // an unreadable table is no news
  EXPECT_TRUE(spy.isEmpty());
}

TEST(MountChangeNotifier, NoticesTheTableBeingReplaced) {
  ShellTestTree tree;
  MountChangeNotifier notifier(tree.Path("mountinfo"));
  QSignalSpy spy(&notifier, &MountChangeNotifier::DeviceChange);
  QStringList mounts = tree.DefaultMounts();
  mounts << ShellTestTree::MountLine(9, QStringLiteral("/mnt/share"), QStringLiteral("cifs"), QStringLiteral("//srv/photos"));
  ASSERT_TRUE(tree.WriteMountTable(mounts));
  // No Recheck here: waiting runs the event loop, which must deliver the change by itself. The
  // wait ends at the first signal; 30 seconds is just the upper limit.
  ASSERT_TRUE(spy.wait(30000));
  EXPECT_EQ(Events(spy), (QList<Event>{{MountChangeNotifier::DeviceArrival, QStringLiteral("/mnt/share")}}));
}

TEST(MountChangeNotifier, WatchesTheKernelTableWithoutNewsWhenNothingChanged) {
  MountChangeNotifier notifier(QStringLiteral("/proc/self/mountinfo"));
  QSignalSpy spy(&notifier, &MountChangeNotifier::DeviceChange);
  notifier.Recheck();
  EXPECT_TRUE(spy.isEmpty());
}

}  // namespace
