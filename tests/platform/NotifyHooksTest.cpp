#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include "platform/NotifyHooks.h"

#include <vector>

namespace {

// Removes its hook whatever the test's outcome, so no other test runs under it.
struct ScopedAfterHook {
  int handle;
  explicit ScopedAfterHook(NotifyHooks::After hook) : handle(NotifyHooks::AddAfter(std::move(hook))) {}
  ~ScopedAfterHook() { NotifyHooks::Remove(handle); }
};

}  // namespace

// An event whose delivery deletes its receiver (a deferred delete, or a widget closing itself) must not hand the
// freed object to the hooks that run after the delivery: they would read it.
TEST(NotifyHooksTest, AfterHooksNeverSeeAReceiverItsEventDeleted) {
  std::vector<QObject*> seen;
  ScopedAfterHook hook([&](QObject* receiver, QEvent*, bool) { seen.push_back(receiver); });
  auto* doomed = new QObject;
  QEvent deferred(QEvent::DeferredDelete);
  NotifyHooks::Notify(doomed, &deferred, [&] { return QCoreApplication::instance()->notify(doomed, &deferred); });
  EXPECT_TRUE(seen.empty());

  QObject survivor;
  QEvent plain(QEvent::User);
  NotifyHooks::Notify(&survivor, &plain, [&] { return QCoreApplication::instance()->notify(&survivor, &plain); });
  EXPECT_EQ(seen, std::vector<QObject*>{&survivor});
}
