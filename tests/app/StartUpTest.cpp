/*
 * Tests the program's start from its parts up to the whole process. The first tests drive the
 * creation table, the hand-off record and the placeholder form directly; the SecondStartTest cases
 * spawn the built program with a private runtime folder. There the test process plays the other
 * instance through InstanceLock and HandoffReceiver, or watches a spawned instance through
 * FindWindow, so waiting must keep the test's event loop running.
 */
#include "app/AutoCreateTable.h"
#include "app/PlaceholderMainForm.h"
#include "app/StartUp.h"
#include "common/ScopedEnvironment.h"
#include "common/SpawnedProgram.h"
#include "platform/instance/HandoffChannel.h"
#include "platform/instance/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Creation is compared with this list forwards and destruction backwards, so a class moved in the
// table must move here too.
const QStringList kOrder = {
    "TVEKExceptionModule", "TLanguageData", "TSkinData", "TViewEditForm", "TFormAbout", "TFormMessageDlg",
    "TFormAboutBlack", "TfrmFullScreen", "TTestForm", "TfrmPresetName", "TWhiteBalanceAreaForm", "TMessageDlgBlack"};

// A created object that notes its destruction.
class Recorded : public QWidget {
 public:
  Recorded(QString name, QStringList& destroyed) : m_name(std::move(name)), m_destroyed(destroyed) {}
  ~Recorded() override { m_destroyed.append(m_name); }

 private:
  QString m_name;
  // A reference, so the list has to outlive the form; the test declares it before the owner's
  // scope.
  QStringList& m_destroyed;
};

TEST(AutoCreateTableTest, CreatesInTheFixedOrderIntoTheGlobalsAndDestroysInReverse) {
  AutoCreateTable table;
  QStringList created;
  QStringList destroyed;
  QMap<QString, QObject*> globals;
  for (const QString& name : kOrder) {
    const bool isForm = table.Find(name)->IsForm;
    // The factories run later, inside CreateAll, so the loop's name and isForm are captured by
    // value while the lists are captured by reference.
    table.Register(
        name,
        [&, name, isForm]() -> QObject* {
          created.append(name);
          if (isForm) return new Recorded(name, destroyed);
          auto* module = new QObject;
          // A plain QObject has no recording destructor, so its destroyed signal writes the name
          // instead.
          QObject::connect(module, &QObject::destroyed, [&destroyed, name] { destroyed.append(name); });
          return module;
        },
        [&globals, name](QObject* object) { globals[name] = object; });
  }
  {
    TFormOwner owner;
    table.CreateAll(owner);
    EXPECT_EQ(created, kOrder);
    EXPECT_EQ(owner.MainForm(), globals.value("TViewEditForm")) << "the first form is the main form";
    for (const QString& name : kOrder) EXPECT_NE(globals.value(name), nullptr) << name.toStdString();
    EXPECT_FALSE(owner.MainForm()->isVisible());
  }
  QStringList reversed(kOrder.crbegin(), kOrder.crend());
  EXPECT_EQ(destroyed, reversed);
  // The lookups above found every global set, so null here means the setter was called again with
  // null as the owner went.
  for (const QString& name : kOrder) EXPECT_EQ(globals.value(name), nullptr) << name.toStdString();
}

TEST(AutoCreateTableTest, StandInsFillEveryClassNotYetBuilt) {
  AutoCreateTable table;
  // An unknown name is refused, and the count below stays at the table's own twelve.
  EXPECT_FALSE(table.Register("TNoSuchForm", [] { return new QObject; }, nullptr));
  TFormOwner owner;
  table.CreateAll(owner);
  EXPECT_EQ(owner.Count(), 12);
  EXPECT_NE(dynamic_cast<PlaceholderMainForm*>(owner.MainForm()), nullptr);
  EXPECT_EQ(owner.MainForm()->objectName(), "TViewEditForm");
}

