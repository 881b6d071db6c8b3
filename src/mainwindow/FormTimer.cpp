/*
 * Implements IFormTimer on a QTimer, whose timeout calls OnTimer with the timer itself as Sender.
 */
#include "mainwindow/FormTimer.h"

#include <QTimer>

namespace {

class QtFormTimer : public IFormTimer {
 public:
  // The timer must be destroyed before its owner: as a QObject parent, owner would delete the
  // m_timer member still attached.
  explicit QtFormTimer(QObject* owner) : m_timer(owner) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer(this);
    });
  }
  void SetInterval(int ms) override { m_timer.setInterval(ms); }
  int Interval() const override { return m_timer.interval(); }
  void Start() override { m_timer.start(); }
  void Stop() override { m_timer.stop(); }
  bool IsActive() const override { return m_timer.isActive(); }

 private:
  QTimer m_timer;
};

}  // namespace

std::unique_ptr<IFormTimer> CreateQtFormTimer(QObject* owner) { return std::make_unique<QtFormTimer>(owner); }
