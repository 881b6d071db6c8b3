#pragma once

// The time ruler's axis: the view StartView .. EndView spread over Width pixels, positions kept within MinPos .. MaxPos
// where a mapping clamps. A plain value, so the ruler, its tick layout and the tests share one set of rounding rules:
// every double-to-int conversion truncates toward zero, except the pixel of a position (MulDiv, to nearest) and the
// pixel length of a length (halves toward zero).
struct TVEKScaleMapping {
  double StartView = 0;
  double EndView = 9000;
  double MinPos = 0;
  double MaxPos = 9000;
  int Width = 0;

  int PosToPixel(bool clamp, double pos) const;
  double PixelToPos(int x, bool clamp) const;
  int dPosTodPixel(double length) const;
  double dPixelTodPos(double pixels) const;
};
