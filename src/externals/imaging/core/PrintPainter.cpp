#include "externals/imaging/core/PrintPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace vek::editor::PrintPainter {

QSize FitSizeMm(QSize picture, QSize page) {
  if (picture.isEmpty() || page.isEmpty()) return {1, 1};
  int w = page.width();
  int h = int(std::lround(double(w) * picture.height() / picture.width()));
  if (h > page.height()) {
    h = page.height();
    w = int(std::lround(double(h) * picture.width() / picture.height()));
  }
  return {std::max(1, w), std::max(1, h)};
}

QPoint CentredMm(QSize image, QSize page) {
  return {(page.width() - image.width()) / 2, (page.height() - image.height()) / 2};
}

bool DrawPage(QPainter& painter, const QImage& picture, const QRectF& imageMm) {
  if (!painter.isActive() || picture.isNull() || imageMm.isEmpty() || !painter.device()) return false;
  const double dpiX = painter.device()->logicalDpiX(), dpiY = painter.device()->logicalDpiY();
  const QRectF target(imageMm.x() / 25.4 * dpiX, imageMm.y() / 25.4 * dpiY, imageMm.width() / 25.4 * dpiX,
                      imageMm.height() / 25.4 * dpiY);
  const QRect pixels = target.toAlignedRect();
  if (pixels.isEmpty()) return false;
  QImage source = picture.convertToFormat(QImage::Format_RGB32);
  const cv::Mat in(source.height(), source.width(), CV_8UC4, source.bits(), size_t(source.bytesPerLine()));
  QImage scaled(pixels.size(), QImage::Format_RGB32);
  cv::Mat out(scaled.height(), scaled.width(), CV_8UC4, scaled.bits(), size_t(scaled.bytesPerLine()));
  const bool shrinking = pixels.width() < source.width();
  cv::resize(in, out, out.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LANCZOS4);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(pixels.topLeft(), scaled);
  painter.restore();
  return true;
}

}  // namespace vek::editor::PrintPainter
