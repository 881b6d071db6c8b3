/*
 * Checks the crash report from the failure to the files on disk and the start of the report
 * program. The fixture points TMPDIR and the registry store into a temporary folder and puts a
 * small shell script in the reporter's place. The fatal cases run in a child process that prepares
 * the module and then crashes, and the parent reads what the child left behind. One case reports a
 * caught exception in the test process itself and goes on. The Base64 text and the parameters file
 * are also checked directly, without a crash.
 */
#include "shell/TVEKExceptionModule.h"
#include "common/ScopedEnvironment.h"
#include "platform/RegistryStore.h"
#include "platform/crash/CrashInterceptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// The message holds the characters XML must escape, so the logs show which of them escapes and
// which writes plain text.
[[gnu::noinline]] void ThrowDiskGone() { throw std::runtime_error("disk <gone> & \"lost\""); }

TEST(Base64EncodeTextTest, BreaksLinesAfterWholeGroupsOnly) {
  const struct {
    QByteArray input;
    QString expected;
  } cases[] = {
      {QByteArray(), ""},
      {QByteArray("", 1), "AA=="},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TVEKExceptionModule::Base64EncodeText(c.input.constData(), int(c.input.size())), c.expected)
        << c.input.toHex().constData();
  // A null pointer gives empty text whatever length comes with it.
  EXPECT_EQ(TVEKExceptionModule::Base64EncodeText(nullptr, 3), "");

  // 56 bytes fill one line without a break, 57 end with CR LF, 58 put the last group after the break.
  for (const int length : {55, 56, 57, 58, 114, 115}) {
    QByteArray input(length, '\0');
    // 37 is odd, so the values repeat only after 256 bytes: all bytes of an input differ, and a
    // lost or moved one shows.
    for (int i = 0; i < length; ++i) input[i] = char(i * 37 + 11);
    const QString text = TVEKExceptionModule::Base64EncodeText(input.constData(), length);
    const QStringList lines = text.split("\r\n");
    // 57 bytes are 19 groups of three, which make 19 * 4 = 76 characters. The last piece is not
    // checked, as it may be short, or empty after a closing break.
    for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 76) << length;
    EXPECT_EQ(text.endsWith("\r\n"), length % 57 == 0) << length;
    EXPECT_EQ(int(text.count("\r\n")), length / 57) << length;
    EXPECT_EQ(QByteArray::fromBase64(text.toLatin1().replace("\r\n", "")), input) << length;
  }
}

class CrashReportTest : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  // Members are set up in the order they are declared, so temp has to stay above this and
  // reporter, which both use its path.
  ScopedEnvironment tmpdir{"TMPDIR", QFile::encodeName(temp.path())};
  QString reporter = temp.filePath("reporter.sh");

  void SetUp() override {
    RegistryStore::SetFolder(temp.filePath("registry"));
    // Notes its argument and working folder, as the real report program would receive them.
    QFile script(reporter);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // printf adds no line end, so the argument file holds exactly what was passed. Both files go
    // to TMPDIR, which the script inherits from the program that starts it.
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$TMPDIR/argument\"\npwd > \"$TMPDIR/folder\"\n");
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void TearDown() override { RegistryStore::SetFolder(QString()); }

  QString Folder() const { return temp.path() + QStringLiteral("/VEKKandra-reports-%1/").arg(::geteuid()); }
  QString Stem() const { return Folder() + "BugReport (VEKKandra 1.30.0.0)"; }
  // A file that cannot be opened reads as empty, so a missing report file shows up as a failed
  // comparison.
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Takes the paths from the parameters file as they are written, without undoing XML escapes, so
  // it suits only paths that need none.
  QStringList ListedFiles() const {
    QStringList files;
    const QString params = QString::fromUtf8(Read(Folder() + "ReportParams.xml"));
    auto it = QRegularExpression("<file value=\"([^\"]*)\"/>").globalMatch(params);
    while (it.hasNext()) files.append(it.next().captured(1));
    return files;
  }
  static int Mode(const QString& path) {
    struct stat info {};
    // lstat does not follow links, so a link in a file's place would show its own mode. The mask
    // leaves just the permission bits, and -1 means that nothing is there.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
  }

  // The four report files, private, listed in order, and the reporter run with the parameters' path.
  void ExpectCompleteReport() const {
    const QStringList expected = {Stem() + " Dump.dmp", Stem() + " Log.elf", Stem() + " Log.xml",
                                  Stem() + " ScreenShot.png"};
    EXPECT_EQ(ListedFiles(), expected);
    for (const QString& file : expected) EXPECT_EQ(Mode(file), 0600) << file.toStdString();
    EXPECT_EQ(Mode(Folder()), 0700);
    EXPECT_TRUE(Read(Stem() + " Dump.dmp").startsWith("VEKDUMP1"));
    EXPECT_TRUE(Read(Stem() + " Log.xml").contains("<crashlog product=\"VEKKandra 1.30.0.0\""));
    EXPECT_TRUE(Read(Stem() + " ScreenShot.png").startsWith("\x89PNG"));
    const QByteArray argument = Read(temp.filePath("argument"));
    // The argument is Base64 that may have line breaks, and the encoded path includes its
    // terminating zero byte.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(argument).replace("\r\n", "")),
              QFile::encodeName(Folder() + "ReportParams.xml") + '\0');
    EXPECT_EQ(Read(temp.filePath("folder")).trimmed(), QFile::encodeName(QCoreApplication::applicationDirPath()));
  }

  static void ShowAWindow() {
    // The window is not deleted, because it must still be on the screen for the screenshot when
    // the crash comes.
    auto* window = new QWidget;
    window->resize(120, 80);
    window->show();
    QCoreApplication::processEvents();
  }
};

