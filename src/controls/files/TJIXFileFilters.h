#pragma once

#include "controls/files/TJIXFileFilter.h"

#include <memory>
#include <vector>

// The parsed Filters or Association text, in the order written.
class TJIXFileFilters {
 public:
  // Clears and refills the list; a trailing description without its masks is dropped.
  void Parse(const QString& text);
  int Count() const { return static_cast<int>(m_items.size()); }
  TJIXFileFilter* Items(int index) const;
  void Clear() { m_items.clear(); }
  // The last entry (searching from the end) that holds the extension, or -1.
  int IndexOfExtension(const QString& extension) const;
  // Drops the entries that have no extensions, keeping the others in order.
  void RemoveEmpty();

 private:
  std::vector<std::unique_ptr<TJIXFileFilter>> m_items;
};
