/*
 * Checks which argument the help viewer is started with and when its process starts and ends. The
 * first test calls the function that builds the argument; the others launch a shell script in
 * place of a viewer and read back what it noted. VEKHelp keeps its state outside any object, so
 * the fixture replaces the viewer locator and connection test before each test and puts them back
 * afterwards.
 */
#include "shell/VEKHelp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(VEKHelpTest, TheArgumentFollowsTypeConnectionAndTopic) {
  const QString path = "/opt/VEKKandra/VEKKandra.chm";
  const struct {
    VEKHelp::VEKHelpType type;
    bool connected;
    QString topic;
    QString expected;
  } cases[] = {
      {VEKHelp::htFile, true, "/VEK-Kandra/index.htm", path},
      {VEKHelp::htFile, false, "/VEK-Kandra/index.htm", path},
      {VEKHelp::htFileAndTopic, true, "/VEK-Kandra/index.htm", path + "::/VEK-Kandra/index.htm"},
      {VEKHelp::htFileAndTopic, false, "/VEK-Kandra/index.htm", path + "::/VEK-Kandra/index.htm"},
      {VEKHelp::htFileAndTopic, true, "", path},
      {VEKHelp::htOnline, true, "/VEK-Kandra/index.htm", path + "::/VEK-Kandra/index.htm"},
      {VEKHelp::htOnline, true, "", path},
      {VEKHelp::htOnline, false, "/VEK-Kandra/index.htm", path + "::/NoConnection.htm"},
      {VEKHelp::htOnline, false, "", path + "::/NoConnection.htm"},
  };
  // The connection matters for htOnline alone: offline, its topic gives way to the NoConnection
  // page, even when the topic is empty.
  for (const auto& c : cases)
    EXPECT_EQ(VEKHelp::HelpArgument(path, c.type, c.topic, c.connected), c.expected)
        << int(c.type) << c.connected << c.topic.toStdString();
}

// A viewer that notes its argument and stays open until it is ended.
class FakeViewerTest : public ::testing::Test {
 protected:
  // Must stay declared before the two paths, since members are initialised in order and both paths
  // are built from it.
  QTemporaryDir folder;
  QString helpFile = folder.filePath("VEKKandra.chm");
  QString record = folder.filePath("arguments");
  bool connected = false;
  VEKHelp::ViewerLocator previousLocator;
  VEKHelp::ConnectionTest previousTest;

  void SetUp() override {
    const QString script = folder.filePath("viewer.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Appending keeps the arguments of earlier starts. With exec the sleep takes over the shell's
    // process, so ending the viewer leaves no child behind.
    file.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexec sleep 30\n").arg(record).toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    file.close();
    // An empty file is enough, but it must exist, or Show starts nothing.
    QFile(helpFile).open(QIODevice::WriteOnly);
    previousLocator = VEKHelp::SetViewerLocator([script] { return VEKHelp::Viewer{script, true}; });
    previousTest = VEKHelp::SetConnectionTest([this] { return connected; });
  }
  void TearDown() override {
    // Ends a viewer still running, then clears the path so that the next test begins as if
    // Initialize had not been called.
    VEKHelp::Deinitialize();
    VEKHelp::Initialize(QString(), VEKHelp::htFile);
    VEKHelp::SetViewerLocator(previousLocator);
    VEKHelp::SetConnectionTest(previousTest);
  }
  // The script writes from another process, so the file is polled until enough lines arrive or the
  // wait times out. On a timeout the caller gets what is there and its own check fails.
  QStringList Recorded(int count) {
    QStringList lines;
    static_cast<void>(QTest::qWaitFor([&] {
      QFile file(record);
      lines = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
      return lines.size() >= count;
    }));
    return lines;
  }
};

TEST_F(FakeViewerTest, EachShowEndsThePreviousViewer) {
  VEKHelp::Initialize(helpFile, VEKHelp::htOnline);
  VEKHelp::Show("/VEK-Kandra/index.htm");
  ASSERT_TRUE(VEKHelp::ViewerRunning());
  // Waits for the first line, because the next Show ends this viewer, perhaps before it has
  // written anything.
  ASSERT_EQ(Recorded(1).size(), 1);
  connected = true;
  VEKHelp::Show("/VEK-Kandra/index.htm");
  EXPECT_TRUE(VEKHelp::ViewerRunning());
  EXPECT_EQ(Recorded(2), (QStringList{helpFile + "::/NoConnection.htm", helpFile + "::/VEK-Kandra/index.htm"}));
  VEKHelp::Deinitialize();
  EXPECT_FALSE(VEKHelp::ViewerRunning());
  // A second call with nothing running must do no harm.
  VEKHelp::Deinitialize();
}

TEST_F(FakeViewerTest, NothingStartsWithoutAHelpFile) {
  VEKHelp::Show("/VEK-Kandra/index.htm");
  EXPECT_FALSE(VEKHelp::ViewerRunning()) << "before Initialize";
  VEKHelp::Initialize(folder.filePath("missing.chm"), VEKHelp::htFile);
  VEKHelp::Show("/VEK-Kandra/index.htm");
  EXPECT_FALSE(VEKHelp::ViewerRunning());
}

TEST_F(FakeViewerTest, AViewerThatCannotGoToAPageGetsTheFileAlone) {
  const QString script = folder.filePath("viewer.sh");
  // The false tells VEKHelp that this viewer cannot open a page, so the topic is left out despite
  // htFileAndTopic.
  VEKHelp::SetViewerLocator([script] { return VEKHelp::Viewer{script, false}; });
  VEKHelp::Initialize(helpFile, VEKHelp::htFileAndTopic);
  VEKHelp::Show("/VEK-Kandra/index.htm");
  EXPECT_EQ(Recorded(1), QStringList{helpFile});
}

}  // namespace
