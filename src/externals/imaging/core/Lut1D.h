#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace vek::editor {

// A sampled function on [0, domainMax] with linear interpolation; inputs outside the domain (and NaN) take the
// value at the nearer end.
class Lut1D {
 public:
  Lut1D() = default;
  Lut1D(int size, float domainMax, const std::function<float(float)>& f) { Build(size, domainMax, f); }

  void Build(int size, float domainMax, const std::function<float(float)>& f) {
    m_last = size - 1;
    m_scale = float(m_last) / domainMax;
    m_values.resize(size_t(size) + 1);
    for (int i = 0; i < size; ++i) m_values[size_t(i)] = f(float(i) / m_scale);
    m_values[size_t(size)] = m_values[size_t(m_last)];
  }
  bool IsEmpty() const { return m_values.empty(); }
  // For kernels that sample many values in a row: the table (size() + 1 entries), index scale and last index.
  const float* Data() const { return m_values.data(); }
  float Scale() const { return m_scale; }
  int Last() const { return m_last; }

  float operator()(float x) const {
    float f = x * m_scale;
    if (!(f > 0.0f)) return m_values[0];
    if (f >= float(m_last)) return m_values[size_t(m_last)];
    const int i = int(f);
    const float t = f - float(i);
    const float a = m_values[size_t(i)];
    return a + t * (m_values[size_t(i) + 1] - a);
  }

 private:
  std::vector<float> m_values;
  float m_scale = 1.0f;
  int m_last = 0;
};

}  // namespace vek::editor
