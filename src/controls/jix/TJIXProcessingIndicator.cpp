/*
 * Draws a ring of dashes that seems to turn because m_step moves while the dashes stay put. The
 * timer calls Tick, which advances the step round the dash count and repaints; paintEvent takes
 * each dash's opacity from DashAlpha. Disabling the widget stops the timer and leaves it blank.
 */
#include "controls/jix/TJIXProcessingIndicator.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

TJIXProcessingIndicator::TJIXProcessingIndicator(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Speed is in steps a second: 10 gives 100 ms, the maximum of 100 gives 10 ms.
  m_timer.setInterval(1000 / m_speed);
  connect(&m_timer, &QTimer::timeout, this, &TJIXProcessingIndicator::Tick);
  m_timer.start();
}

void TJIXProcessingIndicator::SetDashCount(int n) {
  n = std::clamp(n, 5, 100);
  if (n == m_dashCount) return;
  m_dashCount = n;
  // Keeps the step inside a smaller ring: step 8 of 10 becomes 3 of 5.
  m_step %= n;
  update();
}

void TJIXProcessingIndicator::SetSpeed(int n) {
  n = std::clamp(n, 1, 100);
  if (n == m_speed) return;
  m_speed = n;
  m_timer.setInterval(1000 / n);
}

void TJIXProcessingIndicator::SetDashColor(TColor value) {
  if (value == m_dashColor) return;
  m_dashColor = value;
  update();
}

int TJIXProcessingIndicator::DashAlpha(int i) const {
  const int n = m_dashCount;
  // Adding n before the second remainder keeps the distance from going negative: with 10 dashes at
  // step 3, dash 0 is 7 behind and gets 7 * 200 / 10 + 50 = 190.
  const int behind = ((i - m_step) % n + n) % n;
  return behind * 200 / n + 50;
}

void TJIXProcessingIndicator::Tick() {
  m_step = (m_step + 1) % m_dashCount;
  repaint();
}

void TJIXProcessingIndicator::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  if (isEnabled())
    m_timer.start();
  else
    m_timer.stop();
  update();
}

void TJIXProcessingIndicator::paintEvent(QPaintEvent*) {
  if (!isEnabled()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int a = std::min(width(), height());
  const int n = m_dashCount;
  QColor color = ToQColor(m_dashColor);
  for (int i = 0; i < n; ++i) {
    painter.resetTransform();
    painter.translate(width() / 2, height() / 2);
    painter.rotate(i * (360 / n));
    color.setAlpha(DashAlpha(i));
    painter.setPen(QPen(color, a / 15, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(0, a / 2, 0, a / 4);
  }
}
