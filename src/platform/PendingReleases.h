#pragma once

#include <atomic>

// Releases of the parts of one shared owner made in a row on one thread (a folder's items cleared), counted here and
// taken off the owner's count of live parts in one step: when they are all of its parts left, when the thread
// releases a part of another owner, and when the thread ends. Until then the owner outlives them, as it must. One
// per thread (thread_local); `Free` is called once the owner's count reaches zero.
template <class Owner, class Count, std::atomic<Count> Owner::*Live, void (*Free)(Owner*)>
class PendingReleases {
 public:
  PendingReleases() = default;
  PendingReleases(const PendingReleases&) = delete;
  PendingReleases& operator=(const PendingReleases&) = delete;
  ~PendingReleases() { Settle(); }

  void Add(Owner* of) noexcept {
    if (of != m_owner) {
      Settle();
      m_owner = of;
    }
    // A load is no locked operation. Other threads' releases are seen late at worst, which only settles later.
    if (++m_count == (m_owner->*Live).load(std::memory_order_acquire)) Settle();
  }

  void Settle() noexcept {
    if (!m_owner) return;
    if ((m_owner->*Live).fetch_sub(m_count, std::memory_order_acq_rel) == m_count) Free(m_owner);
    m_owner = nullptr;
    m_count = 0;
  }

  const Owner* Holding() const { return m_owner; }
  Count Pending() const { return m_count; }

 private:
  Owner* m_owner = nullptr;
  Count m_count = 0;
};
