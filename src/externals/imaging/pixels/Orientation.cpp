/*
 * Brings pixels upright for an orientation code, given a Mat or a QImage. Both overloads return
 * the input for codes that need no change, size a destination with sides swapped where needed, and
 * let one shared switch fill it. The QImage path wraps both images in Mat headers, so the same
 * OpenCV calls serve it. An empty or null result means the memory or the OpenCV call failed.
 */
#include "externals/imaging/pixels/Orientation.h"

#include "externals/imaging/pixels/BufferPool.h"

namespace vek {
namespace {

// Callers pass out with the result's size and type, so OpenCV keeps its buffer; on a mismatch it
// would allocate another, and a QImage behind out would stay unfilled.
void Orient(const cv::Mat& source, cv::Mat& out, int orientation) {
  switch (orientation) {
    case 2: cv::flip(source, out, 1); break;
    case 3: cv::rotate(source, out, cv::ROTATE_180); break;
    case 4: cv::flip(source, out, 0); break;
    case 5: cv::transpose(source, out); break;
    case 6: cv::rotate(source, out, cv::ROTATE_90_CLOCKWISE); break;
    case 7:
      cv::transpose(source, out);
      cv::rotate(out, out, cv::ROTATE_180);
      break;
    case 8: cv::rotate(source, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    default: out = source; break;
  }
}

// Pixels move whole, so only their depth and channel count matter, not channel order. -1 tells the
// caller to convert first.
int MatTypeOf(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888: return CV_8UC4;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return CV_8UC3;
    case QImage::Format_Grayscale8: return CV_8UC1;
    case QImage::Format_Grayscale16: return CV_16UC1;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64: return CV_16UC4;
    default: return -1;
  }
}

}  // namespace

cv::Mat ApplyOrientation(const cv::Mat& source, int orientation) {
  if (orientation <= 1 || orientation > 8 || source.empty()) return source;
  const bool swap = OrientationSwapsSides(orientation);
  cv::Mat out = BufferPool::Instance().Allocate(swap ? source.cols : source.rows, swap ? source.rows : source.cols,
                                                source.type());
  if (out.empty()) return {};
  try {
    Orient(source, out, orientation);
  } catch (const cv::Exception&) {
    return {};
  }
  return out;
}

QImage ApplyOrientation(const QImage& input, int orientation) {
  if (orientation <= 1 || orientation > 8 || input.isNull()) return input;
  QImage source = input;
  int type = MatTypeOf(source.format());
  if (type < 0) {
    source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    type = CV_8UC4;
  }
  const bool swap = OrientationSwapsSides(orientation);
  QImage out(swap ? source.height() : source.width(), swap ? source.width() : source.height(), source.format());
  if (out.isNull()) return {};
  // constBits avoids the deep copy bits() makes of shared pixels. The stride is needed because
  // QImage pads rows: five RGB888 pixels fill 15 bytes of a 16-byte row.
  const cv::Mat from(source.height(), source.width(), type, const_cast<uchar*>(source.constBits()),
                     std::size_t(source.bytesPerLine()));
  cv::Mat to(out.height(), out.width(), type, out.bits(), std::size_t(out.bytesPerLine()));
  try {
    Orient(from, to, orientation);
  } catch (const cv::Exception&) {
    return {};
  }
  // Resolution belongs to an axis, so it swaps with the sides.
  out.setDotsPerMeterX(swap ? source.dotsPerMeterY() : source.dotsPerMeterX());
  out.setDotsPerMeterY(swap ? source.dotsPerMeterX() : source.dotsPerMeterY());
  return out;
}

}  // namespace vek
