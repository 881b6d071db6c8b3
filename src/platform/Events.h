#pragma once

#include <functional>
#include <utility>

class QObject;

// Events are std::function members named as the system names them (OnChange, OnClick, ...); the sender is always
// the first argument. A class whose sender is not a QObject declares its own std::function with its own type.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Calls an event only when it is set, so an unassigned event is never an error.
template <typename Event, typename... Args>
void FireEvent(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}
