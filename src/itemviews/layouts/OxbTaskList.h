#pragma once

#include <mutex>
#include <vector>

class OxbTask;

// A list of tasks guarded by its own re-entrant lock; it holds one reference on every task in it. Lock and Unlock
// let a caller make several calls as one step. The on-add callback runs under the lock, after the task is in.
class OxbTaskList {
 public:
  using OnAddCallback = void (*)(void* user, OxbTaskList* list);

  explicit OxbTaskList(OnAddCallback onAdd = nullptr, void* user = nullptr);
  virtual ~OxbTaskList();
  OxbTaskList(const OxbTaskList&) = delete;
  OxbTaskList& operator=(const OxbTaskList&) = delete;

  virtual int GetCount() const;
  // Appends the task with a reference of the list's; -1 for a null task.
  virtual int Add(OxbTask* task);
  // Takes the first occurrence out and drops the list's reference; null (and no reference dropped) when absent.
  // The task may be gone when this returns unless the caller holds a reference of its own.
  virtual OxbTask* Remove(OxbTask* task);
  virtual void Move(int from, int to);
  // Drops the list's reference on every task and empties the list.
  virtual void Clear();
  // No reference is added; null out of range.
  OxbTask* GetTask(int index) const;
  void Lock() const { m_lock.lock(); }
  void Unlock() const { m_lock.unlock(); }

 private:
  mutable std::recursive_mutex m_lock;
  std::vector<OxbTask*> m_tasks;
  OnAddCallback m_onAdd;
  void* m_user;
};
