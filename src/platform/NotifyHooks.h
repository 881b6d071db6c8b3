#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// Process-wide hooks around the delivery of every event: the application object's notify runs the "before" hooks,
// delivers the event, then runs the "after" hooks with the delivery's result, unless the delivery deleted the
// receiver. Hooks are called newest first and never change the event or its result. Everything here belongs to
// the GUI thread.
class NotifyHooks {
 public:
  using Before = std::function<void(QObject* receiver, QEvent* event)>;
  using After = std::function<void(QObject* receiver, QEvent* event, bool result)>;

  // Each gives a handle for Remove; 0 never names a hook.
  static int AddBefore(Before hook);
  static int AddAfter(After hook);
  static void Remove(int handle);
  static bool Empty();

  // Runs the hooks around deliver(); what the application object's notify calls.
  static bool Notify(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);
};
