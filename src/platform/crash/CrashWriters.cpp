/*
 * Writes one crash record in three forms: a readable text log, an XML log and a binary dump. Each
 * writer creates its file through PrivateFiles, and a true result needs the final close to succeed
 * as well. The dump is the eight bytes VEKDUMP1 followed by sections, each a type, a length and
 * the data: 1 event, 2 frames, 3 registers, 4 stack, 5 memory map, in the machine's byte order.
 * The large buffers are static, so calls must not overlap.
 */
#include "platform/crash/CrashWriters.h"

#include "platform/crash/FixedText.h"
#include "platform/crash/PrivateFiles.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

// Where the main thread's stack began when the program started: above it lie only its arguments and environment.
extern "C" void* __libc_stack_end;

namespace CrashWriters {
namespace {

const char* KindName(CrashRecord::Kind kind) {
  switch (kind) {
    case CrashRecord::Kind::Exception: return "exception";
    case CrashRecord::Kind::Terminate: return "terminate";
    case CrashRecord::Kind::Signal: return "signal";
  }
  return "";
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "signal";
  }
}

// Gives, for example, "SIGSEGV (11), code 1, address ..." for a signal and "Unhandled
// std::runtime_error: disk full" for an exception with a message.
void AppendEvent(FixedText& text, const CrashRecord& record) {
  if (record.kind == CrashRecord::Kind::Signal) {
    text.Append(SignalName(record.signal)).Append(" (").AppendDecimal(record.signal).Append("), code ");
    text.AppendDecimal(record.code).Append(", address ");
    text.AppendHex(reinterpret_cast<std::uintptr_t>(record.address));
  } else {
    text.Append(record.kind == CrashRecord::Kind::Terminate ? "Terminated by " : "Unhandled ");
    text.Append(record.typeName[0] ? record.typeName : "unknown exception");
    if (record.message[0]) text.Append(": ").Append(record.message);
  }
}

bool WriteText(int fd, const FixedText& text) { return PrivateFiles::WriteAll(fd, text.Data(), text.Length()); }

// Eight bytes before each section's data; length counts the data alone, so a reader can skip types
// it does not know.
struct DumpSection {
  std::uint32_t type;
  std::uint32_t length;
};

bool WriteSection(int fd, std::uint32_t type, const void* data, std::size_t length) {
  const DumpSection header{type, static_cast<std::uint32_t>(length)};
  return PrivateFiles::WriteAll(fd, &header, sizeof header) && PrivateFiles::WriteAll(fd, data, length);
}

bool WriteMaps(int fd) {
  // Static because 256 KiB would overflow the 64 KiB alternate signal stack. A longer map is cut
  // at this size.
  static char maps[256 * 1024];
  const int source = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  std::size_t length = 0;
  ssize_t count = 0;
  // The kernel hands this file out in pieces, so reading goes on until a read returns nothing more
  // or the buffer is full.
  while (length < sizeof maps && (count = ::read(source, maps + length, sizeof maps - length)) > 0)
    length += static_cast<std::size_t>(count);
  ::close(source);
  return WriteSection(fd, 5, maps, length);
}

std::uintptr_t StackPointer(const void* context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.sp);
#else
  // Zero makes WriteStack leave the stack section out on other processors.
  return 0;
#endif
}

// How much of the stack above `start` may go into the dump. The main thread's stack ends in the program's arguments
// and environment, which may hold passwords and tokens; the dump stops before them.
std::size_t StackBytesToCopy(std::uintptr_t start, std::size_t most) {
  const auto end = reinterpret_cast<std::uintptr_t>(__libc_stack_end);
  // With 4096 bytes left below the end, 4096 are copied; a start farther away than `most`, as on
  // another thread's stack, gets the full amount.
  return start < end && end - start < most ? end - start : most;
}

bool WriteStack(int fd, const void* context) {
  static unsigned char stack[8 + 64 * 1024];
  const std::uint64_t start = StackPointer(context);
  if (start == 0) return true;
  // The section opens with the address of its first stack byte, so that a reader can place the
  // rest.
  std::memcpy(stack, &start, 8);
  const std::size_t wanted = StackBytesToCopy(start, sizeof stack - 8);
  // Reading through the kernel stops cleanly at the end of the mapping instead of faulting.
  iovec local{stack + 8, wanted};
  iovec remote{reinterpret_cast<void*>(start), wanted};
  ssize_t read = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
  // After a failure the size is halved: from 65536 the further tries are 32768, 16384, 8192 and
  // 4096, and then it gives up.
  for (std::size_t size = wanted; read < 0 && size > 4096; size /= 2) {
    local.iov_len = remote.iov_len = size / 2;
    read = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
  }
  // An unreadable stack is left out without failing the dump; a failed write does fail it.
  return read <= 0 || WriteSection(fd, 4, stack, 8 + static_cast<std::size_t>(read));
}

}  // namespace

