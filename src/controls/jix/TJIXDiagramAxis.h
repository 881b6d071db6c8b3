#pragma once

#include <functional>

// One axis of the chart: whether it shows, whether it carries labels, and how many (never fewer than two). Each
// change tells the chart, which lays itself out again.
class TJIXDiagramAxis {
 public:
  bool Visible() const { return m_visible; }
  void SetVisible(bool value);
  bool ShowLabels() const { return m_showLabels; }
  void SetShowLabels(bool value);
  short LabelsCount() const { return m_labelsCount; }
  void SetLabelsCount(short value);

  std::function<void()> OnChange;

 private:
  void Changed() const;

  bool m_visible = true;
  bool m_showLabels = true;
  short m_labelsCount = 4;
};
