#pragma once

#include <QVector>
#include <QtGlobal>

// The histogram's numbers: the diagram's maximum and the slider positions a drag in one of its four tonal sections
// gives (0 blacks, 1 fill light, 2 exposure, 3 recovery).
class HistogramSections {
 public:
  static constexpr int kSectionCount = 4;
  static constexpr int kDefaultBins = 256;

  // Five times the mean bin of the four channels, sum x 5 / (bins x 4), and at least 1. Summed in 64 bits: the
  // four channels of a large picture count four times its pixels, which times five leaves 32 bits above about 100
  // megapixels.
  static qint64 MaxValue(const QVector<qint32>& red, const QVector<qint32>& green, const QVector<qint32>& blue,
                         const QVector<qint32>& gray, int bins);
  // The bins per channel: what the viewer reports, 256 when it reports none.
  static int Bins(int reported) { return reported > 0 ? reported : kDefaultBins; }
  // The new slider position after the mouse moved d pixels to the left (negative to the right) in a section of
  // the given width; the position unchanged for a width of 0 or a section past the last.
  static int DraggedPosition(int section, int position, int maximum, int sectionWidth, int d);
};
