/*
 * Reports a button's flag changes through OnChange, after the new value is stored, and moves its
 * animation until Advance settles it at either end.
 */
#include "controls/media/TJIXAnimateButton.h"

void TJIXAnimateButton::SetSelected(bool value) {
  if (value == Selected || !Enabled) return;
  Selected = value;
  if (OnChange) OnChange(this, ckSelected);
}

void TJIXAnimateButton::SetDown(bool value) {
  if (value == Down) return;
  Down = value;
  State = value ? asDown : asNormal;
  // Ends a running animation too, since the state is no longer a moving one.
  Position = 0;
  if (OnChange) OnChange(this, ckDown);
}

void TJIXAnimateButton::Advance(double step) {
  if (State == asGrowing) {
    Position += step;
    if (Position >= 1) {
      State = asSelected;
      Position = 1;
    }
  } else if (State == asShrinking) {
    Position -= step;
    if (Position <= 0) {
      State = asNormal;
      Position = 0;
    }
  }
}
