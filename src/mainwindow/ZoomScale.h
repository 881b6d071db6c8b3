#pragma once

// The window's zoom scales. The viewer's zoom is -1 (fit to the window) or 1.0 to 5.0. The global zoom slider of
// browse mode runs 0..6 (0 the thumbnail grid, 1 fit, 2..6 the factors 1..5); the edit and browse zoom sliders run
// 1..6 (1 fit, 2..6 the factors 1..5).
class ZoomScale {
 public:
  static constexpr double kFit = -1.0;
  static bool IsFit(double zoom) { return zoom <= 0; }
  // The factor of a global slider position 1..6 (fit for 1); fit for anything else.
  static double FactorOfPosition(int position);
  // The global slider position showing a zoom: 1 for fit, factor + 1 otherwise.
  static int PositionOfZoom(double zoom);
  // The edit slider's value 1..6 for a zoom, and the zoom for a value.
  static int EditSliderValue(double zoom) { return PositionOfZoom(zoom); }
  static double ZoomOfEditSlider(int value) { return value <= 1 ? kFit : double(value - 1); }

  // The View menu's check marks for a zoom: the grid item only in browse mode with the global slider at 0;
  // otherwise fit, 1.0 and 3.0 each have an item and the other factors none.
  struct CheckMarks {
    bool thumbnails = false;
    bool fit = false;
    bool realSize = false;
    bool threeTimes = false;
  };
  static CheckMarks MenuChecks(bool browseMode, int globalPosition, double zoom);
};
