#pragma once

#include <QString>

#include <functional>

class TJIXListViewer;

// One item of the strip. The strip owns it; Data is the host's and is never read or freed by the strip.
class TJIXListItem {
 public:
  virtual ~TJIXListItem() = default;

  bool Selected() const { return m_selected; }
  // A change reaches the strip through the notification link (code 0, the new state as 1 or 0).
  void SetSelected(bool value);

  bool Hot = false;
  bool ShowHint = false;
  QString Hint;
  int Index = 0;
  TJIXListViewer* Owner = nullptr;
  std::function<void(TJIXListItem*, int, int*, int*)> Notify;
  void* Data = nullptr;

 private:
  friend class TJIXListViewer;  // clears the flag without notification
  bool m_selected = false;
};
