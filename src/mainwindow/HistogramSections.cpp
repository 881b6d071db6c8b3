#include "mainwindow/HistogramSections.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 Sum(const QVector<qint32>& bins, int count) {
  qint64 sum = 0;
  for (int i = 0; i < count && i < bins.size(); ++i) sum += bins[i];
  return sum;
}

}  // namespace

qint64 HistogramSections::MaxValue(const QVector<qint32>& red, const QVector<qint32>& green,
                                   const QVector<qint32>& blue, const QVector<qint32>& gray, int bins) {
  const int n = Bins(bins);
  const qint64 sum = Sum(red, n) + Sum(green, n) + Sum(blue, n) + Sum(gray, n);
  // A picture of a few pixels has a mean bin below 1/5; a maximum of 0 is no range, which the diagram refuses,
  // and it went on scaling the bars to the previous picture's maximum, so they were too low to see.
  return std::max<qint64>(1, sum * 5 / (qint64(n) * 4));
}

int HistogramSections::DraggedPosition(int section, int position, int maximum, int sectionWidth, int d) {
  if (sectionWidth <= 0) return position;
  const double perPixel = double(maximum) / sectionWidth;
  switch (section) {
    case 0:
    case 3:
      return int(std::trunc(d * perPixel + position));
    case 1:
      return int(std::trunc(position - perPixel * d));
    case 2:
      return position - int(std::trunc(d * 3 * perPixel));
    default:
      return position;
  }
}
