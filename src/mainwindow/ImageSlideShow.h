#pragma once

// The settings of a slide show over the open folder. Nothing starts one yet; the main window keeps the record so
// that a slide show can be added without touching the window's construction.
struct ImageSlideShow {
  bool Reverse = false;    // steps backwards when set
  double Interval = 2.0;   // seconds between two pictures
  int Index = -1;          // the picture shown, -1 before the first
};
