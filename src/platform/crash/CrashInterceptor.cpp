/*
 * Turns fatal signals, std::terminate and handed-over exceptions into a CrashRecord and passes it
 * to the installed sink. Install saves the previous handlers and puts its own in place; from then
 * on an event goes through BeginReport, is described, reaches the sink and, for signals and
 * terminate, ends in TerminateAfter. The atomic g_reporting flag admits one report at a time,
 * which is what protects the shared g_record. ReportException lowers the flag again, so the
 * program can go on and report later events.
 */
#include "platform/crash/CrashInterceptor.h"

#include "platform/crash/FixedText.h"

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kExitStatusAfterReport = 3;
constexpr std::size_t kAltStackSize = 64 * 1024;

std::atomic<CrashInterceptor::Sink> g_sink{nullptr};
std::atomic<bool> g_reporting{false};
std::terminate_handler g_previousTerminate = nullptr;
// Slot i belongs to kFatalSignals[i]; Install fills it and Uninstall restores from it.
struct sigaction g_previousActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
CrashRecord g_record;

void RestoreDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// True for the first caller only; a later crash (inside the report, or on another thread) dies at once.
bool BeginReport() {
  bool expected = false;
  return g_reporting.compare_exchange_strong(expected, true) && g_sink.load() != nullptr;
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  if (!BeginReport()) {
    // The signal is blocked while its handler runs, so the raise stays pending until the return
    // and then takes the default action.
    RestoreDefault(signal);
    ::raise(signal);
    return;
  }
  g_record = CrashRecord{};
  g_record.kind = CrashRecord::Kind::Signal;
  g_record.signal = signal;
  g_record.code = info ? info->si_code : 0;
  g_record.address = info ? info->si_addr : nullptr;
  g_record.context = context;
  CrashInterceptor::Describe(g_record);
  g_sink.load()(g_record, false);
  CrashInterceptor::TerminateAfter(g_record);
}

[[noreturn]] void OnTerminate() {
  if (!BeginReport()) {
    // Without this, abort would raise SIGABRT into OnFatalSignal.
    RestoreDefault(SIGABRT);
    std::abort();
  }
  g_record = CrashRecord{};
  g_record.kind = CrashRecord::Kind::Terminate;
  CrashInterceptor::Describe(g_record);
  CrashInterceptor::DescribeException(g_record, std::current_exception());
  // The name is still empty when std::terminate was called with no active exception.
  if (!g_record.typeName[0]) std::strcpy(g_record.typeName, "std::terminate");
  g_sink.load()(g_record, false);
  CrashInterceptor::TerminateAfter(g_record);
}

void CopyText(char* target, std::size_t capacity, const char* text) {
  FixedText(target, capacity).Append(text);
}

// The type of the exception being handled, readable.
void CopyTypeName(CrashRecord& record) {
  // Gives a type only while an exception is being handled, so the caller must be inside a catch
  // block, as DescribeException is.
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return;
  int status = 0;
  // Allocates its result with malloc, hence the free below. A name such as St13runtime_error
  // becomes std::runtime_error; on failure the raw name is used.
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  CopyText(record.typeName, sizeof record.typeName, status == 0 && readable ? readable : type->name());
  std::free(readable);
}

}  // namespace

void CrashInterceptor::InstallAltStackForThisThread() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  // Lives as long as the thread may fault; threads are few, so it is not reclaimed.
  stack_t stack{};
  stack.ss_sp = std::malloc(kAltStackSize);
  stack.ss_size = kAltStackSize;
  if (stack.ss_sp) ::sigaltstack(&stack, nullptr);
}

void CrashInterceptor::Install(Sink sink) {
  // Otherwise the handlers saved below would be this class's own, and Uninstall would put them
  // back.
  if (IsInstalled()) Uninstall();
  // backtrace() loads its unwinder on first use; doing that now keeps allocation out of the signal path.
  void* warmUp[2];
  backtrace(warmUp, 2);
  g_reporting = false;
  // Set before the handlers go in, so that a signal arriving in between finds a sink.
  g_sink = sink;
  InstallAltStackForThisThread();
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
  g_previousTerminate = std::set_terminate(OnTerminate);
}

void CrashInterceptor::Uninstall() {
  if (!IsInstalled()) return;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
  std::set_terminate(g_previousTerminate);
  // Cleared last: until the old handlers are back, a caught signal still needs the sink.
  g_sink = nullptr;
}

bool CrashInterceptor::IsInstalled() { return g_sink.load() != nullptr; }

void CrashInterceptor::ReportException(std::exception_ptr exception, bool onGuiThread) {
  if (!BeginReport()) return;
  CrashRecord record;
  record.kind = CrashRecord::Kind::Exception;
  Describe(record);
  DescribeException(record, exception);
  g_sink.load()(record, onGuiThread);
  g_reporting = false;
}

void CrashInterceptor::TerminateAfter(const CrashRecord& record) {
  if (record.kind == CrashRecord::Kind::Signal) {
    // The handler runs with its signal blocked: unblock it so the raise takes effect at once.
    RestoreDefault(record.signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, record.signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(record.signal);
  }
  // _exit skips atexit handlers and static destructors, which could fault again in a damaged
  // process.
  _exit(kExitStatusAfterReport);
}

void CrashInterceptor::Describe(CrashRecord& record) {
  record.processId = ::getpid();
  record.threadId = static_cast<long>(::syscall(SYS_gettid));
  record.unixTime = static_cast<std::int64_t>(::time(nullptr));
  // The frames begin with the reporting functions themselves, not with the place of the fault.
  record.frameCount = backtrace(record.frames, CrashRecord::kMaxFrames);
}

void CrashInterceptor::DescribeException(CrashRecord& record, std::exception_ptr exception) {
  if (!exception) return;
  try {
    // Rethrowing is how the type and message are recovered from the pointer; anything not derived
    // from std::exception yields a type name at most.
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    CopyTypeName(record);
    CopyText(record.message, sizeof record.message, error.what());
  } catch (...) {
    CopyTypeName(record);
  }
}
