#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace vek::editor::PrintPainter {

// Where the picture goes on the page, in whole millimetres: fitted inside the page keeping its proportions, or at
// a given size; centred.
QSize FitSizeMm(QSize picturePixels, QSize pageMm);
QPoint CentredMm(QSize imageMm, QSize pageMm);
// The part of `area` the picture covers on the page: its own proportions, as large as fits, centred.
QRectF PictureArea(const QRectF& area, QSize picturePixels);

// Draws the picture into `imageMm` (millimetres from the sheet's top-left corner) on a painter whose coordinates
// are the device's pixels over the whole sheet, in its own proportions and centred in that area. The picture is
// resampled once to the device pixels it covers; into a PDF, to no more than 600 pixels per inch, and not at all
// between 300 and 600. False when the painter is not active or the picture is empty.
bool DrawPage(QPainter& painter, const QImage& picture, const QRectF& imageMm);

}  // namespace vek::editor::PrintPainter
