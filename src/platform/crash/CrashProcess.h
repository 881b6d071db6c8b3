#pragma once

#include <sys/types.h>

// Starting and ending processes from the crash path: nothing here allocates, so a signal handler may call it.
namespace CrashProcess {

// Starts argv[0] with the arguments in a new process group and the given working folder; descriptors other than
// the standard three are not passed on. -1 when it could not be started.
pid_t Start(const char* const argv[], const char* workingFolder);
// Waits without a time limit; true when the process ended.
bool Wait(pid_t process);
// Waits at most `milliseconds`, then kills the process; true when it ended by itself with status 0.
bool WaitBounded(pid_t process, int milliseconds);

}  // namespace CrashProcess
