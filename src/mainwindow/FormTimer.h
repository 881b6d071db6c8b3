#pragma once

#include <functional>
#include <memory>

class QObject;

// A single-shot-or-repeating timer the form starts and stops, so tests can fire it by hand instead of waiting.
// The real one runs a QTimer on the GUI thread.
class IFormTimer {
 public:
  virtual ~IFormTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  std::function<void(IFormTimer* Sender)> OnTimer;
};

// Makes the timers of a form; tests install a factory of their own before the form is built.
using FormTimerFactory = std::function<std::unique_ptr<IFormTimer>(QObject* owner)>;

std::unique_ptr<IFormTimer> CreateQtFormTimer(QObject* owner);
