#include "common/ScopedEnvironment.h"
#include "common/Unprivileged.h"
#include "platform/instance/HandoffChannel.h"
#include "platform/instance/InstanceLock.h"

#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

namespace {

const QString kClass = QStringLiteral("TViewEditForm");

class HandoffChannelTest : public ::testing::Test {
 protected:
  QTemporaryDir runtime;
  ScopedEnvironment xdg{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
};

// Sends on a worker thread while this thread runs the receiver's event loop, as two processes would.
bool SendWhileServing(const CopyData& data, int timeoutMs = 3000) {
  std::future<bool> sent = std::async(std::launch::async, [data, timeoutMs] {
    return HandoffChannel::SendCopyData(kClass, data, timeoutMs);
  });
  while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(5);
  return sent.get();
}

bool Returned(const std::future<bool>& call) {
  return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST_F(HandoffChannelTest, OnlyOneLockHolderAtATimeAndTheLockReturnsWhenReleased) {
  auto first = std::make_unique<InstanceLock>(QStringLiteral("VEKKandra1.30"));
  InstanceLock second(QStringLiteral("VEKKandra1.30"));
  EXPECT_EQ(first->TryAcquire(), InstanceLock::Result::Acquired);
  EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::HeldByOther);
  EXPECT_TRUE(first->LockFilePath().startsWith(runtime.path()));
  first.reset();
  EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::Acquired);
}

TEST_F(HandoffChannelTest, TheReceiverGetsTheRecordAndTheSenderWaitsForItsHandling) {
  HandoffReceiver receiver;
  QList<CopyData> received;
  ASSERT_TRUE(receiver.Listen(kClass, [&](const CopyData& data) { received.append(data); }));
  EXPECT_TRUE(HandoffChannel::FindWindow(kClass));

  CopyData data;
  data.dwData = 7;
  data.lpData = QByteArray("/pictures/a b.jpg", 18);
  EXPECT_TRUE(SendWhileServing(data));
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].dwData, 7u);
  EXPECT_EQ(received[0].lpData, data.lpData);
  EXPECT_EQ(received[0].cbData(), 18u);
}

TEST_F(HandoffChannelTest, NobodyListeningOrAnOversizedRecordIsAFailedSend) {
  EXPECT_FALSE(HandoffChannel::FindWindow(kClass, 200));
  CopyData data;
  data.lpData = QByteArray("x", 2);
  EXPECT_FALSE(HandoffChannel::SendCopyData(kClass, data, 200));

  HandoffReceiver receiver;
  ASSERT_TRUE(receiver.Listen(kClass, [](const CopyData&) {}));
  data.lpData = QByteArray(HandoffChannel::kMaxDataSize + 1, 'x');
  EXPECT_FALSE(SendWhileServing(data, 500));
}

TEST_F(HandoffChannelTest, AHungInstanceCannotHangTheSender) {
  // Accepts connections, takes the record and never answers.
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(HandoffChannel::ServerPath(kClass)));
  QList<QLocalSocket*> peers;
  QByteArray heard;
  QObject::connect(&silent, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* peer = silent.nextPendingConnection()) {
      peers << peer;
      QObject::connect(peer, &QLocalSocket::readyRead, [&heard, peer] { heard += peer->readAll(); });
    }
  });
  CopyData data;
  data.lpData = QByteArray("", 1);
  std::future<bool> sent = std::async(std::launch::async, [data] {
    return HandoffChannel::SendCopyData(kClass, data, 300);
  });
  // Far beyond the sender's own limit: trips only when the sender never gives up, and then dropping its connection
  // lets it end instead of hanging the test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Returned(sent); }, 30000)) << "the sender waits on for no answer";
  // It gave up waiting for the answer, not before sending.
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 12 + 1; }, 30000));
  for (QLocalSocket* peer : std::as_const(peers)) peer->abort();
  EXPECT_FALSE(sent.get());
}

