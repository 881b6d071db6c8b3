/*
 * Steps animations by hand-driven ticks, so intervals and tick counts can be checked without
 * waiting. An animation reaches its manager through a connector, and the manager sets the interval
 * of its tick source and switches it on and off as animations play and stop. One test uses the
 * real thread timer instead and has to run the event loop to receive ticks. The last test covers
 * the manager that containers share.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "ItemViewTestSupport.h"
#include "itemviews/OxbThreadTimer.h"

namespace {

// Members are destroyed in reverse order: the animations first, then the connector, then the
// manager with the fake timer that the raw pointer refers to.
struct Scheduler {
  Scheduler() : manager(std::make_unique<FakeTickTimer>()) {
    timer = static_cast<FakeTickTimer*>(manager.Timer());
    connector.AttachToManager(&manager);
  }
  // The counter behind ticks is written on each tick, so it must live as long as the timer is
  // stepped.
  OxbAnimation* Add(int multiplier, int* ticks) {
    animations.push_back(std::make_unique<OxbAnimation>());
    OxbAnimation* a = animations.back().get();
    a->SetIntervalMultiplier(multiplier);
    a->OnTick = [ticks](OxbAnimation*) { ++*ticks; };
    a->Connect(&connector);
    return a;
  }
  OxbAnimationManager manager;
  FakeTickTimer* timer;
  OxbAnimationConnector connector;
  std::vector<std::unique_ptr<OxbAnimation>> animations;
};

}  // namespace

TEST(OxbAnimationManager, RunsTheTimerAtTheSmallestPlayingMultiplier) {
  Scheduler s;
  int slowTicks = 0;
  int fastTicks = 0;
  OxbAnimation* slow = s.Add(8, &slowTicks);
  OxbAnimation* fast = s.Add(2, &fastTicks);
  EXPECT_FALSE(s.timer->Enabled());

  slow->Play();
  // The interval is 10 ms times the smallest playing multiplier: 8 gives 80 here, and 2 gives 20
  // once fast plays.
  EXPECT_EQ(s.timer->Interval(), 80);
  EXPECT_TRUE(s.timer->Enabled());
  for (int i = 0; i < 5; ++i) s.timer->Tick();
  EXPECT_EQ(slow->GetTime(), 400);

  fast->Play();
  EXPECT_EQ(s.timer->Interval(), 20);
  for (int i = 0; i < 8; ++i) s.timer->Tick();
  EXPECT_EQ(fastTicks, 8);
  EXPECT_EQ(slowTicks, 5 + 2);  // every fourth base tick

  fast->Stop();
  EXPECT_EQ(s.timer->Interval(), 80);
  slow->Pause();
  EXPECT_FALSE(s.timer->Enabled());
  EXPECT_EQ(slow->TickCount(), 7);  // a pause keeps the count
  slow->Play();
  s.timer->Tick();
  EXPECT_EQ(slow->TickCount(), 8);
  slow->Stop();
  EXPECT_EQ(slow->TickCount(), 0);
}

TEST(OxbAnimation, OnlyPositivePowersOfTwoAreMultipliers) {
  OxbAnimation a;
  // Each refused value leaves the initial 8 in place; 12 is refused because it is 8 + 4, two bits
  // rather than one.
  for (int rejected : {0, -4, 3, 12}) {
    a.SetIntervalMultiplier(rejected);
    EXPECT_EQ(a.IntervalMultiplier(), 8) << rejected;
  }
  a.SetIntervalMultiplier(16);
  EXPECT_EQ(a.IntervalMultiplier(), 16);
  a.Play();  // not connected to a manager: nothing happens
  EXPECT_FALSE(a.IsPlaying());
}

TEST(OxbAnimation, HandlersMayStopAnimationsDuringATick) {
  Scheduler s;
  int ticksA = 0;
  int ticksB = 0;
  OxbAnimation* a = s.Add(2, &ticksA);
  OxbAnimation* b = s.Add(2, &ticksB);
  // Replaces the handler that Add installed, so it counts for itself. It stops b before b's turn
  // in the same tick, and b must then be skipped.
  a->OnTick = [&](OxbAnimation* self) {
    ++ticksA;
    self->Stop();
    b->Stop();
  };
  a->Play();
  b->Play();
  s.timer->Tick();
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(ticksB, 0);
  EXPECT_FALSE(s.timer->Enabled());
}

TEST(OxbAnimationManager, DisconnectingTheConnectorStopsItsAnimations) {
  Scheduler s;
  int ticks = 0;
  OxbAnimation* a = s.Add(4, &ticks);
  a->Play();
  s.connector.DetachManager();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(s.timer->Enabled());
  // The animation stays connected to the connector, so attaching the manager again is enough for
  // Play to work without another Connect.
  a->Play();
  EXPECT_FALSE(a->IsPlaying());
  s.connector.AttachToManager(&s.manager);
  a->Play();
  EXPECT_TRUE(a->IsPlaying());
}

TEST(OxbThreadTimer, TicksOnTheGuiThreadOneAtATimeAndStopsWhileAnimationsPlay) {
  int ticks = 0;
  bool onGuiThread = true;
  {
    OxbAnimationManager manager(std::make_unique<OxbThreadTimer>());
    OxbAnimationConnector connector;
    connector.AttachToManager(&manager);
    OxbAnimation animation;
    animation.SetIntervalMultiplier(1);
    animation.OnTick = [&](OxbAnimation*) {
      ++ticks;
      onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    };
    animation.Connect(&connector);
    animation.Play();
    // A timer that never ticks fails the test after 30 seconds instead of hanging it.
    const QDeadlineTimer hang(30000);
    while (ticks < 3 && !hang.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GE(ticks, 3);
    EXPECT_TRUE(animation.IsPlaying());
    animation.Disconnect();
    connector.DetachManager();
    // The manager goes while its thread may be waiting for a tick to be handled.
  }
  const int ticksAtEnd = ticks;
  // Delivers whatever is still queued: a tick that outlived the manager would raise the count
  // here.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ticks, ticksAtEnd);
  EXPECT_TRUE(onGuiThread);
}

TEST(OxbContainer, TheLastContainerTakesTheAnimationManagerWithIt) {
  FakeTimers timers;
  auto first = std::make_unique<OxbContainer>();
  auto second = std::make_unique<OxbContainer>();
  OxbAnimationManager* shared = first->AnimationManager();
  EXPECT_EQ(second->AnimationManager(), shared);
  TestListView view;
  first->SetView(&view);
  EXPECT_EQ(view.AnimationConnector().Manager(), shared);
  first->SetView(nullptr);
  EXPECT_EQ(view.AnimationConnector().Manager(), nullptr);
  first.reset();
  second.reset();
  EXPECT_EQ(OxbContainer::LivingContainers(), 0);
  OxbContainer third;
  // Only existence is checked, since a new manager may get the address of the freed one.
  EXPECT_NE(third.AnimationManager(), nullptr);
}
