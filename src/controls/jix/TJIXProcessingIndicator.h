#pragma once

#include <QTimer>
#include <QWidget>

#include "platform/Color.h"

// A "working" spinner: a ring of short radial dashes whose opacity fades around the circle, the brightest dash
// moving one step clockwise at every tick. It spins while enabled; Tick() is the timer's step, so tests step it
// themselves instead of waiting.
class TJIXProcessingIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit TJIXProcessingIndicator(QWidget* parent = nullptr);

  int DashCount() const { return m_dashCount; }
  void SetDashCount(int n);
  int Speed() const { return m_speed; }
  void SetSpeed(int n);
  TColor DashColor() const { return m_dashColor; }
  void SetDashColor(TColor value);
  int Step() const { return m_step; }

  // The opacity of dash i at the current step: 50 for the dash at the step, rising to just under 250 for the
  // one before it.
  int DashAlpha(int i) const;
  void Tick();
  int TimerInterval() const { return m_timer.interval(); }
  bool TimerActive() const { return m_timer.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QTimer m_timer;
  int m_step = 0;
  int m_dashCount = 10;
  int m_speed = 10;
  TColor m_dashColor = clWhite;
};
