/*
 * Stores the axis settings and calls OnChange only when a setter really alters one, so repeated
 * assignments cost no new layout.
 */
#include "controls/jix/TJIXDiagramAxis.h"

void TJIXDiagramAxis::Changed() const {
  if (OnChange) OnChange();
}

void TJIXDiagramAxis::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  Changed();
}

void TJIXDiagramAxis::SetShowLabels(bool value) {
  if (value == m_showLabels) return;
  m_showLabels = value;
  Changed();
}

void TJIXDiagramAxis::SetLabelsCount(short value) {
  if (value == m_labelsCount || value < 2) return;
  m_labelsCount = value;
  Changed();
}
