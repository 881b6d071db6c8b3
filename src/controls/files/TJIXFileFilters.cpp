/*
 * Builds an owned list of filters from the pairs that another parser produces, then looks them up
 * by position or extension. Pointers from Items last only until their entry is removed or the list
 * is parsed again.
 */
#include "controls/files/TJIXFileFilters.h"

#include "controls/TJIXspFileFilters.h"

#include <algorithm>

void TJIXFileFilters::Parse(const QString& text) {
  Clear();
  // The folder browser splits its filter text into pairs by the same rule.
  TJIXspFileFilters pairs;
  pairs.Parse(text);
  for (int i = 0; i < pairs.Count(); ++i) {
    auto filter = std::make_unique<TJIXFileFilter>();
    filter->Description = pairs.Items(i)->Name;
    filter->Extensions = pairs.Items(i)->Extensions;
    m_items.push_back(std::move(filter));
  }
}

TJIXFileFilter* TJIXFileFilters::Items(int index) const {
  return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

int TJIXFileFilters::IndexOfExtension(const QString& extension) const {
  // If entries 0 and 2 both hold ".jpg", the answer is 2.
  for (int i = Count() - 1; i >= 0; --i)
    if (m_items[static_cast<std::size_t>(i)]->Contains(extension)) return i;
  return -1;
}

void TJIXFileFilters::RemoveEmpty() {
  std::erase_if(m_items, [](const auto& filter) { return filter->Extensions.isEmpty(); });
}
