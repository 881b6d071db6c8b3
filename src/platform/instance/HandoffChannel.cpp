/*
 * Passes one record per connection from a second start to the running instance over a local
 * socket. SendCopyData writes the record and waits for a single acknowledging byte. On the other
 * side AcceptPending checks the peer, ReadFrom gathers bytes until the record is whole, and Handle
 * runs the handler and then acknowledges. The sender's timeout must therefore cover the handler's
 * running time too. The socket's "handled" property ensures that a connection is delivered or
 * refused once.
 */
#include "platform/instance/HandoffChannel.h"

#include "platform/instance/InstanceLock.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("VKCD");
constexpr int kHeaderSize = 12;
constexpr char kAcknowledge = 0x06;

QByteArray EncodeRecord(const CopyData& data) {
  // The header is the four magic bytes, dwData at offset 4 and the length at offset 8, both
  // little-endian. Three bytes of data make a record of 15 bytes. ReadFrom relies on these
  // offsets.
  QByteArray record = kMagic;
  char numbers[8];
  qToLittleEndian<quint32>(data.dwData, numbers);
  qToLittleEndian<quint32>(data.cbData(), numbers + 4);
  record.append(numbers, 8);
  record.append(data.lpData);
  return record;
}

// The user id comes from the kernel, not from anything the peer sends. A failed query counts as
// another user.
bool PeerIsThisUser(const QLocalSocket* socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  return credentials.uid == ::geteuid();
}

int Remaining(const QDeadlineTimer& deadline) {
  return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

}  // namespace

QString HandoffChannel::ServerPath(const QString& windowClass) {
  const QString folder = InstanceLock::RuntimeFolder();
  return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + windowClass + QStringLiteral(".window");
}

bool HandoffChannel::FindWindow(const QString& windowClass, int timeoutMs) {
  const QString path = ServerPath(windowClass);
  if (path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(path);
  const bool found = socket.waitForConnected(timeoutMs);
  socket.abort();
  return found;
}

bool HandoffChannel::SendCopyData(const QString& windowClass, const CopyData& data, int timeoutMs) {
  const QString path = ServerPath(windowClass);
  if (path.isEmpty() || data.cbData() > kMaxDataSize) return false;
  // One deadline spans connecting, writing and waiting: of 1000 ms, 300 spent on connecting leave
  // 700 for the rest.
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(Remaining(deadline))) return false;
  socket.write(EncodeRecord(data));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(Remaining(deadline))) return false;
  while (socket.bytesAvailable() < 1)
    if (!socket.waitForReadyRead(Remaining(deadline))) return false;
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == kAcknowledge;
}

HandoffReceiver::HandoffReceiver(QObject* parent) : QObject(parent) {}

HandoffReceiver::~HandoffReceiver() { Close(); }

bool HandoffReceiver::Listen(const QString& windowClass, Handler handler) {
  Close();
  const QString path = HandoffChannel::ServerPath(windowClass);
  if (path.isEmpty()) return false;
  // A socket file left by a process that ended abruptly would make listen fail. The name is
  // removed without asking whether someone still listens there, so the caller must already be the
  // one running instance.
  QLocalServer::removeServer(path);
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(path)) {
    delete m_server;
    m_server = nullptr;
    return false;
  }
  m_handler = std::move(handler);
  connect(m_server, &QLocalServer::newConnection, this, &HandoffReceiver::AcceptPending);
  return true;
}

void HandoffReceiver::Close() {
  if (!m_server) return;
  m_server->close();
  // Accepted sockets are children of the server, so this ends the open connections as well.
  delete m_server;
  m_server = nullptr;
}

QString HandoffReceiver::ServerPath() const { return m_server ? m_server->fullServerName() : QString(); }

void HandoffReceiver::AcceptPending() {
  // The server is tested on each round because a slot on PeerRefused may call Close and delete it.
  while (m_server && m_server->hasPendingConnections()) {
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (!PeerIsThisUser(socket)) {
      Refuse(socket);
      continue;
    }
    // The timer is bound to the socket and dies with it. It limits only the reading: once a record
    // is complete, "handled" is set and Refuse does nothing, however long the handler takes.
    QTimer::singleShot(m_readTimeoutMs, socket, [this, socket] { Refuse(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that arrived before readyRead was connected raise no further signal, so they are
    // picked up here.
    ReadFrom(socket);
  }
}

void HandoffReceiver::ReadFrom(QLocalSocket* socket) {
  if (socket->property("handled").toBool() || socket->bytesAvailable() < kHeaderSize) return;
  // Peeking leaves the header in the socket, so the next call can start over if the data is still
  // incomplete.
  const QByteArray header = socket->peek(kHeaderSize);
  const quint32 length = qFromLittleEndian<quint32>(header.constData() + 8);
  // An oversized length is refused on the header alone, before waiting for the data.
  if (!header.startsWith(kMagic) || length > HandoffChannel::kMaxDataSize) {
    Refuse(socket);
    return;
  }
  if (socket->bytesAvailable() < kHeaderSize + static_cast<qint64>(length)) return;
  socket->read(kHeaderSize);
  CopyData data;
  data.dwData = qFromLittleEndian<quint32>(header.constData() + 4);
  data.lpData = socket->read(length);
  socket->setProperty("handled", true);
  // The handler may wait on the user in a loop of its own, and a sender that gives up meanwhile has its socket
  // deleted in that loop. Called from the socket's own signal, that deletion would pull the socket out from under
  // the signal still being sent, so the handler runs once the socket has finished its signal.
  const QPointer<QLocalSocket> peer(socket);
  QMetaObject::invokeMethod(this, [this, peer, data] { Handle(peer, data); }, Qt::QueuedConnection);
}

void HandoffReceiver::Handle(const QPointer<QLocalSocket>& peer, const CopyData& data) {
  if (m_handler) m_handler(data);
  // The sender may have gone while the handler ran; the data is a copy, so only the
  // acknowledgement is dropped.
  if (!peer) return;
  peer->write(&kAcknowledge, 1);
  peer->flush();
  peer->disconnectFromServer();
}

void HandoffReceiver::Refuse(QLocalSocket* socket) {
  if (socket->property("handled").toBool()) return;
  socket->setProperty("handled", true);
  socket->abort();
  socket->deleteLater();
  emit PeerRefused();
}
