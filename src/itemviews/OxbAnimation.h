#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "itemviews/OxbTickTimer.h"
class OxbAnimation;
class OxbAnimationConnector;
class OxbAnimationManager;

class IAnimationReceiver {
 public:
  virtual ~IAnimationReceiver() = default;
  virtual void AnimationTick(OxbAnimation* animation) = 0;
};

// One periodic tick source with a period of IntervalMultiplier x 10 ms (a power of two), which plays, pauses and
// stops. Play, Pause and Stop change nothing while the animation is not connected to the manager.
class OxbAnimation {
 public:
  enum State : std::uint8_t { Stopped = 0, Playing = 1, Paused = 2 };

  explicit OxbAnimation(IAnimationReceiver* receiver = nullptr);
  virtual ~OxbAnimation();

  virtual void Play();
  virtual void Stop();
  virtual void Pause();
  virtual void Connect(OxbAnimationConnector* connector);
  virtual void Disconnect();

  // Only positive powers of two are taken.
  void SetIntervalMultiplier(int m);
  int IntervalMultiplier() const { return m_multiplier; }
  double GetTime() const { return double(m_tickCount) * m_multiplier * 10.0; }
  int TickCount() const { return m_tickCount; }
  void SetTickCount(int value) { m_tickCount = value; }
  State GetState() const { return m_state; }
  bool IsPlaying() const { return m_state == Playing; }
  // Stops and counts from zero again, then plays.
  void Restart();

  void DoAnimationTick();

  std::function<void(OxbAnimation* Sender)> OnTick;

 protected:
  virtual void AnimationTick();

 private:
  friend class OxbAnimationManager;
  friend class OxbAnimationConnector;

  int m_tickCount = 0;
  int m_multiplier = 8;
  State m_state = Stopped;
  OxbAnimationManager* m_manager = nullptr;
  OxbAnimationConnector* m_connector = nullptr;
  IAnimationReceiver* m_receiver = nullptr;
};

// The animations of one view or item painter, attached to the manager while their owner shows in a container.
class OxbAnimationConnector {
 public:
  OxbAnimationConnector() = default;
  ~OxbAnimationConnector();
  OxbAnimationConnector(const OxbAnimationConnector&) = delete;
  OxbAnimationConnector& operator=(const OxbAnimationConnector&) = delete;

  void AttachToManager(OxbAnimationManager* manager);
  void DetachManager();
  void ConnectAnimation(OxbAnimation* animation);
  void DisconnectAnimation(OxbAnimation* animation);
  void DisconnectAllAnimations();
  OxbAnimationManager* Manager() const { return m_manager; }

 private:
  std::vector<OxbAnimation*> m_animations;
  OxbAnimationManager* m_manager = nullptr;
};

// The one scheduler of the process. It runs its tick source only while something plays, at the smallest playing
// multiplier, and ticks each playing animation every multiplier x 10 ms of timer time.
class OxbAnimationManager {
 public:
  using TimerFactory = std::function<std::unique_ptr<IOxbTickTimer>()>;

  // Without a timer the manager makes one with the process's timer factory (the thread timer by default).
  explicit OxbAnimationManager(std::unique_ptr<IOxbTickTimer> timer = nullptr);
  ~OxbAnimationManager();
  OxbAnimationManager(const OxbAnimationManager&) = delete;
  OxbAnimationManager& operator=(const OxbAnimationManager&) = delete;

  void AttachConnector(OxbAnimationConnector* connector);
  void DetachConnector(OxbAnimationConnector* connector);
  void ConnectAnimation(OxbAnimation* animation);
  void DisconnectAnimation(OxbAnimation* animation);
  void StopAll();
  void DisconnectAll();
  void AnimationStateChanged(OxbAnimation* animation);
  void AnimationMultiplierChanged(OxbAnimation* animation);
  void OnTimer();

  IOxbTickTimer* Timer() const { return m_timer.get(); }
  int PlayingCount() const { return int(m_playing.size()); }

  // The factory managers use for their tick source; tests install a hand-stepped one with a ScopedTimerFactory.
  static TimerFactory& GlobalTimerFactory();
  class ScopedTimerFactory {
   public:
    explicit ScopedTimerFactory(TimerFactory factory);
    ~ScopedTimerFactory();

   private:
    TimerFactory m_previous;
  };

 private:
  int Base() const;

  std::unique_ptr<IOxbTickTimer> m_timer;
  std::vector<OxbAnimationConnector*> m_connectors;
  std::vector<OxbAnimation*> m_playing;
  std::vector<OxbAnimation*> m_idle;
  std::uint32_t m_total = 0;
};
