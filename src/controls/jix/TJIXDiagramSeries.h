#pragma once

#include <QVector>
#include <functional>

#include "platform/Color.h"

enum TJIXDrawType { dtSteps = 0, dtDots = 1, dtLines = 2, dtArea = 3 };

// One series of the chart: a fixed number of integer points, drawn in one colour (with alpha when AlphaBlend is
// on) as a step outline, dots, a polyline or a filled area. Every change tells the owning chart.
class TJIXDiagramSeries {
 public:
  explicit TJIXDiagramSeries(int pointsCount, std::function<void()> onChange = {});

  TColor Color() const { return m_color; }
  void SetColor(TColor value);
  bool AlphaBlend() const { return m_alphaBlend; }
  void SetAlphaBlend(bool value);
  unsigned char AlphaBlendValue() const { return m_alphaBlendValue; }
  void SetAlphaBlendValue(unsigned char value);
  TJIXDrawType DrawType() const { return m_drawType; }
  void SetDrawType(TJIXDrawType value);

  // All points become 0, then the first min(count, points) values are copied; the series' minimum and maximum
  // are those of the copied values. Nothing happens for a count of 0 or less or no values.
  void AddPoints(int count, const int* values);
  // Keeps the first points, new ones 0; does not notify (the chart lays out after resizing every series).
  void Resize(int pointsCount);

  const QVector<int>& Points() const { return m_points; }
  double MinValue() const { return m_min; }
  double MaxValue() const { return m_max; }

 private:
  void Changed() const;

  TColor m_color = 0;
  bool m_alphaBlend = false;
  unsigned char m_alphaBlendValue = 0;
  TJIXDrawType m_drawType = dtSteps;
  QVector<int> m_points;
  double m_min = 0, m_max = 1;
  std::function<void()> m_onChange;
};
