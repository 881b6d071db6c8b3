/*
 * Keeps one process-wide, mutex-guarded table from integer handles to painters it does not own.
 */
#include "externals/activexctrls/PrintTargetRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry {
  QMutex lock;
  QHash<qint64, QPainter*> devices;
  qint64 next = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

qint64 PrintTargetRegistry::Register(QPainter* painter) {
  if (!painter) return 0;
  Registry& r = TheRegistry();
  QMutexLocker locker(&r.lock);
  // Numbers are never reused, so a released handle cannot reach a later painter; 0 stays the null
  // painter's answer.
  const qint64 handle = r.next++;
  r.devices.insert(handle, painter);
  return handle;
}

void PrintTargetRegistry::Release(qint64 handle) {
  Registry& r = TheRegistry();
  QMutexLocker locker(&r.lock);
  r.devices.remove(handle);
}

QPainter* PrintTargetRegistry::Resolve(qint64 handle) {
  Registry& r = TheRegistry();
  // Guards the lookup only, not the caller's later drawing.
  QMutexLocker locker(&r.lock);
  return r.devices.value(handle, nullptr);
}