TEST_F(CrashReportTest, TheParametersFileIsExactWithEscapedPaths) {
  TVEKExceptionModule module;
  const QString text = module.ReportParamsText({"/tmp/a\"b<c>.dmp"});
  // "AA==" is a single zero byte: each text is encoded together with its terminating zero, so even
  // an empty one gives a value. The mail body is long enough to be broken after 76 characters.
  EXPECT_EQ(text,
            "<params><mailto value=\"AA==\"/>"
            "<mailsubject value=\"QnVnIFJlcG9ydCAoVkVLS2FuZHJhIDEuMzAuMC4wKQA=\"/>"
            "<mailbody value=\"UGxlYXNlIGRlc2NyaWJlIHRoZSBhY3Rpb25zIHlvdSBwZXJmb3JtZWQgd2hlbiB0aGUgZXJyb3Ig\r\n"
            "b2NjdXJyZWQuIFRoaXMgaW5mb3JtYXRpb24gd291bGQgaGVscCB1cyB0byBmaXggaXQuAA==\"/>"
            "<exceptionmessage value=\"AA==\"/>"
            "<productname value=\"VkVLS2FuZHJhIDEuMzAuMC4wAA==\"/>"
            "<gotosupportpage value=\"0\"/><handle value=\"0\"/>"
            "<mailattachmets><file value=\"/tmp/a&quot;b&lt;c&gt;.dmp\"/></mailattachmets></params>");
  EXPECT_TRUE(CrashInterceptor::IsInstalled());
}

TEST_F(CrashReportTest, AFatalSignalWritesTheReportRunsTheReporterAndEndsTheProgram) {
  // The block runs in a child process, whose files outlast it for the check below. The child must
  // still die of the signal itself once the report is written.
  EXPECT_EXIT(
      {
        TVEKExceptionModule module;
        module.ReporterPath = reporter;
        module.Prepare();
        ShowAWindow();
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  ExpectCompleteReport();
}

TEST_F(CrashReportTest, AnUncaughtExceptionWritesTheReportAndEndsTheProgram) {
  EXPECT_EXIT(
      {
        TVEKExceptionModule module;
        module.ReporterPath = reporter;
        module.Prepare();
        ShowAWindow();
        // A noexcept function lets nothing through: the exception ends in std::terminate.
        [] () noexcept { ThrowDiskGone(); }();
      },
      ::testing::ExitedWithCode(3), "");
  ExpectCompleteReport();
  const QByteArray log = Read(Stem() + " Log.xml");
  // The XML log has the message escaped, while the text log checked below keeps the angle brackets
  // as they are.
  EXPECT_TRUE(log.contains("type=\"std::runtime_error\" message=\"disk &lt;gone&gt; &amp; &quot;lost&quot;\""))
      << log.constData();
  EXPECT_TRUE(Read(Stem() + " Log.elf").contains("std::runtime_error: disk <gone>"));
}

TEST_F(CrashReportTest, AMissingReporterIsToldAndTheProgramStillEnds) {
  // The last argument is a pattern matched against what the child wrote to standard error.
  EXPECT_EXIT(
      {
        TVEKExceptionModule module;
        module.ReporterPath = temp.filePath("no such reporter");
        module.Prepare();
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "Couldn't find bug report module. We are sorry for the inconvenience.");
}

TEST_F(CrashReportTest, WithNoAfterActionTheProgramGoesOnAndUnwrittenFilesAreNotListed) {
  TVEKExceptionModule module;
  module.ReporterPath = reporter;
  // With 0 the report returns to its caller, so this test needs no child process.
  module.AfterReportAction = 0;
  module.Prepare();
  int afterReports = 0;
  module.OnAfterReport = [&](QObject*, const CrashRecord&) { ++afterReports; };
  // Made first with mode 0700, since mkpath alone would create the folder with default
  // permissions.
  ASSERT_EQ(::mkdir(QFile::encodeName(Folder()).constData(), 0700), 0);
  // A folder under the dump's name makes opening the dump for writing fail, whatever rights the
  // user has.
  ASSERT_TRUE(QDir().mkpath(Stem() + " Dump.dmp")) << "a folder where the dump should go";

  try {
    throw std::logic_error("escaped a handler");
  } catch (...) {
    // Called inside the handler because current_exception() is null once the handler has been
    // left.
    CrashInterceptor::ReportException(std::current_exception(), false);
  }
  EXPECT_EQ(afterReports, 1);
  EXPECT_EQ(ListedFiles(), (QStringList{Stem() + " Log.elf", Stem() + " Log.xml"}))
      << "no window to photograph and no dump written";
  EXPECT_FALSE(Read(temp.filePath("argument")).isEmpty());
}

}  // namespace
