/*
 * Keeps tasks in order as plain pointers, with one reference counted for each entry, so a task
 * added twice holds two. Every access takes the list's lock, including those made between a
 * caller's Lock and Unlock.
 */
#include "itemviews/layouts/OxbTaskList.h"

#include <algorithm>

#include "itemviews/layouts/OxbTask.h"

OxbTaskList::OxbTaskList(OnAddCallback onAdd, void* user) : m_onAdd(onAdd), m_user(user) {}

OxbTaskList::~OxbTaskList() { Clear(); }

int OxbTaskList::GetCount() const {
  std::lock_guard lock(m_lock);
  return int(m_tasks.size());
}

int OxbTaskList::Add(OxbTask* task) {
  if (!task) return -1;
  std::lock_guard lock(m_lock);
  task->AddRef();
  m_tasks.push_back(task);
  const int index = int(m_tasks.size()) - 1;
  if (m_onAdd) m_onAdd(m_user, this);
  return index;
}

OxbTask* OxbTaskList::Remove(OxbTask* task) {
  std::lock_guard lock(m_lock);
  const auto it = std::find(m_tasks.begin(), m_tasks.end(), task);
  if (it == m_tasks.end()) return nullptr;
  m_tasks.erase(it);
  task->Release();
  return task;
}

void OxbTaskList::Move(int from, int to) {
  std::lock_guard lock(m_lock);
  const int count = int(m_tasks.size());
  if (from < 0 || from >= count || to < 0 || to >= count) return;
  OxbTask* task = m_tasks[size_t(from)];
  m_tasks.erase(m_tasks.begin() + from);
  // Here `to` counts in the list already shortened by the erase, so it is the task's final index:
  // Move(0, 2) turns A B C into B C A.
  m_tasks.insert(m_tasks.begin() + to, task);
}

void OxbTaskList::Clear() {
  std::vector<OxbTask*> tasks;
  {
    std::lock_guard lock(m_lock);
    // The swap leaves the list empty before the first Release, so whatever a destructor does here
    // meets no half-cleared list.
    tasks.swap(m_tasks);
  }
  // Released outside the lock: a task's destructor may reach other lists.
  for (OxbTask* task : tasks) task->Release();
}

OxbTask* OxbTaskList::GetTask(int index) const {
  std::lock_guard lock(m_lock);
  return index >= 0 && index < int(m_tasks.size()) ? m_tasks[size_t(index)] : nullptr;
}
