#pragma once

#include <algorithm>
#include <vector>

namespace TimeLineEditing {

template <class Receiver>
class EventsIterator;

// Holds the receivers of one source of notifications, in order, none twice. It does not own them.
template <class Receiver>
class EventsDispatcher {
 public:
  virtual ~EventsDispatcher() = default;

  // False for no receiver or one already held; otherwise appended, or put before all others with atFront.
  bool AddReceiver(Receiver* receiver, bool atFront = false) {
    if (!receiver || IndexOfReceiver(receiver) >= 0) return false;
    if (atFront) FReceivers.insert(FReceivers.begin(), receiver);
    else FReceivers.push_back(receiver);
    return true;
  }
  // For a receiver that goes away before the source does; false when it was not held.
  bool RemoveReceiver(Receiver* receiver) {
    const int index = IndexOfReceiver(receiver);
    if (index < 0) return false;
    FReceivers.erase(FReceivers.begin() + index);
    return true;
  }
  int GetReceiversCount() const { return int(FReceivers.size()); }
  Receiver* GetReceiver(int index) const {
    return index >= 0 && index < GetReceiversCount() ? FReceivers[std::size_t(index)] : nullptr;
  }

 protected:
  // Calls every receiver once, in order. Receivers may register or drop others during the calls: each step looks
  // at the live list again, so one registered meanwhile is still called in this round.
  template <class Call>
  void Notify(Call&& call) const {
    EventsIterator<Receiver> iterator(*this);
    while (Receiver* receiver = iterator.Next()) call(receiver);
  }

 private:
  int IndexOfReceiver(Receiver* receiver) const {
    const auto found = std::find(FReceivers.begin(), FReceivers.end(), receiver);
    return found == FReceivers.end() ? -1 : int(found - FReceivers.begin());
  }

  std::vector<Receiver*> FReceivers;
};

// One walk over a dispatcher's receivers that calls each at most once.
template <class Receiver>
class EventsIterator {
 public:
  explicit EventsIterator(const EventsDispatcher<Receiver>& dispatcher) : FDispatcher(dispatcher) {}

  // The first receiver of the live list not yet called, now counted as called; none at the end.
  Receiver* Next() {
    for (int i = 0; i < FDispatcher.GetReceiversCount(); ++i) {
      Receiver* receiver = FDispatcher.GetReceiver(i);
      if (std::find(FCalled.begin(), FCalled.end(), receiver) != FCalled.end()) continue;
      FCalled.push_back(receiver);
      return receiver;
    }
    return nullptr;
  }

 private:
  const EventsDispatcher<Receiver>& FDispatcher;
  std::vector<Receiver*> FCalled;
};

}  // namespace TimeLineEditing
