/*
 * Carries a signal from its handler to the event loop as one byte through a pipe. Arm installs the
 * handler, which restores the default actions and writes the signal number; Deliver reads it, runs
 * the request and arms again. The handler reaches the pipe through a global, since it has no
 * object to work with.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP};
std::atomic<int> g_writeEnd{-1};
// A signal the program was started ignoring (nohup, a shell's background job) stays ignored.
bool g_ignored[std::size(kQuitSignals)] = {};

// Also runs inside the signal handler, so it may call only async-signal-safe functions.
void SetDefault() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    action.sa_handler = g_ignored[i] ? SIG_IGN : SIG_DFL;
    ::sigaction(kQuitSignals[i], &action, nullptr);
  }
}

// The request is now in the event loop's hands; until it has been handled, another signal ends the program.
void OnQuitSignal(int signal) {
  // The write may change errno, which the interrupted code could be about to read.
  const int savedErrno = errno;
  SetDefault();
  const unsigned char number = static_cast<unsigned char>(signal);
  const int fd = g_writeEnd.load();
  if (fd >= 0) {
    const ssize_t written = ::write(fd, &number, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals(Request request, QObject* parent) : QObject(parent), m_request(std::move(request)) {
  // On failure the pipe ends stay -1, no handler is installed, and the destructor has nothing to
  // undo.
  if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    struct sigaction current {};
    g_ignored[i] = ::sigaction(kQuitSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
  }
  g_writeEnd = m_pipe[1];
  m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { Deliver(); });
  Arm();
}

QuitSignals::~QuitSignals() {
  if (m_pipe[0] < 0) return;
  // The handlers go first, then the global descriptor, then the pipe, so that a late signal does
  // not write to a closed descriptor.
  Disarm();
  g_writeEnd = -1;
  delete m_notifier;
  ::close(m_pipe[0]);
  ::close(m_pipe[1]);
}

void QuitSignals::Arm() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Both signals are blocked while the handler runs, so one cannot interrupt the other halfway.
  for (const int signal : kQuitSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i)
    if (!g_ignored[i]) ::sigaction(kQuitSignals[i], &action, nullptr);
}

void QuitSignals::Disarm() { SetDefault(); }

void QuitSignals::Deliver() {
  unsigned char number = 0;
  // No signal has the number 0, so it marks an empty pipe; with several bytes waiting, the last
  // one counts.
  int last = 0;
  while (::read(m_pipe[0], &number, 1) == 1) last = number;
  if (last == 0) return;
  if (m_request) m_request(last);
  Arm();
}
