/*
 * Queues notifications from any thread as records in a list under m_lock and posts a Qt event for
 * each to an object of the GUI thread, whose event handler finds the record and calls the
 * receiver. Whoever takes a record off the list must finish it: posted records are deleted, sent
 * ones have their result set and their semaphore released.
 */
#include "itemviews/layouts/OxbSafeNotifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>

namespace {

class NotifierEvent : public QEvent {
 public:
  explicit NotifierEvent(quint64 number)
      : QEvent(static_cast<QEvent::Type>(OxbSafeNotifier::NotifierMessage())), Number(number) {}
  quint64 Number;
};

}  // namespace

// The GUI thread's receiver of posted records.
class OxbNotifierWindow : public QObject {
 public:
  explicit OxbNotifierWindow(OxbSafeNotifier* notifier) : m_notifier(notifier) {
    setObjectName(QStringLiteral("NotificationTargetWindow"));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != OxbSafeNotifier::NotifierMessage()) return QObject::event(event);
    m_notifier->DispatchNumber(static_cast<NotifierEvent*>(event)->Number);
    return true;
  }

 private:
  OxbSafeNotifier* m_notifier;
};

int OxbSafeNotifier::NotifierMessage() {
  static const int type = QEvent::registerEventType();
  return type;
}

OxbSafeNotifier::OxbSafeNotifier(INotifyReceiver* receiver)
    : m_receiver(receiver), m_window(std::make_unique<OxbNotifierWindow>(this)) {}

OxbSafeNotifier::~OxbSafeNotifier() {
  // Going non-blocking first lets waiting senders go and refuses later sends, before the window
  // they depend on disappears.
  SetNonBlocking(true);
  QCoreApplication::removePostedEvents(m_window.get());
  m_window.reset();
  std::lock_guard lock(m_lock);
  for (OxbNotificationInfo* record : m_records) {
    if (record->Asynchronous) {
      delete record;
    } else {
      record->Result = false;
      record->Event.release();
    }
  }
  m_records.clear();
}

QObject* OxbSafeNotifier::Window() const { return m_window.get(); }

bool OxbSafeNotifier::NonBlocking() const {
  std::lock_guard lock(m_lock);
  return m_nonBlocking;
}

int OxbSafeNotifier::PendingRecords() const {
  std::lock_guard lock(m_lock);
  return int(m_records.size());
}

void OxbSafeNotifier::PostRecord(quint64 number) {
  QCoreApplication::postEvent(m_window.get(), new NotifierEvent(number));
}

void OxbSafeNotifier::PostNotification(int code, OxbTask* task) {
  auto* record = new OxbNotificationInfo;
  record->Notifier = this;
  record->Code = code;
  record->Task = task;
  quint64 number = 0;
  {
    std::lock_guard lock(m_lock);
    number = record->Number = m_nextNumber++;
    m_records.push_back(record);
  }
  // The event goes out after the record is in the list; in the other order the GUI thread could
  // look for the number too early and drop the notification.
  PostRecord(number);
}

bool OxbSafeNotifier::SendNotification(int code, OxbTask* task) {
  // The record lives on the sender's stack, so it is valid only until Event is released. Result
  // must be set before that, and nothing may touch the record afterwards.
  OxbNotificationInfo record;
  record.Notifier = this;
  record.Asynchronous = false;
  record.Code = code;
  record.Task = task;
  {
    std::lock_guard lock(m_lock);
    // Testing the flag and adding the record under one lock leaves no gap: either this call sees
    // the flag, or SetNonBlocking finds the record and releases it.
    if (m_nonBlocking) return false;
    record.Number = m_nextNumber++;
    m_records.push_back(&record);
  }
  PostRecord(record.Number);
  record.Event.acquire();
  return record.Result;
}

void OxbSafeNotifier::SetNonBlocking(bool flag) {
  std::lock_guard lock(m_lock);
  m_nonBlocking = flag;
  if (!flag) return;
  // Posted records move to the front in their old order and stay queued; the sent ones behind them
  // are released and dropped.
  auto waiting = std::stable_partition(m_records.begin(), m_records.end(),
                                       [](const OxbNotificationInfo* r) { return r->Asynchronous; });
  for (auto it = waiting; it != m_records.end(); ++it) {
    (*it)->Result = false;
    (*it)->Event.release();  // the sender frees its record from here on
  }
  m_records.erase(waiting, m_records.end());
}

void OxbSafeNotifier::DispatchNumber(quint64 number) {
  OxbNotificationInfo* record = nullptr;
  {
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [number](const OxbNotificationInfo* r) { return r->Number == number; });
    if (it == m_records.end()) return;  // released meanwhile: its sender has gone on without it
    record = *it;
  }
  Dispatch(record);
}

void OxbSafeNotifier::Dispatch(OxbNotificationInfo* record) {
  {
    std::lock_guard lock(m_lock);
    // The lock was given up since DispatchNumber found the record, so it is looked for again, by
    // comparing pointers without reading through them. Removing it here means SetNonBlocking can't
    // release it a second time.
    const auto it = std::find(m_records.begin(), m_records.end(), record);
    if (it == m_records.end()) return;
    m_records.erase(it);
  }
  // Whatever the receiver does, a waiting sender must be let go.
  struct Finish {
    OxbNotificationInfo* record;
    ~Finish() {
      if (record->Asynchronous) {
        delete record;
      } else {
        record->Result = true;
        record->Event.release();
      }
    }
  } finish{record};
  // The lock is no longer held here, so the receiver may post new notifications through this
  // notifier; std::mutex can't be locked twice by one thread.
  if (m_receiver) m_receiver->Notify(record->Code, record->Task);
}
