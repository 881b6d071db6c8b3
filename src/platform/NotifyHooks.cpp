#include "platform/NotifyHooks.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

struct BeforeEntry {
  int handle;
  NotifyHooks::Before hook;
};
struct AfterEntry {
  int handle;
  NotifyHooks::After hook;
};

std::vector<BeforeEntry>& BeforeHooks() {
  static std::vector<BeforeEntry> hooks;
  return hooks;
}
std::vector<AfterEntry>& AfterHooks() {
  static std::vector<AfterEntry> hooks;
  return hooks;
}
int g_nextHandle = 1;

bool Listed(int handle) {
  const auto& before = BeforeHooks();
  const auto& after = AfterHooks();
  return std::any_of(before.begin(), before.end(), [handle](const auto& e) { return e.handle == handle; }) ||
         std::any_of(after.begin(), after.end(), [handle](const auto& e) { return e.handle == handle; });
}

}  // namespace

int NotifyHooks::AddBefore(Before hook) {
  BeforeHooks().push_back({g_nextHandle, std::move(hook)});
  return g_nextHandle++;
}

int NotifyHooks::AddAfter(After hook) {
  AfterHooks().push_back({g_nextHandle, std::move(hook)});
  return g_nextHandle++;
}

void NotifyHooks::Remove(int handle) {
  std::erase_if(BeforeHooks(), [handle](const auto& e) { return e.handle == handle; });
  std::erase_if(AfterHooks(), [handle](const auto& e) { return e.handle == handle; });
}

bool NotifyHooks::Empty() { return BeforeHooks().empty() && AfterHooks().empty(); }

bool NotifyHooks::Notify(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) {
  if (Empty()) return deliver();
  // A hook may add or remove hooks while it runs: walk a copy, skipping the ones removed meanwhile.
  const std::vector<BeforeEntry> before = BeforeHooks();
  for (auto it = before.rbegin(); it != before.rend(); ++it)
    if (Listed(it->handle)) it->hook(receiver, event);
  // The delivery may delete the receiver (a deferred delete, a widget closing itself); the after hooks would
  // then read a freed object, so they skip that delivery.
  const QPointer<QObject> alive(receiver);
  const bool result = deliver();
  if (!alive) return result;
  const std::vector<AfterEntry> after = AfterHooks();
  for (auto it = after.rbegin(); it != after.rend(); ++it)
    if (Listed(it->handle)) it->hook(receiver, event, result);
  return result;
}