TEST(StartUpTest, TheHandedOverTextIsTheFirstArgumentMadeAbsolute) {
  // Each expected size counts the closing null: /work/pictures/picture.jpg has 26 characters, so
  // 27 bytes, and second.jpg is dropped. No argument gives the single null byte, -f passes
  // unchanged, and file URLs are decoded to local paths.
  const struct {
    QStringList arguments;
    QByteArray expected;
  } cases[] = {
      {{"VEKKandra"}, QByteArray("", 1)},
      {{"VEKKandra", "picture.jpg", "second.jpg"}, QByteArray("/work/pictures/picture.jpg", 27)},
      {{"VEKKandra", "../other/a.png"}, QByteArray("/work/other/a.png", 18)},
      {{"VEKKandra", "/abs/b.png"}, QByteArray("/abs/b.png", 11)},
      {{"VEKKandra", "-f"}, QByteArray("-f", 3)},
      {{"VEKKandra", "file:///abs/a%20b.png"}, QByteArray("/abs/a b.png", 13)},
      {{"VEKKandra", "FILE:///abs/%C3%BC.png"}, QByteArray("/abs/\xC3\xBC.png", 12)},
      {{"VEKKandra", "file://localhost/abs/c.png"}, QByteArray("/abs/c.png", 11)},
  };
  for (const auto& c : cases) {
    const CopyData record = StartUp::HandoffRecord(c.arguments, "/work/pictures");
    EXPECT_EQ(record.lpData, c.expected) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(record.dwData, 0u);
    EXPECT_EQ(record.cbData(), static_cast<std::uint32_t>(c.expected.size()));
  }
}

TEST(PlaceholderMainFormTest, OpensAnExistingFileAndFlashesOnEveryHandOff) {
  QTemporaryDir folder;
  const QString picture = folder.filePath("picture.jpg");
  QFile(picture).open(QIODevice::WriteOnly);
  const struct {
    QByteArray text;
    QString opened;
  } cases[] = {{QFile::encodeName(picture), picture},
               {QFile::encodeName(folder.path()), QString()},
               {QByteArray(), QString()},
               {"-f", QString()}};
  for (const auto& c : cases) {
    // A new form for each case keeps the expected flash count at one; the folder, the empty text
    // and -f open nothing yet still flash.
    PlaceholderMainForm fresh;
    CopyData data;
    data.lpData = c.text + '\0';
    fresh.WMCopyData(data);
    EXPECT_EQ(fresh.OpenedPath(), c.opened) << c.text.constData();
    EXPECT_EQ(fresh.FlashCount(), 1);
  }
}

