#pragma once

#include "platform/instance/CopyData.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The channel through which a second start reaches the window of the running instance, found by its window class
// name. It is a local socket in the user's runtime folder named after the class.
//
// A record is the four bytes "VKCD", dwData and cbData as little-endian 32-bit numbers, then cbData bytes. The
// receiver answers one byte once its handler has returned, so the sender knows the message was handled, as a
// synchronous send would; the sender gives up after a bounded time, so a hung instance cannot hang it.
class HandoffChannel {
 public:
  static constexpr std::uint32_t kMaxDataSize = 64 * 1024;
  static constexpr int kDefaultTimeoutMs = 3000;

  // The socket path of a window class; empty without a runtime folder.
  static QString ServerPath(const QString& windowClass);
  // True when a window of that class accepts connections.
  static bool FindWindow(const QString& windowClass, int timeoutMs = kDefaultTimeoutMs);
  // Sends the record and waits for the receiver to have handled it. False when nobody listens, the receiver refused
  // the record or did not answer in time.
  static bool SendCopyData(const QString& windowClass, const CopyData& data, int timeoutMs = kDefaultTimeoutMs);
};

// The receiving end, owned by the window that answers to the class name. Only peers of the same user are heard;
// a record longer than kMaxDataSize, with a wrong header or not complete within the time limit is dropped.
class HandoffReceiver : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(const CopyData&)>;

  explicit HandoffReceiver(QObject* parent = nullptr);
  ~HandoffReceiver() override;

  // Starts listening under the class name, replacing a socket a dead instance left behind (the caller holds the
  // instance lock, so no live listener can be displaced).
  bool Listen(const QString& windowClass, Handler handler);
  void Close();
  QString ServerPath() const;

  // Time a peer has to deliver its complete record.
  void SetReadTimeout(int milliseconds) { m_readTimeoutMs = milliseconds; }

 signals:
  // A peer was turned away (another user, a malformed or oversized record, too slow).
  void PeerRefused();

 private:
  void AcceptPending();
  void ReadFrom(QLocalSocket* socket);
  void Handle(const QPointer<QLocalSocket>& peer, const CopyData& data);
  void Refuse(QLocalSocket* socket);

  QLocalServer* m_server = nullptr;
  Handler m_handler;
  int m_readTimeoutMs = HandoffChannel::kDefaultTimeoutMs;
};
