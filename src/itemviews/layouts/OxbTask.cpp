/*
 * Keeps a task's reference count and its success flag in atomics, so threads can share them.
 */
#include "itemviews/layouts/OxbTask.h"

int OxbTask::AddRef() { return ++m_refCount; }

int OxbTask::Release() {
  // Kept in a local, since the members are gone once the task is deleted.
  const int count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

bool OxbTask::Execute() {
  if (m_processed.load()) return true;
  const bool result = Process();
  m_processed.store(result);
  return result;
}
