#pragma once

#include "platform/crash/CrashRecord.h"

#include <exception>

// Catches what would end the program without a word: fatal signals (handled on an alternate stack, so a stack
// overflow can still be reported), std::terminate, and exceptions that the application object hands over when
// they escape an event handler. Each becomes a CrashRecord passed to one sink.
//
// The sink runs at most once per process; a fault inside it ends the process at once. For signals and terminate
// the sink runs in a state where only async-signal-safe work is sound: it must have prepared everything it needs.
class CrashInterceptor {
 public:
  // `safeContext` is true only for exceptions handed over on the GUI thread.
  using Sink = void (*)(const CrashRecord& record, bool safeContext);

  static void Install(Sink sink);
  static void Uninstall();
  static bool IsInstalled();
  // Gives the calling thread its own alternate signal stack (the installing thread gets one by Install).
  static void InstallAltStackForThisThread();

  // Reports an exception that escaped an event handler; returns when the sink lets the program go on.
  static void ReportException(std::exception_ptr exception, bool onGuiThread);

  // Ends the process after a report: a signal is raised again with its default action, so the exit status tells
  // what happened; other events end with exit status 3.
  [[noreturn]] static void TerminateAfter(const CrashRecord& record);

  // Fills the common fields: time, process, thread and the call stack of the caller.
  static void Describe(CrashRecord& record);
  // Type name and message of an exception.
  static void DescribeException(CrashRecord& record, std::exception_ptr exception);
};
