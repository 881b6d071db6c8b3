#pragma once

// Converts between values of a range and pixels of the trim bar, on a straight scale or on a power curve
// that gives the start of the range more room (values near the end crowd together).
class TrimBarMapping {
 public:
  int Lo = 0;
  int Hi = 100;
  int BarLeft = 0;
  int BarWidth = 0;
  bool Logariphmic = false;

  int Power() const { return power_; }
  // An exponent below 1 would invert the curve and 0 would divide by zero: such values are refused.
  bool SetPower(int power);

  // A position maps onto the bar from BarLeft; a length (asPosition false) maps to a pixel width.
  int ValueToPixel(int value, bool asPosition, bool clamp) const;
  // With relative, x is a control pixel and the result a value of the range; without, both are offsets.
  int PixelToValue(int x, bool relative) const;

 private:
  int power_ = 4;
};
