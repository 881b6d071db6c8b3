/*
 * Cuts a filter string into description and pattern pairs and has a new list entry parse each
 * pair.
 */
#include "controls/TJIXspFileFilters.h"

void TJIXspFileFilters::Clear() {
  while (!m_filters.empty()) m_filters.pop_back();  // last first
}

// The list keeps ownership; the pointer survives further additions but not Clear or Parse.
TJIXspFileFilter* TJIXspFileFilters::Add() {
  m_filters.push_back(std::make_unique<TJIXspFileFilter>());
  return m_filters.back().get();
}

TJIXspFileFilter* TJIXspFileFilters::Items(int index) const {
  return index >= 0 && index < Count() ? m_filters[static_cast<std::size_t>(index)].get() : nullptr;
}

void TJIXspFileFilters::Parse(const QString& filters) {
  Clear();
  qsizetype pairStart = 0;
  int stopsInPair = 0;
  const qsizetype last = filters.size() - 1;
  for (qsizetype i = 0; i <= last; ++i) {
    const bool bar = filters[i] == QLatin1Char('|');
    if (!bar && i != last) continue;
    if (++stopsInPair < 2) continue;  // the first stop only ends the description
    // "A|*.b|C|*.d" is cut at the bar at 5, then after its last character: "A|*.b" and "C|*.d".
    const qsizetype end = bar ? i : i + 1;
    Add()->Parse(filters.mid(pairStart, end - pairStart));
    pairStart = i + 1;
    stopsInPair = 0;
  }
}
