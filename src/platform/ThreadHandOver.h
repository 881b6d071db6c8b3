#pragma once

// Marks data handed from one thread to another through a queue inside Qt (a QThreadPool task, a queued call). Qt
// orders the hand-over with locks of its own, which the thread checker of our test builds cannot see; without these
// marks it reports every read of the handed-over data as a race, and a real one among them goes unnoticed.
//
//   ThreadHandOver::Publish(&token);   // sending thread, after the data is written and before the hand-over
//   ThreadHandOver::Receive(&token);   // receiving thread, before the data is read
//
// A task started on a QThreadPool through Start is marked so.
//
// A null token marks nothing. Both are empty outside those builds.

#include <QThreadPool>

#include <functional>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace ThreadHandOver {

#if defined(__SANITIZE_THREAD__)
inline void Publish(const void* token) {
  if (token) __tsan_release(const_cast<void*>(token));
}
inline void Receive(const void* token) {
  if (token) __tsan_acquire(const_cast<void*>(token));
}
#else
inline void Publish(const void*) {}
inline void Receive(const void*) {}
#endif

// Starts `task` on `pool`, its captures marked as handed over through the pool's queue. The mark is received before
// the task reads any of them: reading a capture to find a token of its own would come first.
inline void Start(QThreadPool& pool, std::function<void()> task) {
  static const char token = 0;
  Publish(&token);
  pool.start([task = std::move(task)] {
    Receive(&token);
    task();
  });
}

}  // namespace ThreadHandOver
