/*
 * Keeps StartPos <= FadeIn <= FadeOut <= EndPos by dropping values that would break the order
 * instead of clamping them.
 */
#include "controls/media/TJIXMTSelection.h"

void TJIXMTSelection::Changed() const {
  if (OnChange) OnChange();
}

void TJIXMTSelection::SetStartPos(int value) {
  if (value == StartPos) return;
  if (FadeEnabled) {
    if (value > FadeIn) return;
    StartPos = value;
  } else {
    // To move the range 10..40 to 50..80, set the end first: a start of 50 is refused while the
    // end is 40.
    if (value > EndPos) return;
    StartPos = value;
    // With fades off, the fade positions stick to the ends, leaving both zones empty.
    FadeIn = value;
  }
  Changed();
}

void TJIXMTSelection::SetEndPos(int value) {
  if (value == EndPos) return;
  if (FadeEnabled) {
    if (value < FadeOut) return;
    EndPos = value;
  } else {
    if (value < StartPos) return;
    EndPos = value;
    FadeOut = value;
  }
  Changed();
}

void TJIXMTSelection::SetFadeIn(int value) {
  if (value == FadeIn || value > FadeOut || !FadeEnabled) return;
  FadeIn = value;
  Changed();
}

void TJIXMTSelection::SetFadeOut(int value) {
  if (value == FadeOut || value < FadeIn || !FadeEnabled) return;
  FadeOut = value;
  Changed();
}

bool TJIXMTSelection::SetPositions(int start, int end, int fadeIn, int fadeOut) {
  if (start > fadeIn || fadeIn > fadeOut || fadeOut > end) return false;
  StartPos = start;
  EndPos = end;
  FadeIn = fadeIn;
  FadeOut = fadeOut;
  Changed();
  return true;
}
