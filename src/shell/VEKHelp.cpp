/*
 * Starts an external viewer on the configured help file and keeps hold of its process. Initialize
 * stores path and type in one shared state, which Show reads later, so it has to run first; with
 * an empty path Show starts nothing. Show closes the previous viewer, picks the program, tests the
 * connection in online mode and builds the argument. Deinitialize ends the viewer and can be
 * called when none is running.
 */
#include "shell/VEKHelp.h"

#include "shell/VEKRegistry.h"
#include "shell/VEKShell.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VEKHelp {
namespace {

constexpr int kConnectionTimeoutMs = 2000;

struct State {
  QString Path;
  VEKHelpType Type = htFile;
  // A QPointer, because the process object deletes itself after the viewer exits; the pointer then
  // turns null instead of dangling.
  QPointer<QProcess> ViewerProcess;
  ViewerLocator Locator;
  ConnectionTest Connected;
};

// A TCP connection to the host within the time limit, so a dead network cannot hold the caller for long.
bool CanConnect(const QByteArray& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &addresses) != 0) return false;
  bool connected = false;
  for (addrinfo* a = addresses; a && !connected; a = a->ai_next) {
    // Non-blocking, so that connect returns at once and the poll below sets the time limit.
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      connected = true;
    } else if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      int error = 0;
      socklen_t size = sizeof error;
      // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
      // succeeded.
      connected = ::poll(&wait, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                  error == 0;
    }
    ::close(fd);
  }
  ::freeaddrinfo(addresses);
  return connected;
}

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void Initialize(const QString& path, VEKHelpType type) {
  TheState().Path = path;
  TheState().Type = type;
}

QString GetPath() { return TheState().Path; }

bool ViewerRunning() {
  return TheState().ViewerProcess && TheState().ViewerProcess->state() != QProcess::NotRunning;
}

QString HelpArgument(const QString& path, VEKHelpType type, const QString& topic, bool connected) {
  // The missing connection is tested before the topic, so an offline user gets the notice page
  // whatever topic was asked for. Otherwise "a.chm" and "b.htm" give "a.chm::b.htm", except for
  // htFile, which drops the topic.
  if (type == htOnline && !connected) return path + QStringLiteral("::/NoConnection.htm");
  if (!topic.isEmpty() && type != htFile) return path + QStringLiteral("::") + topic;
  return path;
}

Viewer DefaultViewer() { return {QStandardPaths::findExecutable(QStringLiteral("xchm")), false}; }

bool DefaultConnectionTest() {
  // The server and port given here as defaults apply when the settings are missing or stored with
  // another type.
  const VEKRegistry settings(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\MORVANE\\Kandra\\"));
  const QString host = settings.ReadString(QStringLiteral("HelpServer"), QStringLiteral("www.morvane.com"));
  const int port = settings.ReadInteger(QStringLiteral("HelpServerPort"), 80);
  return CanConnect(host.toUtf8(), port, kConnectionTimeoutMs);
}

void Show(const QString& topic) {
  Deinitialize();
  State& state = TheState();
  const Viewer viewer = state.Locator ? state.Locator() : DefaultViewer();
  if (viewer.Program.isEmpty()) return;
  if (state.Path.isEmpty() || VEKUTILS::FileExists(state.Path) == 0) return;
  // The short circuit keeps the two offline types from waiting on the network.
  const bool connected =
      state.Type != htOnline || (state.Connected ? state.Connected() : DefaultConnectionTest());
  const QString argument = HelpArgument(state.Path, state.Type, topic, connected);
  // A viewer that cannot go to a page gets the file alone.
  auto* process = new QProcess;
  process->setProgram(viewer.Program);
  process->setArguments({viewer.TakesTopic ? argument : state.Path});
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start();
  if (!process->waitForStarted()) {
    // A process that never started emits no finished signal, so deleteLater would not run and it
    // is deleted here.
    delete process;
    return;
  }
  state.ViewerProcess = process;
}

void Deinitialize() {
  QProcess* process = TheState().ViewerProcess;
  // Cleared before the waits below, so ViewerRunning already answers false while the old viewer is
  // closing.
  TheState().ViewerProcess = nullptr;
  if (!process) return;
  if (process->state() != QProcess::NotRunning) {
    process->terminate();
    // The viewer gets two seconds to close by itself before it is killed.
    if (!process->waitForFinished(2000)) {
      process->kill();
      process->waitForFinished(2000);
    }
  }
  delete process;
}

ViewerLocator SetViewerLocator(ViewerLocator locator) { return std::exchange(TheState().Locator, std::move(locator)); }

ConnectionTest SetConnectionTest(ConnectionTest test) { return std::exchange(TheState().Connected, std::move(test)); }

}  // namespace VEKHelp
