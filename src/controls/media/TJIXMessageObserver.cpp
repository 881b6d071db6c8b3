/*
 * Routes the application's event hooks to the observers of the receiving widget. Each hook reads
 * the widget's property to find the holder, which reports the event itself and then passes it
 * along its chain. Initialize attaches an observer at once or puts it in the pending list, from
 * which WndProcRetHook attaches it later; Deinitialize undoes either. Hook numbers, active count
 * and pending list are plain globals shared by all instances.
 */
#include "controls/media/TJIXMessageObserver.h"

#include "platform/NotifyHooks.h"

#include <algorithm>
#include <memory>

namespace {

// Zero stands for a hook that is not installed.
int g_enterHook = 0;
int g_exitHook = 0;
int g_activeCount = 0;
std::unique_ptr<std::vector<TJIXMessageObserver*>> g_pending;

void Erase(std::vector<TJIXMessageObserver*>& list, TJIXMessageObserver* observer) {
  const auto it = std::find(list.begin(), list.end(), observer);
  if (it != list.end()) list.erase(it);
}

bool Contains(const std::vector<TJIXMessageObserver*>& list, TJIXMessageObserver* observer) {
  return std::find(list.begin(), list.end(), observer) != list.end();
}

}  // namespace

// No target is set yet, so this call returns at once; the observer really starts in SetTarget.
TJIXMessageObserver::TJIXMessageObserver(QObject* owner) : QObject(owner) { Initialize(); }

TJIXMessageObserver::~TJIXMessageObserver() {
  Deinitialize();
  QObject::disconnect(m_targetGone);
}

bool TJIXMessageObserver::HooksInstalled() { return g_enterHook != 0 && g_exitHook != 0; }
int TJIXMessageObserver::ActiveCount() { return g_activeCount; }

void TJIXMessageObserver::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (enabled)
    Initialize();
  else
    Deinitialize();
}

void TJIXMessageObserver::SetTarget(QWidget* target) {
  if (target == m_target) return;
  // Has to run while m_target still names the old widget, because the holder is found through that
  // widget's property.
  Deinitialize();
  QObject::disconnect(m_targetGone);
  m_target = target;
  // Held by a guarded pointer and told of the target's end whoever owns it, so nothing is left dangling.
  if (target)
    m_targetGone = connect(target, &QObject::destroyed, this, [this] { TargetDestroyed(); });
  if (target) Initialize();
}

void TJIXMessageObserver::TargetDestroyed() {
  UnhandleForm();
  m_target = nullptr;
}

bool TJIXMessageObserver::TargetWindowExists() const {
  return m_target && m_target->testAttribute(Qt::WA_WState_Created);
}

TJIXMessageObserver* TJIXMessageObserver::HolderOf(const QObject* window) {
  const QVariant value = window->property(kPropertyName);
  return value.isValid() ? static_cast<TJIXMessageObserver*>(value.value<void*>()) : nullptr;
}

void TJIXMessageObserver::SetHolder(QObject* window, TJIXMessageObserver* holder) {
  // An invalid QVariant removes a dynamic property, so a widget without observers carries no mark.
  window->setProperty(kPropertyName, holder ? QVariant::fromValue<void*>(holder) : QVariant());
}

// Must not run for an observer that is already active: it would be counted twice, and the hooks
// would then stay after the last one left.
bool TJIXMessageObserver::Initialize() {
  if (!m_enabled || !m_target) return false;
  if (!g_enterHook) g_enterHook = NotifyHooks::AddBefore(&TJIXMessageObserver::WndProcHook);
  if (!g_exitHook) g_exitHook = NotifyHooks::AddAfter(&TJIXMessageObserver::WndProcRetHook);
  if (!g_pending) g_pending = std::make_unique<std::vector<TJIXMessageObserver*>>();
  if (TargetWindowExists())
    HandleForm();
  else
    g_pending->push_back(this);
  m_active = true;
  ++g_activeCount;
  return true;
}

