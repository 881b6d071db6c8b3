#pragma once

#include "controls/TJIXspFileFilter.h"

#include <QString>

#include <memory>
#include <vector>

// The folder browser's filters, in the order the filter string gives them; the browser's FilterIndex counts from 1.
class TJIXspFileFilters {
 public:
  void Clear();
  TJIXspFileFilter* Add();
  int Count() const { return static_cast<int>(m_filters.size()); }
  // The filter at an index counted from 0; null outside the list.
  TJIXspFileFilter* Items(int index) const;
  // Reads "description|patterns|description|patterns...". A description left without patterns at the end makes no
  // filter.
  void Parse(const QString& filters);

 private:
  std::vector<std::unique_ptr<TJIXspFileFilter>> m_filters;
};
