#pragma once

#include "platform/Geometry.h"

// The numeric slider's mapping between values and pixels, apart from the widget so it can be checked without a
// screen. Values run from MinValue at the track's left (or bottom) to MaxValue at its right (or top), linearly or
// through a power law whose steep end lies at the minimum for a positive maximum and at the maximum otherwise.
struct EditTrackBarScale {
  double MinValue = 0, MaxValue = 0;
  double Increment = 0;  // snapping step; 0 or less: no snapping
  bool Vertical = false;
  bool Logariphmic = false;
  int Power = 4;
  TRect Track;  // control coordinates

  // The nearest multiple of Increment (half-way goes down), then clamped into the range.
  double Snap(double value) const;
  // The pixel of a value along the track, truncated toward zero.
  int ValueToPos(double value) const;
  // The value at a pixel along the track. Linear values are not clamped; the power law gives MaxValue +
  // Increment past the maximum end and MinValue before the minimum end.
  double PosToValue(int pos) const;
  // The track's length along the slider.
  int Length() const { return Vertical ? Track.Height() : Track.Width(); }
};
