/*
 * Keeps a picture's size and position on the printed page consistent as parameters change, and
 * draws the page when asked. Written parameters arrive in ParamWritten, which either has Layout
 * refit and centre the image or sets the armed flag that a later printer handle uses up in Print.
 * MoveImageTo and ResizeImageTo write the same parameters directly, so Print, reading them through
 * ImageRectMm, draws what either route left there.
 */
#include "externals/imaging/core/PrintTool.h"

#include <QPainter>
#include <cmath>

#include "externals/activexctrls/PrintTargetRegistry.h"
#include "externals/imaging/core/PrintPainter.h"

namespace vek::editor {

namespace P = ParamId;

// Each side is at least 1 because the proportion sums below divide by it, and an empty frame would
// make them divide by zero.
QSize PrintTool::PicturePixels() {
  const cv::Size s = Host().Document().FrameSize();
  return {std::max(1, s.width), std::max(1, s.height)};
}

QRectF PrintTool::ImageRectMm() const {
  return QRectF(V(P::PrintX), V(P::PrintY), V(P::ImageWidth), V(P::ImageHeight));
}

QSizeF PrintTool::PageMm() const { return QSizeF(V(P::PageWidth), V(P::PageHeight)); }

void PrintTool::Begin() {
  m_armed = false;
  P(P::PrintStart)->Assign(0);
  Layout(P(P::ScaledToFitMedia)->IsOn(), P(P::Center)->IsOn(), false);
}

// Old sizes are taken on entry, so a caller that assigned a size beforehand must report it itself.
// With `fit`, a 6000x4000 picture on a 210x297 page becomes 210x140 at X 0, Y 78 (157 / 2, rounded
// down).
void PrintTool::Layout(bool fit, bool centre, bool report) {
  const QSize page(V(P::PageWidth), V(P::PageHeight));
  const int oldW = V(P::ImageWidth), oldH = V(P::ImageHeight);
  if (fit) {
    const QSize size = PrintPainter::FitSizeMm(PicturePixels(), page);
    P(P::ImageWidth)->Assign(size.width());
    P(P::ImageHeight)->Assign(size.height());
  }
  if (fit || centre) {
    // The size is read back here, so fitting has to come first.
    const QPoint at = PrintPainter::CentredMm(QSize(V(P::ImageWidth), V(P::ImageHeight)), page);
    P(P::PrintY)->Assign(at.y());
    P(P::PrintX)->Assign(at.x());
  }
  if (!report) return;
  if (V(P::ImageWidth) != oldW) P(P::ImageWidth)->Report();
  if (V(P::ImageHeight) != oldH) P(P::ImageHeight)->Report();
  if (fit || centre) P(P::PrintX)->Report();
  Host().ToolLayoutChanged();
}

void PrintTool::ParamWritten(CommandParam* param, const QVariant& previous) {
  (void)previous;
  const bool fit = P(P::ScaledToFitMedia)->IsOn(), centre = P(P::Center)->IsOn();
  const QSize picture = PicturePixels();
  switch (param->Id()) {
    case P::PageWidth:
    case P::PageHeight:
    case P::Orientation: Layout(fit, centre, true); break;
    case P::Center:
    case P::ScaledToFitMedia:
      // Switching either one off leaves the image where it is; switching fit on centres it even
      // when Center is off.
      if (param->IsOn()) Layout(fit, true, true);
      break;
    case P::ImageWidth: {
      // Proportions stay the picture's: the height follows.
      const int h = std::max(1, int(std::lround(double(V(P::ImageWidth)) * picture.height() / picture.width())));
      if (h != V(P::ImageHeight)) {
        P(P::ImageHeight)->Assign(h);
        P(P::ImageHeight)->Report();
      }
      // Fit is passed as false, or a refit would overwrite the size just written.
      Layout(false, centre, true);
      break;
    }
    case P::ImageHeight: {
      const int w = std::max(1, int(std::lround(double(V(P::ImageHeight)) * picture.width() / picture.height())));
      if (w != V(P::ImageWidth)) {
        P(P::ImageWidth)->Assign(w);
        P(P::ImageWidth)->Report();
      }
      Layout(false, centre, true);
      break;
    }
    case P::PrintX:
    case P::PrintY: Host().ToolLayoutChanged(); break;
    case P::PrintStart: m_armed = param->IsOn(); break;
    case P::Printer:
      if (m_armed) Print(param->GetValue().toLongLong());
      break;
    default: break;
  }
}

void PrintTool::MoveImageTo(double xMm, double yMm) {
  // Both switches go off, or the next page change would lay the image out again and lose this
  // position.
  P(P::Center)->Assign(0);
  P(P::ScaledToFitMedia)->Assign(0);
  P(P::PrintY)->Assign(int(std::lround(yMm)));
  P(P::PrintX)->Assign(int(std::lround(xMm)));
  P(P::PrintX)->Report();
  Host().ToolLayoutChanged();
}

void PrintTool::ResizeImageTo(double widthMm) {
  P(P::ScaledToFitMedia)->Assign(0);
  const QSize picture = PicturePixels();
  const int oldW = V(P::ImageWidth), oldH = V(P::ImageHeight);
  P(P::ImageWidth)->Assign(int(std::lround(widthMm)));
  // Worked from the stored width, not from widthMm: 99.6 is rounded to 100, which gives a 3:2
  // picture a height of 67.
  P(P::ImageHeight)
      ->Assign(std::max(1, int(std::lround(V(P::ImageWidth) * double(picture.height()) / picture.width()))));
  if (V(P::ImageWidth) != oldW) P(P::ImageWidth)->Report();
  if (V(P::ImageHeight) != oldH) P(P::ImageHeight)->Report();
  if (P(P::Center)->IsOn())
    Layout(false, true, true);
  else
    Host().ToolLayoutChanged();
}

bool PrintTool::Print(qint64 handle) {
  // Disarmed before the handle is resolved, so a failed lookup uses up the start too.
  m_armed = false;
  P(P::PrintStart)->Assign(0);
  QPainter* painter = PrintTargetRegistry::Resolve(handle);
  if (!painter) return false;
  const QImage picture = Host().RenderForOutput();
  return PrintPainter::DrawPage(*painter, picture, ImageRectMm());
}

}  // namespace vek::editor
