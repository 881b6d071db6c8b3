/*
 * Fixes the bar's skin, range and steps once, at construction; orientation decides which dimension
 * is held at 19 pixels.
 */
#include "editing/ViewerScrollBar.h"

ViewerScrollBar::ViewerScrollBar(Qt::Orientation orientation, QWidget* parent)
    : TspSkinScrollBar(orientation == Qt::Horizontal ? sbHorizontal : sbVertical, parent) {
  SetBothSkinDataName(QStringLiteral("bothhscrollbar"));
  SetBoth(orientation == Qt::Horizontal);
  SetRange(0, kMax, 0, 0);
  SetSmallChange(2);
  SetLargeChange(1);
  if (orientation == Qt::Horizontal) setFixedHeight(kThickness);
  else setFixedWidth(kThickness);
  // Qt no longer clears the background, so painting must cover every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
}
