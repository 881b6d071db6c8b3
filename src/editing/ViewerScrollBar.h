#pragma once

#include "platform/skin/TspSkinScrollBar.h"

// A scroll bar of the image viewer frame: the skin pack's bar ("hscrollbar" or "vscrollbar", the horizontal one
// drawing the "bothhscrollbar" corner) over the whole picture as 0 to 10000, 19 pixels thick, double-buffered and
// opaque. Position and PageSize follow the class library's model: the position runs from Min to Max - PageSize + 1.
class ViewerScrollBar : public TspSkinScrollBar {
  Q_OBJECT
 public:
  static constexpr int kMax = 10000;
  static constexpr int kThickness = 19;

  ViewerScrollBar(Qt::Orientation orientation, QWidget* parent);
};
