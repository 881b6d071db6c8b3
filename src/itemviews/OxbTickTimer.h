#pragma once

#include <functional>

// The tick source of the animation manager: calls OnTimer on the GUI thread every Interval ms while Enabled,
// one tick at a time. The real one is OxbThreadTimer; tests step a tick source of their own by hand.
class IOxbTickTimer {
 public:
  virtual ~IOxbTickTimer() = default;
  virtual int Interval() const = 0;
  virtual void SetInterval(int ms) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;

  std::function<void(IOxbTickTimer* Sender)> OnTimer;
};
