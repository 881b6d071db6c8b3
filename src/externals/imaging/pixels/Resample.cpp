/*
 * Shrinks pictures to a size limit by area averaging, keeping the aspect and never enlarging.
 * FittedSize works out the target for ShrinkToFit, which takes up to two passes on a Mat;
 * ScaleToFit does one pass on a QImage with its own arithmetic. Input that already fits comes back
 * sharing its pixels.
 */
#include "externals/imaging/pixels/Resample.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vek {

cv::Size FittedSize(cv::Size picture, cv::Size limit) {
  if (picture.width <= limit.width && picture.height <= limit.height) return picture;
  // The tighter side decides: 6000x4000 into 1000x1000 gives k = 1/6 and 1000x667. The floor of 1
  // below keeps very thin strips from vanishing.
  const double k = std::min(double(limit.width) / picture.width, double(limit.height) / picture.height);
  return {std::max(1, int(std::lround(picture.width * k))), std::max(1, int(std::lround(picture.height * k)))};
}

cv::Mat ShrinkToFit(const cv::Mat& picture, cv::Size limit) {
  if (picture.empty() || limit.width <= 0 || limit.height <= 0) return picture;
  if (picture.cols <= limit.width && picture.rows <= limit.height) return picture;
  const double k = std::min(double(limit.width) / picture.cols, double(limit.height) / picture.rows);
  const cv::Size size = FittedSize(picture.size(), limit);
  // Rounded down, so the first pass stops short of the target: 6000x4000 into 1600x1600 has 1/k =
  // 3.75, factor 3, then 2000x1333, and the second pass makes 1600x1067.
  const int factor = int(1.0 / k);
  // Shares picture's data for now; the first resize asks for a different size, so it allocates and
  // leaves picture untouched.
  cv::Mat averaged = picture;
  // A strip's short side may be shorter than the factor: it keeps one pixel rather than none.
  if (factor >= 2)
    cv::resize(picture, averaged, cv::Size(std::max(1, picture.cols / factor), std::max(1, picture.rows / factor)), 0,
               0, cv::INTER_AREA);
  if (averaged.size() == size) return averaged;
  cv::Mat out;
  cv::resize(averaged, out, size, 0, 0, cv::INTER_AREA);
  return out;
}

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
  // Wraps out's own memory; size and type match the resize result, so the pixels land in out
  // directly.
  cv::Mat to(height, width, CV_8UC4, out.bits(), std::size_t(out.bytesPerLine()));
  try {
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_AREA);
  } catch (const cv::Exception&) {
    return {};
  }
  return out;
}

}  // namespace vek
