#include "externals/activexctrls/PrintTargetRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry {
  QMutex lock;
  QHash<qint64, QPagedPaintDevice*> devices;
  qint64 next = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

qint64 PrintTargetRegistry::Register(QPagedPaintDevice* device) {
  if (!device) return 0;
  Registry& r = TheRegistry();
  QMutexLocker locker(&r.lock);
  const qint64 handle = r.next++;
  r.devices.insert(handle, device);
  return handle;
}

void PrintTargetRegistry::Release(qint64 handle) {
  Registry& r = TheRegistry();
  QMutexLocker locker(&r.lock);
  r.devices.remove(handle);
}

QPagedPaintDevice* PrintTargetRegistry::Resolve(qint64 handle) {
  Registry& r = TheRegistry();
  QMutexLocker locker(&r.lock);
  return r.devices.value(handle, nullptr);
}
