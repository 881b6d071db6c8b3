#pragma once

// A form timer that fires only when the test says so, and counts how often it was started.

#include "mainwindow/FormTimer.h"

class ManualFormTimer : public IFormTimer {
 public:
  void SetInterval(int ms) override { interval = ms; }
  int Interval() const override { return interval; }
  void Start() override {
    active = true;
    ++starts;
  }
  void Stop() override { active = false; }
  bool IsActive() const override { return active; }
  void Fire() {
    if (OnTimer) OnTimer(this);
  }
  int interval = 0;
  bool active = false;
  int starts = 0;
};
