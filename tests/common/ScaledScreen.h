#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>

#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// A scale factor holds for the whole program from its start, so a test of a scaled screen runs in two halves: the
// outer one starts a second copy of this program, on a screen scaled by 2 (or another factor), that runs only the
// same test, whose inner half does the checking there.
namespace ScaledScreen {

inline bool IsInner() {
  const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
  return !factor.isEmpty() && factor != QLatin1String("1");
}

// Runs `program` with `arguments` and the environment `variables` ("NAME=value"); its exit code, -1 when it could not
// be started or did not exit. Its standard output is collected, its errors go where this program's go. Started with
// posix_spawn, not QProcess: Qt starts a child through a clone that shares this program's memory and runs Qt's code
// there before the exec, which the thread checker cannot follow; its records of the main thread were scrambled, and
// every later test of the program reported races of the pixel pool that are none.
inline int RunCopy(const QByteArray& program, const QList<QByteArray>& arguments, const QList<QByteArray>& variables,
                   QByteArray& output) {
  const auto pointers = [](const QList<QByteArray>& strings) {
    std::vector<char*> list;
    for (const QByteArray& s : strings) list.push_back(const_cast<char*>(s.constData()));
    list.push_back(nullptr);
    return list;
  };
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv = pointers(QList<QByteArray>{program} + arguments), envp = pointers(variables);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) output.append(buffer, n);
    else if (errno != EINTR) break;
  ::close(out[0]);
  int status = 0;
  if (spawned != 0) return -1;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the current test again in a second copy of this program on a screen scaled by `factor`; `extra` adds
// variables of the environment, such as what the outer half measured at scale 1.
inline void RunInner(const QList<QPair<QString, QString>>& extra = {}, const QString& factor = QStringLiteral("2")) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ASSERT_NE(test, nullptr);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
  for (const auto& [name, value] : extra) environment.insert(name, value);
  QList<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.append(variable.toLocal8Bit());
  const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()),
                                                                     QLatin1String(test->name()));
  QByteArray output;
  const int exitCode =
      RunCopy(QFile::encodeName(QCoreApplication::applicationFilePath()), {filter.toLocal8Bit()}, variables, output);
  EXPECT_EQ(exitCode, 0) << "at scale " << factor.toStdString() << "\n" << output.toStdString();
}

}  // namespace ScaledScreen
