#pragma once

#include <QThread>
#include <condition_variable>
#include <mutex>

#include "itemviews/OxbTickTimer.h"

class QObject;

// A thread that sleeps for the interval and then has the GUI thread run OnTimer, waiting until that tick was
// handled before it sleeps again: at most one tick is in flight and the period is the interval plus the handling
// time. The sleep is a condition wait, so a new interval, enabling and destruction wake it at once.
class OxbThreadTimer : public QThread, public IOxbTickTimer {
 public:
  OxbThreadTimer();
  ~OxbThreadTimer() override;

  int Interval() const override;
  // Ignored below 1 ms or when unchanged; restarts the current wait with the new interval.
  void SetInterval(int ms) override;
  bool Enabled() const override;
  void SetEnabled(bool value) override;

  // Runs OnTimer and then releases the timer thread, also when the handler throws.
  void DoTimer();

 protected:
  void run() override;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  int m_interval = 1000;
  bool m_enabled = false;
  bool m_restart = false;
  bool m_terminate = false;
  bool m_tickHandled = false;
  // Lives on the GUI thread and receives the tick calls ("ThreadTimerTargetWindow").
  QObject* m_target = nullptr;
};