TEST_F(HandoffChannelTest, MalformedOrIncompleteRecordsAreRefusedUnheard) {
  HandoffReceiver receiver;
  receiver.SetReadTimeout(200);
  int handled = 0;
  ASSERT_TRUE(receiver.Listen(kClass, [&](const CopyData&) { ++handled; }));
  QSignalSpy refused(&receiver, &HandoffReceiver::PeerRefused);

  const QByteArray records[] = {
      QByteArray("XXXX\0\0\0\0\1\0\0\0a", 13),  // wrong header
      QByteArray("VKCD\0\0\0\0\0\0\2\0", 12),   // longer than the limit
      QByteArray("VKCD\0\0\0\0\5\0\0\0ab", 14), // never completed
  };
  for (const QByteArray& record : records) {
    QLocalSocket peer;
    peer.connectToServer(HandoffChannel::ServerPath(kClass));
    ASSERT_TRUE(peer.waitForConnected(1000));
    peer.write(record);
    peer.flush();
    const int before = static_cast<int>(refused.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.size() > before; }, 30000)) << record.toHex().constData();
  }
  EXPECT_EQ(handled, 0);
}

TEST_F(HandoffChannelTest, APeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  HandoffReceiver receiver;
  int handled = 0;
  ASSERT_TRUE(receiver.Listen(kClass, [&](const CopyData&) { ++handled; }));
  QSignalSpy refused(&receiver, &HandoffReceiver::PeerRefused);
  // Let the other user reach the socket, so the refusal is the receiver's and not the file system's.
  ::chmod(QFile::encodeName(runtime.path()).constData(), 0711);
  ::chmod(QFile::encodeName(receiver.ServerPath()).constData(), 0777);

  const QString path = receiver.ServerPath();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedId) == 0 &&
                         ::setuid(kUnprivilegedId) == 0;
    // Straight to the socket: the other user's own runtime folder is elsewhere.
    QLocalSocket peer;
    peer.connectToServer(path);
    const bool connected = peer.waitForConnected(1000);
    peer.write(QByteArray("VKCD\0\0\0\0\x0c\0\0\0/etc/passwd\0", 24));
    peer.flush();
    const bool answered = peer.waitForReadyRead(1000) && peer.bytesAvailable() > 0;
    ::_exit(dropped && connected && !answered ? 0 : 1);
  }
  int status = -1;
  EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GE(refused.size(), 1);
  EXPECT_EQ(handled, 0);
}

// Tells whose signal the receiver is running in.
class WatchedReceiver : public HandoffReceiver {
 public:
  using QObject::sender;
};

TEST_F(HandoffChannelTest, ASenderThatGivesUpWhileTheHandlerWaitsOnTheUserLeavesTheReceiverWhole) {
  // The handler may ask the user something, in a loop of its own, for longer than the sender waits: here the user
  // answers once the sender has given up and the receiver has dropped its connection.
  WatchedReceiver receiver;
  int handled = 0;
  QList<const QObject*> calledFrom;
  std::future<bool> sent;
  ASSERT_TRUE(receiver.Listen(kClass, [&](const CopyData&) {
    // Called from a signal of the peer's socket (or the server), the loop below would delete the socket under the
    // signal still being sent, which a build without the address checker lives through unnoticed.
    calledFrom.append(receiver.sender());
    QEventLoop question;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (!sent.valid() || (Returned(sent) && receiver.findChildren<QLocalSocket*>().isEmpty())) question.quit();
    });
    user.start(5);
    question.exec();
    ++handled;
  }));
  CopyData data;
  data.lpData = QByteArray("/pictures/a.jpg", 16);
  sent = std::async(std::launch::async, [data] { return HandoffChannel::SendCopyData(kClass, data, 200); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return handled == 1; }, 30000));
  EXPECT_FALSE(sent.get());

  // Still listening, and whole, for the next start.
  EXPECT_TRUE(SendWhileServing(data));
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(calledFrom, (QList<const QObject*>{nullptr, nullptr})) << "the handler ran inside a signal";
}

}  // namespace