bool WriteLogText(const char* path, const CrashRecord& record, const char* product) {
  const int fd = PrivateFiles::Create(path);
  if (fd < 0) return false;
  char buffer[4096];
  FixedText text(buffer, sizeof buffer);
  text.Append("Crash report of ").Append(product).Append("\n");
  text.Append("Time (seconds since 1970, UTC): ").AppendDecimal(record.unixTime).Append("\n");
  text.Append("Process: ").AppendDecimal(record.processId).Append("  Thread: ").AppendDecimal(record.threadId);
  text.Append("\nEvent: ");
  AppendEvent(text, record);
  text.Append("\n\nCall stack:\n");
  // The text must reach the file first, because backtrace_symbols_fd writes its lines straight to
  // the descriptor, without malloc.
  bool written = WriteText(fd, text);
  if (record.frameCount > 0) backtrace_symbols_fd(record.frames, record.frameCount, fd);
  return ::close(fd) == 0 && written;
}

bool WriteXmlLog(const char* path, const CrashRecord& record, const char* product) {
  const int fd = PrivateFiles::Create(path);
  if (fd < 0) return false;
  static char buffer[16384];
  FixedText text(buffer, sizeof buffer);
  text.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crashlog product=\"").AppendXmlEscaped(product);
  text.Append("\" time=\"").AppendDecimal(record.unixTime).Append("\" process=\"").AppendDecimal(record.processId);
  text.Append("\" thread=\"").AppendDecimal(record.threadId).Append("\">\n<event kind=\"");
  text.Append(KindName(record.kind)).Append("\" type=\"").AppendXmlEscaped(record.typeName);
  text.Append("\" message=\"").AppendXmlEscaped(record.message).Append("\" signal=\"").AppendDecimal(record.signal);
  text.Append("\" code=\"").AppendDecimal(record.code).Append("\" address=\"");
  text.AppendHex(reinterpret_cast<std::uintptr_t>(record.address)).Append("\"/>\n<stack>\n");
  for (int i = 0; i < record.frameCount; ++i) {
    text.Append("<frame index=\"").AppendDecimal(i).Append("\" address=\"");
    text.AppendHex(reinterpret_cast<std::uintptr_t>(record.frames[i])).Append("\"/>\n");
  }
  text.Append("</stack>\n</crashlog>\n");
  // Cut-off XML would lack its closing tags, so it is not written at all and the result is false;
  // the text log accepts a cut.
  const bool written = !text.Truncated() && WriteText(fd, text);
  // The close stands first so that the descriptor is released even after a failed write.
  return ::close(fd) == 0 && written;
}

bool WriteDump(const char* path, const CrashRecord& record) {
  const int fd = PrivateFiles::Create(path);
  if (fd < 0) return false;
  // Packed, so the event takes 44 bytes: three fields of 4 and four of 8.
  struct {
    std::int32_t kind, signal, code;
    std::uint64_t address, process, thread;
    std::int64_t time;
  } __attribute__((packed)) event{static_cast<std::int32_t>(record.kind), record.signal, record.code,
                                   reinterpret_cast<std::uintptr_t>(record.address),
                                   static_cast<std::uint64_t>(record.processId),
                                   static_cast<std::uint64_t>(record.threadId), record.unixTime};
  std::uint64_t frames[CrashRecord::kMaxFrames];
  for (int i = 0; i < record.frameCount; ++i) frames[i] = reinterpret_cast<std::uintptr_t>(record.frames[i]);
  bool written = PrivateFiles::WriteAll(fd, "VEKDUMP1", 8) && WriteSection(fd, 1, &event, sizeof event) &&
                 WriteSection(fd, 2, frames, sizeof(std::uint64_t) * static_cast<std::size_t>(record.frameCount));
  // The context is null unless a signal was caught, so other events have no sections 3 and 4.
  if (written && record.context) {
    const auto* context = static_cast<const ucontext_t*>(record.context);
    written = WriteSection(fd, 3, &context->uc_mcontext, sizeof context->uc_mcontext) && WriteStack(fd, record.context);
  }
  // The map lets a reader relate the raw addresses in the other sections to modules and offsets.
  written = written && WriteMaps(fd);
  return ::close(fd) == 0 && written;
}

}  // namespace CrashWriters
