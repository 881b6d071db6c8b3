/*
 * Both setters call OnChange only after a real change; writing the fields directly reports
 * nothing.
 */
#include "controls/media/TJIXMTMarker.h"

void TJIXMTMarker::SetValue(int value) {
  if (value == Value) return;
  Value = value;
  if (OnChange) OnChange();
}

void TJIXMTMarker::SetFixed(bool flag) {
  if (flag == Fixed) return;
  Fixed = flag;
  if (OnChange) OnChange();
}
