#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the signals by which the system asks a program to end (SIGTERM when the session ends or someone runs kill,
// SIGHUP when the terminal or the session goes away) into a call on the GUI thread, so the program can close as if its
// window had been closed: ask about unsaved work and keep its settings. The handler only writes into a pipe; the call
// comes from the event loop.
//
// While a request is being handled (a question may be waiting for the user) the signals keep their default action, so a
// second one ends the program at once; afterwards they are caught again. One object at a time.
class QuitSignals : public QObject {
  Q_OBJECT
 public:
  using Request = std::function<void(int signal)>;

  explicit QuitSignals(Request request, QObject* parent = nullptr);
  ~QuitSignals() override;

 private:
  void Arm();
  void Disarm();
  void Deliver();

  Request m_request;
  int m_pipe[2] = {-1, -1};
  QSocketNotifier* m_notifier = nullptr;
};
