/*
 * Paints the thumbnail or icon of a file item, then asks the item for a thumbnail that suits the
 * cell. DrawThumb takes its rectangle from ComputeThumbRect, which weighs three sizes: the loaded
 * graphic, the source picture and the cell. The request comes after the drawing, so a paint shows
 * what was loaded before it.
 */
#include "itemviews/layouts/OxbFileItemView.h"

#include <QPainter>

#include <cmath>

#include "itemviews/OxbDrawDescriptor.h"
#include "itemviews/OxbGeometry.h"
#include "itemviews/OxbGraphicContainer.h"
#include "itemviews/layouts/OxbFileCollection.h"
#include "itemviews/layouts/OxbImageFileItem.h"
#include "platform/shellnamespace/SystemImageList.h"

OxbFileItemView::OxbFileItemView(QObject* parent) : OxbStandardListItemView(parent) {}

// An empty rectangle means nothing can be drawn: no image item, no graphic yet, or a size of zero.
// DrawThumb tests for it before drawing.
TRect OxbFileItemView::ComputeThumbRect(OxbItem* item, const TRect& area) {
  auto* image = dynamic_cast<OxbImageFileItem*>(item);
  const TGraphic* graphic = image && image->GraphicContainer() ? image->GraphicContainer()->GetGraphic() : nullptr;
  if (!graphic || graphic->GetWidth() <= 0 || graphic->GetHeight() <= 0 || area.Width() <= 0 || area.Height() <= 0)
    return {};
  const int w = graphic->GetWidth(), h = graphic->GetHeight();
  const int W = image->SourceWidth(), H = image->SourceHeight();
  const bool smallerThanArea = w < area.Width() && h < area.Height();
  const bool reduced = w < W && h < H;
  const bool larger = w > area.Width() || h > area.Height();
  // A 96 by 72 thumbnail of a 640 by 480 picture in a 160 by 160 cell is both smaller than the
  // cell and reduced, so it is fitted. A 32 by 32 picture loaded whole is not reduced and gets
  // stNone unless StretchSmallThumb() is set.
  const bool fit = (smallerThanArea && reduced) || (StretchSmallThumb() && smallerThanArea) || larger;
  TRect r = OxbStratchRect(area, {w, h}, fit ? stFit : stNone);
  // Never larger than the picture itself (a source size of 0 is not known yet and limits nothing).
  if (W > 0 && H > 0 && (r.Width() > W || r.Height() > H))
    r = TRect::FromBounds(area.Left + (area.Width() - W) / 2, area.Top + (area.Height() - H) / 2, W, H);
  return r;
}

void OxbFileItemView::DrawThumb(OxbItem* item, OxbDrawDescriptor* descriptor, OxbItemStateFlags) {
  auto* fileItem = dynamic_cast<OxbFileItem*>(item);
  if (!fileItem || !fileItem->FileCollection() || !descriptor) return;
  const TRect area = descriptor->DrawRect();
  if (area.Width() < 1 || area.Height() < 1) return;
  QPainter& painter = *descriptor->Painter();
  auto* image = dynamic_cast<OxbImageFileItem*>(item);
  // Once an image item has a container the icon is no longer drawn, even while the container holds
  // no graphic.
  if (image && image->GraphicContainer()) {
    const TRect r = ComputeThumbRect(item, area);
    if (TGraphic* graphic = image->GraphicContainer()->GetGraphic(); graphic && !r.IsEmpty()) graphic->Draw(painter, r);
  } else if (fileItem->IconIndex() >= 0) {
    const QPixmap icon = SystemImageList::Instance().Pixmap(fileItem->IconIndex(), true);
    if (!icon.isNull()) {
      const QSize size = icon.deviceIndependentSize().toSize();
      painter.drawPixmap(area.Left + (area.Width() - size.width()) / 2, area.Top + (area.Height() - size.height()) / 2,
                         icon);
    }
  }
  // Asked for at the screen's own pixels, so that a scaled screen shows the thumbnail sharp; it is fitted back into
  // the cell when drawn.
  if (image) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const TSize cell = area.Size();
    // A 100 by 75 cell at a ratio of 1.5 asks for 150 by 113, since lround takes 112.5 up.
    image->LoadThumbnail(TSize(int(std::lround(cell.cx * ratio)), int(std::lround(cell.cy * ratio))), Container());
  }
}