class SecondStartTest : public ::testing::Test {
 protected:
  QTemporaryDir runtime;
  // Members are built in order, so the folder exists before the variable points to it. Spawned
  // programs get the same variable, which makes them meet this test's lock and socket and not
  // those of an instance in real use.
  ScopedEnvironment xdg{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
  QTemporaryDir work;

  // Starts the program in the work folder; it runs beside the test, whose event loop answers it as the first
  // instance.
  SpawnedProgram Start(const QStringList& arguments) {
    QList<QByteArray> encoded;
    for (const QString& argument : arguments) encoded.append(QFile::encodeName(argument));
    return SpawnedProgram(QFile::encodeName(QCoreApplication::applicationDirPath() + "/VEKKandra"), encoded,
                          EnvironmentVariables(), QFile::encodeName(work.path()));
  }

  // Keeps this thread's event loop running until the program ends; false when it did not in time.
  static bool Ended(SpawnedProgram& program) {
    // A blocking wait would starve the receiver in this thread, and the spawned sender would get
    // no answer.
    return QTest::qWaitFor([&] { return program.Finished(); }, 30000);
  }

  // Runs the program to its end; its exit code, -1 when it did not end in time.
  int RunToEnd(const QStringList& arguments) {
    SpawnedProgram program = Start(arguments);
    return Ended(program) ? program.ExitCode() : -1;
  }
};

TEST_F(SecondStartTest, ASecondStartHandsItsAbsolutePathToTheFirstAndEnds) {
  InstanceLock first(QStringLiteral("VEKKandra1.30"));
  ASSERT_EQ(first.TryAcquire(), InstanceLock::Result::Acquired);
  HandoffReceiver receiver;
  QList<QByteArray> received;
  ASSERT_TRUE(receiver.Listen("TViewEditForm", [&](const CopyData& data) { received.append(data.lpData); }));

  EXPECT_EQ(RunToEnd({"picture.jpg"}), 0);
  EXPECT_EQ(RunToEnd({}), 0);
  ASSERT_EQ(received.size(), 2);
  // The relative name is resolved against the child's working folder, not the test's.
  EXPECT_EQ(received[0], QFile::encodeName(work.filePath("picture.jpg")) + '\0');
  EXPECT_EQ(received[1], QByteArray("", 1));
}

TEST_F(SecondStartTest, ASecondStartWithoutARunningWindowEndsQuietly) {
  InstanceLock first(QStringLiteral("VEKKandra1.30"));
  ASSERT_EQ(first.TryAcquire(), InstanceLock::Result::Acquired);
  // The lock is held but nobody listens, so the hand-off cannot succeed; the exit code is still 0.
  EXPECT_EQ(RunToEnd({"picture.jpg"}), 0);
}

TEST_F(SecondStartTest, AfterTheFirstInstanceIsKilledTheNextStartIsFirstAgain) {
  SpawnedProgram firstInstance = Start({});
  ASSERT_TRUE(firstInstance.Started());
  // A listening window shows that the first instance has got through its start before its lock is
  // probed.
  ASSERT_TRUE(QTest::qWaitFor([] { return HandoffChannel::FindWindow("TViewEditForm", 100); }, 30000));
  InstanceLock whileRunning(QStringLiteral("VEKKandra1.30"));
  EXPECT_EQ(whileRunning.TryAcquire(), InstanceLock::Result::HeldByOther);

  ::kill(firstInstance.Pid(), SIGKILL);
  // SIGKILL leaves the program no chance to clean up, so the lock must come free through the end
  // of the process alone.
  ASSERT_TRUE(Ended(firstInstance));

  InstanceLock next(QStringLiteral("VEKKandra1.30"));
  EXPECT_EQ(next.TryAcquire(), InstanceLock::Result::Acquired);
  HandoffReceiver receiver;
  EXPECT_TRUE(receiver.Listen("TViewEditForm", [](const CopyData&) {})) << "the dead instance's socket is replaced";
}

// Being told to end (the session ending, kill) closes the window as its close box does: the program ends normally,
// writes its last view and removes its store of changed photos instead of dying with them.
TEST_F(SecondStartTest, AnEndingSignalClosesTheProgramAsTheCloseBoxDoes) {
  QTemporaryDir home;
  const ScopedEnvironment data{"XDG_DATA_HOME", QFile::encodeName(home.filePath("data"))};
  const ScopedEnvironment config{"XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config"))};
  const QString folder = home.filePath("data/MORVANE/VEKKandra/");
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Removed before each round, so the file found at the end was written by this run.
    QFile::remove(folder + "Settings.xml");
    SpawnedProgram program = Start({});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(QTest::qWaitFor([] { return HandoffChannel::FindWindow("TViewEditForm", 100); }, 30000));
    // Checked while the program runs, since the folder's absence afterwards would otherwise prove
    // nothing.
    ASSERT_TRUE(QFileInfo(folder + "Changed_Photos").isDir());

    ::kill(program.Pid(), signal);
    ASSERT_TRUE(Ended(program));
    EXPECT_EQ(program.ExitCode(), 0) << "it ended normally";
    EXPECT_TRUE(QFileInfo::exists(folder + "Settings.xml"));
    EXPECT_FALSE(QFileInfo::exists(folder + "Changed_Photos"));
  }
}

}  // namespace
