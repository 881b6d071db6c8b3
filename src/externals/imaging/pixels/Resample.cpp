#include "externals/imaging/pixels/Resample.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace vek {

QImage ScaleToFit(const QImage& input, int maxSide) {
  if (input.isNull() || maxSide <= 0) return {};
  const int longSide = std::max(input.width(), input.height());
  if (longSide <= maxSide) return input;
  const double factor = double(maxSide) / longSide;
  const int width = std::max(1, int(std::lround(input.width() * factor)));
  const int height = std::max(1, int(std::lround(input.height() * factor)));
  const QImage source =
      input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32
          ? input
          : input.convertToFormat(input.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  QImage out(width, height, source.format());
  if (out.isNull()) return {};
  const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                     std::size_t(source.bytesPerLine()));
  cv::Mat to(height, width, CV_8UC4, out.bits(), std::size_t(out.bytesPerLine()));
  try {
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_AREA);
  } catch (const cv::Exception&) {
    return {};
  }
  return out;
}

}  // namespace vek
