/*
 * Checks how several observers share one widget. The first to attach holds the widget, is found
 * through a property on it and keeps the later ones in its chain; attaching needs a native window,
 * so observers given a target earlier wait for an event after its creation. Events are sent
 * through NotifyHooks, which lets the observers report both before and after the widget handles
 * them.
 */
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/media/TJIXMessageObserver.h"
#include "platform/NotifyHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Delivers an event the way the application object's notify does, hooks included.
bool Send(QWidget* receiver, QEvent::Type type) {
  QEvent event(type);
  return NotifyHooks::Notify(receiver, &event, [&] { return qApp->notify(receiver, &event); });
}

// The handlers keep a pointer to the recorder, so it must outlive event delivery to the observers
// it watches; the tests declare it before them.
struct Recorder {
  std::vector<std::string> log;
  void Watch(TJIXMessageObserver& observer, const std::string& name) {
    observer.OnWndProcEnter = [this, name](const TJIXMessageInfo* info) {
      // Creating a window and other widget work bring events of their own, so just the User events
      // sent by the tests are logged.
      if (info->message == QEvent::User) log.push_back(name + ">");
    };
    observer.OnWndProcExit = [this, name](const TJIXMessageRetInfo* info) {
      if (info->message == QEvent::User) log.push_back(name + "<");
    };
  }
};

TEST(MessageObserverTest, PendingObserversAttachAtTheFirstEventAfterCreationInOrder) {
  QWidget target;
  Recorder recorder;
  TJIXMessageObserver first, second;
  recorder.Watch(first, "a");
  recorder.Watch(second, "b");
  first.SetTarget(&target);
  second.SetTarget(&target);
  EXPECT_TRUE(first.Active());
  EXPECT_FALSE(first.Attached());
  Send(&target, QEvent::User);
  EXPECT_TRUE(recorder.log.empty());

  target.winId();  // creates the window
  Send(&target, QEvent::User);  // stands for the creation: attaches, not reported
  EXPECT_TRUE(recorder.log.empty());
  ASSERT_TRUE(first.Attached() && second.Attached());
  EXPECT_EQ(first.Chain(), std::vector<TJIXMessageObserver*>{&second});

  Send(&target, QEvent::User);
  // Exits run in the same order as entries, not nested: a leaves before b.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"a>", "b>", "a<", "b<"}));
}

TEST(MessageObserverTest, DestroyedHolderHandsTheWidgetToItsChain) {
  QWidget target;
  target.winId();
  Recorder recorder;
  auto holder = std::make_unique<TJIXMessageObserver>();
  TJIXMessageObserver second, third;
  holder->SetTarget(&target);
  second.SetTarget(&target);
  third.SetTarget(&target);
  recorder.Watch(second, "b");
  recorder.Watch(third, "c");
  // The first observer in the chain inherits the widget and the rest of the chain, so second
  // becomes the holder and third its only follower.
  holder.reset();
  EXPECT_EQ(target.property(TJIXMessageObserver::kPropertyName).value<void*>(), &second);
  EXPECT_EQ(second.Chain(), std::vector<TJIXMessageObserver*>{&third});
  Send(&target, QEvent::User);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"b>", "c>", "b<", "c<"}));
}

TEST(MessageObserverTest, HooksLiveExactlyAsLongAsAnActiveObserver) {
  QWidget target;
  TJIXMessageObserver observer;
  EXPECT_FALSE(TJIXMessageObserver::HooksInstalled());
  // The target has no window yet, so being active is enough to install the hooks; attachment is
  // not needed.
  observer.SetTarget(&target);
  EXPECT_TRUE(TJIXMessageObserver::HooksInstalled());
  observer.SetEnabled(false);
  EXPECT_FALSE(TJIXMessageObserver::HooksInstalled());
  // The count is shared by the whole process, so an active observer left over from elsewhere would
  // break this check.
  EXPECT_EQ(TJIXMessageObserver::ActiveCount(), 0);
  EXPECT_TRUE(NotifyHooks::Empty());
  observer.SetEnabled(true);
  EXPECT_TRUE(TJIXMessageObserver::HooksInstalled());
}

TEST(MessageObserverTest, TargetDestroyedElsewhereLeavesTheObserverPendingWithoutTarget) {
  TJIXMessageObserver observer;
  {
    QWidget target;
    target.winId();
    observer.SetTarget(&target);
    ASSERT_TRUE(observer.Attached());
  }
  EXPECT_EQ(observer.Target(), nullptr);
  EXPECT_TRUE(observer.Active());
  EXPECT_FALSE(observer.Attached());
  QWidget other;
  other.winId();
  observer.SetTarget(&other);  // a new target after the old one went away must work without touching the old one
  EXPECT_TRUE(observer.Attached());
}

}  // namespace
