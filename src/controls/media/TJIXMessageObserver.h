#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// What the observer's events carry: the event as the target is about to receive it, and after delivery the same
// with the result. Handlers may read them; the observer never looks at what a handler changed.
struct TJIXMessageInfo {
  QEvent* event = nullptr;
  QEvent::Type message = QEvent::None;
  QObject* hwnd = nullptr;
};
struct TJIXMessageRetInfo {
  bool lResult = false;
  QEvent* event = nullptr;
  QEvent::Type message = QEvent::None;
  QObject* hwnd = nullptr;
};

// Reports the events of one target widget to its owner, just before and just after the widget handles them,
// without filtering or subclassing the widget. All observers share one pair of hooks around the application's
// event delivery, installed with the first active observer and removed with the last. The widget carries a
// property naming the observer that serves it (the holder); further observers of the same widget sit in the
// holder's chain. A widget counts as having a window once it has been created (shown or given a native window):
// observers of a widget that has none yet wait in a pending list and attach at its first event after creation.
class TJIXMessageObserver : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kPropertyName = "PROP_OBSERVER_PTR";

  explicit TJIXMessageObserver(QObject* owner = nullptr);
  ~TJIXMessageObserver() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  QWidget* Target() const { return m_target; }
  void SetTarget(QWidget* target);

  std::function<void(const TJIXMessageInfo*)> OnWndProcEnter;
  std::function<void(const TJIXMessageRetInfo*)> OnWndProcExit;

  bool Active() const { return m_active; }
  bool Attached() const { return m_attached; }
  const std::vector<TJIXMessageObserver*>& Chain() const { return m_chain; }

  // Whether the shared hooks exist, and how many observers are counted in.
  static bool HooksInstalled();
  static int ActiveCount();

 protected:
  virtual bool Initialize();
  virtual void Deinitialize();
  virtual void HandleForm();
  virtual void UnhandleForm();
  virtual bool ProcessFormMessage(const TJIXMessageInfo* info);
  virtual bool ProcessFormRetMessage(const TJIXMessageRetInfo* info);

 private:
  static void WndProcHook(QObject* receiver, QEvent* event);
  static void WndProcRetHook(QObject* receiver, QEvent* event, bool result);
  static TJIXMessageObserver* HolderOf(const QObject* window);
  static void SetHolder(QObject* window, TJIXMessageObserver* holder);
  bool TargetWindowExists() const;
  void TargetDestroyed();

  bool m_enabled = true;
  QPointer<QWidget> m_target;
  QMetaObject::Connection m_targetGone;
  bool m_active = false;
  bool m_attached = false;
  std::vector<TJIXMessageObserver*> m_chain;
};
