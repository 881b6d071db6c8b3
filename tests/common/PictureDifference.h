#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace fixtures {

// Largest per-channel difference of the RGB (and alpha) bytes of two images of the same size.
inline int MaxDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1000;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

}  // namespace fixtures
