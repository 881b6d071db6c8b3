/*
 * Stores a marker's properties and reports each real change through OnChange, after the new value
 * is in place; setting an equal value stays silent.
 */
#include "controls/timeline/TVEKMarker3.h"

void TVEKMarker3::Changed() {
  if (OnChange) OnChange(this);
}

void TVEKMarker3::SetValue(double value) {
  if (value == Value) return;
  Value = value;
  Changed();
}

void TVEKMarker3::SetCaption(const QString& value) {
  if (value == Caption) return;
  Caption = value;
  Changed();
}

void TVEKMarker3::SetVisible(bool value) {
  if (value == Visible) return;
  Visible = value;
  Changed();
}

void TVEKMarker3::SetFullDraw(bool value) {
  if (value == FullDraw) return;
  FullDraw = value;
  Changed();
}
