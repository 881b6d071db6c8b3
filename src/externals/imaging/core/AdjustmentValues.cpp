/*
 * Keeps each value in the array slot matching its id's position in HistoricBackgroundIds(), which
 * Get and Set find by linear search.
 */
#include "externals/imaging/core/AdjustmentValues.h"

#include "externals/imaging/core/ParameterTable.h"

namespace vek::editor {

int AdjustmentValues::IndexOf(int paramId) {
  const std::vector<int>& ids = HistoricBackgroundIds();
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == paramId) return int(i);
  return -1;
}

int AdjustmentValues::IdAt(std::size_t index) { return HistoricBackgroundIds().at(index); }

int AdjustmentValues::Get(int paramId) const {
  const int i = IndexOf(paramId);
  // An unknown id reads as 0, just like a default.
  return i < 0 ? 0 : m_values[std::size_t(i)];
}

bool AdjustmentValues::Set(int paramId, int value) {
  const int i = IndexOf(paramId);
  if (i < 0) return false;
  // The id list must hold at most Count entries to stay within the array.
  m_values[std::size_t(i)] = value;
  return true;
}

}  // namespace vek::editor