void TJIXMessageObserver::Deinitialize() {
  if (!m_active || g_activeCount == 0) return;
  if (m_target) UnhandleForm();
  // UnhandleForm puts the observer back in the pending list, so the erase must come after it;
  // otherwise a destroyed observer could stay listed there.
  if (g_pending) Erase(*g_pending, this);
  // This observer is still included in the count, so 1 means it is the last.
  if (g_activeCount == 1) {
    NotifyHooks::Remove(g_enterHook);
    NotifyHooks::Remove(g_exitHook);
    g_enterHook = g_exitHook = 0;
    g_pending.reset();
  }
  m_active = false;
  --g_activeCount;
}

void TJIXMessageObserver::HandleForm() {
  if (!TargetWindowExists()) return;
  if (TJIXMessageObserver* holder = HolderOf(m_target); holder && holder != this)
    holder->m_chain.push_back(this);
  else
    SetHolder(m_target, this);
  if (g_pending) Erase(*g_pending, this);
  m_attached = true;
}

void TJIXMessageObserver::UnhandleForm() {
  if (!m_target || !m_attached) return;
  TJIXMessageObserver* holder = HolderOf(m_target);
  if (holder && holder != this) {
    Erase(holder->m_chain, this);
  } else if (holder == this) {
    if (m_chain.empty()) {
      SetHolder(m_target, nullptr);
    } else {
      // The first in the chain takes over with the rest behind it: when A leaves with the chain B,
      // C, B becomes the holder with the chain C.
      TJIXMessageObserver* next = m_chain.front();
      next->m_chain.assign(m_chain.begin() + 1, m_chain.end());
      m_chain.clear();
      SetHolder(m_target, next);
    }
  }
  if (g_pending) g_pending->push_back(this);
  m_attached = false;
}

void TJIXMessageObserver::WndProcHook(QObject* receiver, QEvent* event) {
  if (!g_enterHook || !receiver) return;
  if (TJIXMessageObserver* holder = HolderOf(receiver)) {
    const TJIXMessageInfo info{event, event->type(), receiver};
    holder->ProcessFormMessage(&info);
  }
}

bool TJIXMessageObserver::ProcessFormMessage(const TJIXMessageInfo* info) {
  if (!m_active || !m_target || m_target != info->hwnd) return false;
  if (OnWndProcEnter) OnWndProcEnter(info);
  // A handler may attach or detach observers while the event is passed on, so the loop walks a
  // copy and skips those that have left the real chain.
  const std::vector<TJIXMessageObserver*> chain = m_chain;
  for (TJIXMessageObserver* observer : chain)
    if (Contains(m_chain, observer)) observer->ProcessFormMessage(info);
  return true;
}

void TJIXMessageObserver::WndProcRetHook(QObject* receiver, QEvent* event, bool result) {
  if (!g_exitHook || !receiver) return;
  if (TJIXMessageObserver* holder = HolderOf(receiver)) {
    const TJIXMessageRetInfo info{result, event, event->type(), receiver};
    holder->ProcessFormRetMessage(&info);
    return;
  }
  // Widgets have no creation message: the first event a newly created widget receives stands for it, and only
  // that widget's pending observers are attached, in the order they waited.
  if (!g_pending || g_pending->empty() || !receiver->isWidgetType()) return;
  if (!static_cast<QWidget*>(receiver)->testAttribute(Qt::WA_WState_Created)) return;
  // HandleForm erases from the shared list, so a copy is walked, and each observer is checked to
  // be still waiting before it is touched.
  const std::vector<TJIXMessageObserver*> waiting = *g_pending;
  for (TJIXMessageObserver* observer : waiting)
    if (g_pending && Contains(*g_pending, observer) && observer->m_target == receiver) observer->HandleForm();
}

bool TJIXMessageObserver::ProcessFormRetMessage(const TJIXMessageRetInfo* info) {
  if (!m_active || !m_target || m_target != info->hwnd) return false;
  if (OnWndProcExit) OnWndProcExit(info);
  const std::vector<TJIXMessageObserver*> chain = m_chain;
  for (TJIXMessageObserver* observer : chain) observer->ProcessFormRetMessage(info);
  return true;
}
