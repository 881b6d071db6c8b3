/*
 * Checks that signals asking the program to end become callbacks on the Qt event loop, one per
 * signal. While a QuitSignals object lives, raising a signal only leaves a request, which the
 * running loop later hands over. The cases that may kill the process run in a child.
 */
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <vector>

namespace {

TEST(QuitSignalsTest, EachEndingSignalBecomesOneRequestOnTheEventLoopAndIsCaughtAgainAfterwards) {
  std::vector<int> requests;
  const QuitSignals quitSignals([&requests](int signal) { requests.push_back(signal); });
  // SIGTERM comes twice to show that catching resumes once a request has been handled.
  for (const int signal : {SIGTERM, SIGHUP, SIGTERM}) {
    const std::size_t before = requests.size();
    ::raise(signal);
    EXPECT_EQ(requests.size(), before) << "nothing runs inside the signal handler";
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() > before; }, 30000)) << signal;
    EXPECT_EQ(requests.back(), signal);
  }
}

TEST(QuitSignalsTest, ASecondSignalWhileTheRequestIsHandledEndsTheProgram) {
  // If the second signal were swallowed, the child would reach its normal exit and the check would
  // fail.
  EXPECT_EXIT(
      {
        // The request stands for a close question nobody answers: the next kill must not wait for it.
        const QuitSignals quitSignals([](int) { ::raise(SIGTERM); });
        ::raise(SIGHUP);
        QTest::qWait(2000);
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(QuitSignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  // The last SIGHUP comes after the object is gone: had its destructor set the default action
  // instead of ignoring, the child would die.
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        int requests = 0;
        {
          const QuitSignals quitSignals([&requests](int) { ++requests; });
          ::raise(SIGHUP);
          QTest::qWait(200);
        }
        ::raise(SIGHUP);
        ::_exit(requests == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
