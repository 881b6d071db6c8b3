#pragma once

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>

class OxbTask;
class QObject;

// What receives the reports of a notifier, on the GUI thread.
class INotifyReceiver {
 public:
  virtual ~INotifyReceiver() = default;
  // code: 0 start, 1 task complete, 2 finish.
  virtual void Notify(int code, OxbTask* task) = 0;
};

// Carries reports from a worker thread to the GUI thread through a hidden receiver object of the GUI thread
// ("NotificationTargetWindow"). Posted reports never wait; sent ones wait until the GUI thread has handled them,
// unless the notifier is (or becomes) non-blocking, which releases every waiting sender with false. Made and
// destroyed on the GUI thread; Post, Send and SetNonBlocking may be called from any thread.
class OxbSafeNotifier {
 public:
  enum Code : int { ncStart = 0, ncTaskComplete = 1, ncFinish = 2 };

  // One report in flight. Posted events name it by its number, never by address, so a record that was released
  // and freed before its event arrived is simply not found.
  struct OxbNotificationInfo {
    OxbSafeNotifier* Notifier = nullptr;
    bool Asynchronous = true;
    int Code = 0;
    OxbTask* Task = nullptr;
    bool Result = false;
    quint64 Number = 0;
    std::binary_semaphore Event{0};  // synchronous records only
  };

  explicit OxbSafeNotifier(INotifyReceiver* receiver);
  virtual ~OxbSafeNotifier();
  OxbSafeNotifier(const OxbSafeNotifier&) = delete;
  OxbSafeNotifier& operator=(const OxbSafeNotifier&) = delete;

  void PostNotification(int code, OxbTask* task);
  // True once the GUI thread handled it; false when refused or released by SetNonBlocking.
  bool SendNotification(int code, OxbTask* task);
  void SetNonBlocking(bool flag);
  bool NonBlocking() const;
  // GUI thread: hands a record to the receiver.
  virtual void Dispatch(OxbNotificationInfo* record);

  // The receiver object of the GUI thread and the event type of "NotifierMessage", registered once per process.
  QObject* Window() const;
  static int NotifierMessage();
  // Records posted or sent and not yet dispatched.
  int PendingRecords() const;

 private:
  friend class OxbNotifierWindow;
  void DispatchNumber(quint64 number);
  void PostRecord(quint64 number);

  INotifyReceiver* m_receiver;
  std::unique_ptr<QObject> m_window;
  mutable std::mutex m_lock;  // guards the records and the flag
  std::vector<OxbNotificationInfo*> m_records;
  quint64 m_nextNumber = 1;
  bool m_nonBlocking = false;
};
