#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QProcessEnvironment>

#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// This program's own environment, for SpawnedProgram and RunProgram.
inline QList<QByteArray> EnvironmentVariables(const QProcessEnvironment& environment =
                                                  QProcessEnvironment::systemEnvironment()) {
  QList<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.append(variable.toLocal8Bit());
  return variables;
}

// Another program running beside this one: `program` (a full path) with `arguments` and the environment `variables`
// ("NAME=value"), in `folder` (this program's own when empty), its standard output into `output` (a descriptor;
// this program's own when -1) and its errors where this program's go. One still running when this ends is killed,
// so none outlives its test.
//
// Started with posix_spawn, not QProcess: Qt starts a child through a clone that shares this program's memory and
// runs Qt's code there before the exec, which the thread checker cannot follow; its records of the main thread were
// scrambled, and every later test of the program reported races of the pixel pool that are none.
class SpawnedProgram {
 public:
  SpawnedProgram(const QByteArray& program, const QList<QByteArray>& arguments,
                 const QList<QByteArray>& variables = EnvironmentVariables(), const QByteArray& folder = {},
                 int output = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    std::vector<char*> argv = Pointers(QList<QByteArray>{program} + arguments), envp = Pointers(variables);
    if (::posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~SpawnedProgram() {
    if (Finished()) return;
    ::kill(m_pid, SIGKILL);
    WaitForFinished(-1);
  }
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }

  // True once it has ended, or when it never started; does not wait.
  bool Finished() {
    if (!Started() || m_ended) return true;
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (reaped == 0) return false;
    m_ended = true;
    m_exitCode = reaped == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  // Waits at most `timeoutMs` (for ever when -1) for it to end; false when it still runs.
  bool WaitForFinished(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const timespec pause{0, 5'000'000};
    while (!Finished()) {
      if (deadline.hasExpired()) return false;
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }

  // Its exit code once it has ended; -1 when it did not start, still runs or was ended by a signal.
  int ExitCode() const { return m_ended ? m_exitCode : -1; }

 private:
  static std::vector<char*> Pointers(const QList<QByteArray>& strings) {
    std::vector<char*> list;
    for (const QByteArray& s : strings) list.push_back(const_cast<char*>(s.constData()));
    list.push_back(nullptr);
    return list;
  }

  pid_t m_pid = -1;
  bool m_ended = false;
  int m_exitCode = -1;
};

// Runs `program` to its end and collects its standard output; its exit code, -1 when it could not be started or did
// not exit.
inline int RunProgram(const QByteArray& program, const QList<QByteArray>& arguments, const QList<QByteArray>& variables,
                      QByteArray& output) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  SpawnedProgram child(program, arguments, variables, {}, out[1]);
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; child.Started() && (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) output.append(buffer, n);
    else if (errno != EINTR) break;
  ::close(out[0]);
  child.WaitForFinished(-1);
  return child.ExitCode();
}
