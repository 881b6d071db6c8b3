#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>

#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `program` (a full path) with `arguments` and the environment `variables` ("NAME=value") to its end; its exit
// code, -1 when it could not be started or did not exit. Its standard output is collected, its errors go where this
// program's go. Started with posix_spawn, not QProcess: Qt starts a child through a clone that shares this program's
// memory and runs Qt's code there before the exec, which the thread checker cannot follow; its records of the main
// thread were scrambled, and every later test of the program reported races of the pixel pool that are none.
inline int RunProgram(const QByteArray& program, const QList<QByteArray>& arguments, const QList<QByteArray>& variables,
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

// This program's own environment, for RunProgram.
inline QList<QByteArray> EnvironmentVariables(const QProcessEnvironment& environment =
                                                  QProcessEnvironment::systemEnvironment()) {
  QList<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.append(variable.toLocal8Bit());
  return variables;
}
