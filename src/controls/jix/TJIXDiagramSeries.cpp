/*
 * Holds a series' points and drawing settings; the setters and AddPoints report through
 * m_onChange, the setters only when the value differs.
 */
#include "controls/jix/TJIXDiagramSeries.h"

#include <algorithm>

TJIXDiagramSeries::TJIXDiagramSeries(int pointsCount, std::function<void()> onChange)
    : m_points(std::max(0, pointsCount), 0), m_onChange(std::move(onChange)) {}

void TJIXDiagramSeries::Changed() const {
  if (m_onChange) m_onChange();
}

void TJIXDiagramSeries::SetColor(TColor value) {
  if (value == m_color) return;
  m_color = value;
  Changed();
}

void TJIXDiagramSeries::SetAlphaBlend(bool value) {
  if (value == m_alphaBlend) return;
  m_alphaBlend = value;
  Changed();
}

void TJIXDiagramSeries::SetAlphaBlendValue(unsigned char value) {
  if (value == m_alphaBlendValue) return;
  m_alphaBlendValue = value;
  Changed();
}

void TJIXDiagramSeries::SetDrawType(TJIXDrawType value) {
  if (value == m_drawType) return;
  m_drawType = value;
  Changed();
}

void TJIXDiagramSeries::AddPoints(int count, const int* values) {
  if (count <= 0 || !values) return;
  std::fill(m_points.begin(), m_points.end(), 0);
  const int copied = std::min<int>(count, m_points.size());
  std::copy(values, values + copied, m_points.begin());
  // Without points there is no smallest or largest element to read, so the old limits stay. Values
  // 5 and 9 in a series of four give 5, 9, 0, 0 with limits 5 and 9: the padding zeros do not
  // count.
  if (copied > 0) {
    const auto [lo, hi] = std::minmax_element(values, values + copied);
    m_min = *lo;
    m_max = *hi;
  }
  Changed();
}

void TJIXDiagramSeries::Resize(int pointsCount) { m_points.resize(std::max(0, pointsCount)); }
