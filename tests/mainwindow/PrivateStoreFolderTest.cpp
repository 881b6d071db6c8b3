// The store folder of a run beside another one: made fresh with its lock held, gone with the run, and removed by a
// later start only when a run killed outright left it behind.

#include "SavingFormHost.h"
#include "mainwindow/PrivateStoreFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The run's folder, which holds its store.
QString RunFolderOf(const QString& storePath) { return QFileInfo(storePath + "..").canonicalFilePath(); }

// The folder a run leaves when it is killed with its store in `temp`: made in a child process that ends without
// running any destructor, so its lock goes as a killed process's does. Empty when the child could not make one.
QString KilledRunsFolder(const QString& temp) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    PrivateStoreFolder store(temp);
    const QByteArray path = QFile::encodeName(store.StorePath());
    QFile(QFile::decodeName(path) + QStringLiteral("1_xml.xml")).open(QIODevice::WriteOnly);
    const bool sent = ::write(pipe[1], path.constData(), path.size()) == path.size();
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe[1]);
  QByteArray path(4096, '\0');
  const ssize_t size = child > 0 ? ::read(pipe[0], path.data(), path.size()) : -1;
  ::close(pipe[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (size <= 0) return {};
  return RunFolderOf(QFile::decodeName(path.left(size)));
}

// A folder made as this program makes its own (closed to others), last changed at `changed`.
bool MakeOwnFolder(const QString& path, const QDateTime& changed, const QStringList& files = {}) {
  if (!QDir().mkdir(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0) return false;
  for (const QString& name : files)
    if (!QFile(path + '/' + name).open(QIODevice::WriteOnly)) return false;
  const qint64 ms = changed.toMSecsSinceEpoch();
  const struct timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A run's start long after everything a test makes.
QDateTime Later() { return QDateTime::currentDateTimeUtc().addDays(1); }

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(PrivateStoreFolder, IsMadeWithItsLockHeldAndGoesWithTheRun) {
  QTemporaryDir temp;
  {
    PrivateStoreFolder store(temp.path());
    ASSERT_TRUE(store.IsValid());
    EXPECT_TRUE(store.StorePath().startsWith(temp.path() + "/VEKKandra-store-"));
    EXPECT_TRUE(store.StorePath().endsWith('/'));
    EXPECT_TRUE(QFileInfo(store.StorePath()).isDir());
    QFile(store.StorePath() + "1_xml.xml").open(QIODevice::WriteOnly);

    // A start meanwhile finds the lock held and leaves the folder alone, however old.
    EXPECT_EQ(PrivateStoreFolder::RemoveLeftovers(temp.path(), Later()), 0);
    EXPECT_TRUE(QFileInfo::exists(store.StorePath() + "1_xml.xml"));
  }
  EXPECT_TRUE(Entries(temp.path()).isEmpty());
  EXPECT_FALSE(PrivateStoreFolder(temp.path() + "/missing").IsValid());
}

// Of everything in the temporary folder that looks like a killed run's folder, only the real one goes.
TEST(PrivateStoreFolder, AStartRemovesOnlyTheFoldersOfKilledRuns) {
  QTemporaryDir temp;
  const QDateTime runStart = QDateTime::currentDateTimeUtc();
  const QString killed = KilledRunsFolder(temp.path());
  ASSERT_FALSE(killed.isEmpty());
  ASSERT_TRUE(QFileInfo(killed).isDir());
  const QString killedName = QFileInfo(killed).fileName();

  // Each of these is kept; the names are what the folder was renamed to or what was put there.
  QStringList kept;
  for (const QString name : {"VEKKandra-store-Ab3dE", "VEKKandra-store-Ab3dE9x", "VEKKandra-store-Ab_dE9",
                              "Other-store-Ab3dE9", "vekkandra-store-Ab3dE9"}) {
    const QString folder = KilledRunsFolder(temp.path());
    ASSERT_TRUE(QDir().rename(folder, temp.filePath(name))) << name.toStdString();
    kept << name;
  }
  // A folder of the pattern without a lock file, made since the run began: a start that is just making it.
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-NoLock"), runStart.addSecs(1)));
  kept << "VEKKandra-store-NoLock";
  // A link of the pattern to a killed run's folder: neither the link nor what it points to is taken.
  const QString target = KilledRunsFolder(temp.path());
  ASSERT_TRUE(QDir().rename(target, temp.filePath("linked")));
  ASSERT_TRUE(QFile::link(temp.filePath("linked"), temp.filePath("VEKKandra-store-Linked")));
  kept << "linked" << "VEKKandra-store-Linked";
  // A file of the pattern.
  QFile(temp.filePath("VEKKandra-store-AFile1")).open(QIODevice::WriteOnly);
  kept << "VEKKandra-store-AFile1";
  // Another user's killed run: only root can make one here.
  const QString foreign = KilledRunsFolder(temp.path());
  if (::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0)
    kept << QFileInfo(foreign).fileName();
  else
    QDir(foreign).removeRecursively();
  // A run that is still going.
  PrivateStoreFolder running(temp.path());
  ASSERT_TRUE(running.IsValid());
  kept << QFileInfo(RunFolderOf(running.StorePath())).fileName();

  EXPECT_EQ(PrivateStoreFolder::RemoveLeftovers(temp.path(), runStart), 1);
  EXPECT_FALSE(QFileInfo::exists(killed));
  kept.sort();
  EXPECT_EQ(Entries(temp.path()), kept);
  EXPECT_FALSE(kept.contains(killedName));
  EXPECT_EQ(Entries(temp.filePath("linked") + "/Changed_Photos"), QStringList({"1_xml.xml"}));
}

// A run from before the folder's lock left its store's files straight in a folder without a lock file: a later start
// removes it once nothing can be making it any more, and nothing else without a lock file.
TEST(PrivateStoreFolder, AStartRemovesTheFolderOfARunFromBeforeTheLockOnlyWhenItIsOldAndClosedToOthers) {
  QTemporaryDir temp;
  const QDateTime runStart = QDateTime::currentDateTimeUtc();
  const QStringList store = {"100_xml.xml", "100_xml.vekpack", "ChangedPhotos.xml"};
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-Old1a2"), runStart.addSecs(-3600), store));
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-Just12"), runStart.addMSecs(-1), store));
  // Changed at the run's start or since: a start making it may not have taken its lock yet.
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-AtStrt"), runStart, store));
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-Newer1"), runStart.addSecs(60), store));
  // Open to others as this program never makes its own: another program's.
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-Open12"), runStart.addSecs(-3600), store));
  ASSERT_EQ(::chmod(QFile::encodeName(temp.filePath("VEKKandra-store-Open12")).constData(), 0750), 0);
  // Old, but not named as ours.
  ASSERT_TRUE(MakeOwnFolder(temp.filePath("VEKKandra-store-Old1a"), runStart.addSecs(-3600), store));

  EXPECT_EQ(PrivateStoreFolder::RemoveLeftovers(temp.path(), runStart), 2);
  EXPECT_EQ(Entries(temp.path()), QStringList({"VEKKandra-store-AtStrt", "VEKKandra-store-Newer1",
                                               "VEKKandra-store-Old1a", "VEKKandra-store-Open12"}));
  EXPECT_EQ(Entries(temp.filePath("VEKKandra-store-Newer1")), QStringList({"100_xml.vekpack", "100_xml.xml",
                                                                            "ChangedPhotos.xml"}));
}

// A second run beside the one that owns the store works in a private folder, which is gone when it ends and, when
// it was killed or was of a version without the folder's lock, at the next start.
TEST(PrivateStoreFolder, ASecondRunsFolderGoesWithItOrAtTheNextStart) {
  SavingFormHost host;
  const QString temp = host.folder.path() + "/tmp";
  QDir().mkpath(temp);
  const auto second = [&] {
    TViewEditForm::Seams seams;
    seams.DataFolder = host.folder.path() + "/data";
    seams.ProgramFolder = host.folder.path();
    seams.PicturesFolder = host.pictures;
    seams.TempFolder = temp;
    seams.Arguments = {"kandra"};
    seams.Timers = [](QObject*) { return std::make_unique<ManualFormTimer>(); };
    return std::make_unique<TViewEditForm>(nullptr, seams);
  };
  {
    const std::unique_ptr<TViewEditForm> form = second();
    EXPECT_TRUE(form->FChangedPhotosDir.startsWith(temp + "/VEKKandra-store-"));
    EXPECT_TRUE(QFileInfo(form->FChangedPhotosDir).isDir());
  }
  EXPECT_TRUE(Entries(temp).isEmpty());

  ASSERT_FALSE(KilledRunsFolder(temp).isEmpty());
  ASSERT_TRUE(MakeOwnFolder(temp + "/VEKKandra-store-Before", QDateTime::currentDateTimeUtc().addDays(-2),
                            {"100_xml.xml", "ChangedPhotos.xml"}));
  const std::unique_ptr<TViewEditForm> form = second();
  EXPECT_EQ(Entries(temp), QStringList({QFileInfo(RunFolderOf(form->FChangedPhotosDir)).fileName()}));
}
