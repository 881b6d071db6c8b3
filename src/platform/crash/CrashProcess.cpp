/*
 * Starts a child process free of the crashing one's signal state and process group, and waits for
 * children either without limit or by polling until a deadline. WaitBounded falls back on Wait to
 * collect a child it had to kill.
 */
#include "platform/crash/CrashProcess.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CrashProcess {

pid_t Start(const char* const argv[], const char* workingFolder) {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the blocked mask survive exec; a child started from a signal handler would
  // otherwise inherit both.
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  if (workingFolder && *workingFolder) posix_spawn_file_actions_addchdir_np(&actions, workingFolder);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t process = -1;
  const int failed = posix_spawn(&process, argv[0], &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? process : -1;
}

bool Wait(pid_t process) {
  int status = 0;
  while (::waitpid(process, &status, 0) < 0)
    if (errno != EINTR) return false;
  return true;
}

bool WaitBounded(pid_t process, int milliseconds) {
  const timespec step{0, 10 * 1000 * 1000};
  // For 25 ms the child is polled at about 0, 10 and 20 ms, then killed at about 30.
  for (int waited = 0; waited <= milliseconds; waited += 10) {
    int status = 0;
    const pid_t ended = ::waitpid(process, &status, WNOHANG);
    if (ended == process) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ended < 0 && errno != EINTR) return false;
    ::nanosleep(&step, nullptr);
  }
  ::kill(process, SIGKILL);
  // Reaps the killed child so that no zombie stays.
  Wait(process);
  return false;
}

}  // namespace CrashProcess
