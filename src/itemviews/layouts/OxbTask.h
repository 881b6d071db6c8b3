#pragma once

#include <atomic>

// A unit of background work, shared by reference counting: the creator holds the first reference, every list that
// holds the task and every run that executes it add their own, and the last Release deletes it. Tasks are always
// made with new.
class OxbTask {
 public:
  OxbTask() = default;
  OxbTask(const OxbTask&) = delete;
  OxbTask& operator=(const OxbTask&) = delete;

  // Does the work; true on success.
  virtual bool Process() = 0;
  // Each gives the new count; Release deletes the task when it reaches 0.
  virtual int AddRef();
  virtual int Release();

  // Runs Process unless an earlier Execute succeeded; a failed task runs again on the next Execute.
  bool Execute();
  bool Processed() const { return m_processed.load(); }
  int RefCount() const { return m_refCount.load(); }

 protected:
  virtual ~OxbTask() = default;

 private:
  std::atomic<bool> m_processed{false};
  std::atomic<int> m_refCount{1};
};
