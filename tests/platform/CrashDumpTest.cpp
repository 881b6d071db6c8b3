#include "platform/crash/CrashInterceptor.h"
#include "platform/crash/CrashWriters.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

extern char** environ;

namespace {

char g_dumpPath[4096];

void WriteDumpSink(const CrashRecord& record, bool) { CrashWriters::WriteDump(g_dumpPath, record); }

// The bytes of the dump's section of that type; empty when there is none.
QByteArray Section(const QByteArray& dump, quint32 type) {
  for (qsizetype at = 8; at + 8 <= dump.size();) {
    quint32 header[2];
    std::memcpy(header, dump.constData() + at, sizeof header);
    if (header[0] == type) return dump.mid(at + 8, header[1]);
    at += 8 + qsizetype(header[1]);
  }
  return {};
}

// A dump goes out with a bug report: the copy of the main thread's stack must stop before the environment that the
// system keeps at its top, where passwords and tokens may be.
TEST(CrashDumpTest, TheStackCopyOfTheMainThreadLeavesOutTheEnvironment) {
  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.filePath("crash.dmp"));
  std::strcpy(g_dumpPath, path.constData());
  EXPECT_EXIT(
      {
        CrashInterceptor::Install(&WriteDumpSink);
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  QFile file(QFile::decodeName(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray dump = file.readAll();
  ASSERT_TRUE(dump.startsWith("VEKDUMP1"));
  const QByteArray stack = Section(dump, 4);
  ASSERT_GT(stack.size(), 8) << "the stack was copied";
  int checked = 0;
  for (char** entry = environ; *entry; ++entry) {
    const QByteArray variable(*entry);
    if (variable.size() < 8) continue;
    EXPECT_FALSE(stack.contains(variable)) << variable.left(variable.indexOf('=')).constData();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
