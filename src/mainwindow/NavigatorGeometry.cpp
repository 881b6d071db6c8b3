/*
 * Converts between a scroll bar's centre fraction and the navigator's span on one axis; the centre
 * travels only over the range less one page.
 */
#include "mainwindow/NavigatorGeometry.h"

NavigatorGeometry::Span NavigatorGeometry::ViewSpan(const Bar& bar, double centre) {
  if (bar.maximum <= 0) return {0.0, 1.0};
  const double max = bar.maximum;
  const double halfPage = bar.page / 2.0;
  // For 0..1000, page 200 and centre 0 this gives 0.1, so the span runs from 0 to 0.2.
  const double middle = (centre * ((max - halfPage) - (bar.minimum + halfPage)) + halfPage) / max;
  double width = bar.page / max;
  if (width == 0) width = 1.0;
  return {middle - width / 2, middle + width / 2};
}

double NavigatorGeometry::CentreOfSpan(const Bar& bar, const Span& span) {
  double middle = (span.low + span.high) / 2;
  if (span.high - span.low < 1.0) {
    if (span.low <= 0)
      middle = 0;
    else if (span.high >= 1)
      middle = 1;
  }
  const double range = double(bar.maximum) - bar.minimum;
  const double travel = range - bar.page;
  if (travel <= 0) return 0.5;
  return (range * middle - bar.page / 2.0) / travel;
}
