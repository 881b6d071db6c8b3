#include "externals/imaging/core/PrintPainter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace vek::editor::PrintPainter {

namespace {

// A PDF keeps a picture at its own pixels whatever the page's resolution, and the printer's rasteriser brings it to
// the printer's dots. The spooler's printers take their pages from Qt as PDF at 1200 dots per inch: resampled to
// that, a 24 MP picture fitted on A4 became 65 MP (over 250 MB while printing) that no printer lays down. So a PDF
// gets the picture at no more than 600 pixels per inch, and at its own pixels down to 300 (resampled up to 300
// below that, where a rasteriser's enlargement would show).
constexpr double kFinestDpi = 600.0;
constexpr double kCoarsestDpi = 300.0;

QSize HandedSize(const QSize& devicePixels, const QSize& picture, double deviceDpi, bool intoPdf) {
  if (!intoPdf || deviceDpi <= kFinestDpi) return devicePixels;
  const double pictureScale = double(picture.width()) / devicePixels.width();
  const double scale = std::min(kFinestDpi / deviceDpi, std::max(kCoarsestDpi / deviceDpi, pictureScale));
  if (scale == pictureScale) return picture;
  return {std::max(1, int(std::lround(devicePixels.width() * scale))),
          std::max(1, int(std::lround(devicePixels.height() * scale)))};
}

QImage Resampled(const QImage& picture, const QSize& size) {
  // Read through constBits: the picture is the engine's own finished render, and writable bits would copy it.
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  if (source.size() == size) return source;
  const cv::Mat in(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                   size_t(source.bytesPerLine()));
  QImage scaled(size, QImage::Format_RGB32);
  cv::Mat out(scaled.height(), scaled.width(), CV_8UC4, scaled.bits(), size_t(scaled.bytesPerLine()));
  const bool shrinking = size.width() < source.width();
  cv::resize(in, out, out.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LANCZOS4);
  return scaled;
}

}  // namespace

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

// The size is kept in whole millimetres, so its height rounds apart from the picture's proportions; a panorama would
// print visibly stretched. The picture fills the area's width or height and is centred along the other.
QRectF PictureArea(const QRectF& area, QSize picture) {
  QSizeF size(picture);
  size.scale(area.size(), Qt::KeepAspectRatio);
  return QRectF(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                size.width(), size.height());
}

bool DrawPage(QPainter& painter, const QImage& picture, const QRectF& imageMm) {
  if (!painter.isActive() || picture.isNull() || imageMm.isEmpty() || !painter.device()) return false;
  const double dpiX = painter.device()->logicalDpiX(), dpiY = painter.device()->logicalDpiY();
  const QRectF mm = PictureArea(imageMm, picture.size());
  const QRectF target(mm.x() / 25.4 * dpiX, mm.y() / 25.4 * dpiY, mm.width() / 25.4 * dpiX, mm.height() / 25.4 * dpiY);
  const QRect pixels = target.toAlignedRect();
  if (pixels.isEmpty()) return false;
  const bool intoPdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
  const QImage handed = Resampled(picture, HandedSize(pixels.size(), picture.size(), std::max(dpiX, dpiY), intoPdf));
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(pixels), handed);
  painter.restore();
  return true;
}

}  // namespace vek::editor::PrintPainter
