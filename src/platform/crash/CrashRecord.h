#pragma once

#include <cstdint>

// What is known of one fatal event, gathered where it happened. Plain data in fixed buffers, so a signal handler
// can fill it without allocating.
struct CrashRecord {
  enum class Kind { Exception, Terminate, Signal };
  static constexpr int kMaxFrames = 64;

  Kind kind = Kind::Exception;
  int signal = 0;
  int code = 0;
  const void* address = nullptr;
  char typeName[160] = {};
  char message[1024] = {};
  long threadId = 0;
  int processId = 0;
  std::int64_t unixTime = 0;
  void* frames[kMaxFrames] = {};
  int frameCount = 0;
  // The interrupted thread's ucontext_t for signals, else null.
  const void* context = nullptr;
};
