/*
 * Drives many animations from one tick timer. An animation reports its state changes to its
 * manager, which moves it between an idle and a playing list and adjusts the timer; a connector
 * groups animations and attaches or detaches them together. The links are kept on both sides, so
 * connecting and disconnecting call back and forth until a guard finds the work done.
 */
#include "itemviews/OxbAnimation.h"

#include <algorithm>

#include "itemviews/OxbThreadTimer.h"

namespace {
template <class T>
bool Contains(const std::vector<T*>& list, const T* value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
template <class T>
void Remove(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

// --- OxbAnimation

OxbAnimation::OxbAnimation(IAnimationReceiver* receiver) : m_receiver(receiver) {}

OxbAnimation::~OxbAnimation() {
  Disconnect();
  // Covers an animation that was connected to the manager without a connector; otherwise its
  // pointer would stay in the manager's lists.
  if (m_manager) m_manager->DisconnectAnimation(this);
}

void OxbAnimation::Play() {
  if (m_state == Playing || !m_manager) return;
  // The state is set before the call because the manager reads it to choose the list.
  m_state = Playing;
  m_manager->AnimationStateChanged(this);
}

void OxbAnimation::Stop() {
  if (m_state == Stopped || !m_manager) return;
  m_state = Stopped;
  m_tickCount = 0;
  m_manager->AnimationStateChanged(this);
}

// Unlike Stop, this keeps the tick count, so a later Play carries on from it.
void OxbAnimation::Pause() {
  if (m_state == Paused || !m_manager) return;
  m_state = Paused;
  m_manager->AnimationStateChanged(this);
}

void OxbAnimation::Restart() {
  Stop();
  // Stop returns early when the animation is already stopped, so the count is cleared here as
  // well.
  m_tickCount = 0;
  Play();
}

void OxbAnimation::Connect(OxbAnimationConnector* connector) {
  if (connector == m_connector) return;
  // ConnectAnimation refuses an animation that still has a connector, so the old link has to go
  // first.
  Disconnect();
  if (connector) connector->ConnectAnimation(this);
}

void OxbAnimation::Disconnect() {
  if (!m_connector) return;
  Stop();
  m_connector->DisconnectAnimation(this);
}

void OxbAnimation::SetIntervalMultiplier(int m) {
  // Accepts powers of two: 4 & 3 is 0, while 6 & 5 is 4 and is refused. Of two such multipliers
  // the smaller divides the larger, which lets one timer serve both.
  if (m < 1 || (m & (m - 1)) != 0) return;
  m_multiplier = m;
  if (m_manager) m_manager->AnimationMultiplierChanged(this);
}

void OxbAnimation::DoAnimationTick() {
  ++m_tickCount;
  AnimationTick();
}

void OxbAnimation::AnimationTick() {
  if (m_receiver) m_receiver->AnimationTick(this);
  if (OnTick) OnTick(this);
}

// --- OxbAnimationConnector

OxbAnimationConnector::~OxbAnimationConnector() {
  // The animations go first, while the manager is still attached and can be told that they stop.
  DisconnectAllAnimations();
  DetachManager();
}

void OxbAnimationConnector::AttachToManager(OxbAnimationManager* manager) {
  if (manager == m_manager) return;
  DetachManager();
  // Set before AttachConnector, which calls this method again; that second call ends at the
  // equality check. Attaching can therefore start from either side.
  m_manager = manager;
  if (!m_manager) return;
  m_manager->AttachConnector(this);
  for (OxbAnimation* animation : m_animations) m_manager->ConnectAnimation(animation);
}

void OxbAnimationConnector::DetachManager() {
  if (!m_manager) return;
  OxbAnimationManager* manager = m_manager;
  for (OxbAnimation* animation : m_animations) manager->DisconnectAnimation(animation);
  // Cleared before DetachConnector calls back, so that the nested call returns at once.
  m_manager = nullptr;
  manager->DetachConnector(this);
}

void OxbAnimationConnector::ConnectAnimation(OxbAnimation* animation) {
  if (!animation || animation->m_connector) return;
  m_animations.push_back(animation);
  animation->m_connector = this;
  if (m_manager) m_manager->ConnectAnimation(animation);
}

void OxbAnimationConnector::DisconnectAnimation(OxbAnimation* animation) {
  if (!animation || animation->m_connector != this) return;
  Remove(m_animations, animation);
  animation->m_connector = nullptr;
  if (m_manager) m_manager->DisconnectAnimation(animation);
}

void OxbAnimationConnector::DisconnectAllAnimations() {
  while (!m_animations.empty()) m_animations.front()->Disconnect();
}

// --- OxbAnimationManager

OxbAnimationManager::TimerFactory& OxbAnimationManager::GlobalTimerFactory() {
  static TimerFactory factory;
  return factory;
}

// Installs a factory for the lifetime of this object and keeps the one before it; nested scopes
// must end in reverse order to restore correctly.
OxbAnimationManager::ScopedTimerFactory::ScopedTimerFactory(TimerFactory factory)
    : m_previous(std::exchange(GlobalTimerFactory(), std::move(factory))) {}

OxbAnimationManager::ScopedTimerFactory::~ScopedTimerFactory() { GlobalTimerFactory() = std::move(m_previous); }

OxbAnimationManager::OxbAnimationManager(std::unique_ptr<IOxbTickTimer> timer) : m_timer(std::move(timer)) {
  // A timer passed in wins, then the global factory, then the thread timer.
  if (!m_timer) m_timer = GlobalTimerFactory() ? GlobalTimerFactory()() : std::make_unique<OxbThreadTimer>();
  m_timer->OnTimer = [this](IOxbTickTimer*) { OnTimer(); };
}

OxbAnimationManager::~OxbAnimationManager() {
  // Stopping animations still uses the timer, so it is released last.
  DisconnectAll();
  m_timer->OnTimer = nullptr;
  m_timer.reset();
}

// The interval in multiplier units: an interval of 40 is a base of 4.
int OxbAnimationManager::Base() const { return m_timer->Interval() / 10; }

void OxbAnimationManager::AttachConnector(OxbAnimationConnector* connector) {
  if (!connector || Contains(m_connectors, connector)) return;
  m_connectors.push_back(connector);
  connector->AttachToManager(this);
}

void OxbAnimationManager::DetachConnector(OxbAnimationConnector* connector) {
  if (!Contains(m_connectors, connector)) return;
  Remove(m_connectors, connector);
  connector->DetachManager();
}

void OxbAnimationManager::ConnectAnimation(OxbAnimation* animation) {
  if (!animation || animation->m_manager) return;
  animation->m_manager = this;
  m_idle.push_back(animation);
}

void OxbAnimationManager::DisconnectAnimation(OxbAnimation* animation) {
  if (!animation || animation->m_manager != this) return;
  animation->Stop();
  Remove(m_idle, animation);
  Remove(m_playing, animation);
  animation->m_manager = nullptr;
}

void OxbAnimationManager::StopAll() {
  // With the timer already off, each Stop below only changes lists and does not work out the
  // interval again.
  m_timer->SetEnabled(false);
  m_timer->SetInterval(10);
  while (!m_playing.empty()) m_playing.front()->Stop();
}

void OxbAnimationManager::DisconnectAll() {
  StopAll();
  while (!m_connectors.empty()) DetachConnector(m_connectors.front());
  while (!m_idle.empty()) DisconnectAnimation(m_idle.front());
}

void OxbAnimationManager::AnimationStateChanged(OxbAnimation* a) {
  if (a->GetState() == OxbAnimation::Playing) {
    if (!Contains(m_idle, a)) return;
    if (m_playing.empty()) {
      m_timer->SetInterval(a->IntervalMultiplier() * 10);
      m_total = 0;
      m_timer->SetEnabled(true);
    } else if (a->IntervalMultiplier() != Base()) {
      // A newcomer with multiplier 2 at base 4 lowers the interval to 20; one with 8 leaves it at
      // 40. The total restarts in both cases.
      m_timer->SetInterval(std::min(a->IntervalMultiplier(), Base()) * 10);
      m_total = 0;
    }
    Remove(m_idle, a);
    m_playing.push_back(a);
    return;
  }
  // A paused animation is already idle, so stopping it ends here.
  if (!Contains(m_playing, a)) return;
  Remove(m_playing, a);
  m_idle.push_back(a);
  if (!m_timer->Enabled()) return;
  if (!m_playing.empty()) {
    int smallest = m_playing.front()->IntervalMultiplier();
    // The one that left may have set the pace, so the smallest multiplier still playing decides
    // the new interval.
    for (OxbAnimation* p : m_playing) smallest = std::min(smallest, p->IntervalMultiplier());
    m_timer->SetInterval(smallest * 10);
  } else {
    m_timer->SetEnabled(false);
  }
  m_total = 0;
}

void OxbAnimationManager::AnimationMultiplierChanged(OxbAnimation* a) {
  m_timer->SetInterval(std::min(a->IntervalMultiplier(), Base()) * 10);
}

void OxbAnimationManager::OnTimer() {
  const int base = Base();
  // At base 2 the total runs 2, 4, 6, 8, so a multiplier of 8 ticks on every fourth call. The
  // lower limit of 1 keeps the total moving when the interval is under 10.
  m_total += std::uint32_t(std::max(base, 1));
  // A tick may start or stop animations and so change this list, hence an index and a fresh size
  // on each pass instead of iterators.
  for (size_t i = 0; i < m_playing.size(); ++i) {
    OxbAnimation* a = m_playing[i];
    if (m_total % std::uint32_t(a->IntervalMultiplier()) == 0) a->DoAnimationTick();
  }
}
