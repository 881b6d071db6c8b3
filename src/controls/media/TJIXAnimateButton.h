#pragma once

#include "platform/Geometry.h"

#include <QImage>
#include <QString>

#include <functional>

enum TJIXAnimateState { asGrowing = 0, asShrinking = 1, asNormal = 2, asSelected = 3, asDown = 4 };

// One button of an animated column: its animation position between the small (0) and the select picture (1),
// its hover and down flags, the size it is drawn in now and its place.
struct TJIXAnimateButton {
  enum ChangeKind { ckSelected = 0, ckDown = 1 };

  double Position = 0;
  bool Selected = false;
  bool Down = false;
  bool Enabled = true;
  double Width = 0, Height = 0;
  TJIXAnimateState State = asNormal;
  TRect Rect;
  QString Caption;
  QString Hint;
  QImage SmallBitmap, SelectBitmap;
  std::function<void(TJIXAnimateButton* button, int kind)> OnChange;

  void SetSelected(bool value);
  void SetDown(bool value);
  void Advance(double step);
  bool IsAnimating() const { return State == asGrowing || State == asShrinking; }
};
