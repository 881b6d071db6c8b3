#pragma once

#include <array>
#include <cstddef>

namespace vek::editor {

// The values of the background command that make up an edit (its historic parameters), by parameter id. Settings
// such as the picker regime are not part of it: undo never moves them.
class AdjustmentValues {
 public:
  static constexpr std::size_t Count = 22;

  AdjustmentValues() = default;  // every value at its default (all defaults are 0)

  int Get(int paramId) const;
  // False for an id that is not a historic background parameter.
  bool Set(int paramId, int value);
  bool IsDefault() const { return *this == AdjustmentValues(); }

  // Position of an id among the historic ids, or -1.
  static int IndexOf(int paramId);
  static int IdAt(std::size_t index);

  friend bool operator==(const AdjustmentValues&, const AdjustmentValues&) = default;

 private:
  std::array<int, Count> m_values{};
};

}  // namespace vek::editor
