#pragma once

// Between the picture view's scroll bars and the navigator's rectangle. A scroll bar is given by its minimum,
// maximum and page; the view centre is a fraction 0..1 of the picture. Both ways survive a bar whose maximum is 0
// or whose page covers its whole range: the rectangle then spans the whole picture and the centre is the middle.
class NavigatorGeometry {
 public:
  struct Bar {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
  };
  struct Span {
    double low = 0;   // left or top, 0..1
    double high = 1;  // right or bottom
  };
  // The rectangle's extent along one axis for the view centre on that axis.
  static Span ViewSpan(const Bar& bar, double centre);
  // The view centre along one axis for a rectangle the user dragged: its middle, or 0 / 1 when it was pushed
  // against an edge without spanning the whole axis.
  static double CentreOfSpan(const Bar& bar, const Span& span);
};
